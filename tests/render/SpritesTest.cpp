#include <gtest/gtest.h>

#include "SceneRig.h"
#include "render/ImageBank.h"
#include "render/Sprites.h"

namespace {

using fixture::TQuad;

struct Sprites : ::testing::Test {
  SceneRig s;
  TPatternImage* image = nullptr;  // one 40 x 20 pattern
  void SetUp() override {
    const int32_t i = s.rig.bank->AddImage(
        fixture::FlatImage(s.rig.graph.Device(), 64, 32, 40, 20, 1, D3DFMT_A8R8G8B8, 0x336699), "sprite");
    image = s.rig.bank->Images[size_t(i)].get();
  }
  std::vector<TQuad> Draw(float x, float y, float angle, float px, float py, float sx = 1, float sy = 1,
                          uint32_t colour = 0x00FFFFFF, uint32_t flags = fxBlend) {
    s.ClearLog();
    EXPECT_TRUE(DrawSpriteRotatedPattern(s.r, image, 0, x, y, angle, px, py, sx, sy, colour, flags));
    return s.Quads();
  }
};

struct GeometryCase {
  const char* name;
  float zoomX, zoomY, cameraX, cameraY;
  float angle, pivotX, pivotY, scaleX, scaleY;
  std::array<TFloatPoint, 4> corners;  // top-left, top-right, bottom-right, bottom-left
};

TEST_F(Sprites, CornersTurnAboutThePivotWithEachAxisOnItsOwnZoom) {
  const GeometryCase cases[] = {
      {"upright, centred", 1, 1, 0, 0, 0, 0.5f, 0.5f, 1, 1, {{{80, 90}, {120, 90}, {120, 110}, {80, 110}}}},
      {"upright, pinned top-left", 1, 1, 0, 0, 0, 0, 0, 1, 1, {{{100, 100}, {140, 100}, {140, 120}, {100, 120}}}},
      {"scaled", 1, 1, 0, 0, 0, 0.5f, 1, 2, 0.5f, {{{60, 90}, {140, 90}, {140, 100}, {60, 100}}}},
      {"quarter turn, centred", 1, 1, 0, 0, 90, 0.5f, 0.5f, 1, 1, {{{90, 120}, {90, 80}, {110, 80}, {110, 120}}}},
      {"quarter turn, pinned bottom-right", 1, 1, 0, 0, 90, 1, 1, 1, 1, {{{80, 140}, {80, 100}, {100, 100}, {100, 140}}}},
      {"camera", 1, 1, 50, 25, 0, 0, 0, 1, 1, {{{50, 75}, {90, 75}, {90, 95}, {50, 95}}}},
      // Zooms 2 and 1: the width axis keeps zoom x in both of its components.
      {"sheared", 2, 1, 0, 0, 90, 0, 0, 1, 1, {{{200, 140}, {200, 60}, {220, 60}, {220, 140}}}},
  };
  for (const GeometryCase& c : cases) {
    s.m().ZoomX = c.zoomX;
    s.m().ZoomY = c.zoomY;
    s.m().CameraX = c.cameraX;
    s.m().CameraY = c.cameraY;
    const auto quads = Draw(100, 100, c.angle, c.pivotX, c.pivotY, c.scaleX, c.scaleY);
    ASSERT_EQ(quads.size(), 1u) << c.name;
    for (size_t k = 0; k < 4; ++k)
      EXPECT_TRUE(Near(quads[0].Corners[k], {c.corners[k].X - 0.5f, c.corners[k].Y - 0.5f}))
          << c.name << " corner " << k;
  }
}

TEST_F(Sprites, ColourFlagsAndTheUntintedTwin) {
  auto quads = Draw(100, 100, 0, 0.5f, 0.5f, 1, 1, 0x80102030, fxAdd | fxModulateAlpha | fxMirror);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].Image, "sprite");
  EXPECT_EQ(quads[0].Effect, int32_t(fxAdd));
  EXPECT_TRUE(quads[0].Modulate);
  EXPECT_TRUE(quads[0].Mirror);
  EXPECT_EQ(quads[0].Colors[0], 0x80102030u);

  s.ClearLog();
  EXPECT_TRUE(DrawSpriteRotated(s.r, image, 0, 100, 100, 0, 0.5f, 0.5f, 1, 1, fxBlend));
  quads = s.Quads();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].Colors[3], 0xFFFFFFFFu);
}

TEST_F(Sprites, OffScreenSpritesAndMissingPicturesDrawNothing) {
  s.ClearLog();
  EXPECT_TRUE(DrawSpriteRotatedPattern(s.r, image, 0, -100, 100, 0, 0.5f, 0.5f, 1, 1, 0, fxBlend));
  EXPECT_TRUE(DrawSpriteRotatedPattern(s.r, image, 0, 100, 700, 45, 0.5f, 0.5f, 1, 1, 0, fxBlend));
  EXPECT_TRUE(DrawSpriteRotatedPattern(s.r, image, 0, std::nanf(""), 100, 0, 0.5f, 0.5f, 1, 1, 0, fxBlend));
  EXPECT_FALSE(DrawSpriteRotatedPattern(s.r, nullptr, 0, 100, 100, 0, 0.5f, 0.5f, 1, 1, 0, fxBlend));
  EXPECT_FALSE(DrawSpriteRotatedPattern(s.r, s.rig.bank->Skins[1][kSkinHead].get(), 0, 100, 100, 0, 0.5f, 0.5f, 1,
                                        1, 0, fxBlend));
  EXPECT_TRUE(s.Quads().empty());
  // Half on the screen still counts.
  EXPECT_EQ(Draw(-10, 100, 0, 0.5f, 0.5f).size(), 1u);
}

