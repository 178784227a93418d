#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GraphRig.h"

namespace {

using gfx::Call;
using gfx::Primitive;

TFloatPoint Pt(float x, float y) { return {x, y}; }

struct Quads : GraphRig {
  std::unique_ptr<TPatternImage> a, b;
  void SetUp() {
    ASSERT_EQ(Init(), 0);
    a = MakeImage(graph.Device(), 64, 64, 32, 32);
    b = MakeImage(graph.Device(), 64, 64, 32, 32);
    ClearLog();
  }
};

TEST(QuadGraph, FortyThreeQuadsGiveAListOf42AndAStripOf1) {
  Quads r;
  r.SetUp();
  for (int i = 0; i < 43; ++i) ASSERT_TRUE(r.graph.DrawPattern(r.a.get(), i, 0, 0xFFFFFFFF, 0, fxBlend));
  auto draws = r.Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].primitive, Primitive::TriangleList);
  EXPECT_EQ(draws[0].count, 42 * 6);
  EXPECT_EQ(r.graph.PendingQuads(), 1);
  ASSERT_TRUE(r.graph.EndScene());
  draws = r.Draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1].primitive, Primitive::TriangleStrip);
  ASSERT_EQ(draws[1].count, 4);
  // The strip runs first, second, fourth, third corner.
  const auto& v = draws[1].vertices;
  EXPECT_FLOAT_EQ(v[0].X, 41.5f);
  EXPECT_FLOAT_EQ(v[0].Y, -0.5f);
  EXPECT_FLOAT_EQ(v[1].X, 73.5f);
  EXPECT_FLOAT_EQ(v[1].Y, -0.5f);
  EXPECT_FLOAT_EQ(v[2].X, 41.5f);
  EXPECT_FLOAT_EQ(v[2].Y, 31.5f);
  EXPECT_FLOAT_EQ(v[3].X, 73.5f);
  EXPECT_FLOAT_EQ(v[3].Y, 31.5f);
  // The list holds (first, second, fourth), (fourth, second, third) per quad.
  const auto& l = draws[0].vertices;
  EXPECT_FLOAT_EQ(l[2].Y, 31.5f);
  EXPECT_FLOAT_EQ(l[2].X, -0.5f);
  EXPECT_FLOAT_EQ(l[5].X, 31.5f);
  EXPECT_FLOAT_EQ(l[5].Y, 31.5f);
}

TEST(QuadGraph, AlternatingTexturesDrawEveryQuadByItself) {
  Quads r;
  r.SetUp();
  for (int i = 0; i < 4; ++i) r.graph.DrawPattern(i % 2 ? r.b.get() : r.a.get(), 0, 0, 0xFFFFFFFF, 0, fxBlend);
  r.graph.EndScene();
  auto draws = r.Draws();
  ASSERT_EQ(draws.size(), 4u);
  for (const auto& d : draws) EXPECT_EQ(d.primitive, Primitive::TriangleStrip);
  auto binds = r.Calls(Call::SetTexture);
  ASSERT_EQ(binds.size(), 4u);
  EXPECT_NE(binds[0].texture, binds[1].texture);
  EXPECT_EQ(binds[0].texture, binds[2].texture);
}

TEST(QuadGraph, BlendCache) {
  Quads r;
  r.SetUp();
  auto draw = [&](uint32_t flags) { r.graph.DrawPattern(r.a.get(), 0, 0, 0xFFFFFFFF, 0, flags); };
  draw(fxBlend);
  r.ClearLog();
  draw(fxModulateAlpha | fxBlend);  // 258 after 2: the alpha operation changes
  ASSERT_EQ(r.Draws().size(), 1u);
  ASSERT_EQ(r.Calls(Call::SetAlphaOp).size(), 1u);
  EXPECT_EQ(r.Calls(Call::SetAlphaOp)[0].alphaOp, gfx::AlphaOp::Modulate);
  EXPECT_TRUE(r.Calls(Call::SetBlend).empty());
  r.ClearLog();
  draw(fxMirror | fxModulateAlpha | fxBlend);  // 770 after 258: same texture, no flush
  EXPECT_TRUE(r.Draws().empty());
  EXPECT_EQ(r.graph.PendingQuads(), 2);
  EXPECT_EQ(r.graph.CachedFlags(), 770u);
  r.ClearLog();
  draw(fxBlend);
  r.ClearLog();
  draw(10);  // no such effect: flushes, sets nothing, is cached
  EXPECT_EQ(r.Draws().size(), 1u);
  EXPECT_TRUE(r.Calls(Call::SetBlend).empty());
  EXPECT_EQ(r.graph.CachedFlags(), 10u);
  r.ClearLog();
  draw(fxBlend);
  ASSERT_EQ(r.Calls(Call::SetBlend).size(), 1u);
  EXPECT_EQ(r.Calls(Call::SetBlend)[0].source, gfx::BlendFactor::SrcAlpha);
}

