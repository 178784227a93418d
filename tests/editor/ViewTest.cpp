// The editor's map view on the recording device: layers, culling, water,
// billows, the light map, helpers and the start-up pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "ViewRig.h"
#include "editor/core/EditorMath.h"
#include "editor/core/Objects.h"

namespace {

using tessel::T3DObject;

// An object of 2 x 1 model units (100 x 50 px at scale 50) with a texture of its own.
void WriteBox(const MapFixture& fx, const std::string& name) {
  fx.WriteObject(name, {WallFace(-1, 1, 0, 0, 1)}, {});
  fx.Write("Texture/Object/" + name + "/texture_lo.bmp",
           Picture(256, 256, [](int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x ^ y); }).SaveBMP());
}

T3DObject& AddBox(ViewRig& v, const std::string& name, double x, double y, bool fore = false, bool back = false,
                  double scale = 50) {
  auto o = T3DObject::Create(v.editor->Assets, name, 0, 1, scale, fore, back);
  o->X = x;
  o->Y = y;
  v.Doc().WorldObjects.push_back(std::move(o));
  return *v.Doc().WorldObjects.back();
}

bool Uses(const std::vector<Drawn>& frame, int texture) {
  return std::any_of(frame.begin(), frame.end(), [&](const Drawn& d) { return d.texture == texture; });
}

TEST(EditorView, LayersInTheirOrder) {
  ViewRig v;
  v.Start();
  for (const char* name : {"BackBox", "MidBox", "ForeBox"}) WriteBox(v.fx, name);
  const T3DObject& back = AddBox(v, "BackBox", 100, 100, false, true);
  const T3DObject& mid = AddBox(v, "MidBox", 250, 100);
  const T3DObject& fore = AddBox(v, "ForeBox", 400, 100, true, false);
  tessel::TMapDocument& d = v.Doc();
  d.MapGrid[5][5].Vegetation = 1;  // a palm: its shadow, then its crown
  d.MapGrid[8][2].WaveAngle = 0;
  d.MapGrid[10][8].Water = 1;
  d.MapGrid[10][8].Depth = 200;
  d.AmbientColor = 0x808080;
  d.SpawnPoints.push_back({400, 300, -1});

  const auto frame = v.Render();
  using B = gfx::BlendFactor;
  struct Row {
    const char* step;
    int texture;
    bool blend;
    B source, dest;
    gfx::AlphaOp op = gfx::AlphaOp::SelectArg1;
  };
  const auto& dec = v.view->Decorations;
  const Row rows[] = {
      {"terrain", ViewRig::Id(dec[0].get()), false, B::One, B::Zero},
      {"background objects", ViewRig::Id(back.Texture.get()), false, B::One, B::Zero},
      {"billows", ViewRig::Id(dec[1].get()), true, B::SrcAlpha, B::InvSrcAlpha, gfx::AlphaOp::Modulate},
      {"sky reflections", ViewRig::Id(v.view->SkyImage.get()), true, B::SrcAlpha, B::InvSrcAlpha,
       gfx::AlphaOp::Modulate},
      {"normal objects", ViewRig::Id(mid.Texture.get()), false, B::One, B::Zero},
      {"ground decorations", ViewRig::Id(dec[6].get()), true, B::Zero, B::InvSrcColor},
      {"foreground objects", ViewRig::Id(fore.Texture.get()), false, B::One, B::Zero},
      {"trees", ViewRig::Id(dec[3].get()), true, B::SrcAlpha, B::InvSrcAlpha},
      {"light map", ViewRig::Id(v.view->LightMapImage.get()), true, B::Zero, B::SrcColor},
      {"helpers", 0, true, B::One, B::One},
  };
  size_t at = 0;
  for (const Row& r : rows) {
    ASSERT_GT(r.texture, -1) << r.step;
    auto match = [&](const Drawn& x) {
      return x.texture == r.texture && x.blend == r.blend && x.alphaOp == r.op &&
             (!r.blend || (x.source == r.source && x.dest == r.dest));
    };
    const auto it = std::find_if(frame.begin() + ptrdiff_t(at), frame.end(), match);
    ASSERT_NE(it, frame.end()) << r.step << " is missing or out of order";
    at = size_t(it - frame.begin()) + 1;
  }
  // Last of all the map border: white points down its left edge.
  const Drawn& last = frame.back();
  EXPECT_EQ(last.primitive, gfx::Primitive::PointList);
  EXPECT_FALSE(last.blend);
  for (const TVertex& p : last.vertices) {
    EXPECT_EQ(p.X, 32);
    EXPECT_EQ(p.Color, 0xFFFFFFFFu);
  }
}

