#include <gtest/gtest.h>

#include "SceneRig.h"
#include "render/ImageBank.h"
#include "render/ObjectDraw.h"
#include "world/Geometry.h"

namespace {

using fixture::TQuad;

struct Particles : ::testing::Test {
  SceneRig s;
  std::vector<TQuad> Draw(int32_t kind, int32_t life, float vx = 0, float vy = 1, int32_t colour = 0) {
    TParticle p;
    p.X = 320;
    p.Y = 240;
    p.VX = vx;
    p.VY = vy;
    p.Kind = kind;
    p.Life = life;
    p.Colour = colour;
    s.ClearLog();
    DrawParticle(s.r, p);
    return s.Quads();
  }
  static float Width(const TQuad& q) { return std::hypot(q.Corners[1].X - q.Corners[0].X, q.Corners[1].Y - q.Corners[0].Y); }
};

struct KindCase {
  int32_t kind, life, image, pattern, effect;
  bool modulate;
  uint32_t colour;
};

TEST_F(Particles, EachKindDrawsItsPictureBlendAndColour) {
  const KindCase cases[] = {
      {0, 3, imgShootFlame, 0, 3, false, 0xFFFFFF},
      {1, 4, imgBulletHit, 5, 5, false, GreyColor(4 / 9.0f)},
      {2, 20, imgShell, 0, 5, false, 0x7F7F7F},
      {4, 10, imgBowels1, 0, 2, true, 0x7FFFFFFF},
      {5, 30, imgBowels2, 0, 2, true, 0xFFFFFFFF},
      {6, 10, imgBowels3, 0, 2, true, 0x64FFFFFF},
      {8, 9, imgBulletHit2, 0, 3, false, 0x7F7F7F},
      {9, 40, imgShotgunShell, 0, 5, false, 0xFFFFFF},
      {10, 20, imgWave, 0, 6, false, 0x7F7F7F},
      {11, 100, imgHole, 0, 7, false, 0x7F7F7F},
      {12, 200, imgGore, 0, 2, true, 0x64FFFFFF},
      {13, 200, imgBowels3, 0, 2, true, 0x64000080},
      {16, 300, imgBigHole, 0, 7, false, 0xFFFFFF},
      {17, 11, imgDebris1, 0, 3, true, 0x7F123456},
      {18, 30, imgDebris2, 0, 3, true, 0xFF123456},
      {19, 11, imgDebris3, 0, 3, true, 0x7F123456},
      {20, 10, imgWave, 0, 6, false, 0x3F3F3F},
      {21, 100, imgBulletHole, 0, 2, true, 0x7FFFFFFF},
      {22, 10, imgBowels3, 0, 2, true, 0x46FFFFFF},
      {23, 10, imgSmoke, 0, 1, false, 0x7F7F7F},
      {24, 20, imgSmoke, 0, 1, false, 0x999999},
      {25, 4, imgGlowRed, 0, 3, false, 0x3F3F3F},
      {26, 4, imgGlowBlue, 0, 3, false, 0x3F3F3F},
  };
  for (const KindCase& c : cases) {
    const auto quads = Draw(c.kind, c.life, 0, 1, 0x123456);
    ASSERT_EQ(quads.size(), 1u) << "kind " << c.kind;
    const TQuad& q = quads[0];
    EXPECT_EQ(q.Bank, c.image) << "kind " << c.kind;
    EXPECT_EQ(q.Pattern, c.pattern) << "kind " << c.kind;
    EXPECT_EQ(q.Effect, c.effect) << "kind " << c.kind;
    EXPECT_EQ(q.Modulate, c.modulate) << "kind " << c.kind;
    EXPECT_EQ(q.Colors[0], c.colour) << "kind " << c.kind;
  }
  for (int32_t kind : {27, -1, 1000}) EXPECT_TRUE(Draw(kind, 10).empty()) << kind;
}

TEST_F(Particles, StreaksAndSparksTurnWithTheirHeading) {
  // The picture's bottom points along the heading (h) or back against it (h - 180).
  struct Case {
    int32_t kind;
    float vx, vy;
    TFloatPoint down;  // from the top edge's middle to the bottom edge's middle, normalised
  };
  for (const Case& c : {Case{8, 3, 0, {1, 0}}, Case{8, 0, -2, {0, -1}}, Case{8, 0, 0, {1, 0}},
                        Case{23, 0, 5, {0, -1}}, Case{13, 4, 4, {-0.70710678f, -0.70710678f}},
                        Case{17, -1, 0, {-1, 0}}}) {
    const auto quads = Draw(c.kind, 10, c.vx, c.vy);
    ASSERT_EQ(quads.size(), 1u);
    const auto& k = quads[0].Corners;
    const float dx = (k[2].X + k[3].X - k[0].X - k[1].X) / 2, dy = (k[2].Y + k[3].Y - k[0].Y - k[1].Y) / 2;
    const float n = std::hypot(dx, dy);
    ASSERT_GT(n, 0);
    EXPECT_TRUE(Near({dx / n, dy / n}, c.down, 1e-4f)) << "kind " << c.kind << " (" << c.vx << ", " << c.vy << ")";
  }
}

TEST_F(Particles, FlameSwitchesBlendAndFramesAtLifeTwenty) {
  struct Case {
    int32_t life, pattern, effect;
  };
  for (const Case& c : {Case{19, 6, fxSrcColor}, Case{10, 8, fxSrcColor}, Case{20, 5, fxAddColor},
                        Case{25, 2, fxAddColor}, Case{30, 0, fxAddColor}}) {
    const auto quads = Draw(7, c.life);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Bank, imgRocketTail);
    EXPECT_EQ(quads[0].Pattern, c.pattern) << c.life;
    EXPECT_EQ(quads[0].Effect, c.effect) << c.life;
    EXPECT_NEAR(Width(quads[0]), 24 * (2 - c.life / 30.0f), 1e-3f) << c.life;
  }
}

