#pragma once
// The pictures and font the editor's view loads at start, made small in a
// fixture game folder: decorations, sky, water frames, a light shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "MapFixture.h"
#include "media/TGAReader.h"
#include "platform/os/Paths.h"

// A picture of w x h whose pixel (x, y) is f(x, y) as 0xAARRGGBB.
inline TBitmapEx Picture(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& f) {
  TBitmapEx b;
  b.SetSize(w, h, 32);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = b.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t c = f(x, y);
      row[x * 4 + 0] = uint8_t(c);
      row[x * 4 + 1] = uint8_t(c >> 8);
      row[x * 4 + 2] = uint8_t(c >> 16);
      row[x * 4 + 3] = uint8_t(c >> 24);
    }
  }
  return b;
}

// A round crown or shadow: colour in a disc of `part` of the picture's
// size, lighter in the middle, with a soft edge; clear outside.
inline TBitmapEx Disc(int32_t side, uint32_t rgb, double part = 0.45) {
  return Picture(side, side, [side, rgb, part](int32_t x, int32_t y) {
    const double r = side * part, c = side / 2.0, d = std::hypot(x + 0.5 - c, y + 0.5 - c) / r;
    if (d >= 1) return 0u;
    const uint32_t a = uint32_t(255 * std::min(1.0, 4 * (1 - d)));
    const double shade = 1.25 - 0.5 * d;
    auto ch = [&](int shift) { return std::min(255u, uint32_t(((rgb >> shift) & 0xFF) * shade)) << shift; };
    return a << 24 | ch(16) | ch(8) | ch(0);
  });
}

// Writes every picture of the view's start, with `side` for the ground
// and sky (they are sliced into many patterns), and the game's font.
inline void WriteViewPictures(const MapFixture& fx, int32_t side = 64) {
  auto tga = [&](const std::string& name, const TBitmapEx& b) { fx.Write("Texture/" + name, b.SaveTGA()); };
  auto bmp = [&](const std::string& name, const TBitmapEx& b) { fx.Write("Texture/" + name, b.SaveBMP()); };
  bmp("terrain/grass.bmp", Picture(side, side, [](int32_t x, int32_t y) {
        const uint32_t n = uint32_t(x * 7919 + y * 104729) * 2654435761u >> 27;
        return 0xFF000000u | (150 + n) << 16 | (190 + n) << 8 | (120 + n);
      }));
  tga("waves.tga", Picture(64, 64, [](int32_t x, int32_t y) {
        const double d = std::fabs(std::hypot(x - 32.0, y - 80.0) - 56);
        return uint32_t(std::max(0.0, 255 - 60 * d)) << 24 | 0xFFFFFFu;
      }));
  tga("palm_a.tga", Disc(128, 0x5CC040, 0.3));
  tga("palm_b.tga", Disc(128, 0x3A9A30, 0.4));
  tga("tree_a.tga", Disc(64, 0x70D050, 0.35));
  tga("tree_b.tga", Disc(256, 0x3E8A30, 0.25));
  bmp("palm_shadow.bmp", Disc(128, 0x505050, 0.35));
  bmp("tree_shadow.bmp", Disc(256, 0x505050, 0.25));
  tga("3dgrass.tga",
      Picture(64, 64, [](int32_t x, int32_t y) { return (x % 8 < 2 && y > 16 ? 0xFF000000u : 0u) | 0x40A030u; }));
  bmp("Skies/sky_cloudy.bmp", Picture(side, side, [](int32_t x, int32_t y) {
        const uint32_t v = uint32_t(128 + 100 * std::sin(x * 0.2) * std::cos(y * 0.15));
        return 0xFF000000u | v << 16 | v << 8 | 255u;
      }));
  // A warm light: bright in the middle, nothing at the edge.
  const TBitmapEx lamp = Picture(20, 20, [](int32_t x, int32_t y) {
    const double d = std::min(1.0, std::hypot(x - 9.5, y - 9.5) / 10);
    const uint32_t v = uint32_t(200 * (1 - d));
    return 0xFF000000u | v << 16 | (v * 3 / 4) << 8 | v / 2;
  });
  bmp("Light/Custom/lamp/norm.bmp", lamp);
  bmp("Light/Custom/lamp/nocto.bmp", lamp);
  fx.WriteWaterFrames();
  std::string font;
  ASSERT_TRUE(os::ReadFile(std::string(KAV_GAME_DIR) + "/Fonts/Standard/font.fnt", font))
      << "the game's font is baked by the build";
  fx.Write("Fonts/Standard/font.fnt", font);
}
