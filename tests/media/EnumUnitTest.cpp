#include <gtest/gtest.h>

#include "GraphRig.h"
#include "media/EnumUnit.h"

namespace {

gfx::DisplayMode M(int w, int h, int hz, uint32_t f) { return {w, h, hz, f}; }

TEST(ModeList, PickByRefreshRate) {
  gfx::RecordingDriver d;
  d.modes = {M(640, 480, 60, 22), M(640, 480, 60, 21), M(800, 600, 100, 22), M(640, 480, 75, 22),
             M(640, 480, 85, 22), M(640, 480, 120, 23)};
  struct Case {
    TRefreshRate rate;
    int custom;
    int hz;
    uint32_t format;  // tells the two 60 Hz entries apart
  } cases[] = {{rr_highest, 0, 85, 22}, {rr_higher, 0, 75, 22}, {rr_average, 0, 60, 21},
               {rr_lowest, 0, 60, 22},  {rr_default, 0, 60, 22}, {rr_custom, 75, 75, 22},
               {rr_custom, 70, 60, 22}};
  for (const Case& c : cases) {
    TModeList list(c.custom);
    ASSERT_TRUE(list.Enumerate(d, 640, 480, 32));
    ASSERT_EQ(list.Count(), 4);
    const TModeRecord* m = list.PickMode(c.rate);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->RefreshRate, c.hz) << c.rate;
    EXPECT_EQ(m->Format, c.format) << c.rate;
  }
}

TEST(ModeList, OrderAndSort) {
  gfx::RecordingDriver d;
  d.modes = {M(640, 480, 60, 23), M(640, 480, 75, 24), M(640, 480, 60, 24), M(640, 480, 0, 22)};
  TModeList list;
  ASSERT_TRUE(list.Enumerate(d, 640, 480, 16));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Modes()[0].Format, 24u);  // the last one enumerated comes first
  EXPECT_EQ(list.Modes()[2].Format, 23u);
  list.SortByRefreshRate();
  EXPECT_EQ(list.Modes()[0].RefreshRate, 75);
  EXPECT_EQ(list.Modes()[1].Format, 24u);  // equal rates keep their order
  EXPECT_EQ(list.Modes()[2].Format, 23u);
  EXPECT_TRUE(list.Clear());
  EXPECT_FALSE(list.Clear());
  EXPECT_EQ(list.PickMode(rr_highest), nullptr);
  EXPECT_TRUE(list.Enumerate(d, 1024, 768, 16));  // nothing matched, still read
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.Enumerate(d, 640, 480, 24));
  EXPECT_EQ(list.Count(), 0);
  d.failAt = "modes";
  d.failModeIndex = 2;
  EXPECT_FALSE(list.Enumerate(d, 640, 480, 16));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(TModeRecord{}.RefreshRate, -1);
}

// Full screen picks a mode of the wanted depth and falls back to the other
// one when the size has none.
TEST(ModeList, FullScreenDepths) {
  struct Case {
    TBitDepth depth;
    std::vector<gfx::DisplayMode> modes;
    int code;
    uint32_t format;
  } cases[] = {
      {bd_High, {M(640, 480, 60, 23), M(640, 480, 60, 22)}, 0, 22},
      {bd_High, {M(640, 480, 60, 23)}, 0, 23},  // only 16-bit modes at this size
      {bd_Low, {M(640, 480, 60, 23), M(640, 480, 60, 22)}, 0, 23},
      {bd_Low, {M(640, 480, 60, 21)}, 0, 21},
      {bd_LinuxCompatible, {M(640, 480, 60, 20), M(640, 480, 60, 22)}, 0, 20},
      {bd_LinuxCompatible, {M(640, 480, 60, 22)}, 0, 22},  // no 24-bit modes on the display
      {bd_High, {M(800, 600, 60, 22)}, -3, 0},
      {bd_High, {M(640, 480, 60, 27)}, -3, 0},
  };
  for (const Case& c : cases) {
    GraphRig r;
    r.configure = [&](gfx::RecordingDriver& d) { d.modes = c.modes; };
    r.graph.SetFullScreen(true);
    r.graph.SetBitDepth(c.depth);
    ASSERT_EQ(r.Init(), c.code) << c.depth;
    if (c.code == 0) {
      EXPECT_EQ(r.driver->lastParams.Format, c.format) << c.depth;
      EXPECT_FALSE(r.driver->lastParams.Windowed);
      EXPECT_EQ(r.driver->lastParams.RefreshRate, 0);  // rr_default: the display's own
    }
  }
}

TEST(ModeList, FullScreenRefreshAndVSync) {
  GraphRig r;
  r.configure = [&](gfx::RecordingDriver& d) { d.modes = {M(640, 480, 60, 22), M(640, 480, 85, 22)}; };
  r.graph.SetFullScreen(true);
  r.graph.SetBitDepth(bd_High);
  r.graph.SetRefreshRate(rr_highest);
  r.graph.SetVSync(true);
  ASSERT_EQ(r.Init(), 0);
  EXPECT_EQ(r.driver->lastParams.RefreshRate, 85);
  EXPECT_TRUE(r.driver->lastParams.VSync);
}

}  // namespace

#include <SDL.h>

#include "platform/gl/SdlDriver.h"

namespace {

TEST(ModeList, SdlFormatsInDeviceTerms) {
  struct Case {
    uint32_t sdl, format;
  } cases[] = {{SDL_PIXELFORMAT_RGB565, 23},   {SDL_PIXELFORMAT_RGB555, 24}, {SDL_PIXELFORMAT_RGB888, 22},
               {SDL_PIXELFORMAT_ARGB8888, 21}, {SDL_PIXELFORMAT_RGB24, 20},  {SDL_PIXELFORMAT_UNKNOWN, 0},
               {SDL_PIXELFORMAT_INDEX8, 0}};
  for (const Case& c : cases) EXPECT_EQ(gfx::FormatOfSdl(c.sdl), c.format) << SDL_GetPixelFormatName(c.sdl);
}

}  // namespace