TEST(QuadGraph, BlendEffectTable) {
  using B = gfx::BlendFactor;
  struct Row {
    uint32_t effect;
    bool on;
    B source, dest;
  } rows[] = {{1, true, B::One, B::One},           {2, true, B::SrcAlpha, B::InvSrcAlpha},
              {3, true, B::SrcAlpha, B::One},      {4, true, B::Zero, B::SrcColor},
              {5, true, B::SrcColor, B::InvSrcColor}, {6, true, B::SrcColor, B::One},
              {7, true, B::Zero, B::InvSrcColor},  {8, true, B::Zero, B::InvSrcAlpha},
              {9, true, B::SrcAlpha, B::InvSrcAlpha}};
  Quads r;
  r.SetUp();
  for (const Row& row : rows) {
    r.ClearLog();
    r.graph.SetBlendEffect(row.effect);
    auto sets = r.Calls(Call::SetBlend);
    ASSERT_EQ(sets.size(), 1u) << row.effect;
    EXPECT_EQ(sets[0].on, row.on);
    EXPECT_EQ(sets[0].source, row.source) << row.effect;
    EXPECT_EQ(sets[0].dest, row.dest) << row.effect;
  }
  r.ClearLog();
  r.graph.SetBlendEffect(fxNone);
  auto off = r.Calls(Call::SetBlendEnabled);
  ASSERT_EQ(off.size(), 1u);
  EXPECT_FALSE(off[0].on);
}

TEST(QuadGraph, PatternAndGradientCornersMoveByHalfAPixelOthersDoNot) {
  Quads r;
  r.SetUp();
  r.graph.DrawPattern(r.a.get(), 10, 20, 0xFF0000FF, 0, fxNone);
  r.graph.EndScene();
  auto v = r.Draws().back().vertices;
  EXPECT_FLOAT_EQ(v[0].X, 9.5f);
  EXPECT_FLOAT_EQ(v[0].Y, 19.5f);
  EXPECT_FLOAT_EQ(v[3].X, 41.5f);
  EXPECT_FLOAT_EQ(v[3].Y, 51.5f);
  EXPECT_EQ(v[0].Color, 0xFFFF0000u);  // red moves to the device's red byte

  r.ClearLog();
  r.graph.FillRect(FloatRect(0, 0, 8, 4), 0x11223344, 0x55667788, fxBlend);
  r.graph.EndScene();
  v = r.Draws().back().vertices;
  EXPECT_FLOAT_EQ(v[0].X, -0.5f);
  EXPECT_FLOAT_EQ(v[3].Y, 3.5f);
  EXPECT_EQ(v[0].Color, SwapRedBlue(0x11223344));
  EXPECT_EQ(v[1].Color, SwapRedBlue(0x11223344));
  EXPECT_EQ(v[2].Color, SwapRedBlue(0x55667788));
  EXPECT_EQ(v[3].Color, SwapRedBlue(0x55667788));
  EXPECT_FLOAT_EQ(v[3].U, 1.0f);
  EXPECT_FLOAT_EQ(v[3].V, 1.0f);

  r.ClearLog();
  TVertex q[4];
  for (int i = 0; i < 4; ++i) {
    q[i].X = float(i);
    q[i].Y = float(i * 2);
    q[i].Color = 0x12345678;
  }
  r.graph.VertexQuad(q, 2, 3, 100, 200, fxNone);
  r.graph.EndScene();
  v = r.Draws().back().vertices;
  EXPECT_FLOAT_EQ(v[0].X, 100.0f);
  EXPECT_FLOAT_EQ(v[1].X, 102.0f);
  EXPECT_FLOAT_EQ(v[3].Y, 212.0f);  // the strip's last is the third point
  EXPECT_EQ(v[0].Color, 0x12345678u);

  r.ClearLog();
  TPoint p{5, 7};
  r.graph.DrawPoints(&p, 0, 0xFF00FF00, fxNone);
  auto pts = r.Draws().back();
  EXPECT_EQ(pts.primitive, Primitive::PointList);
  EXPECT_FLOAT_EQ(pts.vertices[0].X, 5.0f);
  EXPECT_FLOAT_EQ(pts.vertices[0].Y, 7.0f);
}

