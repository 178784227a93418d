// The light map and the sky reflection on the real GL device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "RenderFixture.h"
#include "media/QuadD3D.h"
#include "platform/gl/SdlDriver.h"
#include "render/LightMap.h"
#include "render/Renderer.h"
#include "render/Terrain.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Rgb {
  int r, g, b;
};

// One hidden window for the program: the GL driver stays loaded to the end.
gfx::SdlGlWindow& Window() {
  static gfx::SdlGlWindow* window = new gfx::SdlGlWindow(kWidth, kHeight);
  return *window;
}

struct RenderPixels : ::testing::Test {
  os::FakeClock clock;
  TQuadGraph graph{clock};
  std::unique_ptr<fixture::TFixtureBank> bank;
  std::unique_ptr<TWorld> world = std::make_unique<TWorld>();
  std::unique_ptr<TRenderer> r;

  void SetUp() override {
    gfx::SdlGlWindow& window = Window();
    ASSERT_TRUE(window) << "no GL 3.3 core context: " << window.error;
    graph.SetHost([&window] { return std::make_unique<gfx::SdlDriver>(window.window, window.context); });
    graph.SetWidth(kWidth);
    graph.SetHeight(kHeight);
    ASSERT_EQ(graph.Initialize(), 0);
    bank = std::make_unique<fixture::TFixtureBank>(graph);
    r = std::make_unique<TRenderer>(graph, *world, bank->Assets, clock);
    ASSERT_TRUE(graph.BeginScene());
  }
  void TearDown() override {
    r.reset();
    bank.reset();
    graph.Finalize();
  }
  std::vector<uint32_t> Read() {
    graph.EndScene();
    std::vector<uint32_t> px;
    EXPECT_TRUE(graph.Device()->ReadBackBuffer(px));
    return px;
  }
  static Rgb At(const std::vector<uint32_t>& px, int x, int y) {
    const uint32_t v = px[size_t(y) * kWidth + size_t(x)];
    return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
  }
};

::testing::AssertionResult Near(Rgb g, int r, int gr, int b, int tol) {
  if (std::abs(g.r - r) <= tol && std::abs(g.g - gr) <= tol && std::abs(g.b - b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << g.r << "," << g.g << "," << g.b << " want " << r << "," << gr
                                       << "," << b;
}

TEST_F(RenderPixels, ALightOverDarkAmbientLightsOnlyItsSpot) {
  world->Map.AmbientColor = 0x202020;
  TLightMap lights(*world, bank->LightMap.get());
  lights.AddLight(fixture::RadialLight(16, 255), 320, 240, 1);
  lights.RenderLightMap(false, false);
  graph.Clear(0xFFFFFFFF);
  graph.StretchPatternWhite(bank->LightMap.get(), {0, 0, kWidth, kHeight}, 0, fxMultiply);
  const auto px = Read();
  const Rgb centre = At(px, 325, 245);
  EXPECT_GT(centre.r, 200);
  EXPECT_GT(centre.b, 200);
  for (auto [x, y] : {std::pair{20, 20}, {620, 460}, {320, 60}, {100, 240}, {320 + 100, 240}})
    EXPECT_TRUE(Near(At(px, x, y), 32, 32, 32, 2)) << x << "," << y;
}

TEST_F(RenderPixels, ADeepCornerShowsTheSkyADryOneNot) {
  for (auto& column : world->Map.MapGrid)
    for (auto& cell : column) cell = TMapCell{0x00808080};
  world->Map.MapGrid[5][5].Depth = 255;
  world->Map.MapGrid[5][5].Water = 1;
  fixture::FillImage(*bank->GroundAnim, 0xFFFFFFFF);  // the cell colours show as they are
  fixture::FillImage(*bank->Sky, 0xFF0000FF);  // pure blue
  graph.Clear(0xFF000000);
  r->DetailLevel = 2;
  r->UpdateCameraCells();
  DrawTerrain(*r);
  ASSERT_EQ(r->WaterQuadQueue.size(), 4u);
  while (!r->WaterQuadQueue.empty()) DrawSkyReflection(*r);
  const auto px = Read();
  // Quad (5, 5) spans 160..192: its bottom-right corner is the deep one.
  const Rgb deep = At(px, 190, 190), dry = At(px, 161, 161);
  EXPECT_GT(deep.b, deep.r + 100) << deep.r << "," << deep.g << "," << deep.b;
  EXPECT_GT(deep.b, 200);
  EXPECT_TRUE(Near(dry, 128, 128, 128, 8));
  // The tint alone, without the sky, on the far side of the quad that shares the deep corner.
  const Rgb shore = At(px, 222, 222);
  EXPECT_TRUE(Near(shore, 128, 128, 128, 10));
}

}  // namespace