TEST(EditorView, ObjectsAreCulledByTheirScaledBox) {
  ViewRig v;
  v.Start();
  WriteBox(v.fx, "Box");
  // The box spans x -1..1 and y 0..1 model units.
  struct Case {
    double x, y, scale;
    float cameraX, viewScale;
    bool drawn;
  } cases[] = {
      {689, 100, 50, 0, 1, true},     {690, 100, 50, 0, 1, false},     {-49, 100, 50, 0, 1, true},
      {-50, 100, 50, 0, 1, false},    {739, 100, 100, 0, 1, true},     {740, 100, 100, 0, 1, false},
      {789, 100, 50, 100, 1, true},   {790, 100, 50, 100, 1, false},   {300, 479, 50, 0, 1, true},
      {300, 480, 50, 0, 1, false},    {300, -49, 50, 0, 1, true},      {300, -50, 50, 0, 1, false},
      {1300, 100, 50, 0, 0.5f, true}, {1380, 100, 50, 0, 0.5f, false},
  };
  for (const Case& c : cases) {
    v.Doc().WorldObjects.clear();
    const T3DObject& box = AddBox(v, "Box", c.x, c.y, false, false, c.scale);
    v.view->CameraX = c.cameraX;
    v.view->ViewScaleX = v.view->ViewScaleY = c.viewScale;
    EXPECT_EQ(Uses(v.Render(), ViewRig::Id(box.Texture.get())), c.drawn)
        << "x " << c.x << " y " << c.y << " scale " << c.scale << " camera " << c.cameraX;
  }
}

TEST(EditorView, WaterCornerTakesNeighboursDisplacementAndDepth) {
  ViewRig v;
  v.Start();
  tessel::TMapGrid& g = v.Doc().MapGrid;
  // Cell (10, 10)'s corners read the cells above and left of them.
  g[9][9] = {0x102030, 0, 0, 0, -1, 0};
  g[10][9] = {0x405060, 128, 0, 0, -1, 0};               // deep but not water: blended, not moved
  g[10][10] = {0x708090, 0, 1, 0, -1, 0};                // water, no depth: moved and darkened
  g[9][10] = {0xA0B0C0, 255, 0, 0, -1, 0};               // all the way to water blue
  v.rig.clock.tick = 0;                                  // frame 0
  v.view->WaterAnimation[(0 * 32 + 10) * 32 + 10] = 64;  // d = 64 / 128 x 8 = 4
  const auto frame = v.Render();
  const auto quads = ViewRig::Quads(frame, ViewRig::Id(v.view->Decorations[0].get()));
  const auto cell =
      std::find_if(quads.begin(), quads.end(), [](const Quad& q) { return q.v[0].X == 319.5f && q.v[0].Y == 319.5f; });
  ASSERT_NE(cell, quads.end());
  struct Corner {
    float x, y;
    uint32_t colour;
  } expected[4] = {{319.5f, 319.5f, 0xFF302010u},
                   {351.5f, 319.5f, 0xFF53627Bu},  // 128 / 255 of the way to (72, 117, 183)
                   {343.5f, 343.5f, 0xFF807060u},  // 2 d back, grey 16 less
                   {319.5f, 351.5f, 0xFF4875B7u}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(cell->v[i].X, expected[i].x) << i;
    EXPECT_FLOAT_EQ(cell->v[i].Y, expected[i].y) << i;
    EXPECT_EQ(cell->v[i].Color, expected[i].colour) << i;
  }
  // Its sky reflection at the same corners, each as opaque as its depth.
  const auto sky = ViewRig::Quads(frame, ViewRig::Id(v.view->SkyImage.get()));
  const auto reflection =
      std::find_if(sky.begin(), sky.end(), [](const Quad& q) { return q.v[0].X == 319.5f && q.v[0].Y == 319.5f; });
  ASSERT_NE(reflection, sky.end());
  const uint32_t alphas[4] = {0, 128, 0, 255};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(reflection->v[i].X, expected[i].x);
    EXPECT_EQ(reflection->v[i].Color >> 24, alphas[i]);
  }
  EXPECT_FLOAT_EQ(reflection->v[0].U, 0.5f);  // 320 / 640 at tick 0
}