TEST(QuadGraph, MirrorAndFlipExchangeTextureCoordinates) {
  Quads r;
  r.SetUp();
  struct Case {
    uint32_t flags;
    float u0, v0, u2, v2;  // first and third corner
  } cases[] = {{0, 0.5f, 0.5f, 1.0f, 1.0f},
               {fxMirror, 1.0f, 0.5f, 0.5f, 1.0f},
               {fxFlip, 0.5f, 1.0f, 1.0f, 0.5f},
               {fxMirror | fxFlip, 1.0f, 1.0f, 0.5f, 0.5f}};
  for (const Case& c : cases) {
    r.ClearLog();
    r.graph.DrawPattern(r.a.get(), 0, 0, 0xFFFFFFFF, 3, c.flags);
    r.graph.EndScene();
    auto v = r.Draws().back().vertices;  // strip: first, second, fourth, third
    EXPECT_FLOAT_EQ(v[0].U, c.u0) << c.flags;
    EXPECT_FLOAT_EQ(v[0].V, c.v0) << c.flags;
    EXPECT_FLOAT_EQ(v[3].U, c.u2) << c.flags;
    EXPECT_FLOAT_EQ(v[3].V, c.v2) << c.flags;
    EXPECT_FLOAT_EQ(v[1].U, c.u2) << c.flags;
    EXPECT_FLOAT_EQ(v[2].V, c.v2) << c.flags;
  }
}

TEST(QuadGraph, LongLineIsDrawnInRunsOf256Points) {
  Quads r;
  r.SetUp();
  ASSERT_TRUE(r.graph.Line(0xFFFFFFFF, fxNone, 0, 0, 600, 0));
  auto draws = r.Draws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].count, 256);
  EXPECT_EQ(draws[1].count, 256);
  EXPECT_EQ(draws[2].count, 89);
  EXPECT_FLOAT_EQ(draws[2].vertices.back().X, 600.0f);
}

TEST(QuadGraph, LineWalk) {
  Quads r;
  r.SetUp();
  r.graph.Line(0xFFFFFFFF, fxNone, 4, 3, 0, 1);  // backwards and shallow
  auto v = r.Draws().at(0).vertices;
  std::vector<std::pair<int, int>> got;
  for (auto& p : v) got.push_back({int(p.X), int(p.Y)});
  std::vector<std::pair<int, int>> want = {{4, 3}, {3, 2}, {2, 2}, {1, 1}, {0, 1}};
  EXPECT_EQ(got, want);
  r.ClearLog();
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(r.graph.Line(0xFFFFFFFF, fxNone, nan, 0, 5, 5));
  EXPECT_TRUE(r.Draws().empty());
}

TEST(QuadGraph, DrawPointsRefusesMoreThan256) {
  Quads r;
  r.SetUp();
  std::vector<TPoint> pts(257);
  EXPECT_FALSE(r.graph.DrawPoints(pts.data(), 256, 0xFFFFFFFF, fxNone));
  EXPECT_FALSE(r.graph.DrawPoints(pts.data(), -1, 0xFFFFFFFF, fxNone));
  EXPECT_TRUE(r.Draws().empty());
  EXPECT_TRUE(r.graph.DrawPoints(pts.data(), 255, 0xFFFFFFFF, fxNone));
}

