#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "SceneRig.h"
#include "media/TGAReader.h"
#include "render/Colors.h"
#include "render/LightMap.h"

namespace {

// A light picture whose pixel (x, y) is blue 10 x, green 10 y, red `red`.
TLightBitmap Coded(int32_t w, int32_t h, uint8_t red = 0) {
  TLightBitmap l;
  l.Width = w;
  l.Height = h;
  l.Bitmap.resize(size_t(w * h * 3));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      l.Bitmap[l.Offset(x, y)] = uint8_t(10 * x);
      l.Bitmap[l.Offset(x, y) + 1] = uint8_t(10 * y);
      l.Bitmap[l.Offset(x, y) + 2] = red;
    }
  l.Loaded = true;
  return l;
}

TLightBitmap Flat(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) {
  TLightBitmap l = Coded(w, h);
  for (size_t i = 0; i < l.Bitmap.size(); i += 3) {
    l.Bitmap[i] = b;
    l.Bitmap[i + 1] = g;
    l.Bitmap[i + 2] = r;
  }
  return l;
}

struct LightMaps : ::testing::Test {
  SceneRig s;
  TLightMap lights{s.w(), s.rig.bank->LightMap.get()};
  void SetUp() override { s.w().Map.AmbientColor = 0; }

  uint32_t Texel(int32_t x, int32_t y) {
    const gfx::Texture* t = s.rig.bank->LightMap->Texture(0);
    uint32_t v;
    std::memcpy(&v, t->Texels() + size_t(y) * size_t(t->Pitch()) + size_t(x) * 4, 4);
    return v;
  }
  void Paint(uint32_t v) { fixture::FillImage(*s.rig.bank->LightMap, SwapRedBlue(v) | 0xFF000000u); }
};

