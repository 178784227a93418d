#pragma once
// Bakes ".fnt" bitmap fonts: a "BFNT" record archive holding the glyph picture
// ("font", a PIMG memory image, glyph i = pattern i, white with coverage in
// alpha) and the glyph sizes ("sizedata"). Characters 32..255 are the
// Windows-1252 code page.
#include <cstdint>
#include <string>
#include <vector>

namespace fontbake {

constexpr int32_t FirstCode = 32;
constexpr int32_t GlyphCount = 224;  // 32..255

struct FontSpec {
  std::string Path;    // relative to the game folder
  std::string Face;    // file in the font folder
  int32_t PixelSize;   // em size in pixels
};

// The five fonts the client loads.
const std::vector<FontSpec>& GameFonts();

// The Unicode code point of a Windows-1252 byte; 0 where the code page has none.
uint32_t Cp1252ToUnicode(uint8_t Code);

struct BakedFont {
  int32_t PatternWidth = 0, PatternHeight = 0;
  int32_t TextureWidth = 0, TextureHeight = 0, TextureCount = 0;
  std::string Image;                 // the PIMG record
  std::vector<int32_t> Advance;      // per glyph
  int32_t Height = 0;                // every glyph's height: the cell height
  std::string SizeData() const;      // the "sizedata" record
};

// Renders the glyphs of a face; false with a message when FreeType fails.
bool RenderFont(const std::string& FacePath, int32_t PixelSize, BakedFont& Out, std::string& Error);

// Writes one font archive (through temporary files) or all game fonts.
bool WriteFont(const BakedFont& Font, const std::string& FileName, std::string& Error);
bool BakeAll(const std::string& GameDir, const std::string& FontDir, std::string& Error);

}  // namespace fontbake
