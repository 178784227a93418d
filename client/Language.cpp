#include "client/Language.h"

#include "platform/os/Paths.h"

bool TLangText::LoadFromFile(const std::string& path) {
  std::string text;
  if (!os::ReadFile(path, text)) return false;
  lines_ = os::SplitLines(text);
  return true;
}

const std::string& TLangText::operator[](int n) const {
  static const std::string empty;
  return n >= 0 && n < int(lines_.size()) ? lines_[size_t(n)] : empty;
}

std::string FormatLang(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      if (next != args.end()) out += *next++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}
