#include "render/RichText.h"

#include <string>

#include "media/BitmapFont.h"
#include "platform/base/Numbers.h"
#include "render/Renderer.h"

namespace {

constexpr uint32_t kCodes[10] = {0x000000, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                 0xFF0000, 0xFF00FF, 0xFFFF00, 0x800000, 0xFFFFFF};

// Splits a text into plain runs and tokens: each pass tries every alias of
// every row in table order against what is left, consuming each one that
// matches; a pass that matched nothing moves one character into the run.
// `run(text)` gets each plain run, `token(row)` each token.
template <class Run, class Token>
void Tokenise(const TRenderAssets& assets, std::string_view text, Run run, Token token) {
  std::string pending;
  auto flush = [&] {
    if (!pending.empty()) run(std::string_view(pending));
    pending.clear();
  };
  while (!text.empty()) {
    bool consumed = false;
    for (size_t row = 0; row < assets.EmoticonTokens.size() && !text.empty(); ++row)
      for (const std::string& alias : assets.EmoticonTokens[row]) {
        if (alias.empty() || !text.starts_with(alias)) continue;
        text.remove_prefix(alias.size());
        consumed = true;
        flush();
        token(int32_t(row));
        if (text.empty()) break;
      }
    if (!consumed) {
      pending.push_back(text.front());
      text.remove_prefix(1);
    }
  }
  flush();
}

}  // namespace

uint32_t ColourCode(int32_t digit) { return digit >= 0 && digit <= 9 ? kCodes[digit] : 0xFFFFFF; }

int32_t RichTextWidth(const TRenderer& r, const TBitmapFont* Font, std::string_view Text) {
  const int32_t emoticons = int32_t(r.Assets.EmoticonImages.size());
  const int32_t icon = Trunc(r.UiScale * 16) + 2;
  int32_t width = 0;
  Tokenise(
      r.Assets, Text, [&](std::string_view run) { width += Font ? Font->TextWidth(run) : 0; },
      [&](int32_t row) {
        if (row < emoticons) width += icon;
      });
  return width;
}

void DrawRichText(TRenderer& r, TBitmapFont* Font, int32_t X, int32_t Y, std::string_view Text, uint32_t Color,
                  bool Shadow) {
  const int32_t emoticons = int32_t(r.Assets.EmoticonImages.size());
  const int32_t size = Trunc(r.UiScale * 16);
  int32_t pen = X;
  uint32_t colour = Color;
  Tokenise(
      r.Assets, Text,
      [&](std::string_view run) {
        if (!Font) return;
        Font->TextOut(run, pen, Y, colour);
        pen += Font->TextWidth(run);
      },
      [&](int32_t row) {
        if (row >= emoticons) {
          if (!Shadow) colour = ColourCode(row - emoticons);
          return;
        }
        int32_t top = Y;
        if (Shadow) top = Y + (Font ? Font->TextHeight("Wy") : 0) / 2 - Trunc(r.UiScale * 8);
        if (TPatternImage* image = r.Assets.Emoticon(row))
          r.Graph.StretchPatternWhite(image, {pen + 1, top, pen + 1 + size, top + size}, 0, Shadow ? fxShadow : fxBlend);
        pen += size + 2;
      });
}
