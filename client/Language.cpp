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
