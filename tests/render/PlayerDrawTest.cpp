#include <gtest/gtest.h>

#include "SceneRig.h"
#include "render/ImageBank.h"
#include "render/PlayerDraw.h"
#include "world/Geometry.h"

namespace {

using fixture::TQuad;

// The turn of a sprite quad: its width axis runs from the right edge to the left.
float SpriteAngle(const TQuad& q) {
  const float a = PointAngle(q.Corners[1].X, q.Corners[1].Y, q.Corners[0].X, q.Corners[0].Y) + 90;
  return a >= 360 ? a - 360 : a;
}

// The picture's point (px, py) of a sprite quad, the pattern shift taken out.
TFloatPoint PivotOf(const TQuad& q, float px, float py) {
  const auto& c = q.Corners;
  return {c[0].X + px * (c[1].X - c[0].X) + py * (c[3].X - c[0].X) + 0.5f,
          c[0].Y + px * (c[1].Y - c[0].Y) + py * (c[3].Y - c[0].Y) + 0.5f};
}

std::vector<std::string> Names(const std::vector<TQuad>& quads) {
  std::vector<std::string> out;
  for (const TQuad& q : quads) out.push_back(q.Image);
  return out;
}

struct Players : ::testing::Test {
  SceneRig s;
  TPlayer p;
  void SetUp() override {
    p.Absent = 0;
    p.Spawned = 1;
    p.Dead = 0;
    p.X = 320;
    p.Y = 240;
    p.AimAngle = 30;
    p.Weapon = 2;
  }
  std::vector<TQuad> Draw(bool local = false) {
    s.ClearLog();
    DrawPlayer(s.r, p, local);
    return s.Quads();
  }
};

using Strings = std::vector<std::string>;

TEST_F(Players, LegsShowOnlyWhileWalking) {
  struct Case {
    uint8_t mode;
    const char* legs;
  };
  p.WalkFrame = 7;
  for (const Case& c : {Case{255, nullptr}, Case{0, "skin 0.0"}, Case{1, "skin 0.2"}, Case{2, "skin 0.1"}}) {
    p.WalkMode = c.mode;
    const auto quads = Draw();
    if (!c.legs) {
      EXPECT_EQ(Names(quads), (Strings{"skin 0.3", "bank 15"}));
      continue;
    }
    ASSERT_EQ(quads.size(), 3u) << int(c.mode);
    EXPECT_EQ(quads[0].Image, c.legs);
    EXPECT_EQ(quads[0].Pattern, 3);
    EXPECT_NEAR(SpriteAngle(quads[0]), 30, 0.1f);
  }
}

TEST_F(Players, DamageOverlayGrowsAsHealthDrops) {
  struct Case {
    int8_t health;
    uint8_t weapon;
    int32_t overlay;  // -1 none
    uint32_t alpha;
  };
  for (const Case& c : {Case{100, 2, -1, 0}, Case{50, 2, imgDamageTwoHanded, 127}, Case{0, 2, imgDamageTwoHanded, 255},
                        Case{-20, 2, imgDamageTwoHanded, 255}, Case{0, 4, imgDamageOneHanded, 255}}) {
    p.Health = c.health;
    p.Weapon = c.weapon;
    const auto quads = Draw();
    const auto it = std::find_if(quads.begin(), quads.end(),
                                 [](const TQuad& q) { return q.Bank == imgDamageTwoHanded || q.Bank == imgDamageOneHanded; });
    if (c.overlay < 0) {
      EXPECT_EQ(it, quads.end()) << int(c.health);
      continue;
    }
    ASSERT_NE(it, quads.end()) << int(c.health);
    EXPECT_EQ(it->Bank, c.overlay);
    EXPECT_EQ(it->Effect, int32_t(fxBlend));
    EXPECT_TRUE(it->Modulate);
    EXPECT_EQ(it->Colors[0], c.alpha << 24 | 0xFFFFFF) << int(c.health);
    // Right after the body, in its pose.
    EXPECT_EQ((it - 1)->Image, c.weapon == 4 ? "skin 0.4" : "skin 0.3");
  }
}

TEST_F(Players, LocalOverlayBlinksWhileRegenerating) {
  p.Health = 10;
  struct Case {
    int32_t regeneration;
    bool local;
    int32_t alpha;  // -1 no overlay
  };
  for (const Case& c : {Case{40, true, 252}, Case{79, true, 252}, Case{80, true, -1}, Case{1199, true, 252},
                        Case{40, false, 229}, Case{0, true, 229}}) {
    p.Regeneration = c.regeneration;
    const auto quads = Draw(c.local);
    const auto it = std::find_if(quads.begin(), quads.end(), [](const TQuad& q) { return q.Bank == imgDamageTwoHanded; });
    if (c.alpha < 0) {
      EXPECT_EQ(it, quads.end()) << c.regeneration;
    } else {
      ASSERT_NE(it, quads.end()) << c.regeneration;
      EXPECT_EQ(it->Colors[0] >> 24, uint32_t(c.alpha)) << c.regeneration;
    }
  }
}

TEST_F(Players, RopeFacesTheAnchorAndHidesTheWeapon) {
  p.RopeOut = 1;
  p.RopeAnchorX = 320;
  p.RopeAnchorY = 100;  // straight up: bearing 180
  const auto quads = Draw();
  EXPECT_EQ(Names(quads), (Strings{"bank 93", "bank 94", "skin 0.4"}));
  const TQuad& rope = quads[0];
  EXPECT_EQ(rope.Effect, int32_t(fxNone));
  // Anchor+, anchor-, player-, player+: a convex quad going round.
  const TFloatPoint at[4] = {{318.5f, 100}, {321.5f, 100}, {321.5f, 240}, {318.5f, 240}};
  const TFloatPoint uv[4] = {{0, 1}, {1, 1}, {1, -7}, {0, -7}};
  float turn = 0;
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(Near(rope.Corners[k], at[k], 1e-3f)) << k;
    EXPECT_TRUE(Near(rope.UV[k], uv[k], 1e-4f)) << k;
    const TFloatPoint a = rope.Corners[k], b = rope.Corners[(k + 1) % 4], c = rope.Corners[(k + 2) % 4];
    const float cross = (b.X - a.X) * (c.Y - b.Y) - (b.Y - a.Y) * (c.X - b.X);
    EXPECT_NE(cross, 0);
    if (k > 0) {
      EXPECT_GT(cross * turn, 0) << "the rope quad is crossed at corner " << k;
    }
    turn = cross;
  }
  EXPECT_TRUE(Near(quads[1].Centre(), {320 - 0.5f, 100 - 0.5f}, 1e-3f));
  EXPECT_NEAR(SpriteAngle(quads[2]), 179, 0.1f);
}

