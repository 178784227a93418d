#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "media/PatternUnit.h"
#include "media/QuadD3D.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/SdlDriver.h"

namespace {

constexpr int kSize = 64;

struct Rgb {
  int r, g, b;
};

// A graph on a hidden SDL window with a GL 3.3 core context. Without a
// context the tests fail: a machine that cannot run them must say so.
// One window for the whole program: the GL driver stays loaded to the end, so
// its own allocations show up under its name for the leak checker.
gfx::SdlGlWindow& Window() {
  static gfx::SdlGlWindow* window = new gfx::SdlGlWindow(kSize, kSize);
  return *window;
}

struct GlPixels : ::testing::Test {
  gfx::SdlGlWindow* window = nullptr;
  TQuadGraph graph;

  void SetUp() override {
    window = &Window();
    ASSERT_TRUE(*window) << "no GL 3.3 core context (SDL_VIDEODRIVER=" << (SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "")
                         << "): " << window->error;
    graph.SetHost([this] { return std::make_unique<gfx::SdlDriver>(window->window, window->context); });
    graph.SetWidth(kSize);
    graph.SetHeight(kSize);
    ASSERT_EQ(graph.Initialize(), 0) << "the GL device could not be made";
    ASSERT_TRUE(graph.BeginScene());
  }
  void TearDown() override { graph.Finalize(); }