TEST(QuadGraph, WithoutDeviceEveryCallReturnsFalse) {
  GraphRig r;
  TPatternImage img;
  TPoint p{};
  TVertex q[4];
  EXPECT_FALSE(r.graph.BeginScene());
  EXPECT_FALSE(r.graph.EndScene());
  EXPECT_FALSE(r.graph.Present());
  EXPECT_FALSE(r.graph.Clear(0));
  EXPECT_FALSE(r.graph.SetPatternTexture(&img, 0, 0));
  EXPECT_FALSE(r.graph.SetPatternTexture(nullptr, 0, 0));
  EXPECT_FALSE(r.graph.PatternQuadWhite(&img, Pt(0, 0), Pt(1, 0), Pt(1, 1), Pt(0, 1), 0, 0));
  EXPECT_FALSE(r.graph.PatternQuad(&img, Pt(0, 0), Pt(1, 0), Pt(1, 1), Pt(0, 1), 0, 0, 0));
  EXPECT_FALSE(r.graph.PatternQuad4Col(&img, Pt(0, 0), Pt(1, 0), Pt(1, 1), Pt(0, 1), 0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(r.graph.GradientQuad(nullptr, Pt(0, 0), Pt(1, 0), Pt(1, 1), Pt(0, 1), 0, 0, 0));
  EXPECT_FALSE(r.graph.GradientQuadScreenUV(&img, Pt(0, 0), Pt(1, 0), Pt(1, 1), Pt(0, 1), 0, 0, 0, 0, 0));
  EXPECT_FALSE(r.graph.VertexQuad(q, 1, 1, 0, 0, 0));
  EXPECT_FALSE(r.graph.DriftTextureRect(&img, FloatRect(0, 0, 1, 1), 0, 0, 0));
  EXPECT_FALSE(r.graph.FillRect(FloatRect(0, 0, 1, 1), 0, 0, 0));
  EXPECT_FALSE(r.graph.FillBounds(0, 0, 0, 0, 1, 1));
  EXPECT_FALSE(r.graph.FrameRect(FloatRect(0, 0, 5, 5), 0, 0));
  EXPECT_FALSE(r.graph.FrameBounds(0, 0, 0, 0, 5, 5));
  EXPECT_FALSE(r.graph.DrawPatternScaledWhite(&img, 0, 0, 256, 0, 0));
  EXPECT_FALSE(r.graph.DrawPatternScaledXYWhite(&img, 0, 0, 256, 256, 0, 0));
  EXPECT_FALSE(r.graph.StretchPatternWhite(&img, TRect{0, 0, 1, 1}, 0, 0));
  EXPECT_FALSE(r.graph.DrawPattern(&img, 0, 0, 0, 0, 0));
  EXPECT_FALSE(r.graph.DrawPatternScaled(&img, 0, 0, 256, 0, 0, 0));
  EXPECT_FALSE(r.graph.StretchPattern(&img, TRect{0, 0, 1, 1}, 0, 0, 0));
  EXPECT_FALSE(r.graph.Line(0, 0, 0, 0, 10, 10));
  EXPECT_FALSE(r.graph.DrawPoints(&p, 0, 0, 0));
  EXPECT_EQ(r.graph.FlushBatch(), 0);
  EXPECT_EQ(r.graph.PendingQuads(), 0);
  EXPECT_EQ(r.driver, nullptr);  // nothing asked the host
}

TEST(QuadGraph, FailedDrawGivesMinus10AndEmptiesTheBatch) {
  Quads r;
  r.SetUp();
  r.graph.DrawPattern(r.a.get(), 0, 0, 0xFFFFFFFF, 0, fxNone);
  r.graph.DrawPattern(r.a.get(), 0, 0, 0xFFFFFFFF, 0, fxNone);
  r.driver->faults.draw = true;
  EXPECT_EQ(r.graph.FlushBatch(), -10);
  EXPECT_EQ(r.graph.PendingQuads(), 0);
}

TEST(QuadGraph, BeginSceneDropsPendingQuads) {
  Quads r;
  r.SetUp();
  r.graph.DrawPattern(r.a.get(), 0, 0, 0xFFFFFFFF, 0, fxNone);
  ASSERT_TRUE(r.graph.BeginScene());
  EXPECT_EQ(r.graph.PendingQuads(), 0);
  r.graph.EndScene();
  EXPECT_TRUE(r.Draws().empty());
}

TEST(QuadGraph, ScaledAndStretchedSizes) {
  Quads r;
  r.SetUp();
  auto img = MakeImage(r.graph.Device(), 64, 64, 9, 20);
  r.ClearLog();
  r.graph.DrawPatternScaledXYWhite(img.get(), 0, 0, 128, 384, 0, fxNone);  // 9*128/256 = 4, 20*384/256 = 30
  r.graph.EndScene();
  auto v = r.Draws().back().vertices;
  EXPECT_FLOAT_EQ(v[3].X, 3.5f);
  EXPECT_FLOAT_EQ(v[3].Y, 29.5f);
  r.ClearLog();
  r.graph.DrawPatternScaled(img.get(), 0, 0, -128, 0xFFFFFFFF, 0, fxNone);  // toward zero: -4
  r.graph.EndScene();
  EXPECT_FLOAT_EQ(r.Draws().back().vertices[3].X, -4.5f);
}

TEST(QuadGraph, FrameRectLines) {
  Quads r;
  r.SetUp();
  r.graph.FrameRect(FloatRect(10, 20, 20, 30), 0xFFFFFFFF, fxNone);
  auto d = r.Draws();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].count, 8);  // 11..18 on row 20
  EXPECT_FLOAT_EQ(d[0].vertices[0].X, 11);
  EXPECT_FLOAT_EQ(d[1].vertices[0].Y, 29);
  EXPECT_EQ(d[2].count, 10);  // column 19, rows 20..29
  EXPECT_FLOAT_EQ(d[3].vertices[0].X, 10);
}

