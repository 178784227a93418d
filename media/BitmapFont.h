#pragma once
// Single-byte text drawn with a bitmap font: a ".fnt" record archive holding
// the glyph picture ("font", glyph i = pattern i) and the glyph sizes
// ("sizedata").
#include <cstdint>
#include <string_view>

#include "media/FontMetrics.h"
#include "media/PatternUnit.h"
#include "media/QuadD3D.h"

class TBitmapFont : public TCustomMediaComponent {
 public:
  explicit TBitmapFont(TQuadGraph* Graph = nullptr) { QuadGraph = Graph; }

  // Sizes are multiplied by Scale / 256.
  int32_t Scale() const { return Scale_; }
  void SetScale(int32_t Value) { Scale_ = Value; }
  bool Loaded() const { return Loaded_; }

  // False, changing nothing, when a font is loaded already; false when the
  // file, its glyph picture or its size table cannot be read.
  bool LoadFromFile(std::string_view FileName, uint32_t Format);
  // Whether a font was loaded.
  bool Unload();

  // Draws with fxBlend; true when a non-empty text was drawn with a loaded font.
  bool TextOut(std::string_view Text, int32_t X, int32_t Y, uint32_t Color);
  // Draws with the given draw flags and colour escapes ("#$" and six hex
  // digits, blue, green, red).
  void TextOutEx(std::string_view Text, int32_t X, int32_t Y, uint32_t Color, uint32_t Flags);
  int32_t TextWidth(std::string_view Text) const;
  int32_t TextHeight(std::string_view Text) const;

  TPatternImage& Image() { return Image_; }
  const TFontMetrics& Metrics() const { return Metrics_; }

 private:
  bool Draw(std::string_view Text, int32_t X, int32_t Y, uint32_t Color, uint32_t Flags, bool Escapes);

  int32_t Scale_ = 256;
  bool Loaded_ = false;
  TPatternImage Image_;
  TFontMetrics Metrics_;
};
