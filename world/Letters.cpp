#include "world/Letters.h"

std::string FoldPolishLetters(std::string_view text) {
  static constexpr struct {
    unsigned char from;
    char to;
  } kFold[] = {{0x8C, 'S'}, {0x8F, 'Z'}, {0x9C, 's'}, {0x9F, 'z'}, {0xA3, 'L'}, {0xA5, 'A'},
               {0xAF, 'Z'}, {0xB3, 'l'}, {0xB9, 'a'}, {0xBF, 'z'}, {0xC6, 'C'}, {0xCA, 'E'},
               {0xD1, 'N'}, {0xD3, 'O'}, {0xE6, 'c'}, {0xEA, 'e'}, {0xF1, 'n'}, {0xF3, 'o'}};
  std::string out(text);
  for (char& c : out)
    for (const auto& f : kFold)
      if (static_cast<unsigned char>(c) == f.from) {
        c = f.to;
        break;
      }
  return out;
}
