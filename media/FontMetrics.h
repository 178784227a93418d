#pragma once
// The glyph table of a bitmap font ("sizedata": glyph count n, first character
// code, one unused value, then n pairs {advance width, height}) and the layout
// of a line of single-byte text on it.
#include <cstdint>
#include <string_view>
#include <vector>

// One glyph to draw: its pattern, the pen x it starts at and its colour.
struct TGlyphDraw {
  int32_t Pattern = 0;
  int32_t X = 0;
  uint32_t Color = 0;
};

class TFontMetrics {
 public:
  // False, leaving the table empty, when the record is shorter than its
  // count says or the count is negative. Sizes are kept to +-65536.
  bool Load(const uint8_t* Data, size_t Size);
  void Clear();

  int32_t FirstCode() const { return FirstCode_; }
  int32_t Count() const { return int32_t(Widths_.size()); }
  int32_t Unused() const { return Unused_; }

  // Sums and maxima over the drawable characters, sizes times Scale / 256.
  int32_t TextWidth(std::string_view Text, int32_t Scale) const;
  int32_t TextHeight(std::string_view Text, int32_t Scale) const;

  // The glyphs of Text from pen x X, pen positions kept to +-2^30. With
  // Escapes, "#$" and six hex digits (blue, green, red) set the colour of
  // what follows, keeping Color's alpha.
  std::vector<TGlyphDraw> Layout(std::string_view Text, int32_t X, uint32_t Color, int32_t Scale,
                                 bool Escapes) const;

 private:
  // The glyph of a character, or -1 when it has none.
  int32_t GlyphOf(char c) const;

  int32_t FirstCode_ = 0;
  int32_t Unused_ = 0;
  std::vector<int32_t> Widths_;
  std::vector<int32_t> Heights_;
};