TEST(EditorView, BillowsOnlyWhereTheyHaveADirection) {
  ViewRig v;
  v.Start();
  const int waves = ViewRig::Id(v.view->Decorations[1].get());
  v.rig.clock.tick = 0;
  EXPECT_TRUE(ViewRig::Quads(v.Render(), waves).empty());  // -1 everywhere
  v.Doc().MapGrid[4][3].WaveAngle = 0;
  const auto quads = ViewRig::Quads(v.Render(), waves);
  ASSERT_EQ(quads.size(), 2u);  // the wave and its mirror
  // w = FastSin(4 x 1.33 - 3 x 1.2) = sin 1.7 degrees; alpha (w + 1) / 2, then (1 - w) / 2.
  EXPECT_EQ(quads[0].v[0].Color >> 24, 131u);
  EXPECT_EQ(quads[1].v[0].Color >> 24, 123u);
  for (const Quad& q : quads) {
    // Angle 0: upright, 1.4 times the picture wide, centred on (136, 104).
    EXPECT_FLOAT_EQ(q.v[0].Y, q.v[1].Y);
    EXPECT_FLOAT_EQ(q.v[0].X, q.v[3].X);
    EXPECT_NEAR(q.v[1].X - q.v[0].X, 89.6, 1e-3);
    EXPECT_NEAR((q.v[0].X + q.v[1].X) / 2, 135.5, 1e-3);
  }
}

TEST(EditorView, LightMapFollowsAmbientAndSwitch) {
  struct Case {
    int32_t ambient;
    bool lightSystem, composed, drawn;
  } cases[] = {{0xFFFFFF, true, false, false},
               {0xFFFFFF, false, false, false},
               {0x404040, true, true, true},
               {0x404040, false, true, false}};
  for (const Case& c : cases) {
    ViewRig v;
    v.Start();
    v.Doc().AmbientColor = c.ambient;
    v.view->Tools.LightSystem = c.lightSystem;
    const int map = ViewRig::Id(v.view->LightMapImage.get());
    v.rig.ClearLog();
    v.view->LoopProcess(40);
    const auto unlocks = v.rig.Calls(gfx::Call::Unlock);
    EXPECT_EQ(std::any_of(unlocks.begin(), unlocks.end(), [&](const gfx::Call& u) { return u.texture == map; }),
              c.composed)
        << std::hex << c.ambient << " " << c.lightSystem;
    EXPECT_EQ(Uses(v.Render(), map), c.drawn) << std::hex << c.ambient << " " << c.lightSystem;
  }
}

