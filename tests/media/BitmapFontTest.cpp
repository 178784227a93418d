#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/ArchiveUnit.h"
#include "media/BitmapFont.h"
#include "media/QuadD3D.h"
#include "platform/gl/RecordingDevice.h"
#include "tests/os/TestDir.h"

namespace {

void Put(std::string& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(char(uint32_t(v) >> (8 * i)));
}

// Glyphs of 8 x 10 in 64 x 64 textures (48 per texture, two textures);
// first code 32, 96 glyphs; "A" advances 9, everything else 6; heights 10,
// "B" 12.
std::string Pimg() {
  std::string b = "PIMG";
  for (int32_t v : {64, 64, 8, 10, 2}) Put(b, v);
  b.append(size_t(2) * 64 * 64 * 4, char(0xFF));
  return b;
}

std::string SizeData(int32_t n, int32_t advanceA) {
  std::string b;
  Put(b, 96);
  Put(b, 32);
  Put(b, 0);
  for (int32_t i = 0; i < n; ++i) {
    Put(b, i == 'A' - 32 ? advanceA : 6);
    Put(b, i == 'B' - 32 ? 12 : 10);
  }
  return b;
}

std::string WriteFont(const TestDir& dir, const std::string& name, uint32_t signature, bool withSizes = true,
                      int32_t pairs = 96, int32_t advanceA = 9) {
  TRecordArchive a;
  a.SetFileName(dir / name);
  a.SetSignature(signature);
  a.SetOpenMode(opOverwrite);
  EXPECT_EQ(a.Open(), 0);
  EXPECT_EQ(a.AddRecord("font", Pimg(), 1), 0);
  if (withSizes) {
    EXPECT_EQ(a.AddRecord("sizedata", SizeData(pairs, advanceA), 0), 0);
  }
  return dir / name;
}

// A quad as drawn: its texture, where it lies and what it shows.
struct Quad {
  int texture;
  float x, y, w, h, u, v;
  uint32_t color;
};

struct FontTest : ::testing::Test {
  TestDir dir;
  TQuadGraph graph;
  TBitmapFont font{&graph};
  std::string file;
  int texture = 0;  // bound when the log was last cleared

  void SetUp() override {
    graph.SetHost([] { return std::make_unique<gfx::RecordingDriver>(); });
    ASSERT_EQ(graph.Initialize(), 0);
    file = WriteFont(dir, "font.fnt", TRecordArchive::FontSignature);
    ASSERT_TRUE(font.LoadFromFile(file, D3DFMT_A4R4G4B4));
  }
  std::vector<gfx::Call>& Log() { return static_cast<gfx::RecordingDriver*>(graph.Direct3D())->log; }

  // Flushes and collects the quads drawn since the last call.
  std::vector<Quad> Drawn() {
    EXPECT_EQ(graph.FlushBatch(), 0);
    std::vector<Quad> out;
    for (const gfx::Call& c : Log()) {
      if (c.kind == gfx::Call::SetTexture) texture = c.texture;
      if (c.kind != gfx::Call::Draw) continue;
      const int per = c.primitive == gfx::Primitive::TriangleList ? 6 : 4;
      for (size_t q = 0; q + size_t(per) <= c.vertices.size(); q += size_t(per)) {
        auto first = c.vertices.begin() + long(q), last = first + per;
        auto tl = std::min_element(first, last, [](auto& a, auto& b) { return a.X + a.Y < b.X + b.Y; });
        auto br = std::max_element(first, last, [](auto& a, auto& b) { return a.X + a.Y < b.X + b.Y; });
        out.push_back({texture, tl->X, tl->Y, br->X - tl->X, br->Y - tl->Y, tl->U, tl->V, tl->Color});
      }
    }
    Log().clear();
    return out;
  }