TEST_F(Players, RopeWithoutItsTextureDrawsOnlyTheHook) {
  TRenderAssets assets = s.rig.bank->Assets;
  assets.Images[imgRope] = nullptr;
  TRenderer r(s.rig.graph, s.w(), assets, s.rig.clock);
  p.RopeOut = 1;
  p.RopeAnchorX = 400;
  p.RopeAnchorY = 240;
  // The last texture bound is not the rope's.
  s.ClearLog();
  s.rig.graph.SetPatternTexture(s.rig.bank->Sky.get(), 0, 0);
  DrawPlayer(r, p, false);
  EXPECT_EQ(Names(s.Quads()), (Strings{"bank 94", "skin 0.4"}));
}

TEST_F(Players, KnifeModeSwingsAndStabs) {
  s.m().MutatorFlags = mutKnifeEncounter;
  struct Case {
    uint8_t weapon;
    int8_t cooldown;
    float facing;
    const char* body;
    const char* knife;
  };
  for (const Case& c : {Case{1, 0, 30, "skin 0.3", "bank 107"}, Case{1, 2, 30 + 18 - 45, "skin 0.3", "bank 107"},
                        Case{1, 4, 30 + 36 - 45, "skin 0.4", "bank 108"}, Case{3, 4, 30, "skin 0.3", "bank 107"},
                        Case{0, 4, 30, "skin 0.3", "bank 105"}}) {
    p.Weapon = c.weapon;
    p.KnifeCooldown = c.cooldown;
    const auto quads = Draw();
    ASSERT_EQ(Names(quads), (Strings{c.body, c.knife})) << int(c.weapon) << "/" << int(c.cooldown);
    float want = c.facing - 1;
    if (want < 0) want += 360;
    EXPECT_NEAR(SpriteAngle(quads[0]), want, 0.1f) << int(c.cooldown);
  }
}

TEST_F(Players, WeaponPictureAndPivotBySlot) {
  struct Case {
    uint8_t weapon;
    int32_t image;  // -1 none
    float pivotX;
  };
  for (const Case& c : {Case{0, imgWeaponHarpoon, 0.2f}, Case{1, imgWeaponMDP4, 0.2f}, Case{2, imgWeaponSMG, 0.4f},
                        Case{6, imgWeaponAK, 0.4f}, Case{9, imgWeaponGauss, 0.2f}, Case{10, -1, 0},
                        Case{255, -1, 0}}) {
    p.Weapon = c.weapon;
    const auto quads = Draw();
    if (c.image < 0) {
      EXPECT_EQ(quads.size(), 1u) << int(c.weapon);
      continue;
    }
    ASSERT_EQ(quads.size(), 2u) << int(c.weapon);
    EXPECT_EQ(quads[1].Bank, c.image);
    EXPECT_TRUE(Near(PivotOf(quads[1], c.pivotX, 0.5f), {320, 240}, 1e-2f)) << int(c.weapon);
  }
}