TEST_F(Sprites, MakeVertexStoresTheSwappedColour) {
  TVertex v;
  v.Z = 0.25f;
  v.RHW = 0.5f;
  MakeVertex(0x80112233, v, 1, 2, 3, 4);
  EXPECT_EQ(v.Color, 0x80332211u);
  EXPECT_EQ(v.X, 1);
  EXPECT_EQ(v.Y, 2);
  EXPECT_EQ(v.U, 3);
  EXPECT_EQ(v.V, 4);
  EXPECT_EQ(v.Z, 0.25f);
  EXPECT_EQ(v.RHW, 0.5f);
}

struct Shots : ::testing::Test {
  SceneRig s;
  std::vector<TQuad> Draw(const TProjectile& p) {
    s.ClearLog();
    DrawProjectile(s.r, p);
    return s.Quads();
  }
  static TProjectile Shot(int32_t kind, float vx, float vy, int32_t weapon = 1, int32_t life = 50) {
    TProjectile p;
    p.Free = 0;
    p.Kind = kind;
    p.X = 300;
    p.Y = 200;
    p.VX = vx;
    p.VY = vy;
    p.Weapon = weapon;
    p.Life = life;
    return p;
  }
};

TEST_F(Shots, BulletStreakEndsAtTheBulletAndGrowsWithSpeed) {
  struct Case {
    float vx, vy;
    int32_t weapon;
    float length;
  };
  // The streak picture is 17 x 113.
  for (const Case& c : {Case{0, 50, 1, 113 * 0.5f}, Case{0, 150, 5, 113 * 0.5f}, Case{30, 40, 2, 113 * 0.5f},
                        Case{0, 0, 1, 0}}) {
    const auto quads = Draw(Shot(0, c.vx, c.vy, c.weapon));
    ASSERT_EQ(quads.size(), 1u);
    const TQuad& q = quads[0];
    EXPECT_EQ(q.Bank, imgBulletStreak);
    EXPECT_EQ(q.Effect, int32_t(fxAdd));
    // The bottom edge's middle sits on the bullet; the top edge trails behind it.
    const TFloatPoint tail{(q.Corners[2].X + q.Corners[3].X) / 2 + 0.5f, (q.Corners[2].Y + q.Corners[3].Y) / 2 + 0.5f};
    EXPECT_TRUE(Near(tail, {300, 200}, 1e-2f)) << c.vx << "," << c.vy;
    const float len = std::hypot(q.Corners[1].X - q.Corners[2].X, q.Corners[1].Y - q.Corners[2].Y);
    EXPECT_NEAR(len, c.length, 1e-2f) << c.vx << "," << c.vy;
    const float width = std::hypot(q.Corners[0].X - q.Corners[1].X, q.Corners[0].Y - q.Corners[1].Y);
    EXPECT_NEAR(width, 17 * 0.3f, 1e-3f);
  }
}

TEST_F(Shots, GrenadeArmsAtLifeHundredInItsOwnersColours) {
  s.m().Players[3].Team = 0;
  s.m().Players[4].Team = 1;
  s.m().Players[5].Team = -1;
  struct Case {
    int32_t owner, life, image;
  };
  for (const Case& c : {Case{3, 101, imgGrenade}, Case{3, 100, imgGrenadeArmedRed}, Case{4, 100, imgGrenadeArmedBlue},
                        Case{5, 20, imgGrenadeArmedBlue}, Case{40, 20, imgGrenadeArmedBlue}}) {
    TProjectile p = Shot(1, 1, 0, 1, c.life);
    p.Owner = c.owner;
    const auto quads = Draw(p);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Bank, c.image) << c.owner << " at " << c.life;
    EXPECT_EQ(quads[0].Effect, int32_t(fxBlend));
  }
}

TEST_F(Shots, RocketStretchesAlongItsFlightAndOthersDrawNothing) {
  auto quads = Draw(Shot(2, 10, 0));  // flying right: bearing 90
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].Bank, imgRocket);
  // 3 x 8 at scale 1 x 2: 16 long along x, 3 across.
  EXPECT_NEAR(std::fabs(quads[0].Corners[1].X - quads[0].Corners[2].X), 16, 1e-3f);
  EXPECT_NEAR(std::fabs(quads[0].Corners[0].Y - quads[0].Corners[1].Y), 3, 1e-3f);

  TProjectile free = Shot(0, 1, 1);
  free.Free = 1;
  TProjectile valued = Shot(0, 1, 1);
  valued.Value = 2;
  for (const TProjectile& p : {free, valued, Shot(3, 1, 1), Shot(9, 1, 1), Shot(-1, 1, 1)})
    EXPECT_TRUE(Draw(p).empty()) << p.Kind;
}

}  // namespace
