#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/FontMetrics.h"

namespace {

std::vector<uint8_t> SizeData(int32_t n, int32_t first, const std::vector<std::pair<int32_t, int32_t>>& pairs) {
  std::vector<uint8_t> b;
  auto put = [&](int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
  };
  put(n);
  put(first);
  put(12345);
  for (auto [w, h] : pairs) {
    put(w);
    put(h);
  }
  return b;
}

// First code 32, 96 glyphs; "A" (33) advances 9 and is 12 high, "B" 7 and 14,
// "#" 5, "$" 6, digits 8, everything else 4 and 10.
TFontMetrics Font() {
  std::vector<std::pair<int32_t, int32_t>> pairs(96, {4, 10});
  pairs['A' - 32] = {9, 12};
  pairs['B' - 32] = {7, 14};
  pairs['#' - 32] = {5, 10};
  pairs['$' - 32] = {6, 10};
  for (char d = '0'; d <= '9'; ++d) pairs[size_t(d - 32)] = {8, 10};
  auto data = SizeData(96, 32, pairs);
  TFontMetrics m;
  EXPECT_TRUE(m.Load(data.data(), data.size()));
  return m;
}

TEST(FontMetrics, SizeDataShorterThanItsCountIsRefused) {
  std::vector<std::pair<int32_t, int32_t>> pairs(95, {4, 10});
  auto shortRecord = SizeData(96, 32, pairs);
  TFontMetrics m;
  EXPECT_FALSE(m.Load(shortRecord.data(), shortRecord.size()));
  EXPECT_EQ(m.Count(), 0);
  auto negative = SizeData(-1, 32, pairs);
  EXPECT_FALSE(m.Load(negative.data(), negative.size()));
  auto huge = SizeData(0x7FFFFFFF, 32, pairs);
  EXPECT_FALSE(m.Load(huge.data(), huge.size()));
  EXPECT_FALSE(m.Load(shortRecord.data(), 11));
  EXPECT_EQ(m.TextWidth("AB", 256), 0);

  auto exact = SizeData(95, 32, pairs);
  ASSERT_TRUE(m.Load(exact.data(), exact.size()));
  EXPECT_EQ(m.Count(), 95);
  EXPECT_EQ(m.FirstCode(), 32);
  EXPECT_EQ(m.Unused(), 12345);
}

struct LayoutCase {
  const char* what;
  std::string text;
  int32_t scale;
  bool escapes;
  std::vector<TGlyphDraw> glyphs;  // pattern, pen x, colour
};

TEST(FontMetrics, Layout) {
  const TFontMetrics m = Font();
  const uint32_t white = 0x80FFFFFF, green = 0x8000FF00, red = 0x800000FF;
  const std::vector<LayoutCase> cases = {
      {"A is pattern 33", "A", 256, false, {{33, 100, white}}},
      {"200 skipped, pen kept", "A\xC8" "B", 256, false, {{33, 100, white}, {34, 109, white}}},
      {"below the first code", "\x1F" "B", 256, false, {{34, 100, white}}},
      {"scale 128 halves toward zero", "AAB", 128, false, {{33, 100, white}, {33, 104, white}, {34, 108, white}}},
      {"escape colours what follows", "A#$00FF00AB", 256, true,
       {{33, 100, white}, {33, 109, green}, {34, 118, green}}},
      {"digits read blue, green, red", "#$0000FFA", 256, true, {{33, 100, red}}},
      {"too short an escape is drawn", "A#$1234", 256, true,
       {{33, 100, white}, {3, 109, white}, {4, 114, white}, {17, 120, white}, {18, 128, white}, {19, 136, white},
        {20, 144, white}}},
      {"escape at the very end", "A#$0000FF", 256, true, {{33, 100, white}}},
      {"not hex keeps the colour", "#$00GG00A", 256, true, {{33, 100, white}}},
      {"after an escape one character is taken as it is", "#$0000FF#$00FF00", 256, true,
       {{3, 100, red}, {4, 105, red}, {16, 111, red}, {16, 119, red}, {38, 127, red}, {38, 131, red}, {16, 135, red},
        {16, 143, red}}},
      {"plain text has no escapes", "#$00FF00", 256, false,
       {{3, 100, white}, {4, 105, white}, {16, 111, white}, {16, 119, white}, {38, 127, white}, {38, 131, white},
        {16, 135, white}, {16, 143, white}}},
      {"empty", "", 256, true, {}},
  };
  for (const LayoutCase& c : cases) {
    auto got = m.Layout(c.text, 100, white, c.scale, c.escapes);
    ASSERT_EQ(got.size(), c.glyphs.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Pattern, c.glyphs[i].Pattern) << c.what << " #" << i;
      EXPECT_EQ(got[i].X, c.glyphs[i].X) << c.what << " #" << i;
      EXPECT_EQ(got[i].Color, c.glyphs[i].Color) << c.what << " #" << i;
    }
  }
}

TEST(FontMetrics, WidthAndHeight) {
  const TFontMetrics m = Font();
  EXPECT_EQ(m.TextWidth("", 256), 0);
  EXPECT_EQ(m.TextHeight("", 256), 0);
  EXPECT_EQ(m.TextWidth("AB\xC8", 256), 16);
  EXPECT_EQ(m.TextHeight("AB\xC8", 256), 14);
  EXPECT_EQ(m.TextHeight("\xC8", 256), 0);
  EXPECT_EQ(m.TextWidth("AAB", 128), 4 + 4 + 3);  // each term toward zero
  EXPECT_EQ(m.TextHeight("A", 100), 4);
  EXPECT_EQ(m.TextWidth("#$00FF00", 256), 5 + 6 + 8 * 4 + 4 * 2);  // escapes are not skipped here

  // A wild table is kept to +-65536 on load; only a wild scale still
  // reaches the int limits, and saturates there.
  auto data = SizeData(3, 65, {{0x7FFFFFFF, 0x7FFFFFFF}, {-9, 5}, {INT32_MIN, INT32_MIN}});
  TFontMetrics w;
  ASSERT_TRUE(w.Load(data.data(), data.size()));
  EXPECT_EQ(w.TextWidth("AAAA", 512), 4 * 131072);
  EXPECT_EQ(w.TextHeight("A", 512), 131072);
  EXPECT_EQ(w.TextWidth("C", 256), -65536);
  EXPECT_EQ(w.TextWidth("B", 128), -4);
  EXPECT_EQ(w.TextWidth("AAAA", INT32_MAX), INT32_MAX);
  EXPECT_EQ(w.TextHeight("A", INT32_MAX), INT32_MAX);
  EXPECT_EQ(w.TextWidth("CC", INT32_MAX), INT32_MIN);

  // Pen positions stay within +-2^30 whatever the table, scale or start.
  for (int32_t x : {0, INT32_MAX, INT32_MIN}) {
    const auto glyphs = w.Layout("AAAACCCCCC", x, 0, INT32_MAX, false);
    ASSERT_EQ(glyphs.size(), 10u);
    for (const TGlyphDraw& g : glyphs) EXPECT_LE(std::abs(int64_t(g.X)), int64_t(1) << 30) << x;
  }
}

}  // namespace
