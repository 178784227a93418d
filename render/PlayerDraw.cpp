#include "render/PlayerDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Numbers.h"
#include "render/Colors.h"
#include "render/ImageBank.h"
#include "render/Renderer.h"
#include "render/Sprites.h"
#include "world/Geometry.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

// The weapon in hand by slot 0..9.
constexpr int32_t kWeaponImage[10] = {imgWeaponHarpoon, imgWeaponMDP4,   imgWeaponSMG,        imgWeaponSPA,
                                      imgWeaponGlock,   imgWeaponSAT,    imgWeaponAK,         imgWeaponDeathmaker,
                                      imgWeaponHMG,     imgWeaponGauss};

struct Body {
  float Angle, ScaleX, ScaleY, PivotX, PivotY;
};

void DrawRope(TRenderer& r, const TPlayer& p) {
  const TView view = r.View();
  const float a = PointAngle(p.X, p.Y, p.RopeAnchorX, p.RopeAnchorY);
  const float d = Distance(p.X, p.Y, p.RopeAnchorX, p.RopeAnchorY);
  // A failed bind must not draw the rope with whatever texture came before.
  TPatternImage* rope = r.Assets.Image(imgRope);
  if (rope && r.Graph.SetPatternTexture(rope, 0, 0)) {
    const float lx = 1.5f * FastSinDeg(a + 90), ly = 1.5f * FastCosDeg(a + 90);
    const float rx = 1.5f * FastSinDeg(a - 90), ry = 1.5f * FastCosDeg(a - 90);
    TVertex v[4];
    // Round the quad: both anchor corners, then the player's in reverse.
    MakeVertex(0xFFFFFFFF, v[0], p.RopeAnchorX + lx, p.RopeAnchorY + ly, 0, 1);
    MakeVertex(0xFFFFFFFF, v[1], p.RopeAnchorX + rx, p.RopeAnchorY + ry, 1, 1);
    MakeVertex(0xFFFFFFFF, v[2], p.X + rx, p.Y + ry, 1, -d / 20);
    MakeVertex(0xFFFFFFFF, v[3], p.X + lx, p.Y + ly, 0, -d / 20);
    r.Graph.VertexQuad(v, view.ZoomX, view.ZoomY, -view.CameraX, -view.CameraY, fxNone);
  }
  DrawSpriteRotatedPattern(r, r.Assets.Image(imgRopeHook), 0, p.RopeAnchorX, p.RopeAnchorY, 0, 0.5f, 0.5f, 0.8f,
                           0.8f, kWhite, fxBlend);
}

void DrawLiving(TRenderer& r, const TPlayer& p, bool isLocal, int32_t skin) {
  const TWorld& w = r.World;
  const bool knifeMode = (w.Match.MutatorFlags & mutKnifeEncounter) != 0;
  float facing = p.AimAngle;
  bool stabbing = false;
  if (knifeMode && p.Weapon == 1 && p.KnifeCooldown > 0) {
    facing = p.AimAngle + float(p.KnifeCooldown) * 9 - 45;
    stabbing = p.KnifeCooldown >= 3;
  }
  if (p.RopeOut) facing = PointAngle(p.X, p.Y, p.RopeAnchorX, p.RopeAnchorY);

  const float walk = p.Moving && !p.Sliding ? 1.0f : 0.0f;
  const float slide = p.Sliding ? 1.0f : 0.0f;
  const float clock = w.GameClock();
  const float c1 = FastSinDeg(float(std::fmod(double(clock) * 360, 360.0)));
  const float c2 = FastSinDeg(float(std::fmod(double(clock) * 180, 360.0)));
  const Body body{facing - 1 + c1 * walk + c2 * slide, 0.8f + 0.00625f * c1 * walk, 0.8f, 0.4f - 0.0125f * c1 * walk,
                  0.5f};
  auto drawBody = [&](TPatternImage* image, float pivotX, uint32_t colour, uint32_t flags) {
    DrawSpriteRotatedPattern(r, image, 0, p.X, p.Y, body.Angle, pivotX, body.PivotY, body.ScaleX, body.ScaleY,
                             colour, flags);
  };

  if (p.RopeOut) DrawRope(r, p);

  if (p.WalkMode != 255) {
    const int32_t part = p.WalkMode == 0 ? kSkinLegs : p.WalkMode == 1 ? kSkinStrafeB : p.WalkMode == 2 ? kSkinStrafeA : -1;
    if (part >= 0)
      DrawSpriteRotatedPattern(r, GetSkinImage(r, skin, part), p.WalkFrame / 2, p.X, p.Y, facing, 0.4f, 0.5f, 0.8f,
                               0.8f, kWhite, fxBlend);
  }

  bool oneHandedPose;
  if (knifeMode && p.Weapon != 0)
    oneHandedPose = stabbing;
  else
    oneHandedPose = IsOneHandedWeapon(p.Weapon) || p.RopeOut;
  drawBody(GetSkinImage(r, skin, oneHandedPose ? kSkinTorsoShort : kSkinTorso), body.PivotX, kWhite, fxBlend);

  int32_t level = p.Health;
  if (isLocal && p.Regeneration > 0) level = (p.Regeneration / 40) % 2 == 1 ? 1 : 100;
  if (level < 100) {
    const uint32_t alpha = uint32_t(std::clamp(Trunc((1 - std::max(0, level) / 100.0) * 255), 0, 255));
    drawBody(r.Assets.Image(oneHandedPose ? imgDamageOneHanded : imgDamageTwoHanded), body.PivotX,
             alpha << 24 | kWhite, fxBlend | fxModulateAlpha);
  }

  const int32_t team = p.Team == 0 ? imgTeamRed : p.Team == 1 ? imgTeamBlue : -1;
  if (team >= 0)
    DrawSpriteRotated(r, r.Assets.Image(team), 0, p.X, p.Y, body.Angle, body.PivotX, body.PivotY,
                      0.8f + 0.0125f * c1 * walk, body.ScaleY, fxBlend);

  // A weapon slot from the network or a replay may be anything: only 0..9 have a picture.
  if (!p.RopeOut && p.Weapon <= 9) {
    int32_t image;
    float pivotX = body.PivotX;
    if (knifeMode && p.Weapon != 0) {
      image = stabbing ? imgKnifeStab : imgKnife;
    } else {
      image = kWeaponImage[p.Weapon];
      const int32_t wp = p.Weapon;
      if (wp == 0 || wp == 1 || wp == 7 || wp == 8 || wp == 9) pivotX = 0.2f - 0.00625f * c1 * walk;
    }
    drawBody(r.Assets.Image(image), pivotX, kWhite, fxBlend);
  }

  if (p.SpawnProtection > 0) {
    const float t = float(std::fmod(double(r.GetTickCount()) / 5, 360.0));
    const uint32_t colour = GreyColor(std::min(float(p.SpawnProtection) / 80 + 0.05f, 1.0f));
    DrawSpriteRotatedPattern(r, r.Assets.Image(imgShield), 0, p.X, p.Y, 0, 0.5f, 0.5f, 1 + 0.1f * FastCosDeg(t),
                             1 + 0.1f * FastSinDeg(t), colour, fxAddColor);
  }
  if (p.HurtTimer >= 1) {
    const float n = std::min(float(p.HurtTimer) / 80 + 0.05f, 1.0f);
    const uint32_t colour = uint32_t(Trunc(n * 255)) + 256 * uint32_t(Trunc(n * 225));
    DrawSpriteRotatedPattern(r, r.Assets.Image(imgShield), 0, p.X, p.Y, 0, 0.5f, 0.5f, 1, 1, colour, fxAddColor);
  }
}

