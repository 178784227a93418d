// The light map, the sky reflection and the composed frame on the real GL
// device, where order and blending decide the pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "RenderFixture.h"
#include "media/QuadD3D.h"
#include "platform/gl/SdlDriver.h"
#include "render/Frame.h"
#include "render/ImageBank.h"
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

// A frame over a white ground: detail 0 with the ground picture white.
struct FramePixels : RenderPixels {
  fixture::TFrameFrontEnd front;
  fixture::TLines lang;

  void SetUp() override {
    RenderPixels::SetUp();
    front.Detail = 0;
    world->Services.FrontEnd = &front;
    world->Services.Language = &lang;
    for (auto& column : world->Map.MapGrid)
      for (auto& cell : column) cell = TMapCell{0x00808080, 0, 0, 0, -1, 0};
    fixture::FillImage(*bank->Images[imgTerrain], 0xFFFFFFFF);
    world->Map.FlagBases = {-500, -500, -500, -500};  // out of the way
    clock.tick = 1000;
  }
  std::vector<uint32_t> Frame() {
    graph.Clear(0xFF000000);
    RenderFrame(*r, TFrameInput{});
    return Read();
  }
  TPlayer& Player(int32_t slot, float x, float y) {
    TPlayer& p = world->Match.Players[size_t(slot)];
    p = TPlayer{};
    p.Absent = p.Dead = 0;
    p.X = x;
    p.Y = y;
    return p;
  }
  void Square(const char* name, uint32_t argb, double x, double y, float half, std::vector<int32_t>& layer) {
    auto image = fixture::FlatImage(graph.Device(), 64, 64, 64, 64, 1, D3DFMT_X8R8G8B8, 0);
    fixture::FillImage(*image, argb);
    world->ObjectTextures.push_back({bank->AddImage(std::move(image), name), name, TTextureFormat::Solid});
    T3DObject o;
    const float c[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (const auto& p : c) o.Vertices.push_back({p[0], p[1], 0, 0x00FFFFFF, 0.5f, 0.5f});
    o.QuadBounds.push_back({-half, -half, half, half});
    o.MinX = o.MinY = -half;
    o.MaxX = o.MaxY = half;
    o.PosX = x;
    o.PosY = y;
    o.TextureIndex = int32_t(world->ObjectTextures.size() - 1);
    layer.push_back(int32_t(world->Map.WorldObjects.size()));
    world->Map.WorldObjects.push_back(o);
  }
};

TEST_F(FramePixels, AFrontObjectCoversAPlayerThatCoversABackObject) {
  Square("back", 0xFFFF0000, 300, 240, 40, world->Map.BackObjects);
  Square("front", 0xFF0000FF, 340, 240, 15, world->Map.FrontObjects);
  for (int32_t part : {kSkinTorso, kSkinTorsoShort}) fixture::FillImage(*bank->Skins[0][size_t(part)], 0xFF00FF00);
  fixture::FillImage(*bank->Images[imgWeaponMDP4], 0x00000000);  // the gun out of the way
  Player(5, 320, 240).Weapon = 1;
  const auto px = Frame();
  EXPECT_TRUE(Near(At(px, 275, 240), 255, 0, 0, 2));  // the back object alone
  EXPECT_TRUE(Near(At(px, 312, 240), 0, 255, 0, 2));  // the player over it
  EXPECT_TRUE(Near(At(px, 333, 240), 0, 0, 255, 2));  // the front object over both
  EXPECT_TRUE(Near(At(px, 200, 240), 255, 255, 255, 2));
}

TEST_F(FramePixels, NightVisionMultipliesGreenUnderTheLightMapsAdd) {
  world->Map.AmbientColor = 0x404040;
  world->Match.NoctoOn = true;
  world->Match.LocalSlot = 0;
  TPlayer& me = Player(0, 600, 60);
  me.AimX = 600;
  me.AimY = 40;
  fixture::FillImage(*bank->Images[imgNoise], 0xFFFFFFFF);
  fixture::FillImage(*bank->LightMap, 0xFF604020);
  const auto px = Frame();
  // White times green, plus the light: red and blue from the light alone.
  EXPECT_TRUE(Near(At(px, 100, 243), 0x60, 255, 0x20, 2));
  // A scan line adds its grey on top.
  const Rgb scan = At(px, 100, 241);
  EXPECT_GT(scan.r, 0x60);
}

TEST_F(FramePixels, TheStormFogDimsTheScene) {
  fixture::FillImage(*bank->Images[imgRainFog], 0xFF808080);
  const auto clear = Frame();
  EXPECT_TRUE(Near(At(clear, 100, 243), 255, 255, 255, 1));
  world->Map.Storm = true;
  const auto storm = Frame();
  // Source colour s = 128/255 x 230/255 over white: s x s + (1 - s).
  const double s = 128.0 / 255 * 230.0 / 255;
  const int want = int(std::lround((s * s + 1 - s) * 255));
  EXPECT_TRUE(Near(At(storm, 100, 243), want, want, want, 3));
  EXPECT_TRUE(Near(At(storm, 500, 100), want, want, want, 3));
}

}  // namespace
