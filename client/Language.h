#pragma once
// The lines of "language.txt", addressed by line number.
#include <string>
#include <string_view>
#include <vector>

#include "world/Text.h"  // FormatLang

class TLangText {
 public:
  bool LoadFromFile(const std::string& path);
  // Line n, or "" for a line the file does not have.
  const std::string& operator[](int n) const;
  int Count() const { return int(lines_.size()); }

 private:
  std::vector<std::string> lines_;
};
