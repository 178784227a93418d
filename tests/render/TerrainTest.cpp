#include <gtest/gtest.h>

#include "SceneRig.h"
#include "render/ImageBank.h"
#include "render/Terrain.h"

namespace {

using fixture::TQuad;

struct Terrain : ::testing::Test {
  SceneRig s;
  void SetUp() override {
    for (auto& column : s.w().Map.MapGrid)
      for (auto& cell : column) cell = TMapCell{0x00406080};
  }
  TMapCell& Cell(int x, int y) { return s.w().Map.MapGrid[size_t(x)][size_t(y)]; }
  std::vector<TQuad> Draw() {
    s.r.UpdateCameraCells();
    s.ClearLog();
    DrawTerrain(s.r);
    return s.Quads();
  }
  // Every water frame filled with one ripple height per frame.
  void Ripple(int8_t (*height)(int frame)) {
    s.w().WaterFrames.assign(size_t(kWaterFrames), TWaterFrame{});
    for (int f = 0; f < kWaterFrames; ++f) s.w().WaterFrames[size_t(f)].fill(height(f));
  }
};

struct FlatCase {
  int32_t detail, width, height;
  float zoom, cameraX, cameraY;
};

TEST_F(Terrain, LowDetailShowsTheVisiblePartOfTheWorldTextureAndMultipliesTheDetail) {
  for (const FlatCase& c : {FlatCase{0, 640, 480, 1, 320, 240}, FlatCase{1, 640, 480, 1, 320, 240},
                            FlatCase{1, 1280, 960, 2, 800, 400}}) {
    SceneRig rig(c.width, c.height);
    TMatchState& m = rig.m();
    m.Zoom = c.zoom;
    m.ZoomX = float(c.width) / 640 * c.zoom;
    m.ZoomY = float(c.height) / 480 * c.zoom;
    m.CameraX = c.cameraX;
    m.CameraY = c.cameraY;
    rig.r.DetailLevel = c.detail;
    rig.ClearLog();
    DrawTerrain(rig.r);
    const auto quads = rig.Quads();
    ASSERT_EQ(quads.size(), c.detail == 1 ? 2u : 1u) << "detail " << c.detail;
    EXPECT_TRUE(rig.r.WaterQuadQueue.empty());
    for (size_t n = 0; n < quads.size(); ++n) {
      const TQuad& q = quads[n];
      const float span = n == 0 ? 4096 : 256;
      EXPECT_EQ(q.Bank, n == 0 ? imgTerrain : imgTerrainDetail);
      EXPECT_EQ(q.Effect, n == 0 ? int32_t(fxNone) : int32_t(fxMultiply));
      const float u0 = c.cameraX / m.ZoomX / span, v0 = c.cameraY / m.ZoomY / span;
      const float u1 = u0 + 640 / c.zoom / span, v1 = v0 + 480 / c.zoom / span;
      const TFloatPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      const TFloatPoint at[4] = {{0, 0}, {float(c.width), 0}, {float(c.width), float(c.height)}, {0, float(c.height)}};
      for (size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(Near(q.UV[k], uv[k], 1e-6f)) << "detail " << c.detail << " corner " << k;
        EXPECT_TRUE(Near(q.Corners[k], at[k])) << "detail " << c.detail << " corner " << k;
        EXPECT_EQ(q.Colors[k] & 0xFFFFFF, 0xFFFFFFu);
      }
    }
  }
}

struct RangeCase {
  int32_t cellX, cellY;
  int32_t i0, i1, j0, j1;
};

TEST_F(Terrain, DetailTwoDrawsTheViewAndTwoCellsUpAndLeftColumnByColumn) {
  s.r.DetailLevel = 2;
  for (const RangeCase& c : {RangeCase{10, 5, 8, 30, 3, 20}, RangeCase{0, 0, 0, 20, 0, 15},
                             RangeCase{120, 120, 118, 127, 118, 127}}) {
    s.m().CameraX = float(c.cellX * 32 + 5);
    s.m().CameraY = float(c.cellY * 32 + 31);
    const auto quads = Draw();
    const int32_t rows = c.j1 - c.j0 + 1;
    ASSERT_EQ(quads.size(), size_t((c.i1 - c.i0 + 1) * rows)) << c.cellX;
    for (size_t k = 0; k < quads.size(); ++k) {
      const int32_t i = c.i0 + int32_t(k) / rows, j = c.j0 + int32_t(k) % rows;
      const TQuad& q = quads[k];
      ASSERT_EQ(q.Bank, imgTerrain);
      EXPECT_EQ(q.Pattern, (j % 8) * 8 + i % 8);
      EXPECT_EQ(q.Effect, int32_t(fxNone));
      EXPECT_TRUE(Near(q.Corners[0], {float(i * 32) - s.m().CameraX - 0.5f, float(j * 32) - s.m().CameraY - 0.5f}));
      EXPECT_TRUE(Near(q.Corners[2],
                       {float(i * 32 + 32) - s.m().CameraX - 0.5f, float(j * 32 + 32) - s.m().CameraY - 0.5f}));
    }
  }
}

TEST_F(Terrain, CornersTakeTheCellUpAndLeftClampedAtTheEdges) {
  Cell(0, 0).Color = 0x0A;
  Cell(1, 0).Color = 0x0B;
  Cell(0, 1).Color = 0x0C;
  Cell(1, 1).Color = 0x0D;
  const auto quads = Draw();  // camera cell (0, 0): quad k is cell (k / 16, k % 16)
  auto quad = [&](int i, int j) { return quads[size_t(i * 16 + j)].Colors; };
  using C = std::array<uint32_t, 4>;
  EXPECT_EQ(quad(0, 0), (C{0x0A, 0x0A, 0x0A, 0x0A}));
  EXPECT_EQ(quad(1, 0), (C{0x0A, 0x0B, 0x0B, 0x0A}));
  EXPECT_EQ(quad(0, 1), (C{0x0A, 0x0A, 0x0C, 0x0C}));
  EXPECT_EQ(quad(1, 1), (C{0x0A, 0x0B, 0x0D, 0x0C}));
}

TEST_F(Terrain, WaterFlagAtDepthZeroIsLandDarkenedByItsRipple) {
  Ripple([](int) -> int8_t { return 64; });  // 4 px high: grey 15 off each channel
  Cell(5, 5).Water = 1;
  const auto quads = Draw();
  EXPECT_TRUE(s.r.WaterQuadQueue.empty());
  const TQuad& q = quads[size_t(5 * 16 + 5)];
  EXPECT_EQ(q.Bank, imgTerrain);
  EXPECT_EQ(q.Colors[2], 0x00406080u - 0x000F0F0Fu);
  EXPECT_EQ(q.Colors[0], 0x00406080u);
}

TEST_F(Terrain, AnyWetCornerMakesTheQuadWaterAndDepthTintsItsOwnCorner) {
  Cell(5, 5).Depth = 255;
  Cell(5, 5).Water = 1;
  const auto quads = Draw();
  std::vector<std::pair<int, int>> wet;
  for (size_t k = 0; k < quads.size(); ++k)
    if (quads[k].Image == "ground") {
      wet.push_back({int(k / 16), int(k % 16)});
      EXPECT_EQ(quads[k].Pattern, (int(k % 16) % 8) * 96 + int(k / 16) % 8) << k;  // ground frame 0 at time 0
    }
  // The four quads sharing a corner with the cell, the dry cell (6, 6) among them.
  EXPECT_EQ(wet, (std::vector<std::pair<int, int>>{{5, 5}, {5, 6}, {6, 5}, {6, 6}}));

  const TQuad& q = quads[size_t(5 * 16 + 5)];
  EXPECT_EQ(q.Colors[2], kWaterColor);
  EXPECT_EQ(q.Colors[0], 0x00406080u);
  ASSERT_EQ(s.r.WaterQuadQueue.size(), 4u);
  // Each corner keeps its own cell's depth / 2 for the sky.
  EXPECT_EQ(s.r.WaterQuadQueue[0].Alpha, (std::array<uint8_t, 4>{0, 0, 127, 0}));
  EXPECT_EQ(s.r.WaterQuadQueue[3].Alpha, (std::array<uint8_t, 4>{127, 0, 0, 0}));

  s.ClearLog();
  while (!s.r.WaterQuadQueue.empty()) DrawSkyReflection(s.r);
  const auto sky = s.Quads();
  ASSERT_EQ(sky.size(), 4u);
  const TQuad& last = sky.back();  // drawn from the queue's end: quad (5, 5)
  EXPECT_EQ(last.Image, "sky");
  EXPECT_EQ(last.Effect, int32_t(fxBlend));
  EXPECT_TRUE(last.Modulate);
  EXPECT_EQ(last.Colors, (std::array<uint32_t, 4>{0x00FFFFFF, 0x00FFFFFF, 0x7FFFFFFF, 0x00FFFFFF}));
}

TEST_F(Terrain, TheClockPicksTheWaterAndGroundFrames) {
  Ripple([](int f) -> int8_t { return int8_t(f); });
  Cell(3, 3).Depth = 10;
  Cell(3, 3).Water = 1;
  for (auto [tick, water, ground] : {std::tuple{0u, 0, 0}, std::tuple{1000u, 22, 8}}) {
    s.rig.clock.tick = tick;  // T / 100 = 10: water 22.5 -> 22, ground 20 mod 12
    const auto quads = Draw();
    const TQuad& q = quads[size_t(3 * 16 + 3)];
    EXPECT_EQ(q.Pattern, 3 * 96 + ground * 8 + 3) << tick;
    ASSERT_FALSE(s.r.WaterQuadQueue.empty());
    const float h = float(water) / 128 * 8;
    EXPECT_FLOAT_EQ(s.r.WaterQuadQueue[0].Corners[2].DX, -2 * h) << tick;
    EXPECT_FLOAT_EQ(s.r.WaterQuadQueue[0].Corners[0].DX, 0) << tick;
  }
}

struct SkyCase {
  float sensit, zoom, k;
};

TEST_F(Terrain, SkyTextureFollowsTheZoomByTheCameraSensitivity) {
  s.m().SkyOffsetX = 0.25f;
  s.m().SkyOffsetY = 0.5f;
  for (const SkyCase& c : {SkyCase{0, 2, 1}, SkyCase{1, 2, 2}, SkyCase{0.5f, 3, 2}}) {
    s.w().Map.SkyCamSensit = c.sensit;
    s.m().Zoom = c.zoom;
    s.ClearLog();
    DrawWaterQuad(s.r, {{{100, 50}, {200, 50}, {200, 150}, {100, 150}}}, {{{1, 2}, {1, 2}, {-1, 2}, {0, 0}}},
                  {0, 0, 0, 0}, {255, 255, 255, 255}, 0, 0, 0, 1, 1);
    DrawSkyReflection(s.r);
    const auto quads = s.Quads();
    ASSERT_EQ(quads.size(), 2u);
    const TQuad& sky = quads[1];
    const float u0 = 100 / (640 * c.k) + 0.25f, v0 = 50 / (480 * c.k) + 0.5f;
    const float u1 = 200 / (640 * c.k) + 0.25f, v1 = 150 / (480 * c.k) + 0.5f;
    EXPECT_TRUE(Near(sky.UV[0], {u0, v0}, 1e-6f)) << c.sensit;
    EXPECT_TRUE(Near(sky.UV[2], {u1, v1}, 1e-6f)) << c.sensit;
    // The ripple moves the reflection, not the ground under it.
    EXPECT_TRUE(Near(sky.Corners[0], {100.5f, 51.5f}));
    EXPECT_TRUE(Near(sky.Corners[2], {198.5f, 151.5f}));
    EXPECT_TRUE(Near(quads[0].Corners[0], {99.5f, 49.5f}));
    EXPECT_TRUE(s.r.WaterQuadQueue.empty());
  }
  s.ClearLog();
  DrawSkyReflection(s.r);  // an empty queue
  EXPECT_TRUE(s.Quads().empty());
}

TEST_F(Terrain, BorderFadesFromTheWorldEdgeAndBlackensBeyond) {
  s.m().CameraX = -200;
  s.m().CameraY = -100;
  s.ClearLog();
  DrawWorldBorder(s.r);
  const auto quads = s.Quads();
  ASSERT_EQ(quads.size(), 12u);
  for (size_t n = 0; n < 8; ++n) {
    EXPECT_EQ(quads[n].Image, "");
    EXPECT_EQ(quads[n].Effect, int32_t(fxBlend));
    EXPECT_TRUE(quads[n].Modulate);
  }
  // The top-left square: opaque outside, clear at the world's corner.
  EXPECT_TRUE(Near(quads[0].Corners[0], {-140 + 200, -140 + 100}));
  EXPECT_TRUE(Near(quads[0].Corners[2], {200, 100}));
  EXPECT_EQ(quads[0].Colors, (std::array<uint32_t, 4>{0xFF000000, 0xFF000000, 0, 0xFF000000}));
  // The left band: opaque on its outer edge only.
  EXPECT_EQ(quads[4].Colors, (std::array<uint32_t, 4>{0xFF000000, 0, 0, 0xFF000000}));
  // The first fill reaches one pixel into the band, untextured and opaque.
  EXPECT_EQ(quads[8].Effect, int32_t(fxNone));
  EXPECT_TRUE(Near(quads[8].Corners[0], {-0.5f, -0.5f}));
  EXPECT_TRUE(Near(quads[8].Corners[2], {61 - 0.5f, 480 - 0.5f}));
  EXPECT_TRUE(Near(quads[10].Corners[2], {4236 + 200 - 0.5f, -140 + 100 + 1 - 0.5f}));
}

TEST_F(Terrain, GreyCrosshairAndZeroPad) {
  EXPECT_EQ(GreyColor(0), 0u);
  EXPECT_EQ(GreyColor(0.5f), 0x7F7F7Fu);
  EXPECT_EQ(GreyColor(1.5f), 0xFFFFFFu);
  EXPECT_EQ(GreyColor(-1), 0u);
  EXPECT_EQ(GreyColor(std::nanf("")), 0u);

  EXPECT_EQ(CrosshairImage(s.r, 0), s.rig.bank->Images[imgCrossHarpoon].get());
  EXPECT_EQ(CrosshairImage(s.r, 9), s.rig.bank->Images[imgCrossGauss].get());
  for (int32_t id : {20, 22, 24, 10, -1}) EXPECT_EQ(CrosshairImage(s.r, id), nullptr) << id;

  EXPECT_EQ(ZeroPad(2, 7), "07");
  EXPECT_EQ(ZeroPad(2, 123), "123");
  EXPECT_EQ(ZeroPad(4, -7), "00-7");
  EXPECT_EQ(ZeroPad(0, 5), "5");
}

TEST_F(Terrain, AFailedBindDrawsNoTerrainQuad) {
  for (int32_t detail : {0, 1, 2}) {
    s.r.DetailLevel = detail;
    s.ClearLog();
    s.rig.driver->faults.setTexture = true;
    DrawTerrain(s.r);
    s.rig.driver->faults.setTexture = false;
    EXPECT_TRUE(s.Quads().empty()) << detail;
  }
}

TEST_F(Terrain, MissingPicturesDrawNothing) {
  TRenderAssets none;
  TRenderer bare(s.rig.graph, s.w(), none, s.rig.clock);
  Cell(2, 2).Depth = 100;
  for (int32_t detail : {0, 1, 2}) {
    bare.DetailLevel = detail;
    s.ClearLog();
    DrawTerrain(bare);
    while (!bare.WaterQuadQueue.empty()) DrawSkyReflection(bare);
    EXPECT_TRUE(s.Quads().empty()) << detail;
  }
}

}  // namespace
