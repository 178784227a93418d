#pragma once
// Polish letters of Windows-1250 folded to plain ASCII, for fonts and names
// that have no such glyphs.
#include <string>
#include <string_view>

std::string FoldPolishLetters(std::string_view text);