TEST_F(Particles, ExplosionPhases) {
  struct Case {
    int32_t life;
    std::vector<int32_t> images;
    int32_t fireballPattern;
  };
  const std::vector<int32_t> puffs(4, imgExplSmoke);
  auto with = [&](std::vector<int32_t> more) {
    auto v = puffs;
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  for (const Case& c : {Case{60, with({imgExplosion, imgBlast}), 0}, Case{55, with({imgExplosion, imgBlast}), 4},
                        Case{50, with({imgExplosion, imgBlast}), 9}, Case{45, with({imgExplosion}), 9},
                        Case{30, puffs, -1}}) {
    const auto quads = Draw(3, c.life);
    std::vector<int32_t> images;
    for (const TQuad& q : quads) images.push_back(q.Bank);
    ASSERT_EQ(images, c.images) << c.life;
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(quads[k].Effect, int32_t(fxInvMultiply));
    const float r = c.life / 60.0f;
    EXPECT_NEAR(Width(quads[0]), 64 * ((1 - r * r) * 4 + 2), 1e-2f) << c.life;
    EXPECT_TRUE(Near(quads[0].Centre(), {290 - 0.5f, 240 - 0.5f}, 1e-2f));
    EXPECT_TRUE(Near(quads[3].Centre(), {320 - 0.5f, 270 - 0.5f}, 1e-2f));
    if (c.fireballPattern >= 0) {
      EXPECT_EQ(quads[4].Pattern, c.fireballPattern) << c.life;
      EXPECT_EQ(quads[4].Effect, int32_t(fxBlend));
    }
    if (c.life >= 50) {
      EXPECT_EQ(quads[5].Effect, int32_t(fxAdd));
      EXPECT_NEAR(Width(quads[5]), 256 * (1 - (c.life - 50) / 10.0f) * 6, 1e-2f);
    }
  }
}

TEST_F(Particles, BigBlastLayers) {
  auto count = [&](int32_t life) { return Draw(15, life).size(); };
  EXPECT_EQ(count(50), 4u + 2);      // puffs and two flares
  EXPECT_EQ(count(40), 4u + 2);
  EXPECT_EQ(count(39), 4u + 2 + 5);  // both stages overlap down to 30
  EXPECT_EQ(count(30), 4u + 2 + 5);
  EXPECT_EQ(count(29), 4u + 5);      // ring, two streaks, two flares
  EXPECT_EQ(Draw(15, 10)[0].Effect, int32_t(fxSrcColor));
}

TEST_F(Particles, BeamIsOneQuadThinningAndDriftingAsItFades) {
  struct Case {
    int32_t life;
    float half, shift;
    uint32_t colour;
  };
  for (const Case& c : {Case{40, 0.15f, 0, 0xFFFFFF}, Case{20, 0.95f, 4, 0x7F7F7F}}) {
    const auto quads = Draw(14, c.life, 520, 240);  // from (320, 240) to (520, 240): bearing 90
    ASSERT_EQ(quads.size(), 1u);
    const TQuad& q = quads[0];
    EXPECT_EQ(q.Bank, imgSmug);
    EXPECT_EQ(q.Effect, int32_t(fxAddColor));
    EXPECT_EQ(q.Colors[0], c.colour);
    const TFloatPoint at[4] = {{320 + c.shift, 240 - c.half}, {320 + c.shift, 240 + c.half},
                               {520 + c.shift, 240 + c.half}, {520 + c.shift, 240 - c.half}};
    for (size_t k = 0; k < 4; ++k)
      EXPECT_TRUE(Near(q.Corners[k], {at[k].X - 0.5f, at[k].Y - 0.5f}, 1e-3f)) << c.life << " corner " << k;
  }
}

TEST_F(Particles, MuzzleFlashWidthComesFromTheRenderersOwnRandom) {
  TSeededRandom before = s.w().Services.OwnRandom;
  for (int n = 0; n < 20; ++n) {
    const auto quads = Draw(0, 2, 0, 1);
    ASSERT_EQ(quads.size(), 1u);
    const float w = Width(quads[0]);
    EXPECT_GE(w, 8);
    EXPECT_LT(w, 16);
  }
  EXPECT_EQ(before.Next(), s.w().Services.OwnRandom.Next());
}

TEST_F(Particles, OffScreenParticlesAreCulled) {
  TParticle p;
  p.Kind = pkSmoke;
  p.Life = 100;
  p.X = 2000;
  p.Y = 240;
  s.ClearLog();
  DrawParticle(s.r, p);
  EXPECT_TRUE(s.Quads().empty());
}

struct Objects : ::testing::Test {
  SceneRig s;
  T3DObject object;
  void SetUp() override {
    // Quad 0 near the origin, quad 1 far to the right.
    for (float x0 : {0.0f, 2000.0f}) {
      const float xs[4] = {x0, x0 + 10, x0 + 10, x0}, ys[4] = {0, 0, 10, 10};
      for (int k = 0; k < 4; ++k) object.Vertices.push_back({xs[k], ys[k], 0, 0x00404040, xs[k] / 10, ys[k] / 10});
      object.QuadBounds.push_back({x0, 0, x0 + 10, 10});
    }
    s.m().CameraX = 10;
    s.m().CameraY = 20;
  }
  int32_t Texture(TTextureFormat format) {
    const int32_t image = s.rig.bank->AddImage(
        fixture::FlatImage(s.rig.graph.Device(), 64, 64, 64, 64, 1, D3DFMT_A8R8G8B8, 0x808080), "object");
    s.w().ObjectTextures.push_back({image, "crate", format});
    return int32_t(s.w().ObjectTextures.size() - 1);
  }
  std::vector<TQuad> Draw() {
    s.ClearLog();
    DrawObject3D(s.r, object, 100, 50, 2);
    return s.Quads();
  }
};

TEST_F(Objects, QuadsOffTheScreenAreSkippedAndTheRestPlaced) {
  object.TextureIndex = Texture(TTextureFormat::Solid);
  const auto quads = Draw();
  ASSERT_EQ(quads.size(), 1u);
  const TQuad& q = quads[0];
  EXPECT_EQ(q.Image, "object");
  EXPECT_EQ(q.Effect, int32_t(fxNone));
  EXPECT_TRUE(Near(q.Corners[0], {90, 30}));
  EXPECT_TRUE(Near(q.Corners[2], {110, 50}));
  EXPECT_TRUE(Near(q.UV[2], {1, 1}));
  EXPECT_EQ(q.Colors[0], 0x00404040u);
}

TEST_F(Objects, BlendFollowsTheTextureFormatAndAMissingTextureLeavesTheShading) {
  object.TextureIndex = Texture(TTextureFormat::Alpha);
  auto quads = Draw();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].Effect, int32_t(fxBlend));

  for (int32_t index : {-1, 99}) {
    object.TextureIndex = index;
    // Whatever was bound before must not dress the object.
    s.ClearLog();
    s.rig.graph.SetPatternTexture(s.rig.bank->Sky.get(), 0, 0);
    DrawObject3D(s.r, object, 100, 50, 2);
    quads = s.Quads();
    ASSERT_EQ(quads.size(), 1u) << index;
    EXPECT_EQ(quads[0].Image, "") << index;
    EXPECT_EQ(quads[0].Effect, int32_t(fxNone));
    EXPECT_EQ(quads[0].Colors[0], 0x00404040u);
  }
}