  std::vector<uint32_t> Read() {
    graph.EndScene();
    std::vector<uint32_t> px;
    EXPECT_TRUE(graph.Device()->ReadBackBuffer(px));
    return px;
  }
  static Rgb At(const std::vector<uint32_t>& px, int x, int y) {
    const uint32_t v = px[size_t(y) * kSize + size_t(x)];
    return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
  }
  // A texture image from texels given in A8R8G8B8.
  std::unique_ptr<TPatternImage> Image(int w, int h, std::vector<uint32_t> texels) {
    auto img = std::make_unique<TPatternImage>();
    EXPECT_EQ(img->AllocateTextures(graph.Device(), w, h, 1, 0, 0, D3DFMT_A8R8G8B8), 0);
    TLockedRect r;
    EXPECT_EQ(img->LockTexture(0, r), 0);
    for (int y = 0; y < h; ++y) std::memcpy(static_cast<uint8_t*>(r.Bits) + y * r.Pitch, &texels[size_t(y * w)], w * 4);
    EXPECT_EQ(img->UnlockTexture(0), 0);
    return img;
  }
};

::testing::AssertionResult Near(Rgb g, int r, int gr, int b, int tol) {
  if (std::abs(g.r - r) <= tol && std::abs(g.g - gr) <= tol && std::abs(g.b - b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << g.r << "," << g.g << "," << g.b << " want " << r << "," << gr
                                       << "," << b;
}
#define EXPECT_RGB(got, R, G, B, tol) EXPECT_TRUE(Near((got), (R), (G), (B), (tol)))

// Each effect's blend of a source (200, 100, 50, alpha 64) over (40, 160, 220).
TEST_F(GlPixels, BlendEffectTruthTable) {
  const double s[3] = {200, 100, 50}, d[3] = {40, 160, 220}, a = 64 / 255.0;
  auto mix = [&](int effect, int i) {
    const double sc = s[i] / 255, dc = d[i] / 255;
    double r;
    switch (effect) {
      case 0: r = sc; break;
      case 1: r = sc + dc; break;
      case 2:
      case 9: r = sc * a + dc * (1 - a); break;
      case 3: r = sc * a + dc; break;
      case 4: r = dc * sc; break;
      case 5: r = sc * sc + dc * (1 - sc); break;
      case 6: r = sc * sc + dc; break;
      case 7: r = dc * (1 - sc); break;
      default: r = dc * (1 - a); break;
    }
    return int(std::min(1.0, r) * 255 + 0.5);
  };
  for (int effect = 0; effect <= 9; ++effect) {
    graph.BeginScene();
    graph.Clear(0xFFDCA028);  // RGB(40, 160, 220); colours hold red in the low byte
    graph.FillBounds(0x403264C8, uint32_t(effect) | fxModulateAlpha, 8, 8, 16, 16);
    auto px = Read();
    EXPECT_RGB(At(px, 12, 12), mix(effect, 0), mix(effect, 1), mix(effect, 2), 2) << "effect " << effect;
    EXPECT_RGB(At(px, 30, 30), 40, 160, 220, 0) << "effect " << effect;
  }
}

// Without fxModulateAlpha the texture's alpha alone counts; no texture is opaque.
TEST_F(GlPixels, AlphaOperation) {
  graph.Clear(0xFF000000);
  graph.FillBounds(0x00FFFFFF, fxBlend, 0, 0, 8, 8);  // vertex alpha 0 ignored
  auto half = Image(1, 1, {0x80FFFFFF});
  graph.DrawPattern(half.get(), 16, 0, 0x00FFFFFF, 0, fxBlend);  // texture alpha 128
  graph.DrawPattern(half.get(), 32, 0, 0x80FFFFFF, 0, fxBlend | fxModulateAlpha);  // 128 x 128
  auto px = Read();
  EXPECT_RGB(At(px, 4, 4), 255, 255, 255, 0);
  EXPECT_RGB(At(px, 16, 0), 128, 128, 128, 2);
  EXPECT_RGB(At(px, 32, 0), 64, 64, 64, 2);
}

TEST_F(GlPixels, RedAndBlueSwap) {
  graph.Clear(0xFF0000FF);  // red in the colour layout
  auto px = Read();
  EXPECT_RGB(At(px, 0, 0), 255, 0, 0, 0);
  graph.BeginScene();
  graph.FillBounds(0xFFFF0000, fxNone, 0, 0, 8, 8);  // blue
  auto red = Image(1, 1, {0xFFFF0000});               // a red texel in the device layout
  graph.DrawPattern(red.get(), 10, 0, 0xFFFFFFFF, 0, fxNone);
  px = Read();
  EXPECT_RGB(At(px, 4, 4), 0, 0, 255, 0);
  EXPECT_RGB(At(px, 10, 0), 255, 0, 0, 0);
}

// A pattern drawn at integer positions maps texels onto pixels exactly, even
// with linear filtering; fills, points and lines cover exactly their pixels.
TEST_F(GlPixels, HalfPixelRule) {
  graph.SetAntialias(true);
  graph.Clear(0xFF000000);
  auto img = Image(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
  graph.DrawPattern(img.get(), 10, 10, 0xFFFFFFFF, 0, fxNone);
  graph.FillBounds(0xFFFFFFFF, fxNone, 20, 20, 3, 2);
  TPoint p{30, 30};
  graph.DrawPoints(&p, 0, 0xFFFFFFFF, fxNone);
  graph.Line(0xFFFFFFFF, fxNone, 40, 5, 45, 5);
  auto px = Read();
  EXPECT_RGB(At(px, 10, 10), 255, 0, 0, 0);
  EXPECT_RGB(At(px, 11, 10), 0, 255, 0, 0);
  EXPECT_RGB(At(px, 10, 11), 0, 0, 255, 0);
  EXPECT_RGB(At(px, 11, 11), 255, 255, 255, 0);
  EXPECT_RGB(At(px, 9, 10), 0, 0, 0, 0);
  EXPECT_RGB(At(px, 12, 11), 0, 0, 0, 0);
  EXPECT_RGB(At(px, 11, 12), 0, 0, 0, 0);
  for (int x = 19; x <= 23; ++x)
    for (int y = 19; y <= 22; ++y) {
      const bool in = x >= 20 && x <= 22 && y >= 20 && y <= 21;
      EXPECT_EQ(At(px, x, y).g, in ? 255 : 0) << x << "," << y;
    }
  EXPECT_EQ(At(px, 30, 30).r, 255);
  EXPECT_EQ(At(px, 31, 30).r + At(px, 29, 30).r + At(px, 30, 31).r + At(px, 30, 29).r, 0);
  for (int x = 39; x <= 46; ++x) EXPECT_EQ(At(px, x, 5).r, x >= 40 && x <= 45 ? 255 : 0) << x;
}

// Texture coordinates outside 0..1 repeat.
TEST_F(GlPixels, WrapAddressing) {
  graph.SetAntialias(false);
  graph.Clear(0xFF000000);
  auto img = Image(2, 1, {0xFFFF0000, 0xFF0000FF});
  TVertex q[4];
  ASSERT_TRUE(graph.SetPatternTexture(img.get(), 0, 0));
  const float x[4] = {-0.5f, 3.5f, 3.5f, -0.5f}, y[4] = {-0.5f, -0.5f, 0.5f, 0.5f}, u[4] = {0, 2, 2, 0};
  for (int i = 0; i < 4; ++i) {
    q[i].X = x[i];
    q[i].Y = y[i];
    q[i].U = u[i];
    q[i].V = 0.5f;
    q[i].Color = 0xFFFFFFFF;
  }
  graph.VertexQuad(q, 1, 1, 0, 0, fxNone);
  auto px = Read();
  EXPECT_RGB(At(px, 0, 0), 255, 0, 0, 0);
  EXPECT_RGB(At(px, 1, 0), 0, 0, 255, 0);
  EXPECT_RGB(At(px, 2, 0), 255, 0, 0, 0);
  EXPECT_RGB(At(px, 3, 0), 0, 0, 255, 0);
}

// One texel of each texture format reaches the screen as its colour.
TEST_F(GlPixels, TextureFormats) {
  struct Case {
    uint32_t format;
    std::vector<uint8_t> texel;
    int r, g, b, tol;
  } cases[] = {
      {D3DFMT_R8G8B8, {0x30, 0x20, 0x10}, 0x10, 0x20, 0x30, 0},
      {D3DFMT_A8R8G8B8, {0x30, 0x20, 0x10, 0xFF}, 0x10, 0x20, 0x30, 0},
      {D3DFMT_X8R8G8B8, {0x30, 0x20, 0x10, 0x00}, 0x10, 0x20, 0x30, 0},  // X byte is not alpha
      {D3DFMT_R5G6B5, {0x00, 0xF8}, 255, 0, 0, 0},
      {D3DFMT_X1R5G5B5, {0xE0, 0x03}, 0, 255, 0, 0},
      {D3DFMT_A1R5G5B5, {0x1F, 0x80}, 0, 0, 255, 0},
      {D3DFMT_A4R4G4B4, {0x0F, 0xF0}, 0, 0, 255, 0},
      {D3DFMT_X4R4G4B4, {0x00, 0x0F}, 255, 0, 0, 0},
      {D3DFMT_R3G3B2, {0xE0}, 255, 0, 0, 0},
      {D3DFMT_A8R3G3B2, {0x1C, 0xFF}, 0, 255, 0, 0},
      {D3DFMT_A8, {0xFF}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    graph.BeginScene();
    graph.Clear(0xFF808080);
    TPatternImage img;
    ASSERT_EQ(img.AllocateTextures(graph.Device(), 1, 1, 1, 0, 0, c.format), 0) << c.format;
    TLockedRect r;
    ASSERT_EQ(img.LockTexture(0, r), 0);
    std::memcpy(r.Bits, c.texel.data(), c.texel.size());
    ASSERT_EQ(img.UnlockTexture(0), 0);
    graph.DrawPattern(&img, 5, 5, 0xFFFFFFFF, 0, fxBlend);
    auto px = Read();
    EXPECT_RGB(At(px, 5, 5), c.r, c.g, c.b, c.tol) << "format " << c.format;
  }
}

// The gamma ramp is applied by the device at Present.
TEST_F(GlPixels, GammaRampAtPresent) {
  auto dev = gfx::GlDevice::Create({0, kSize, kSize, nullptr});
  ASSERT_TRUE(dev);
  gfx::GammaRamp ramp = gfx::GammaRamp::Identity();
  for (int i = 0; i < 256; ++i) ramp.Red[i] = uint16_t((255 - i) * 257);
  dev->SetGammaRamp(ramp);
  dev->Clear(0xFF402010, false);
  ASSERT_EQ(dev->Present(), gfx::PresentResult::Ok);
  std::vector<uint32_t> px;
  ASSERT_TRUE(dev->ReadBackBuffer(px));
  EXPECT_EQ(px[0] & 0xFFFFFF, 0xBF2010u);
}

}  // namespace
