#pragma once
// Starting programs and documents without a shell: arguments are passed as
// they are, never parsed by a command interpreter.
#include <string>
#include <vector>

namespace os {

// Starts a program in the given working folder and does not wait for it.
bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingFolder);
// Opens a document or web address with the desktop's handler (xdg-open).
bool OpenDocument(const std::string& target);

}  // namespace os
