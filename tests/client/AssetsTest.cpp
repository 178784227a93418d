#include <gtest/gtest.h>

#include <random>

#include "client/Assets.h"
#include "client/Session.h"
#include "world/Geometry.h"

namespace {

TEST(Assets, PatternSizeForEachScreenSide) {
  struct Row {
    std::vector<int32_t> sides;
    int32_t size;
  } rows[] = {
      {{200}, 100},
      {{240, 480, 600, 1200}, 120},
      {{300}, 150},
      {{320, 640, 800, 1280, 1600}, 160},
      {{384, 768, 1536}, 192},
      {{400}, 200},
      {{0, -1, 1024, 864, 1152, 720, 1080, 1920}, 256},
  };
  for (const Row& r : rows)
    for (int32_t side : r.sides) EXPECT_EQ(PatternSizeFor(side), r.size) << side;
}

TEST(Assets, CeilingAndHudScale) {
  EXPECT_EQ(CeilToInt(20), 20);
  EXPECT_EQ(CeilToInt(15.0001), 16);
  EXPECT_EQ(CeilToInt(-1.5), -1);
  EXPECT_EQ(CeilToInt(480.0 / 32), 15);
  struct Row {
    int32_t width;
    float uiScale;
  } rows[] = {{1600, 1.25f}, {512, 0.8f}, {640, 1}, {1280, 1}, {800, 1}, {2560, 2}};
  for (const Row& r : rows) EXPECT_FLOAT_EQ(UiScaleFor(r.width, float(r.width) / 640), r.uiScale) << r.width;
}

TEST(Assets, EmoticonListsComeInFives) {
  auto lines = [](int n) {
    std::vector<std::string> l;
    for (int i = 0; i < n; ++i) l.push_back("l" + std::to_string(i));
    return l;
  };
  EXPECT_TRUE(ParseEmoticonList(lines(11)).empty());
  EXPECT_TRUE(ParseEmoticonList(lines(0)).empty());
  const auto two = ParseEmoticonList(lines(10));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].Name, "l0");
  EXPECT_EQ(two[0].Aliases[3], "l4");
  EXPECT_EQ(two[1].Name, "l5");
  EXPECT_EQ(two[1].Aliases[0], "l6");
}

// The ripple as written: one 6144 x 512 bitmap, rewritten in place row by
// row, frame by frame, pixel by pixel, each byte from its own source pixel
// of the same frame as the bitmap holds it at that moment.
std::vector<uint8_t> LiteralGround(const TBitmap& picture, std::initializer_list<int> frames) {
  constexpr int n = 512, width = n * 12;
  std::vector<uint8_t> b(size_t(width) * n * 3);
  for (int f = 0; f < 12; ++f)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        for (int c = 0; c < 3; ++c) b[(size_t(y) * width + f * n + x) * 3 + c] = picture.ScanLine(y)[x * 3 + c];
  const double a[3] = {1.4, 1.5, 1.6}, bb[3] = {1.6, 1.5, 1.4};
  for (int y = 0; y < n; ++y)
    for (int f : frames) {
      const double p = 30 * f;
      for (int x = n * f; x < n * f + n; ++x)
        for (int c = 0; c < 3; ++c) {
          const int sx =
              int(1.2 * CosDeg(p + (512 - y) / 32.0 * 360) + a[c] * SinDeg(p + y / 16.0 * 360) + x + 1.5 + 1.2) % 512;
          const int sy =
              int(1.2 * CosDeg(p + (512 - x) / 32.0 * 360) + bb[c] * SinDeg(p + x / 16.0 * 360) + y + 1.5 + 1.2) % 512;
          b[(size_t(y) * width + x) * 3 + c] = b[(size_t(sy) * width + f * n + sx) * 3 + c];
        }
    }
  return b;
}

TEST(Assets, AnimatedGroundIsTheRippleAsWritten) {
  TBitmap picture;
  picture.SetSize(512, 512, 24);
  std::mt19937 random(20070);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512 * 3; ++x) picture.ScanLine(y)[x] = uint8_t(random());
  const TBitmap frames = BuildAnimatedGroundFrames(picture);
  ASSERT_EQ(frames.Width(), 6144);
  ASSERT_EQ(frames.Height(), 512);
  ASSERT_EQ(frames.BitsPerPixel(), 24);
  const std::vector<uint8_t> want = LiteralGround(picture, {0, 11});
  for (int f : {0, 11}) {
    int64_t differ = 0;
    for (int y = 0; y < 512; ++y)
      for (int x = 512 * f; x < 512 * f + 512; ++x)
        for (int c = 0; c < 3; ++c) differ += frames.ScanLine(y)[x * 3 + c] != want[(size_t(y) * 6144 + x) * 3 + c];
    EXPECT_EQ(differ, 0) << "frame " << f;
  }
  // The frames differ from one another and from the picture.
  int64_t moved = 0;
  for (int x = 0; x < 512 * 3; ++x) moved += frames.ScanLine(100)[x] != frames.ScanLine(100)[11 * 512 * 3 + x];
  EXPECT_GT(moved, 512);
}

TEST(Assets, SoundBankTableIsInIdOrder) {
  const auto& t = SoundBankTable();
  for (int32_t i = 0; i < kBankSounds; ++i) EXPECT_EQ(t[size_t(i)].Id, i);
  EXPECT_EQ(t[31].Kind, TSoundKind::Stream);
  EXPECT_EQ(t[59].Kind, TSoundKind::LoopSample);
  EXPECT_EQ(t[68].File, "Sound/Weapons/knife.ogg");
  EXPECT_EQ(AnnouncerFiles()[12], "begun.ogg");
}

TEST(Session, LocalMatchHookText) {
  struct Row {
    const char* text;
    bool ok;
    const char* map;
    int32_t bots;
  } rows[] = {
      {"DM_WenHut 3", true, "DM_WenHut", 3},
      {"  CTF_x   7 ", true, "CTF_x", 7},
      {"DM_a", true, "DM_a", 0},
      {"DM_a 99", true, "DM_a", 31},
      {"DM_a -2", true, "DM_a", 0},
      {"DM_a x", false, "", 0},
      {"", false, "", 0},
      {"a b c", false, "", 0},
  };
  for (const Row& r : rows) {
    std::string map = "?";
    int32_t bots = -9;
    EXPECT_EQ(ParseLocalMatch(r.text, map, bots), r.ok) << r.text;
    if (!r.ok) continue;
    EXPECT_EQ(map, r.map) << r.text;
    EXPECT_EQ(bots, r.bots) << r.text;
  }
}

}  // namespace
