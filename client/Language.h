#pragma once
// The lines of "language.txt", addressed by line number.
#include <string>
#include <string_view>
#include <vector>

class TLangText {
 public:
  bool LoadFromFile(const std::string& path);
  // Line n, or "" for a line the file does not have.
  const std::string& operator[](int n) const;
  int Count() const { return int(lines_.size()); }

 private:
  std::vector<std::string> lines_;
};

// Replaces each "%s" of a language line, in order, with the next argument;
// other text, including '%' not followed by 's', is kept as it is.
std::string FormatLang(std::string_view format, std::initializer_list<std::string_view> args);
