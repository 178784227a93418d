#pragma once
// Starting programs and documents without a shell: arguments are passed as
// they are, never parsed by a command interpreter.
#include <string>
#include <vector>

namespace os {

// Starts a program in the given working folder and does not wait for it.
// False when it could not be started: missing, not executable, or the folder
// cannot be entered.
bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingFolder);
// Opens a document or web address with the desktop's handler (xdg-open).
// False when xdg-open could not be started; its own verdict is not awaited.
bool OpenDocument(const std::string& target);

}  // namespace os