struct Piece {
  int32_t Part, From, To;
  float ScaleX, ScaleY, PivotX, PivotY;
  uint32_t Flags;
};

constexpr Piece kPieces[10] = {
    {kSkinUpperArm, 1, 2, 1, 1, 0, 0.5f, fxBlend},
    {kSkinForearm, 2, 3, 1, 1, 0, 0.5f, fxBlend},
    {kSkinUpperArm, 1, 4, 1, 1, 0, 0.5f, fxBlend},
    {kSkinForearm, 4, 5, 1, 1, 0, 0.5f, fxBlend},
    {kSkinThigh, 6, 7, 0.9f, 1, 0.06f, 0.5f, fxBlend},
    {kSkinLowerLeg, 7, 8, 1.2f, 1.1f, 0.1f, 0.5f, fxBlend},
    {kSkinThigh, 6, 9, 0.9f, 1, 0.06f, 0.5f, fxBlend | fxMirror},
    {kSkinLowerLeg, 9, 10, 1.2f, 1.1f, 0.1f, 0.5f, fxBlend | fxMirror},
    {kSkinHead, 1, 0, 0.9f, 0.9f, 0.4f, 0.5f, fxBlend},
    {kSkinRagTorso, 1, 6, 1, 1, 0.1f, 0.5f, fxBlend | fxFlip},
};

void DrawDead(TRenderer& r, const TPlayer& p, int32_t skin) {
  // A body with a piece missing would show a hole: no body at all then.
  for (int32_t part = kSkinHead; part <= kSkinThigh; ++part)
    if (!GetSkinImage(r, skin, part)) return;
  for (const Piece& piece : kPieces) {
    const TRagdollPoint& a = p.Ragdoll[size_t(piece.From)];
    const TRagdollPoint& b = p.Ragdoll[size_t(piece.To)];
    DrawSpriteRotatedPattern(r, GetSkinImage(r, skin, piece.Part), 0, a.X, a.Y, PointAngle(a.X, a.Y, b.X, b.Y),
                             piece.PivotX, piece.PivotY, piece.ScaleX, piece.ScaleY, kWhite, piece.Flags);
  }
}

}  // namespace

TPatternImage* GetSkinImage(const TRenderer& r, int32_t skin, int32_t part) {
  if (skin < 0 || skin >= r.Assets.SkinCount()) skin = 0;
  return r.Assets.Skin(skin, part);
}

void DrawPlayer(TRenderer& r, const TPlayer& player, bool IsLocal) {
  if (!player.Spawned) return;
  const int32_t skin = player.Skin < r.Assets.SkinCount() ? player.Skin : 0;
  if (player.Dead)
    DrawDead(r, player, skin);
  else
    DrawLiving(r, player, IsLocal, skin);
}
