#include "media/FontMetrics.h"

#include <algorithm>
#include <limits>

#include "platform/base/Bytes.h"

namespace {

// Glyph sizes beyond any texture side are damage; kept to this range, sizes
// times any scale fit 64 bits with room to spare.
constexpr int32_t kMaxGlyphSize = 1 << 16;
// Pen positions are kept within +-2^30, so a glyph's corner (pen plus a
// pattern side) still fits an int.
constexpr int64_t kMaxPen = 1 << 30;

int32_t SaneSize(int32_t v) { return std::clamp(v, -kMaxGlyphSize, kMaxGlyphSize); }

int32_t Clamp32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Size times Scale / 256, toward zero; 64-bit so a wild table cannot overflow.
int64_t Scaled(int32_t size, int32_t scale) { return int64_t(size) * scale / 256; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool TFontMetrics::Load(const uint8_t* Data, size_t Size) {
  Clear();
  bytes::Reader r(Data, Size);
  const int32_t n = r.I32();
  const int32_t first = r.I32();
  const int32_t unused = r.I32();
  if (!r.Ok() || n < 0 || r.Left() / 8 < size_t(n)) return false;
  FirstCode_ = first;
  Unused_ = unused;
  Widths_.resize(size_t(n));
  Heights_.resize(size_t(n));
  for (size_t i = 0; i < size_t(n); ++i) {
    Widths_[i] = SaneSize(r.I32());
    Heights_[i] = SaneSize(r.I32());
  }
  if (!r.Ok()) Clear();
  return r.Ok();
}

void TFontMetrics::Clear() {
  FirstCode_ = 0;
  Unused_ = 0;
  Widths_.clear();
  Heights_.clear();
}

int32_t TFontMetrics::GlyphOf(char c) const {
  const int64_t index = int64_t(uint8_t(c)) - FirstCode_;
  return index >= 0 && index < int64_t(Widths_.size()) ? int32_t(index) : -1;
}

int32_t TFontMetrics::TextWidth(std::string_view Text, int32_t Scale) const {
  int64_t sum = 0;
  for (char c : Text)
    if (int32_t g = GlyphOf(c); g >= 0) sum += Scaled(Widths_[size_t(g)], Scale);
  return Clamp32(sum);
}

int32_t TFontMetrics::TextHeight(std::string_view Text, int32_t Scale) const {
  int64_t best = 0;
  for (char c : Text)
    if (int32_t g = GlyphOf(c); g >= 0) best = std::max(best, Scaled(Heights_[size_t(g)], Scale));
  return Clamp32(best);
}

std::vector<TGlyphDraw> TFontMetrics::Layout(std::string_view Text, int32_t X, uint32_t Color, int32_t Scale,
                                             bool Escapes) const {
  std::vector<TGlyphDraw> out;
  int64_t pen = X;
  uint32_t color = Color;
  auto place = [&](char c) {
    int32_t g = GlyphOf(c);
    if (g < 0) return;
    out.push_back({g, int32_t(std::clamp(pen, -kMaxPen, kMaxPen)), color});
    pen = std::clamp(pen + Scaled(Widths_[size_t(g)], Scale), -kMaxPen, kMaxPen);
  };
  const size_t len = Text.size();
  size_t i = 0;
  while (i < len) {
    // An escape needs all eight of its characters: "#", "$", six digits.
    if (Escapes && Text[i] == '#' && i + 8 <= len && Text[i + 1] == '$') {
      uint32_t value = 0;
      bool hex = true;
      for (size_t k = i + 2; k < i + 8; ++k) {
        int d = HexDigit(Text[k]);
        if (d < 0) hex = false;
        value = value << 4 | uint32_t(d < 0 ? 0 : d);
      }
      color = ((hex ? value : Color) & 0x00FFFFFFu) | (Color & 0xFF000000u);
      i += 8;
      if (i >= len) break;
      place(Text[i++]);  // the character after an escape is drawn as it is
      continue;
    }
    place(Text[i++]);
  }
  return out;
}