TEST(Colours, SaturatingByteOperations) {
  EXPECT_EQ(ColorSub(0x10203040, 0x20202020), 0x00001020u);
  EXPECT_EQ(ColorAdd(0xF0F0F0F0, 0x20202020), 0xFFFFFFFFu);
  EXPECT_EQ(ColorAddRGB(0x00102030, 5, 300, -100), 0xFF00FF35u);
  EXPECT_EQ(ColorAddRGB(0x00FFFFFF, 1, 1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(ColorMix(0x00000000, 0x00FFFFFF), 0x00E5EFE5u);
  EXPECT_EQ(ColorMix(0x00FFFFFF, 0x00FFFFFF), 0x00FFFFFFu);
  EXPECT_FLOAT_EQ(ColorBrightness(0x00FF0000), 1.0f / 3);
  EXPECT_FLOAT_EQ(ColorBrightness(0xFFFFFFFF), 1.0f);
}

TEST_F(LightMaps, DayBaseIsTheAmbientColourWithTheFlash) {
  s.w().Map.AmbientColor = 0x102030;  // red 0x30, green 0x20, blue 0x10
  s.m().FlashBrightness = 51;         // grey 51
  Paint(0x00ABCDEF);
  lights.RenderLightMap(false, false);
  // Texels are in the texture's order: red in byte 2.
  EXPECT_EQ(Texel(0, 0), 0x00635343u);
  EXPECT_EQ(Texel(63, 47), 0x00635343u);
  // The pattern is 64 x 48: the rows below it are never written.
  EXPECT_EQ(Texel(0, 48), 0xFFEFCDABu);
  EXPECT_EQ(Texel(63, 63), 0xFFEFCDABu);
}

TEST_F(LightMaps, FullLightCountdownMakesTheDayWhite) {
  s.w().Map.AmbientColor = 0x102030;
  s.m().LocalSlot = 2;
  s.m().Players[2].Regeneration = 5;
  lights.RenderLightMap(false, false);
  EXPECT_EQ(Texel(10, 10), 0x00FFFFFFu);
  s.m().Players[2].Regeneration = 0;
  lights.RenderLightMap(false, false);
  EXPECT_EQ(Texel(10, 10), 0x00302010u);
}

TEST_F(LightMaps, FullIsWhiteAndKeepsTheQueue) {
  lights.AddLight(Flat(2, 2, 1, 1, 1), 100, 100, 1);
  lights.RenderLightMap(true, false);
  EXPECT_EQ(Texel(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(Texel(20, 40), 0x00FFFFFFu);
  EXPECT_EQ(lights.FrameLights().size(), 1u);
  lights.RenderLightMap(false, false);
  EXPECT_TRUE(lights.FrameLights().empty());
}

TEST_F(LightMaps, ALightAddsItsPictureTimesItsIntensity) {
  lights.AddLight(Flat(4, 4, 100, 50, 20), 100, 100, 0.5f);
  ASSERT_EQ(lights.FrameLights().size(), 1u);
  const TLightSprite& l = lights.FrameLights()[0];
  EXPECT_EQ(l.Left, 8);
  EXPECT_EQ(l.Top, 8);
  EXPECT_EQ(l.Width, 4);
  lights.RenderLightMap(false, false);
  EXPECT_EQ(Texel(8, 8), 0xFF0A1932u);  // red 10, green 25, blue 50
  EXPECT_EQ(Texel(11, 11), 0xFF0A1932u);
  EXPECT_EQ(Texel(12, 11), 0u);
  EXPECT_EQ(Texel(7, 8), 0u);
  EXPECT_TRUE(lights.FrameLights().empty());
}

TEST_F(LightMaps, OverlappingLightsAddUpAndSaturate) {
  lights.AddLight(Flat(2, 2, 200, 100, 10), 100, 100, 1);
  lights.AddLight(Flat(2, 2, 200, 100, 10), 110, 100, 1);  // one texel further right
  lights.RenderLightMap(false, false);
  EXPECT_EQ(Texel(9, 9), 0xFF0A64C8u);
  EXPECT_EQ(Texel(10, 9), 0xFF14C8FFu);
  EXPECT_EQ(Texel(11, 9), 0xFF0A64C8u);
}

TEST_F(LightMaps, OnlyTheFirst256LightsOfAFrameCount) {
  const TLightBitmap one = Flat(1, 1, 9, 9, 9);
  for (int32_t n = 0; n < 257; ++n) lights.AddLight(one, float(n % 64 * 10 + 5), float(n / 64 * 10 + 5), 1);
  EXPECT_EQ(lights.FrameLights().size(), 256u);
  lights.RenderLightMap(false, false);
  EXPECT_EQ(Texel(0, 0), 0xFF090909u);
  EXPECT_EQ(Texel(63, 3), 0xFF090909u);
  EXPECT_EQ(Texel(0, 4), 0u);
}

TEST_F(LightMaps, LightsOffTheViewOrNotLoadedAreNotQueued) {
  const TLightBitmap l = Flat(16, 16, 1, 1, 1);
  lights.AddLight(l, -81, 240, 1);  // x + 5 w = -1
  lights.AddLight(l, 240, -81, 1);
  lights.AddLight(l, 721, 240, 1);
  EXPECT_TRUE(lights.FrameLights().empty());
  lights.AddLight(l, -80, 240, 1);  // touching the view's edge
  EXPECT_EQ(lights.FrameLights().size(), 1u);
  TLightBitmap unloaded = l;
  unloaded.Loaded = false;
  lights.AddLight(unloaded, 100, 100, 1);
  lights.AddBuiltInLight(1, 1, 100, 100);  // the built-in pictures are not loaded here
  lights.AddBuiltInLight(9, 1, 100, 100);
  lights.AddLight(3, 1, 100, 100);  // no such handle
  EXPECT_EQ(lights.FrameLights().size(), 1u);
  lights.ClearFrameLights();
  EXPECT_TRUE(lights.FrameLights().empty());
}

TEST_F(LightMaps, ZoomScalesTheLightAndClampsItsPixels) {
  struct Case {
    float zoom;
    int32_t size;
  };
  for (const Case& c : {Case{0.7f, 11}, Case{2.0f, 32}}) {
    s.m().Zoom = c.zoom;
    lights.AddLight(Coded(16, 16), 200, 200, 1);
    ASSERT_EQ(lights.FrameLights().size(), 1u);
    const TLightSprite l = lights.FrameLights()[0];
    EXPECT_EQ(l.Width, c.size);
    EXPECT_EQ(l.Left, int32_t(c.zoom * 200 / 10) - c.size / 2);
    lights.RenderLightMap(false, false);
    for (int32_t i = 0; i < l.Width; ++i)
      for (int32_t r = 0; r < l.Height; ++r) {
        const int32_t x = l.Left + i, y = l.Top + r;
        if (x < 0 || y < 0 || x >= 64 || y >= 48) continue;
        const uint32_t px = std::min(int32_t(std::nearbyint(float(i) / c.zoom)), 15);
        const uint32_t line = std::min(int32_t(std::nearbyint(float(r) / c.zoom)), 15);
        ASSERT_EQ(Texel(x, y), 0xFF000000u | (line * 10) << 8 | px * 10) << c.zoom << " at " << i << "," << r;
      }
  }
}

TEST_F(LightMaps, ZoomedSizesAndPixelsAreTakenExactly) {
  struct Case {
    float zoom;
    int32_t picture, size, texel, pixel;
  };
  // 10 x 0.7f is 6.99999988 and 6 / 0.8f is 7.49999988; rounded to single
  // first they became 7 and 7.5, so a light one texel too wide and pixel 8.
  for (const Case& c : {Case{0.7f, 10, 6, 4, 6}, Case{0.8f, 16, 12, 6, 7}}) {
    s.m().Zoom = c.zoom;
    lights.AddLight(Coded(c.picture, c.picture), 200, 200, 1);
    ASSERT_EQ(lights.FrameLights().size(), 1u);
    const TLightSprite l = lights.FrameLights()[0];
    EXPECT_EQ(l.Width, c.size) << c.zoom;
    EXPECT_EQ(l.Height, c.size) << c.zoom;
    lights.RenderLightMap(false, false);
    const uint32_t v = uint32_t(c.pixel * 10);
    EXPECT_EQ(Texel(l.Left + c.texel, l.Top + c.texel), 0xFF000000u | v << 8 | v) << c.zoom;
  }
}

TEST_F(LightMaps, ALightQueuedAtAnotherZoomStaysInsideItsPicture) {
  s.m().Zoom = 2;
  lights.AddLight(Coded(4, 4), 100, 100, 1);  // 8 x 8 texels
  s.m().Zoom = 1;
  lights.RenderLightMap(false, false);
  EXPECT_EQ(Texel(16, 16), 0xFF000000u);                 // pixel (0, 0)
  EXPECT_EQ(Texel(23, 23), 0xFF000000u | 30 << 8 | 30);  // the last pixel, held
}

TEST_F(LightMaps, NightVisionFadesATenthAFrameTowardsItsBase) {
  Paint(0x00FFFFFF);
  lights.RenderLightMap(false, true);  // ambient black: night base 0
  EXPECT_EQ(Texel(5, 5) & 0xFFFFFF, 0xE5EFE5u);
  lights.RenderLightMap(false, true);
  EXPECT_EQ(Texel(5, 5) & 0xFFFFFF, 0xCEE0CEu);
  // A base the texel has reached keeps it there.
  s.w().Map.AmbientColor = 0xFFFFFF;
  Paint(0x00FFFFFF);
  lights.RenderLightMap(false, true);
  EXPECT_EQ(Texel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(LightMaps, AFailedLockStillSpendsTheLights) {
  Paint(0x00123456);
  lights.AddLight(Flat(2, 2, 1, 1, 1), 100, 100, 1);
  s.rig.driver->faults.lock = true;
  lights.RenderLightMap(false, false);
  EXPECT_TRUE(lights.FrameLights().empty());
  s.rig.driver->faults.lock = false;
  EXPECT_EQ(Texel(10, 10), 0xFF563412u);
  TLightMap none(s.w(), nullptr);
  none.AddLight(Flat(2, 2, 1, 1, 1), 100, 100, 1);
  none.RenderLightMap(false, false);
  EXPECT_TRUE(none.FrameLights().empty());
}

TEST_F(LightMaps, MapLightsAreLoadedFreedAndQueuedByHandle) {
  const auto dir = std::filesystem::temp_directory_path() / ("kav_lights_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TBitmapEx picture;
  picture.SetSize(3, 2, 24);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) {
      uint8_t* p = picture.ScanLine(y) + x * 3;
      p[0] = uint8_t(x + 1);
      p[1] = uint8_t(y + 1);
      p[2] = 7;
    }
  picture.SaveToFile((dir / "norm.bmp").string());

  TRenderHooks& hooks = lights;
  const int32_t h = hooks.LoadLightBitmap((dir / "norm.bmp").string());
  ASSERT_EQ(h, 0);
  ASSERT_NE(lights.Handle(h), nullptr);
  EXPECT_EQ(lights.Handle(h)->Width, 3);
  EXPECT_EQ(lights.Handle(h)->Bitmap[lights.Handle(h)->Offset(2, 1)], 3);
  EXPECT_EQ(hooks.LoadLightBitmap((dir / "missing.bmp").string()), -1);

  hooks.AddLight(h, 1, 100, 100);
  EXPECT_EQ(lights.FrameLights().size(), 1u);
  hooks.FreeLightBitmap(h);
  hooks.AddLight(h, 1, 100, 100);
  EXPECT_EQ(lights.FrameLights().size(), 1u);
  // The queued copy outlives the freed picture.
  hooks.RenderLightMap(false);
  EXPECT_EQ(Texel(9, 9), 0xFF070101u);
  // A freed handle is given out again.
  EXPECT_EQ(hooks.LoadLightBitmap((dir / "norm.bmp").string()), 0);

  lights.BuiltIn[2] = Flat(2, 2, 4, 4, 4);
  hooks.AddBuiltInLight(2, 1, 300, 200);
  EXPECT_EQ(lights.FrameLights().size(), 1u);
  std::filesystem::remove_all(dir);
}

}  // namespace