  // The texture and top-left texture coordinates of a pattern of the font.
  void ExpectPattern(const Quad& q, int32_t pattern) {
    gfx::Texture* t = nullptr;
    TVertex v[4];
    ASSERT_TRUE(font.Image().GetPatternTexture(pattern, t, v, false, false));
    EXPECT_EQ(q.texture, t->Id()) << "pattern " << pattern;
    EXPECT_FLOAT_EQ(q.u, v[0].U) << "pattern " << pattern;
    EXPECT_FLOAT_EQ(q.v, v[0].V) << "pattern " << pattern;
  }
};

TEST_F(FontTest, TextOutDrawsPatternsAlongThePen) {
  Log().clear();
  EXPECT_TRUE(font.TextOut("A\xC8" "Bb", 10, 20, 0xFF0000FF));
  auto q = Drawn();
  ASSERT_EQ(q.size(), 3u);  // 200 has no glyph and does not move the pen
  ExpectPattern(q[0], 33);
  ExpectPattern(q[1], 34);
  ExpectPattern(q[2], 'b' - 32);  // on the second texture
  EXPECT_NE(q[2].texture, q[0].texture);
  const float xs[] = {10, 19, 25};
  for (size_t i = 0; i < q.size(); ++i) {
    EXPECT_FLOAT_EQ(q[i].x, xs[i] - 0.5f);
    EXPECT_FLOAT_EQ(q[i].y, 20 - 0.5f);
    EXPECT_FLOAT_EQ(q[i].w, 8);
    EXPECT_FLOAT_EQ(q[i].h, 10);
    EXPECT_EQ(q[i].color, 0xFFFF0000u);  // red, in the device's layout
  }
  EXPECT_EQ(graph.CachedFlags(), uint32_t(fxBlend));
}

// A damaged size table (an advance of 2^31 - 1) and pens at the int limits:
// every glyph lands where a corner (pen plus glyph side) still fits an int.
TEST_F(FontTest, WildAdvancesKeepGlyphsInRange) {
  ASSERT_TRUE(font.Unload());
  file = WriteFont(dir, "wild.fnt", TRecordArchive::FontSignature, true, 96, INT32_MAX);
  ASSERT_TRUE(font.LoadFromFile(file, D3DFMT_A4R4G4B4));
  Log().clear();
  ASSERT_TRUE(font.TextOut("AAB", 10, 20, 0xFFFFFFFF));
  auto q = Drawn();
  ASSERT_EQ(q.size(), 3u);
  // Advances are kept to 65536 on load.
  EXPECT_FLOAT_EQ(q[1].x - q[0].x, 65536);
  EXPECT_FLOAT_EQ(q[2].x - q[1].x, 65536);
  EXPECT_EQ(font.TextWidth("AAB"), 2 * 65536 + 6);

  // Far out a float cannot tell the glyph's sides apart; only where it lies is checked.
  for (int32_t x : {INT32_MAX, INT32_MIN}) {
    for (int32_t scale : {256, 512}) {
      font.SetScale(scale);
      font.TextOutEx("AAAB", x, 20, 0xFFFFFFFF, fxBlend);
      const auto drawn = Drawn();
      EXPECT_EQ(drawn.size(), 4u);
      for (const Quad& g : drawn) EXPECT_LE(std::abs(g.x), float(1 << 30)) << x << " at scale " << scale;
    }
  }
}

TEST_F(FontTest, ScaleShrinksGlyphsAndAdvance) {
  font.SetScale(128);
  Log().clear();
  font.TextOut("AA", 0, 0, 0xFFFFFFFF);
  auto q = Drawn();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_FLOAT_EQ(q[1].x - q[0].x, 4);  // 9 x 128 / 256 toward zero
  EXPECT_FLOAT_EQ(q[0].w, 4);
  EXPECT_FLOAT_EQ(q[0].h, 5);
  EXPECT_EQ(font.TextWidth("AA"), 8);
  EXPECT_EQ(font.TextHeight("AB"), 6);
}

TEST_F(FontTest, TextOutExColourEscapesAndFlags) {
  Log().clear();
  font.TextOutEx("#$00FF00AB", 0, 0, 0x80FFFFFF, fxAddAlpha | fxModulateAlpha);
  auto q = Drawn();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].color, 0x8000FF00u);
  EXPECT_EQ(q[1].color, 0x8000FF00u);
  EXPECT_EQ(graph.CachedFlags(), uint32_t(fxAddAlpha | fxModulateAlpha));

  font.TextOutEx("A#$1234", 0, 0, 0xFF0000FF, fxBlend);  // too short: drawn as it is
  q = Drawn();
  ASSERT_EQ(q.size(), 7u);
  ExpectPattern(q[1], '#' - 32);
  ExpectPattern(q[2], '$' - 32);
  for (const Quad& g : q) EXPECT_EQ(g.color, 0xFFFF0000u);
}

TEST_F(FontTest, LoadUnloadAndMeasure) {
  EXPECT_FALSE(font.LoadFromFile(file, D3DFMT_A4R4G4B4)) << "loaded already";
  EXPECT_EQ(font.TextWidth(""), 0);
  EXPECT_EQ(font.TextHeight(""), 0);
  EXPECT_EQ(font.TextWidth("AB"), 15);
  EXPECT_EQ(font.TextHeight("AB"), 12);
  EXPECT_FALSE(font.TextOut("", 0, 0, 0xFFFFFFFF));

  EXPECT_TRUE(font.Unload());
  EXPECT_FALSE(font.Unload());
  EXPECT_EQ(font.TextWidth("AB"), 0);
  EXPECT_FALSE(font.TextOut("AB", 0, 0, 0xFFFFFFFF));
  EXPECT_TRUE(font.LoadFromFile(file, D3DFMT_A4R4G4B4));
  EXPECT_EQ(font.TextWidth("AB"), 15);
}

TEST_F(FontTest, BrokenFontsDoNotLoad) {
  ASSERT_TRUE(font.Unload());
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"missing file", dir / "none.fnt"},
      {"archive of another kind", WriteFont(dir, "plain.fnt", TRecordArchive::DefaultSignature)},
      {"no size table", WriteFont(dir, "nosizes.fnt", TRecordArchive::FontSignature, false)},
      {"size table shorter than its count", WriteFont(dir, "short.fnt", TRecordArchive::FontSignature, true, 95)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(font.LoadFromFile(c.file, D3DFMT_A4R4G4B4)) << c.what;
    EXPECT_FALSE(font.Loaded()) << c.what;
    EXPECT_FALSE(font.Image().Loaded()) << c.what << ": glyphs kept";
  }
  EXPECT_FALSE(font.LoadFromFile(file, 99)) << "texture format";
  TBitmapFont unlinked;
  EXPECT_FALSE(unlinked.LoadFromFile(file, D3DFMT_A4R4G4B4)) << "no graph, no device";
  EXPECT_TRUE(font.LoadFromFile(file, D3DFMT_A4R4G4B4));
}

}  // namespace
