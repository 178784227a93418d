#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/ArchiveUnit.h"
#include "media/BitmapFont.h"
#include "media/QuadD3D.h"
#include "platform/gl/RecordingDevice.h"
#include "tests/os/TestDir.h"
#include "tools/fontbake/FontBake.h"

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu";

int32_t I32(const std::vector<uint8_t>& b, size_t at) {
  return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

// The largest alpha inside pattern n's cell.
int MaxAlpha(const std::vector<uint8_t>& img, int32_t n) {
  const int32_t tw = I32(img, 4), th = I32(img, 8), pw = I32(img, 12), ph = I32(img, 16);
  const int32_t cols = tw / pw, per = cols * (th / ph);
  const int32_t t = n / per, k = n % per, x0 = (k % cols) * pw, y0 = (k / cols) * ph;
  int best = 0;
  for (int32_t y = y0; y < y0 + ph; ++y)
    for (int32_t x = x0; x < x0 + pw; ++x)
      best = std::max<int>(best, img[24 + ((size_t(t) * th + y) * tw + x) * 4 + 3]);
  return best;
}

TEST(FontBake, WritesTheFiveFontsTheSameEveryRun) {
  TestDir a, b;
  std::string error;
  ASSERT_TRUE(fontbake::BakeAll(a.path.string(), kDejaVu, error)) << error;
  ASSERT_TRUE(fontbake::BakeAll(b.path.string(), kDejaVu, error)) << error;
  ASSERT_EQ(fontbake::GameFonts().size(), 5u);
  std::vector<int32_t> heights;
  for (const auto& entry : fontbake::GameFonts()) {
    SCOPED_TRACE(entry.Path);
    const std::string bytes = a.Read(entry.Path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, b.Read(entry.Path));

    TRecordArchive archive;
    archive.SetFileName(a / entry.Path);
    archive.SetSignature(TRecordArchive::FontSignature);
    archive.SetOpenMode(opReadOnly);
    ASSERT_EQ(archive.Open(), 0);
    ASSERT_EQ(archive.RecordCount(), 2);

    std::vector<uint8_t> sizes, img;
    uint32_t n = 0;
    ASSERT_EQ(archive.ReadRecordByName("sizedata", sizes, n), 0);
    ASSERT_EQ(sizes.size(), 12u + 8u * 224u);
    EXPECT_EQ(I32(sizes, 0), 224);
    EXPECT_EQ(I32(sizes, 4), 32);
    auto advance = [&](int code) { return I32(sizes, 12 + 8 * size_t(code - 32)); };
    const int32_t height = I32(sizes, 16);
    heights.push_back(height);

    ASSERT_EQ(archive.ReadRecordByName("font", img, n), 0);
    ASSERT_GE(img.size(), 24u);
    EXPECT_EQ(std::string(img.begin(), img.begin() + 4), "PIMG");
    const int32_t tw = I32(img, 4), th = I32(img, 8), pw = I32(img, 12), ph = I32(img, 16), count = I32(img, 20);
    ASSERT_EQ(img.size(), 24u + size_t(count) * tw * th * 4);
    EXPECT_GE(ph, height);
    EXPECT_GE(count * (tw / pw) * (th / ph), 224);
    // Grey levels of the coverage: added text (one + one) keeps the glyph's shape.
    for (size_t i = 24; i < img.size(); i += 4)
      ASSERT_TRUE(img[i] == img[i + 3] && img[i + 1] == img[i + 3] && img[i + 2] == img[i + 3]) << "not the coverage";

    EXPECT_GT(MaxAlpha(img, 'A' - 32), 200);
    EXPECT_GT(advance('A'), 0);
    EXPECT_EQ(MaxAlpha(img, ' ' - 32), 0);
    EXPECT_GT(advance(' '), 0);
    EXPECT_GT(MaxAlpha(img, 0x80 - 32), 200) << "euro sign of the code page";
    EXPECT_GT(MaxAlpha(img, 0xE9 - 32), 200);
    for (int undefined : {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
      EXPECT_EQ(MaxAlpha(img, undefined - 32), 0) << undefined;
      EXPECT_EQ(advance(undefined), 0) << undefined;
    }
  }
  // Standard, score, counter, big font, big counter.
  EXPECT_TRUE(heights[0] >= 12 && heights[0] <= 15) << heights[0];
  EXPECT_TRUE(heights[1] >= 11 && heights[1] <= 14) << heights[1];
  EXPECT_GT(heights[2], heights[0]);
  EXPECT_GT(heights[4], heights[3]);
}

TEST(FontBake, TheGameLoadsEveryBakedFont) {
  TestDir d;
  std::string error;
  ASSERT_TRUE(fontbake::BakeAll(d.path.string(), kDejaVu, error)) << error;
  TQuadGraph graph;
  graph.SetHost([] { return std::make_unique<gfx::RecordingDriver>(); });
  ASSERT_EQ(graph.Initialize(), 0);
  for (const auto& entry : fontbake::GameFonts()) {
    TBitmapFont font(&graph);
    ASSERT_TRUE(font.LoadFromFile(d / entry.Path, 26)) << entry.Path;  // the client's A4R4G4B4
    EXPECT_GE(font.Image().PatternCount(), 224) << entry.Path;
    EXPECT_GT(font.TextWidth("Frags: 10"), font.TextWidth("Frags: 1")) << entry.Path;
    EXPECT_GT(font.TextHeight("g"), 0) << entry.Path;
    EXPECT_TRUE(font.TextOut("Score \x80 \xE9", 0, 0, 0xFFFFFFFF)) << entry.Path;
  }
}

TEST(FontBake, MissingFaceIsAnError) {
  TestDir d;
  fontbake::BakedFont font;
  std::string error;
  EXPECT_FALSE(fontbake::RenderFont(d / "none.ttf", 12, font, error));
  EXPECT_NE(error.find("none.ttf"), std::string::npos);
}

}  // namespace