struct Flags : ::testing::Test {
  SceneRig s;
};

TEST_F(Flags, PoleShadowAndEightClothSegments) {
  TFlag flag{0, 200, 150};
  flag.ClothX = 10;
  flag.ClothY = 20;
  s.ClearLog();
  DrawFlag(s.r, flag);
  const auto quads = s.Quads();
  ASSERT_EQ(quads.size(), 11u);
  for (const TQuad& q : quads) {
    EXPECT_EQ(q.Image, "");
    EXPECT_EQ(q.Effect, int32_t(fxNone));
  }
  const float d = -0.5f;
  EXPECT_TRUE(Near(quads[0].Corners[0], {198 + d, 148 + d}));
  EXPECT_TRUE(Near(quads[0].Corners[2], {202 + d, 152 + d}));
  EXPECT_EQ(quads[0].Colors[0], 0x004080u);
  EXPECT_TRUE(Near(quads[1].Corners[2], {212 + d, 170 + d}));
  EXPECT_EQ(quads[1].Colors, (std::array<uint32_t, 4>{0, 0, 0x004080, 0x004080}));
  EXPECT_TRUE(Near(quads[2].Corners[3], {210 + d, 168 + d}));

  // The last segment (n = 0) at time 0: phases 0 and 51 degrees.
  const float sn = FastSinDeg(135), cs = FastCosDeg(135);
  const float in1 = 3.0f / 8 * FastCosDeg(51), out1 = 4.0f / 8 * FastSinDeg(51);
  const TFloatPoint at[4] = {{205, 160},
                             {205 + 3 * sn + in1, 160 + 3 * cs + in1},
                             {210 + 4 * sn + out1, 170 + 4 * cs + out1},
                             {210, 170}};
  const TQuad& last = quads[10];
  for (size_t k = 0; k < 4; ++k) EXPECT_TRUE(Near(last.Corners[k], {at[k].X + d, at[k].Y + d}, 1e-3f)) << k;
  EXPECT_EQ(last.Colors, (std::array<uint32_t, 4>{0x0000FF, 0x0000FF, 0x000080, 0x000080}));
  // The first segment is the outermost (n = 7).
  EXPECT_TRUE(Near(quads[3].Corners[3], {210 + 28 * sn + d + 4 * 7.0f / 8 * FastSinDeg(357),
                                         170 + 28 * cs + d + 4 * 7.0f / 8 * FastSinDeg(357)}, 1e-3f));

  flag.Team = 1;
  s.ClearLog();
  DrawFlag(s.r, flag);
  EXPECT_EQ(s.Quads()[3].Colors, (std::array<uint32_t, 4>{0xFF8000, 0xFF8000, 0x804000, 0x804000}));
}

TEST_F(Flags, WavesWithTheClockAndScalesWithTheZoom) {
  TFlag flag{0, 100, 100};
  s.m().ZoomX = 2;
  s.m().ZoomY = 3;
  s.ClearLog();
  DrawFlag(s.r, flag);
  auto quads = s.Quads();
  EXPECT_TRUE(Near(quads[0].Corners[0], {196 - 0.5f, 294 - 0.5f}));
  EXPECT_TRUE(Near(quads[0].Corners[2], {204 - 0.5f, 306 - 0.5f}));
  const TFloatPoint before = quads[5].Corners[1];
  s.rig.clock.tick = 200;  // 100 degrees further in every phase
  s.ClearLog();
  DrawFlag(s.r, flag);
  quads = s.Quads();
  EXPECT_FALSE(Near(quads[5].Corners[1], before, 1e-2f));
}

}  // namespace
