#include "world/Rope.h"

#include <algorithm>

#include "platform/base/Numbers.h"
#include "world/Collision.h"
#include "world/Geometry.h"
#include "world/Sound.h"
#include "world/World.h"

namespace {

constexpr int32_t kSoundThrow = 57;
constexpr int32_t kSoundRelease = 62;

void RopeSound(TWorld& w, const TPlayer& p, int32_t soundId) {
  PlaySoundAt(w, soundId, Trunc(p.X), Trunc(p.Y), 1.0f, w.Match.WorldSoundOwner);
}

// Bound keys are DirectInput codes 1..255 or the mouse buttons -1..-3.
bool KeyHeld(TWorld& w, TAction action) {
  const int32_t key = w.Services.Input->ActionKey(action);
  if (!((key >= 1 && key <= 255) || (key >= -3 && key <= -1))) return false;
  return w.Services.Input->KeyDown(key);
}

// The weapon to go back to: a real weapon, never the rope itself, so that a
// rope with nothing behind it can still be put away.
int32_t ReturnWeapon(int32_t weapon) { return weapon >= 1 && weapon < kWeaponSlots ? weapon : 1; }

void Push(TPlayer& p, float amount, float angle) {
  p.VelX = float(p.VelX + amount * SinDeg(angle));
  p.VelY = float(p.VelY + amount * CosDeg(angle));
}

void Throw(TWorld& w, TPlayer& p) {
  // Out and attached, a click lets go; in, or on its way back, it throws.
  p.RopeOut = (!p.RopeOut || p.RopeReturning) ? 1 : 0;
  p.RopeCooldown = kRopeCooldown;
  ++p.RopeShots;
  if (!p.RopeOut) {
    RopeSound(w, p, kSoundRelease);
    p.RopeOut = 1;
    p.RopeReturning = 1;
    return;
  }
  RopeSound(w, p, kSoundThrow);
  const float endX = float(p.X + kRopeRange * SinDeg(p.AimAngle));
  const float endY = float(p.Y + kRopeRange * CosDeg(p.AimAngle));
  TFloatPoint hit;
  int32_t hitPlayer = -1;
  float surface = 0;
  if (TraceSegment(w, kTraceNoPlayers, hit, hitPlayer, p.X, p.Y, endX, endY, surface, kRopeTraceStep)) {
    p.RopeAnchorX = hit.X;
    p.RopeAnchorY = hit.Y;
    p.RopeReturning = 0;
    if (!p.Sliding) {
      p.Sliding = 1;
      Push(p, kRopeJerk, PointAngle(p.X, p.Y, p.RopeAnchorX, p.RopeAnchorY));
    }
  } else {
    // A miss: the hook shows at full reach and flies back at once.
    p.RopeAnchorX = endX;
    p.RopeAnchorY = endY;
    p.RopeReturning = 1;
    RopeSound(w, p, kSoundRelease);
  }
}

}  // namespace

void RopeInput(TWorld& w, TPlayer& p, bool Controlled, bool IsBot, int32_t) {
  if (!Controlled || (w.Match.MutatorFlags & mutNoRope)) return;
  TMatchGlobals& g = w.Match;
  // Input is the local user's alone: a bot that read it would take the rope
  // whenever the user's slot is dead, and clear the one latch behind its back.
  const bool user = !IsBot && !w.PlayingBack;
  const bool held = user && KeyHeld(w, TAction::Rope);

  if ((held && !g.RopeKeyLatch) || p.RopeReturnWeapon == 0) {
    if (user) g.RopeKeyLatch = true;
    if (p.Weapon != 0 && p.RopeReturnWeapon != 0) {
      p.RopeReturnWeapon = p.Weapon;
      p.Weapon = 0;
    } else {
      if (p.RopeReturnWeapon != 0) {
        p.Weapon = uint8_t(ReturnWeapon(p.RopeReturnWeapon));
      } else {
        p.RopeReturnWeapon = ReturnWeapon(p.Weapon);
      }
      if (p.RopeOut) {
        p.RopeReturning = 1;
        RopeSound(w, p, kSoundRelease);
      }
    }
  }
  if (user && !held) g.RopeKeyLatch = false;

  if (p.Weapon != 0) return;
  if (p.RopeCooldown > 0) --p.RopeCooldown;
  if (p.RopeCooldown <= 0) {
    p.RopeCooldown = 0;
    p.RopeShots = 0;
  }
  if (!user) return;
  // Only the local user gets here outside playback, so the record thrown
  // with is the local player's.
  const bool fire = w.Services.Input->MouseButton(0);
  if (fire && g.RopeFireLatch == 0 && p.RopeShots < kRopeThrowsInBurst) {
    g.RopeFireLatch = 1;
    Throw(w, p);
  }
  if (!fire) g.RopeFireLatch = 0;
}

void RopeRetractAndPull(TWorld&, TPlayer& p, int32_t) {
  if (!p.RopeOut || !p.RopeReturning) return;
  // Slow from afar, quicker as it comes in.
  const float d = Distance(p.X, p.Y, p.RopeAnchorX, p.RopeAnchorY);
  const double speed = 120.0 * std::max(1.0 - double(d) / 1200.0, 0.01);
  p.RopeAnchorX = float(p.RopeAnchorX + speed * SinDeg(PointAngle(p.RopeAnchorX, p.RopeAnchorY, p.X, p.Y)));
  p.RopeAnchorY = float(p.RopeAnchorY + speed * CosDeg(PointAngle(p.RopeAnchorX, p.RopeAnchorY, p.X, p.Y)));
  if (Distance(p.X, p.Y, p.RopeAnchorX, p.RopeAnchorY) < kRopeInDistance) p.RopeOut = 0;
}

void RopeForces(TWorld&, TPlayer& p, int32_t) {
  if (p.RopeOut) {
    const float d = Distance(p.X, p.Y, p.RopeAnchorX, p.RopeAnchorY);
    const float a = PointAngle(p.X, p.Y, p.RopeAnchorX, p.RopeAnchorY);
    if (p.Sliding && d > kRopeSlack) Push(p, kRopePull, a);
    // An over-long rope drags the player back hard.
    if (d > kRopeOverLong) Push(p, (d - kRopeOverLong) / 10.0f, a);
  }
  if (p.RopeOut && !p.RopeReturning && p.Sliding) p.SlideTimer = kRopeSlideTicks;
}