TEST(EditorView, LightSpritesAreQueuedOnScreenUpTo256) {
  ViewRig v;
  v.Start();
  tessel::TLightBitmap light;
  tessel::LoadLightBitmap(light, v.fx.Path("Texture/Light/Custom/lamp/norm.bmp"));
  // A 20 x 20 light covers 200 px: off the screen once it lies wholly beyond it.
  EXPECT_FALSE(v.view->AddLightSprite(light, -101, 100));
  EXPECT_FALSE(v.view->AddLightSprite(light, 100, 581));
  EXPECT_TRUE(v.view->AddLightSprite(light, -99, 100));
  v.view->LightSprites.clear();
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(v.view->AddLightSprite(light, 320, 240));
  EXPECT_FALSE(v.view->AddLightSprite(light, 320, 240));
  EXPECT_EQ(v.view->LightSprites.size(), 256u);
  EXPECT_EQ(v.view->LightSprites[0].Left, 32 - 10);
  EXPECT_EQ(v.view->LightSprites[0].Top, 24 - 10);
}

// Texel (column, row) of the light-map texture, 0x00RRGGBB.
uint32_t LightTexel(const TPatternImage& image, int32_t column, int32_t row) {
  const gfx::Texture* t = image.Texture(0);
  const uint8_t* p = t->Texels() + size_t(row) * size_t(t->Pitch()) + size_t(column) * 4;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

TEST(EditorView, LightsAddUpAndSaturateOnTheTopRowsOnly) {
  ViewRig v;
  v.Start();
  v.Doc().AmbientColor = 0x302010;  // red 0x10, green 0x20, blue 0x30
  tessel::TLightBitmap light;
  light.Bitmap = Picture(4, 4, [](int32_t, int32_t) { return 0xFFC86432u; });  // red 200, green 100, blue 50
  light.Width = light.Height = 4;
  light.Loaded = true;
  // Both at texel (30, 46)..(33, 49), one more at (40, 46).
  ASSERT_TRUE(v.view->AddLightSprite(light, 320, 480));
  ASSERT_TRUE(v.view->AddLightSprite(light, 320, 480));
  ASSERT_TRUE(v.view->AddLightSprite(light, 420, 480));
  TPatternImage& map = *v.view->LightMapImage;
  v.view->ComposeLightMap(map);
  EXPECT_TRUE(v.view->LightSprites.empty());
  EXPECT_EQ(LightTexel(map, 31, 47), 0xFFE894u);  // 0x10 + 400, 0x20 + 200, 0x30 + 100
  EXPECT_EQ(LightTexel(map, 40, 47), 0xD88462u);  // one light
  EXPECT_EQ(LightTexel(map, 10, 10), 0x102030u);  // the ambient colour alone
  EXPECT_EQ(LightTexel(map, 31, 48), 0u);         // below the 48 rows of the pattern
}

TEST(EditorView, LightIsQueuedAtItsScreenPosition) {
  ViewRig v;
  v.Start();
  tessel::TMapDocument& d = v.Doc();
  d.AmbientColor = 0;
  d.LightCount = 1;
  d.MapLights[0].X = 1000;
  d.MapLights[0].Y = 400;
  tessel::LoadLightBitmap(d.MapLights[0].Normal, v.fx.Path("Texture/Light/Custom/lamp/norm.bmp"));
  // At half scale with the camera at (100, 0): screen (400, 200), texel (40, 20).
  v.view->ViewScaleX = v.view->ViewScaleY = 0.5f;
  v.view->CameraX = 100;
  v.view->LoopProcess(40);
  const TPatternImage& map = *v.view->LightMapImage;
  EXPECT_GT(LightTexel(map, 40, 20), 0x500000u);
  EXPECT_EQ(LightTexel(map, 40 - 11, 20), 0u);
  EXPECT_EQ(LightTexel(map, 40 + 11, 20), 0u);
}

TEST(EditorView, HelpersOffLeaveOnlyTheBorder) {
  ViewRig v;
  v.Start();
  v.view->Tools.RenderTrees = false;
  v.view->Tools.LightSystem = false;
  const int ground = ViewRig::Id(v.view->Decorations[0].get());
  auto markers = [&] {
    std::vector<Drawn> out;
    for (const Drawn& d : v.Render())
      if (d.texture != ground) out.push_back(d);
    return out;
  };
  tessel::TMapDocument& d = v.Doc();
  d.FlagBases = {5000, 5000, 5000, 5000};
  const auto border = markers();  // nothing but the border on the screen
  ASSERT_FALSE(border.empty());
  for (const Drawn& b : border) {
    EXPECT_EQ(b.primitive, gfx::Primitive::PointList);
    for (const TVertex& p : b.vertices) EXPECT_EQ(p.Color, 0xFFFFFFFFu);
  }
  d.SpawnPoints.push_back({100, 100, 0});
  d.WayPoints.resize(2);
  d.WayPoints[0] = {200, 200, -1, {1, -1, -1, -1, -1, -1, -1, -1}, 1};
  d.WayPoints[1] = {300, 200, 1, {0, -1, -1, -1, -1, -1, -1, -1}, -1};
  d.PowerUps[0] = {150, 300, 2, true};
  d.FlagBases = {400, 100, 500, 100};
  d.LightCount = 1;
  d.MapLights[0].X = 300;
  d.MapLights[0].Y = 400;
  EXPECT_GT(markers().size(), border.size() + 10);
  v.view->Tools.ShowHelpers = false;
  const auto hidden = markers();
  ASSERT_EQ(hidden.size(), border.size());
  for (size_t i = 0; i < hidden.size(); ++i) {
    ASSERT_EQ(hidden[i].vertices.size(), border[i].vertices.size());
    for (size_t k = 0; k < hidden[i].vertices.size(); ++k) {
      EXPECT_EQ(hidden[i].vertices[k].X, border[i].vertices[k].X);
      EXPECT_EQ(hidden[i].vertices[k].Y, border[i].vertices[k].Y);
    }
  }
}

TEST(EditorView, PowerUpLabels) {
  struct Case {
    int32_t type;
    const char* label;
  } cases[] = {{0, "Medkit"}, {3, "SPA-25"}, {6, "AK-47"}, {7, ""}, {-1, ""}};
  ViewRig v;
  v.Start();
  v.Doc().FlagBases = {5000, 5000, 5000, 5000};  // their labels off the screen
  ASSERT_TRUE(v.view->PFont.Loaded());
  const int font = ViewRig::Id(&v.view->PFont.Image());
  for (const Case& c : cases) {
    EXPECT_EQ(tessel::PowerUpLabel(c.type), c.label);
    v.Doc().PowerUps[0] = {300, 300, c.type, true};
    const auto frame = v.Render();
    // Its square, and text only when the type has a name.
    EXPECT_TRUE(std::any_of(frame.begin(), frame.end(), [](const Drawn& d) {
      return d.texture == 0 && d.blend && d.dest == gfx::BlendFactor::One;
    })) << c.type;
    EXPECT_EQ(Uses(frame, font), *c.label != 0) << c.type;
  }
  v.Doc().PowerUps[0].Type = tessel::puEmpty;
  EXPECT_FALSE(Uses(v.Render(), font));
}

TEST(EditorView, WholeMapModeDrawsEveryTree) {
  ViewRig v;
  v.Start();
  v.Doc().MapGrid[2][2].Vegetation = 1;  // near the top-left corner
  v.view->WholeMapMode = true;
  v.view->ViewScaleX = v.view->ViewScaleY = 0.1f;
  const auto frame = v.Render();
  EXPECT_EQ(v.view->CameraCellX, 127);
  EXPECT_TRUE(Uses(frame, ViewRig::Id(v.view->Decorations[6].get())));  // its shadow
  EXPECT_TRUE(Uses(frame, ViewRig::Id(v.view->Decorations[3].get())));  // its crown
}

TEST(EditorView, MissingAndDamagedPicturesStartWithoutThem) {
  ViewRig v(false);
  v.fx.Write("Texture/waves.tga", "not a picture");
  v.fx.WriteWaterFrames();
  std::filesystem::remove(v.fx.Path("Texture/Water/Effect/wfx0003.bmp"));
  v.Start();
  // One line for each of the nine decorations and the sky, the font, one
  // for the water frame, and one for the missing template.
  EXPECT_EQ(v.warnings.size(), 13u);
  for (const char* file : {"waves.tga", "sky_cloudy.bmp", "font.fnt", "wfx0003.bmp", "Template"})
    EXPECT_EQ(std::count_if(v.warnings.begin(), v.warnings.end(),
                            [&](const std::string& w) { return w.find(file) != std::string::npos; }),
              1)
        << file;
  EXPECT_FALSE(v.view->Decorations[1]->Loaded());
  EXPECT_FALSE(v.view->PFont.Loaded());
  EXPECT_TRUE(v.view->LightMapImage->Loaded());
  // Frame 3 reads flat, its neighbours do not.
  auto at = [&](int f) { return v.view->WaterAnimation[size_t(f) * 32 * 32 + 5 * 32 + 5]; };
  EXPECT_EQ(at(2), 0);
  EXPECT_EQ(at(1), int8_t(2 + 5 - 128));  // the fixture's blue is frame number + column
  // The map draws: its ground untextured, in the cells' colours.
  v.Doc().MapGrid[0][0].Color = 0x0000FF;
  v.Doc().SpawnPoints.push_back({100, 100, -1});
  const auto frame = v.Render();
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(frame[0].texture, 0);
  EXPECT_EQ(frame[0].vertices[0].Color, 0xFFFF0000u);
}

TEST(EditorView, FrameRateLabelEachTenthOfASecond) {
  ViewRig v;
  v.Start();
  struct Step {
    uint32_t tick;
    int32_t rate;
    const char* shown;
  } steps[] = {{7, 40, "40"},   {55, 41, "40"},  {101, 42, "42"}, {150, 43, "42"},
               {233, 44, "44"}, {299, 45, "44"}, {300, 46, "46"}};
  for (const Step& s : steps) {
    v.rig.clock.tick = s.tick;
    v.view->LoopProcess(s.rate);
    EXPECT_EQ(v.view->FpsLabel, s.shown) << s.tick;
  }
}

TEST(EditorView, ExitAsksWhileModified) {
  ViewRig v;
  v.Start();
  EXPECT_TRUE(v.view->Exit1Click());
  EXPECT_TRUE(v.ui.questions.empty());
  v.Doc().Modified = true;
  for (auto answer : {tessel::TMsgAnswer::Cancel, tessel::TMsgAnswer::No}) v.ui.answers.push_back(answer);
  EXPECT_FALSE(v.view->Exit1Click());
  EXPECT_TRUE(v.view->Exit1Click());
  EXPECT_EQ(v.ui.questions.size(), 2u);
}

TEST(EditorMath, FastTablesAndSaturatedBytes) {
  EXPECT_FLOAT_EQ(tessel::FastSin(90), 1);
  EXPECT_FLOAT_EQ(tessel::FastSin(-90), -1);
  EXPECT_FLOAT_EQ(tessel::FastCos(360 * 5 + 180), -1);
  EXPECT_FLOAT_EQ(tessel::FastCos(-0.05), 1);  // the index truncates toward zero
  EXPECT_NEAR(tessel::FastSin(0.15), std::sin(0.1 * std::numbers::pi / 180), 1e-7);
  // A far negative angle costs one remainder, not a count to it.
  EXPECT_FLOAT_EQ(tessel::FastSin(-360.0 * 500000 - 90), -1);
  EXPECT_TRUE(std::isfinite(tessel::FastSin(NAN)));
  EXPECT_EQ(tessel::AddSaturated(0x10F080FFu, 0x20208001u), 0x30FFFFFFu);
  EXPECT_EQ(tessel::SubtractSaturated(0x00102030u, 0x00202020u), 0x00000010u);
}

}  // namespace