TEST(QuadGraph, ScreenUVAndDrift) {
  Quads r;
  r.SetUp();
  r.clock.tick = 50000;  // a quarter turn of the U cycle
  r.graph.DriftTextureRect(r.a.get(), FloatRect(0, 0, 320, 240), 0xFFFFFFFF, 0xFFFFFFFF, fxNone);
  r.graph.EndScene();
  auto v = r.Draws().back().vertices;
  const float vOffset = float(std::cos(2 * 3.14159265358979323846 * 50000.0 / 170000.0));
  EXPECT_NEAR(v[0].U, 1.0f, 1e-6);
  EXPECT_NEAR(v[3].U, 1.5f, 1e-6);
  EXPECT_NEAR(v[0].V, vOffset, 1e-6);
  EXPECT_NEAR(v[3].V, 0.5f + vOffset, 1e-6);
}

TEST(QuadGraph, PatternQuad4ColTakesGivenCoordinatesAndColours) {
  Quads r;
  r.SetUp();
  r.graph.PatternQuad4Col(r.a.get(), Pt(0, 0), Pt(1, 0), Pt(1, 1), Pt(0, 1), 1, 2, 3, 4, 0, fxNone, true, 0.25f,
                          0.5f, 2.0f, 3.0f);
  r.graph.EndScene();
  auto v = r.Draws().back().vertices;  // first, second, fourth, third
  EXPECT_EQ(v[0].Color, SwapRedBlue(1));
  EXPECT_EQ(v[1].Color, SwapRedBlue(2));
  EXPECT_EQ(v[2].Color, SwapRedBlue(4));
  EXPECT_EQ(v[3].Color, SwapRedBlue(3));
  EXPECT_FLOAT_EQ(v[0].U, 0.25f);
  EXPECT_FLOAT_EQ(v[2].V, 3.0f);
  EXPECT_FLOAT_EQ(v[3].U, 2.0f);
}

TEST(QuadGraph, UntexturedDrawUnbindsTheTexture) {
  Quads r;
  r.SetUp();
  r.graph.DrawPattern(r.a.get(), 0, 0, 0xFFFFFFFF, 0, fxNone);
  r.graph.FillBounds(0xFFFFFFFF, fxNone, 0, 0, 4, 4);
  auto binds = r.Calls(Call::SetTexture);
  ASSERT_EQ(binds.size(), 2u);
  EXPECT_EQ(binds[1].texture, 0);
  EXPECT_EQ(r.Draws().size(), 1u);  // the pattern quad went out first
}

TEST(QuadGraph, SettingsOnlyBeforeTheDevice) {
  GraphRig r;
  r.graph.SetRefreshRate(rr_custom);
  r.graph.SetCustomRefreshRate(70);
  EXPECT_EQ(r.graph.CustomRefreshRate(), 70);
  r.graph.SetRefreshRate(rr_highest);
  EXPECT_EQ(r.graph.CustomRefreshRate(), 0);
  r.graph.SetCustomRefreshRate(75);
  EXPECT_EQ(r.graph.CustomRefreshRate(), 0);
  ASSERT_EQ(r.Init(), 0);
  r.graph.SetWidth(800);
  EXPECT_EQ(r.graph.Width(), 640);
  r.ClearLog();
  r.graph.SetAntialias(false);
  EXPECT_FALSE(r.graph.Antialias());
  ASSERT_EQ(r.Calls(Call::SetFilter).size(), 1u);
  EXPECT_FALSE(r.Calls(Call::SetFilter)[0].on);
}

