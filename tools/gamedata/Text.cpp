#include "tools/gamedata/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace gamedata {

void DrawTitle(Canvas& c, const std::string& text, const std::string& fontDir, int pixelSize, Rgb fill, Rgb rim,
               bool glow) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType does not start");
  FT_Face face;
  const std::string path = fontDir + "/DejaVuSans-Bold.ttf";
  if (FT_New_Face(lib, path.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    throw std::runtime_error("cannot open " + path);
  }
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
  // Coverage of the whole line, then placed centred.
  struct Glyph {
    int x, y, w, h;
    std::vector<uint8_t> bits;
  };
  std::vector<Glyph> glyphs;
  int pen = 0, minY = 1 << 20, maxY = -(1 << 20);
  for (unsigned char ch : text) {
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot g = face->glyph;
    Glyph out{pen + g->bitmap_left, -g->bitmap_top, int(g->bitmap.width), int(g->bitmap.rows), {}};
    for (int r = 0; r < out.h; ++r)
      for (int col = 0; col < out.w; ++col) out.bits.push_back(g->bitmap.buffer[r * g->bitmap.pitch + col]);
    minY = std::min(minY, out.y);
    maxY = std::max(maxY, out.y + out.h);
    glyphs.push_back(std::move(out));
    pen += int(g->advance.x >> 6);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  if (glyphs.empty()) return;

  Canvas letters(c.W(), c.H());
  const int ox = (c.W() - pen) / 2, oy = (c.H() - (maxY - minY)) / 2 - minY;
  for (const auto& g : glyphs)
    for (int r = 0; r < g.h; ++r)
      for (int col = 0; col < g.w; ++col) {
        const float a = g.bits[size_t(r * g.w + col)] / 255.0f;
        const int x = ox + g.x + col, y = oy + g.y + r;
        if (a <= 0 || x < 0 || y < 0 || x >= c.W() || y >= c.H()) continue;
        // Top to bottom: light to the fill colour.
        const float t = float(y - (oy + minY)) / float(std::max(1, maxY - minY));
        letters.Over(x, y, Mix(Mix(fill, Rgb{1, 1, 1}, 0.5f), fill, t), a);
      }
  letters.Outline(3, rim, 1);
  if (glow) {
    Canvas halo = letters;
    halo.Each([&](int, int, float* p) {
      p[0] = fill.R;
      p[1] = fill.G;
      p[2] = fill.B;
      p[3] *= 0.6f;
    });
    halo.BlurAlpha(4);
    c.Paste(halo, 0, 0);
  }
  for (int y = 0; y < c.H(); ++y)
    for (int x = 0; x < c.W(); ++x) {
      const float* p = letters.At(x, y);
      c.Over(x, y, Rgb{p[0], p[1], p[2]}, p[3]);
    }
  c.ClearRim(1, false);
}

}  // namespace gamedata
