#include <gtest/gtest.h>

#include <cstring>

#include "../os/TestDir.h"
#include "GraphRig.h"
#include "media/PixOps.h"
#include "media/TGAReader.h"
#include "platform/pixels/Lines.h"

namespace {

// A 32-bit picture whose pixel (x, y) is B = x, G = y, R = 7, A = 200.
TBitmapEx Picture(int w, int h, int bits = 32) {
  TBitmapEx b;
  b.SetSize(w, h, bits);
  const int bpp = bits / 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.ScanLine(y) + x * bpp;
      p[0] = uint8_t(x);
      p[1] = uint8_t(y);
      p[2] = 7;
      if (bpp == 4) p[3] = 200;
    }
  return b;
}

uint32_t Texel32(const gfx::Texture* t, int x, int y) {
  const uint8_t* p = t->Texels() + y * t->Pitch() + x * 4;
  return p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t Texel16(const gfx::Texture* t, int x, int y) {
  const uint8_t* p = t->Texels() + y * t->Pitch() + x * 2;
  return p[0] | uint32_t(p[1]) << 8;
}

struct Images : ::testing::Test {
  TestDir dir;
  gfx::RecordingDevice device{640, 480, nullptr};
  gfx::Device* dev() { return &device; }
};

TEST_F(Images, PatternCountExample) {
  Picture(100, 40).SaveToFile(dir / "p.tga");
  TPatternImage img;
  ASSERT_EQ(img.LoadFromFile(dev(), dir / "p.tga", 32, 32, 64, 64, D3DFMT_A8R8G8B8), 0);
  EXPECT_EQ(img.PatternCount(), 3);
  EXPECT_EQ(img.TextureCount(), 1);
  const gfx::Texture* t = img.Texture(0);
  // Pattern 2 is the picture's columns 64..95; it sits in slot (0, 1) of the texture.
  EXPECT_EQ(Texel32(t, 0, 32), 0xC8070040u);
  EXPECT_EQ(Texel32(t, 31, 63), 0xC8071F5Fu);
  EXPECT_EQ(Texel32(t, 32, 0), 0xC8070020u);  // pattern 1
  EXPECT_EQ(Texel32(t, 32, 32), 0u);          // the fourth slot stays empty
}

TEST_F(Images, PatternsRunOnOverTexturesAndRightEdgeIsShort) {
  Picture(100, 40).SaveToFile(dir / "p.bmp");
  TPatternImage img;
  // 40 x 40 patterns in 64 x 64 textures: one per texture; the last 20 columns are not taken.
  ASSERT_EQ(img.LoadFromFile(dev(), dir / "p.bmp", 40, 40, 64, 64, D3DFMT_A8R8G8B8), 0);
  EXPECT_EQ(img.PatternCount(), 2);
  EXPECT_EQ(img.TextureCount(), 2);
  EXPECT_EQ(Texel32(img.Texture(1), 0, 0) & 0xFFFFFF, 0x070028u);
  TPatternImage wide;
  ASSERT_EQ(wide.LoadFromFile(dev(), dir / "p.bmp", 64, 40, 64, 64, D3DFMT_A8R8G8B8), 0);
  EXPECT_EQ(wide.PatternCount(), 1);
}

TEST_F(Images, ClampedPatternIndices) {
  TPatternImage img;
  ASSERT_EQ(img.AllocateTextures(dev(), 64, 64, 1, 32, 32, D3DFMT_A8R8G8B8), 0);
  ASSERT_EQ(img.PatternCount(), 4);
  struct Case {
    int pattern;
    float u, v;
  } cases[] = {{7, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, {-1, 0, 0}, {1, 0.5f, 0}, {2, 0, 0.5f}};
  for (const Case& c : cases) {
    gfx::Texture* t = nullptr;
    TVertex v[4];
    ASSERT_TRUE(img.GetPatternTexture(c.pattern, t, v, false, false));
    EXPECT_EQ(t, img.Texture(0));
    EXPECT_FLOAT_EQ(v[0].U, c.u) << c.pattern;
    EXPECT_FLOAT_EQ(v[0].V, c.v) << c.pattern;
    EXPECT_FLOAT_EQ(v[2].U, c.u + 0.5f) << c.pattern;
  }
  TPatternImage empty;
  gfx::Texture* t = nullptr;
  TVertex v[4];
  EXPECT_FALSE(empty.GetPatternTexture(0, t, v, false, false));
}

TEST_F(Images, AllocateAndLockCodes) {
  TPatternImage img;
  struct Case {
    int tw, th, count, pw, ph, code;
  } cases[] = {{64, 64, 0, 32, 32, -3}, {32, 64, 1, 64, 32, -3}, {64, 64, 1, -1, 32, -3},
               {0, 0, 1, 0, 0, -3},     {64, 64, 1, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(img.AllocateTextures(dev(), c.tw, c.th, c.count, c.pw, c.ph, D3DFMT_A8R8G8B8), c.code);
  }
  EXPECT_EQ(img.PatternWidth(), 64);
  EXPECT_EQ(img.PatternCount(), 1);
  EXPECT_EQ(img.AllocateTextures(dev(), 64, 64, 1, 0, 0, D3DFMT_A8R8G8B8), -3);  // loaded
  TLockedRect r;
  EXPECT_EQ(img.LockTexture(1, r), -3);
  EXPECT_EQ(img.LockTexture(-1, r), -3);
  EXPECT_EQ(img.UnlockTexture(0), -1);  // not locked
  EXPECT_EQ(img.LockTexture(0, r), 0);
  EXPECT_EQ(r.Pitch, 256);
  EXPECT_EQ(img.UnlockTexture(0), 0);
  EXPECT_EQ(img.Unload(), 0);
  EXPECT_EQ(img.Unload(), -1);
  EXPECT_EQ(img.LockTexture(0, r), -3);

  gfx::RecordingFaults f;
  f.createTexture = true;
  gfx::RecordingDevice bad(640, 480, nullptr, &f);
  EXPECT_EQ(img.AllocateTextures(&bad, 64, 64, 2, 0, 0, D3DFMT_A8R8G8B8), -4);
  EXPECT_FALSE(img.Loaded());
  EXPECT_EQ(img.AllocateTextures(dev(), 64, 64, 1, 0, 0, 99), -4);  // no such format
}

std::string Pimg(int tw, int th, int pw, int ph, int count, size_t pixels) {
  std::string s = "PIMG";
  for (int v : {tw, th, pw, ph, count})
    for (int i = 0; i < 4; ++i) s += char((uint32_t(v) >> (8 * i)) & 0xFF);
  for (size_t i = 0; i < pixels; ++i) s += std::string{char(i), char(i >> 8), char(0x80), char(0xFF)};
  return s;
}

TEST_F(Images, MemoryImage) {
  TPatternImage img;
  std::string data = Pimg(16, 8, 8, 8, 2, 16 * 8 * 2);
  ASSERT_EQ(img.LoadFromMemory(dev(), data.data(), data.size(), D3DFMT_A8R8G8B8), 0);
  EXPECT_EQ(img.PatternCount(), 4);
  EXPECT_EQ(Texel32(img.Texture(1), 0, 0), 0xFF800080u);  // pixel 128 starts the second texture
  EXPECT_EQ(img.LoadFromMemory(dev(), data.data(), data.size(), D3DFMT_A8R8G8B8), -3);
  img.Unload();
  ASSERT_EQ(img.LoadFromMemory(dev(), data.data(), data.size(), D3DFMT_A4R4G4B4), 0);
  EXPECT_EQ(Texel16(img.Texture(0), 1, 0), 0xF800u);  // B = 1 rounds to 0, R = 0x80 to 8
  img.Unload();

  struct Case {
    std::string bytes;
    uint32_t format;
    int code;
  } cases[] = {
      {data, D3DFMT_X4R4G4B4, -2},                       // not in memory images
      {data, 28, -2},                                    //
      {"PIMX" + data.substr(4), D3DFMT_A8R8G8B8, -12},   // magic
      {data.substr(0, 20), D3DFMT_A8R8G8B8, -12},        // header cut short
      {data.substr(0, data.size() - 1), D3DFMT_A8R8G8B8, -12},  // pixels cut short
      {Pimg(4096, 4096, 0, 0, 100, 0), D3DFMT_A8R8G8B8, -12},   // header promises far more
      {Pimg(8, 8, 16, 8, 1, 64), D3DFMT_A8R8G8B8, -3},   // pattern wider than texture
      {Pimg(8, 8, 0, 0, 0, 0), D3DFMT_A8R8G8B8, -3},     // no texture
      {Pimg(-8, 8, 0, 0, 1, 0), D3DFMT_A8R8G8B8, -3},
  };
  for (const Case& c : cases) {
    TPatternImage one;
    EXPECT_EQ(one.LoadFromMemory(dev(), c.bytes.data(), c.bytes.size(), c.format), c.code) << c.bytes.size();
    EXPECT_FALSE(one.Loaded());
  }
}

TEST_F(Images, FailedLockUnloadsEverything) {
  gfx::RecordingFaults f;
  f.lock = true;
  gfx::RecordingDevice bad(640, 480, nullptr, &f);
  std::string data = Pimg(8, 8, 0, 0, 1, 64);
  TPatternImage img;
  EXPECT_EQ(img.LoadFromMemory(&bad, data.data(), data.size(), D3DFMT_A8R8G8B8), -1);
  EXPECT_FALSE(img.Loaded());
}

TEST_F(Images, LoadFromFileCodes) {
  Picture(64, 64).SaveToFile(dir / "a.tga");
  TPatternImage img;
  EXPECT_EQ(img.LoadFromFile(dev(), dir / "a.tga", 0, 0, 64, 64, 28), -2);
  EXPECT_EQ(img.LoadFromFile(dev(), dir / "a.tga", 128, 32, 64, 64, D3DFMT_A8R8G8B8), -3);  // pattern > texture
  EXPECT_EQ(img.LoadFromFile(dev(), dir / "a.tga", 0, 0, 32, 32, D3DFMT_A8R8G8B8), -3);     // picture > texture
  EXPECT_EQ(img.LoadFromFile(dev(), dir / "a.tga", 65, 0, 128, 128, D3DFMT_A8R8G8B8), -3);  // no whole pattern
  EXPECT_EQ(img.LoadFromFile(dev(), dir / "missing.bmp", 0, 0, 64, 64, D3DFMT_A8R8G8B8), -2);
  SetPixOpsAvailable(false);
  EXPECT_EQ(img.LoadFromFile(dev(), dir / "a.tga", 0, 0, 64, 64, D3DFMT_A8R8G8B8), -6);
  SetPixOpsAvailable(true);
  ASSERT_EQ(img.LoadFromFile(dev(), dir / "a.tga", 0, 0, 64, 64, D3DFMT_A8R8G8B8), 0);
  EXPECT_EQ(img.LoadFromFile(dev(), dir / "a.tga", 0, 0, 64, 64, D3DFMT_A8R8G8B8), -4);
}

TEST_F(Images, MissingFileFallsBackToJpegWithCaseFolding) {
  TBitmapEx b = Picture(16, 16, 24);
  dir.Write("Tex/Grass.JPG", b.SaveJPEG(95));
  TPatternImage img;
  ASSERT_EQ(img.LoadFromFile(dev(), dir / "tex/grass.bmp", 0, 0, 16, 16, D3DFMT_X8R8G8B8), 0);
  EXPECT_EQ(Texel32(img.Texture(0), 0, 0) >> 24, 0xFFu);
}

TEST_F(Images, CompatibilityDepthIsAccepted) {
  Picture(4, 4).SaveToFile(dir / "s.bmp");
  TPatternImage img;
  ASSERT_EQ(img.LoadFromFile(dev(), dir / "s.bmp", 0, 0, 4, 4, D3DFMT_R8G8B8), 0);
  const gfx::Texture* t = img.Texture(0);
  EXPECT_EQ(t->Pitch(), 12);
  EXPECT_EQ(t->Texels()[3 * 3 + 0], 3);  // texel (3, 0): B = 3, G = 0, R = 7
  EXPECT_EQ(t->Texels()[3 * 3 + 2], 7);
  std::string data = Pimg(4, 4, 0, 0, 1, 16);
  TPatternImage mem;
  EXPECT_EQ(mem.LoadFromMemory(dev(), data.data(), data.size(), D3DFMT_R8G8B8), 0);
}

TEST_F(Images, FilePair) {
  TBitmapEx colour = Picture(8, 8, 24), alpha;
  alpha.SetSize(8, 8, 24);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) std::memset(alpha.ScanLine(y) + x * 3, x * 32, 3);
  colour.SaveToFile(dir / "c.bmp");
  alpha.SaveToFile(dir / "a.bmp");
  TPatternImage img;
  EXPECT_EQ(img.LoadFromFilePair(dev(), dir / "c.bmp", dir / "a.bmp", 0, 0, 8, 8, D3DFMT_X8R8G8B8), -2);
  ASSERT_EQ(img.LoadFromFilePair(dev(), dir / "c.bmp", dir / "a.bmp", 0, 0, 8, 8, D3DFMT_A8R8G8B8), 0);
  EXPECT_EQ(Texel32(img.Texture(0), 3, 2), 0x60070203u);
  EXPECT_EQ(img.LoadFromFilePair(dev(), dir / "c.bmp", dir / "a.bmp", 0, 0, 8, 8, D3DFMT_A8R8G8B8), -3);
  img.Unload();
  Picture(8, 7, 24).SaveToFile(dir / "short.bmp");
  EXPECT_EQ(img.LoadFromFilePair(dev(), dir / "c.bmp", dir / "short.bmp", 0, 0, 8, 8, D3DFMT_A8R8G8B8), -2);
  EXPECT_THROW(img.LoadFromFilePair(dev(), dir / "c.bmp", dir / "none.bmp", 0, 0, 8, 8, D3DFMT_A8R8G8B8),
               EImageError);
}

TEST_F(Images, ColorKey) {
  // Pure red (0x0000FF in the colour layout) is the key.
  TBitmapEx b;
  b.SetSize(2, 1, 32);
  const uint8_t px[8] = {0, 0, 255, 255, 0, 255, 0, 128};
  std::memcpy(b.ScanLine(0), px, 8);
  b.SaveToFile(dir / "k.tga");
  struct Case {
    uint32_t format;
    uint32_t keyed, other;  // the two texels after the key
  } cases[] = {{D3DFMT_A1R5G5B5, 0x7C00, 0x83E0},
               {D3DFMT_A8R8G8B8, 0x00FF0000, 0x8000FF00},
               {D3DFMT_A4R4G4B4, 0x0F00, 0x80F0},
               {D3DFMT_A8R3G3B2, 0x00E0, 0x801C}};
  for (const Case& c : cases) {
    TPatternImage img;
    ASSERT_EQ(img.LoadFromFile(dev(), dir / "k.tga", 0, 0, 2, 1, c.format), 0);
    ASSERT_EQ(img.ApplyColorKey(0x000000FF), 0) << c.format;
    const gfx::Texture* t = img.Texture(0);
    if (c.format == D3DFMT_A8R8G8B8) {
      EXPECT_EQ(Texel32(t, 0, 0), c.keyed);
      EXPECT_EQ(Texel32(t, 1, 0), c.other);
    } else {
      EXPECT_EQ(Texel16(t, 0, 0), c.keyed) << c.format;
      EXPECT_EQ(Texel16(t, 1, 0), c.other) << c.format;
    }
  }
  TPatternImage solid;
  ASSERT_EQ(solid.LoadFromFile(dev(), dir / "k.tga", 0, 0, 2, 1, D3DFMT_X8R8G8B8), 0);
  const uint32_t before = Texel32(solid.Texture(0), 0, 0);
  EXPECT_EQ(solid.ApplyColorKey(0x000000FF), -2);
  EXPECT_EQ(Texel32(solid.Texture(0), 0, 0), before);
  TPatternImage none;
  EXPECT_EQ(none.ApplyColorKey(0), -3);
}

TEST(Lines, Converters) {
  const uint8_t src[8] = {0xFF, 0x80, 0x00, 0x7F, 0x10, 0x20, 0x30, 0x80};  // two pixels B, G, R, A
  uint8_t out[8];
  auto u16 = [&](int i) { return uint32_t(out[i * 2] | out[i * 2 + 1] << 8); };
  pix::pixLine24to16(src, out, 2);
  EXPECT_EQ(u16(0), 0x041Fu);  // R 0, G 0x80 -> 32, B 31
  pix::pixLine24to15(src, out, 1);
  EXPECT_EQ(u16(0), 0x821Fu);
  pix::pixLine32to15(src, out, 2);
  EXPECT_EQ(u16(0) >> 15, 0u);  // alpha 127
  EXPECT_EQ(u16(1) >> 15, 1u);  // alpha 128
  pix::pixLine32to12(src, out, 1);
  EXPECT_EQ(u16(0), 0x708Fu);
  pix::pixLine24to12(src, out, 1);
  EXPECT_EQ(u16(0), 0xF08Fu);
  pix::pixLine24to8(src, out, 1);
  EXPECT_EQ(out[0], 0x13);  // R 0, G 4 of 7, B 3 of 3
  pix::pixLine32to8(src, out, 1);
  EXPECT_EQ(u16(0), 0x7F13u);
  pix::pixLine24to24(src, out, 1);
  EXPECT_EQ(out[3], 0xFF);
  EXPECT_EQ(pix::pixConv24to15(0xFF0000), 0x7C00u);
  EXPECT_EQ(pix::pixConv24to15(0x00FF00), 0x03E0u);
  const uint8_t alpha[4] = {30, 60, 90, 0};
  pix::pixLineAlpha24to24(src, alpha, out, 1);
  EXPECT_EQ(out[3], 60);
}

}  // namespace
