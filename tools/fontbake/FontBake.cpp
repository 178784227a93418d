#include "tools/fontbake/FontBake.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "media/ArchiveUnit.h"
#include "platform/os/Paths.h"

namespace fontbake {

namespace {

void PutI32(std::string& out, int32_t v) {
  uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out.push_back(char((u >> (8 * i)) & 0xFF));
}

// One rendered glyph: 8-bit coverage rows and where they sit on the pen.
struct Glyph {
  int32_t advance = 0, left = 0, top = 0, width = 0, rows = 0;
  std::vector<uint8_t> coverage;  // rows x width
};

// RAII for the FreeType library and face.
struct Face {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

}  // namespace

const std::vector<FontSpec>& GameFonts() {
  // Sized for the 640 x 480 design screen.
  static const std::vector<FontSpec> fonts = {
      {"Fonts/Standard/font.fnt", "DejaVuSans.ttf", 11},
      {"Fonts/Standard/score.fnt", "DejaVuSans-Bold.ttf", 10},
      {"Fonts/Counter/font.fnt", "DejaVuSans-Bold.ttf", 22},
      {"Fonts/Big Font/font.fnt", "DejaVuSans-Bold.ttf", 22},
      {"Fonts/Counter/bigcounter.fnt", "DejaVuSans-Bold.ttf", 32},
  };
  return fonts;
}

uint32_t Cp1252ToUnicode(uint8_t Code) {
  static constexpr uint16_t high[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (Code < 0x20 || Code == 0x7F) return 0;
  if (Code >= 0x80 && Code < 0xA0) return high[Code - 0x80];
  return Code;
}

std::string BakedFont::SizeData() const {
  std::string out;
  PutI32(out, int32_t(Advance.size()));
  PutI32(out, FirstCode);
  PutI32(out, 0);
  for (int32_t a : Advance) {
    PutI32(out, a);
    PutI32(out, Height);
  }
  return out;
}

bool RenderFont(const std::string& FacePath, int32_t PixelSize, BakedFont& Out, std::string& Error) {
  Face f;
  if (FT_Init_FreeType(&f.lib) != 0) {
    Error = "FreeType could not start";
    return false;
  }
  if (FT_New_Face(f.lib, FacePath.c_str(), 0, &f.face) != 0) {
    Error = "cannot open font face " + FacePath;
    return false;
  }
  if (FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(PixelSize)) != 0) {
    Error = "cannot size font face " + FacePath;
    return false;
  }

  std::vector<Glyph> glyphs(GlyphCount);
  for (int32_t i = 0; i < GlyphCount; ++i) {
    uint32_t cp = Cp1252ToUnicode(uint8_t(FirstCode + i));
    FT_UInt index = cp ? FT_Get_Char_Index(f.face, cp) : 0;
    if (index == 0) continue;  // no such character: an empty glyph that does not advance
    if (FT_Load_Glyph(f.face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
      Error = "cannot render character " + std::to_string(FirstCode + i) + " of " + FacePath;
      return false;
    }
    const FT_GlyphSlot slot = f.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Glyph& g = glyphs[size_t(i)];
    g.advance = int32_t((slot->advance.x + 32) >> 6);
    g.left = std::max(0, slot->bitmap_left);  // a glyph reaching left of its pen is moved right
    g.top = slot->bitmap_top;
    g.width = int32_t(bm.width);
    g.rows = int32_t(bm.rows);
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && g.width * g.rows > 0) {
      Error = "unexpected glyph bitmap in " + FacePath;
      return false;
    }
    g.coverage.resize(size_t(g.width) * size_t(g.rows));
    for (int32_t y = 0; y < g.rows; ++y)
      for (int32_t x = 0; x < g.width; ++x)
        g.coverage[size_t(y) * size_t(g.width) + size_t(x)] = bm.buffer[y * bm.pitch + x];
  }

  // One cell for all glyphs: from the highest glyph top to the lowest bottom,
  // as wide as the widest glyph or advance; one clear texel right and below
  // keeps filtered neighbours apart.
  int32_t above = int32_t((f.face->size->metrics.ascender + 63) >> 6);
  int32_t below = int32_t((-f.face->size->metrics.descender + 63) >> 6);
  int32_t wide = 1;
  for (const Glyph& g : glyphs) {
    if (g.rows > 0) {
      above = std::max(above, g.top);
      below = std::max(below, g.rows - g.top);
    }
    wide = std::max({wide, g.advance, g.left + g.width});
  }
  Out.Height = above + below;
  Out.PatternWidth = wide + 1;
  Out.PatternHeight = Out.Height + 1;

  static constexpr int32_t sizes[][2] = {{64, 64},    {128, 64},   {128, 128}, {256, 128}, {256, 256},
                                         {512, 256},  {512, 512},  {1024, 512}, {1024, 1024}};
  int32_t perTexture = 0;
  for (const auto& s : sizes) {
    Out.TextureWidth = s[0];
    Out.TextureHeight = s[1];
    perTexture = (s[0] / Out.PatternWidth) * (s[1] / Out.PatternHeight);
    if (perTexture >= GlyphCount) break;
  }
  if (perTexture < 1) {
    Error = "glyphs too large for a texture in " + FacePath;
    return false;
  }
  Out.TextureCount = (GlyphCount + perTexture - 1) / perTexture;
  const int32_t columns = Out.TextureWidth / Out.PatternWidth;

  const size_t texels = size_t(Out.TextureWidth) * size_t(Out.TextureHeight);
  std::vector<uint8_t> alpha(texels * size_t(Out.TextureCount), 0);
  for (int32_t i = 0; i < GlyphCount; ++i) {
    const Glyph& g = glyphs[size_t(i)];
    const int32_t t = i / perTexture, k = i % perTexture;
    const int32_t cx = (k % columns) * Out.PatternWidth, cy = (k / columns) * Out.PatternHeight;
    for (int32_t y = 0; y < g.rows; ++y) {
      const int32_t py = above - g.top + y;
      if (py < 0 || py >= Out.Height) continue;
      for (int32_t x = 0; x < g.width; ++x) {
        const size_t at = size_t(t) * texels + size_t(cy + py) * size_t(Out.TextureWidth) + size_t(cx + g.left + x);
        alpha[at] = g.coverage[size_t(y) * size_t(g.width) + size_t(x)];
      }
    }
  }

  Out.Advance.clear();
  for (const Glyph& g : glyphs) Out.Advance.push_back(g.advance);

  Out.Image.clear();
  Out.Image.append("PIMG");
  PutI32(Out.Image, Out.TextureWidth);
  PutI32(Out.Image, Out.TextureHeight);
  PutI32(Out.Image, Out.PatternWidth);
  PutI32(Out.Image, Out.PatternHeight);
  PutI32(Out.Image, Out.TextureCount);
  Out.Image.reserve(Out.Image.size() + alpha.size() * 4);
  for (uint8_t a : alpha) {
    // White glyphs on black, the coverage also in alpha: blended text takes
    // its shape from alpha, added text (one + one) from the colour.
    for (int k = 0; k < 3; ++k) Out.Image.push_back(char(a));
    Out.Image.push_back(char(a));
  }
  return true;
}

bool WriteFont(const BakedFont& Font, const std::string& FileName, std::string& Error) {
  std::filesystem::path target(FileName);
  if (target.has_parent_path() && !os::CreateFolder(target.parent_path().string())) {
    Error = "cannot create the folder of " + FileName;
    return false;
  }
  // Built beside the target and renamed into place whole.
  const std::string building = FileName + ".new";
  TRecordArchive archive;
  archive.SetFileName(building);
  archive.SetSignature(TRecordArchive::FontSignature);
  archive.SetOpenMode(opOverwrite);
  int32_t rc = archive.Open();
  if (rc == 0) rc = archive.AddRecord("font", Font.Image, 1);
  if (rc == 0) rc = archive.AddRecord("sizedata", Font.SizeData(), 0);
  if (rc != 0 || std::rename(building.c_str(), FileName.c_str()) != 0) {
    std::remove(building.c_str());
    Error = "cannot write " + FileName + " (" + std::to_string(rc) + ")";
    return false;
  }
  return true;
}

bool BakeAll(const std::string& GameDir, const std::string& FontDir, std::string& Error) {
  for (const FontSpec& entry : GameFonts()) {
    BakedFont font;
    if (!RenderFont(FontDir + "/" + entry.Face, entry.PixelSize, font, Error)) return false;
    if (!WriteFont(font, GameDir + "/" + entry.Path, Error)) return false;
  }
  return true;
}

}  // namespace fontbake
