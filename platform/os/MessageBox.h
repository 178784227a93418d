#pragma once
// Modal message boxes. With no display they print the message to stderr and
// return the default answer, so nothing waits for a click that cannot come.
#include <string>

namespace os {

enum class MsgButtons { Ok, OkCancel };
enum class MsgIcon { None, Info, Warning, Error };
enum class MsgResult { Ok, Cancel };

MsgResult ShowMessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                         MsgIcon icon = MsgIcon::None);

}  // namespace os