TEST_F(Players, TeamOverlayShieldAndHurtFlash) {
  p.Team = 1;
  p.SpawnProtection = 40;
  p.HurtTimer = 40;
  const auto quads = Draw();
  EXPECT_EQ(Names(quads), (Strings{"skin 0.3", "bank 20", "bank 15", "bank 73", "bank 73"}));
  EXPECT_EQ(quads[1].Colors[0], 0xFFFFFFFFu);  // drawn untinted
  EXPECT_EQ(quads[3].Effect, int32_t(fxAddColor));
  EXPECT_EQ(quads[3].Colors[0], 0x8C8C8Cu);  // grey(0.55)
  // At time 0 the shield is 1.1 wide and 1.0 high (48 x 48).
  EXPECT_NEAR(quads[3].Corners[1].X - quads[3].Corners[0].X, 48 * 1.1f, 1e-3f);
  EXPECT_NEAR(quads[3].Corners[3].Y - quads[3].Corners[0].Y, 48, 1e-3f);
  EXPECT_EQ(quads[4].Colors[0], 0x7B8Cu);  // red 140, green 123
  p.Team = 0;
  EXPECT_EQ(Draw()[1].Bank, imgTeamRed);
}

TEST_F(Players, SkinsOutOfRangeDrawAsTheFirstAndUnspawnedNotAtAll) {
  p.Skin = 7;
  EXPECT_EQ(Names(Draw()), (Strings{"skin 0.3", "bank 15"}));
  EXPECT_EQ(GetSkinImage(s.r, 99, kSkinTorso), s.rig.bank->Skins[0][kSkinTorso].get());
  EXPECT_EQ(GetSkinImage(s.r, 1, kSkinHead), nullptr);
  p.Skin = 1;
  EXPECT_EQ(Names(Draw()), (Strings{"skin 1.3", "bank 15"}));
  p.Spawned = 0;
  EXPECT_TRUE(Draw().empty());
}

TEST_F(Players, TheBodyIsTenPiecesBetweenItsPoints) {
  p.Dead = 1;
  for (size_t i = 0; i < p.Ragdoll.size(); ++i) {
    p.Ragdoll[i].X = 300 + 7 * float(i);
    p.Ragdoll[i].Y = 200 + float((i * 13) % 17);
  }
  struct Piece {
    int32_t part, from, to;
    float pivotX;
    bool mirror, flip;
  };
  const Piece pieces[10] = {{9, 1, 2, 0, false, false},    {8, 2, 3, 0, false, false},    {9, 1, 4, 0, false, false},
                            {8, 4, 5, 0, false, false},    {11, 6, 7, 0.06f, false, false}, {10, 7, 8, 0.1f, false, false},
                            {11, 6, 9, 0.06f, true, false}, {10, 9, 10, 0.1f, true, false}, {6, 1, 0, 0.4f, false, false},
                            {7, 1, 6, 0.1f, false, true}};
  const auto quads = Draw();
  ASSERT_EQ(quads.size(), 10u);
  for (size_t k = 0; k < 10; ++k) {
    const Piece& c = pieces[k];
    const TQuad& q = quads[k];
    EXPECT_EQ(q.Image, "skin 0." + std::to_string(c.part)) << k;
    EXPECT_EQ(q.Effect, int32_t(fxBlend));
    EXPECT_EQ(q.Mirror, c.mirror) << k;
    EXPECT_EQ(q.Flip, c.flip) << k;
    const TRagdollPoint& a = p.Ragdoll[size_t(c.from)];
    const TRagdollPoint& b = p.Ragdoll[size_t(c.to)];
    EXPECT_TRUE(Near(PivotOf(q, c.pivotX, 0.5f), {a.X, a.Y}, 1e-2f)) << k;
    EXPECT_NEAR(SpriteAngle(q), PointAngle(a.X, a.Y, b.X, b.Y), 0.15f) << k;
  }
  // A skin without its ragdoll pictures leaves no body at all.
  p.Skin = 1;
  EXPECT_TRUE(Draw().empty());
}

}  // namespace