TEST(QuadGraph, InitializeCodesInOrder) {
  struct Case {
    std::string failAt;
    bool fullScreen;
    int code;
  } cases[] = {{"caps", true, -7},  {"identifier", true, -8}, {"", true, -3},
               {"desktop", false, -4}, {"device", false, -5}, {"streams", false, -6}};
  for (const Case& c : cases) {
    GraphRig r;
    r.configure = [&](gfx::RecordingDriver& d) {
      d.failAt = c.failAt;
      d.faults.createStreams = c.failAt == "streams";
    };
    r.graph.SetFullScreen(c.fullScreen);  // no modes at all: full screen finds none
    EXPECT_EQ(r.Init(), c.code) << c.failAt;
    EXPECT_FALSE(r.graph.Initialized());
    EXPECT_EQ(r.graph.Device(), nullptr);
  }
  GraphRig none;
  none.graph.SetHost(nullptr);
  EXPECT_EQ(none.Init(), -1);
  GraphRig empty;
  empty.graph.SetHost([] { return std::unique_ptr<gfx::Driver>(); });
  EXPECT_EQ(empty.Init(), -2);

  GraphRig ok;
  EXPECT_EQ(ok.Init(), 0);
  EXPECT_EQ(ok.Init(), -1);
  EXPECT_EQ(ok.driver->lastParams.Format, uint32_t(D3DFMT_X8R8G8B8));  // the desktop's
  EXPECT_EQ(ok.graph.Finalize(), 0);
  EXPECT_EQ(ok.graph.Finalize(), -1);
  EXPECT_EQ(ok.Init(), 0);  // and again, after a release
}

TEST(QuadGraph, LostDeviceIsReportedAndForgetsTheCache) {
  Quads r;
  r.SetUp();
  int lost = 0;
  r.graph.OnDeviceLost = [&](TQuadGraph&) { ++lost; };
  r.graph.DrawPattern(r.a.get(), 0, 0, 0xFFFFFFFF, 0, fxBlend);
  r.graph.EndScene();
  r.driver->faults.present = gfx::PresentResult::DeviceLost;
  EXPECT_FALSE(r.graph.Present());
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(r.graph.CachedFlags(), 0u);
  r.driver->faults.present = gfx::PresentResult::Ok;
  r.ClearLog();
  r.graph.DrawPattern(r.a.get(), 0, 0, 0xFFFFFFFF, 0, fxBlend);
  EXPECT_EQ(r.Calls(Call::SetTexture).size(), 1u);
  EXPECT_EQ(r.Calls(Call::SetBlend).size(), 1u);
  EXPECT_TRUE(r.graph.Present());
}

TEST(QuadGraph, ClearSwapsRedAndBlue) {
  GraphRig r;
  r.graph.SetZBuffer(zb_16bit);
  ASSERT_EQ(r.Init(), 0);
  ASSERT_TRUE(r.graph.Clear(0x80C87850));  // RGB(80, 120, 200), alpha 0x80
  auto c = r.Calls(Call::Clear);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].color, 0x805078C8u);
  EXPECT_TRUE(c[0].on);
}

TEST(QuadGraph, ReleasedAndRemadeTextureIsBoundAgain) {
  Quads r;
  r.SetUp();
  r.graph.DrawPattern(r.a.get(), 0, 0, 0xFFFFFFFF, 0, fxNone);
  r.graph.EndScene();
  r.a->Unload();
  ASSERT_EQ(r.a->AllocateTextures(r.graph.Device(), 64, 64, 1, 32, 32, D3DFMT_A8R8G8B8), 0);
  r.ClearLog();
  r.graph.DrawPattern(r.a.get(), 0, 0, 0xFFFFFFFF, 0, fxNone);
  EXPECT_EQ(r.Calls(Call::SetTexture).size(), 1u);
}

}  // namespace
