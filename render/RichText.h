#pragma once
// Text with inline emoticons and the colour codes "^0".."^9".
#include <cstdint>
#include <string_view>

class TBitmapFont;
struct TRenderer;

// Colour of code 0..9 (0x00BBGGRR).
uint32_t ColourCode(int32_t digit);
// The font's width of the plain runs plus Trunc(UiScale x 16) + 2 per emoticon.
int32_t RichTextWidth(const TRenderer& r, const TBitmapFont* Font, std::string_view Text);
// Draws Text from (X, Y). A colour code changes the colour unless Shadow is
// set; with Shadow the emoticons are drawn as shadows, a little lower.
void DrawRichText(TRenderer& r, TBitmapFont* Font, int32_t X, int32_t Y, std::string_view Text, uint32_t Color,
                  bool Shadow);
