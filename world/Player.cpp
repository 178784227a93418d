#include "world/Player.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/base/Numbers.h"
#include "world/Bots.h"
#include "world/Codec.h"
#include "world/Collision.h"
#include "world/Geometry.h"
#include "world/Particles.h"
#include "world/Ragdoll.h"
#include "world/Replay.h"
#include "world/Rope.h"
#include "world/Shots.h"
#include "world/Sound.h"
#include "world/Spawn.h"
#include "world/WeaponTable.h"
#include "world/World.h"

namespace {

// Per weapon 0..9 (0 the rope, which takes its values from RopeReturnWeapon).
constexpr std::array<int32_t, kWeaponSlots> kFireInterval{0, 4, 4, 0, 2, 10, 4, 90, 8, 20};
constexpr std::array<int32_t, kWeaponSlots> kReloadStart{0, -60, -80, -160, -60, -80, -80, -90, -90, -60};
constexpr std::array<int32_t, kWeaponSlots> kSpreadPerShot{0, 10, 10, 0, 10, 30, 12, 40, 15, 10};
// Set right after a shot: one past the interval, so the semi-automatic
// weapons wait for the trigger to be let go.
constexpr std::array<int32_t, kWeaponSlots> kCooldownAfterShot{0, 0, 0, 0, 3, 11, 0, 0, 0, 0};
constexpr std::array<float, kWeaponSlots> kRecoil{0, 0, 0, 0, 0, 3, 0, 0, 3, 3};
// Weapons 1..9 tried for a bot, later ones winning, with the ammunition each needs.
constexpr std::array<std::array<int32_t, 2>, 9> kBotWeaponOrder{
    {{1, 20}, {2, 20}, {3, 5}, {4, 20}, {7, 2}, {6, 20}, {5, 5}, {9, 20}, {8, 40}}};

constexpr int32_t kChargeTicks = 20;
constexpr float kWalkAccel = 0.6f;
constexpr float kDiagonal = 0.7071f;
constexpr float kDashImpulse = 6.0f;
constexpr float kAirControlLimit = 8.0f;
constexpr float kAtShooter = -2147483648.0f;  // FireWeapon: at the shooter's position

// Number keys are fixed scan codes: 2..10 the keys 1..9, 11 the key 0.
constexpr int32_t kKeyOne = 2;
constexpr int32_t kKeyZero = 11;
constexpr int32_t kKeyMinus = 12;

// Directions in the order of TapTimer: forward, backward, left, right.
constexpr std::array<float, 4> kDirX{0, 0, -1, 1};
constexpr std::array<float, 4> kDirY{-1, 1, 0, 0};
constexpr std::array<uint8_t, 4> kDirBit{mkForward, mkBackward, mkLeft, mkRight};
constexpr std::array<TAction, 4> kWalkActions{TAction::WalkForward, TAction::WalkBackward, TAction::WalkLeft,
                                              TAction::WalkRight};

bool IsWeapon(int32_t weapon) { return weapon >= 1 && weapon <= 9; }
bool IsCharged(int32_t weapon) { return weapon == wpnSpa25 || weapon == wpnDeathmakerF4020; }
bool IsSemiAuto(int32_t weapon) { return weapon == wpnGlock17 || weapon == wpnSat8ProForces; }
int32_t ChargeOf(int32_t weapon) { return IsCharged(weapon) ? kChargeTicks : 0; }

// Key codes come from the settings file: only real codes reach the input.
bool KeyHeld(TWorld& w, int32_t key) {
  if (!((key >= 1 && key <= 255) || (key >= -3 && key <= -1))) return false;
  return w.Services.Input->KeyDown(key);
}
bool KeyWentDown(TWorld& w, int32_t key) {
  if (key < 1 || key > 255) return false;
  return w.Services.Input->KeyPressed(key);
}
bool ActionHeld(TWorld& w, TAction action) { return KeyHeld(w, w.Services.Input->ActionKey(action)); }
bool ActionWentDown(TWorld& w, TAction action) { return KeyWentDown(w, w.Services.Input->ActionKey(action)); }
bool FireButton(TWorld& w) { return w.Services.Input->MouseButton(0); }

float Speed(const TPlayer& p) { return Distance(0, 0, p.VelX, p.VelY); }
float MotionAngle(const TPlayer& p) { return PointAngle(0, 0, p.VelX, p.VelY); }

int32_t Owner(const TWorld& w, int32_t slot) { return w.Match.PlayerSoundOwner[size_t(slot)]; }
void PlayAtPlayer(TWorld& w, const TPlayer& p, int32_t slot, int32_t sound, float factor) {
  PlaySoundAt(w, sound, Trunc(p.X), Trunc(p.Y), factor, Owner(w, slot));
}

void SendShot(TWorld& w, const TPlayer& p, int32_t shotId, int32_t weapon, float angle, float timeSeed) {
  if (!w.Services.Net->Connected()) return;
  const TCodeConverter c;
  w.Services.Net->SendDatagram(c.PackInt16(6) + c.PackInt16(w.Match.MyId) + c.PackSingle(p.X) + c.PackSingle(p.Y) +
                               c.PackInt16(shotId) + c.PackInt16(weapon) + c.PackSingle(angle) +
                               c.PackSingle(timeSeed));
}

// Fires from the player's position with a new shot id; msgShot follows when connected.
void Fire(TWorld& w, TPlayer& p, int32_t slot, int32_t weapon, float angle) {
  int32_t shotId = -1;
  FireWeapon(w, weapon, slot, shotId, angle, w.GameClock(), -1, kAtShooter, kAtShooter, 2);
  SendShot(w, p, shotId, weapon, angle, w.GameClock());
}

int32_t IntervalOf(const TPlayer& p) {
  if (p.Weapon == wpnRope)
    return IsWeapon(p.RopeReturnWeapon) ? kFireInterval[size_t(p.RopeReturnWeapon)] : 0;
  return IsWeapon(p.Weapon) ? kFireInterval[p.Weapon] : 0;
}

void Blood(TWorld& w, TPlayer& p) {
  if (p.Health >= 25 || w.Services.Random().Below(100) >= 20) return;
  TRandom& r = w.Services.Random();
  if (Speed(p) > 6) {
    const double a = double(MotionAngle(p)) + r.Uniform() * 10 - 5;
    const int32_t life = 20 + r.Below(20);
    AddParticle(w, float(p.X - 20 * SinDeg(a)), float(p.Y - 20 * CosDeg(a)), p.VelX, p.VelY, life, 6);
  } else {
    const float vx = float(r.Uniform() * 4 - 2);
    const float vy = float(r.Uniform() * 4 - 2);
    AddParticle(w, p.X, p.Y, vx, vy, 20 + r.Below(20), 22);
  }
}

void Aim(TWorld& w, TPlayer& p, bool Controlled, bool IsBot) {
  if (!Controlled || IsBot) {
    p.AimAngle = PointAngle(p.X, p.Y, p.AimX, p.AimY);
    return;
  }
  // The zoom the last frame was drawn with: the camera belongs to it, while
  // the tick has already eased Zoom on.
  const float zoom = w.Match.ViewZoom;
  const float sx = p.X * w.Services.FrontEnd->ScaleX() * zoom - w.Match.CameraX;
  const float sy = p.Y * w.Services.FrontEnd->ScaleY() * zoom - w.Match.CameraY;
  p.AimAngle = PointAngle(sx, sy, p.AimX, p.AimY);
  if (!IsOneHandedWeapon(p.Weapon)) {
    // The gun is held at the side.
    const double side = double(p.AimAngle) - 90;
    p.AimAngle = PointAngle(float(sx + 8 * SinDeg(side)), float(sy + 8 * CosDeg(side)), p.AimX, p.AimY);
  }
}

void NightVision(TWorld& w, TPlayer& p, int32_t slot) {
  if (!ActionHeld(w, TAction::Nocto)) {
    p.NoctoLatch = 0;
    return;
  }
  if (p.NoctoLatch) return;
  if (!w.Match.NoctoOn && w.Match.NoctoBattery > 120) {
    p.NoctoLatch = 1;
    if (p.Regeneration == 0) {
      w.Match.NoctoOn = true;
      w.Services.Render->RenderLightMap(true);
      PlayAtPlayer(w, p, slot, 51, 1);
    }
  } else if (w.Match.NoctoOn) {
    p.NoctoLatch = 1;
    w.Match.NoctoOn = false;
    StopSoundById(w, 51);
  }
}

void UpdateSpread(TWorld& w, TPlayer& p, bool Controlled, bool IsBot) {
  if (w.PlayingBack) {
    p.Spread = 0;
    return;
  }
  if (!Controlled || IsBot) {
    p.Spread = 40;
    return;
  }
  const int32_t wpn = p.Weapon;
  const bool firing = FireButton(w) && p.FireCooldown >= 0 &&
                      (p.FireCooldown >= p.FireInterval + ChargeOf(wpn) ||
                       !(wpn == 3 || wpn == 4 || wpn == 5 || wpn == 7)) &&
                      (p.FireCooldown <= p.FireInterval || !IsSemiAuto(wpn));
  if (firing || p.Spread <= 0) return;
  p.Spread = std::max(p.Spread - 10, p.Moving ? 30 : 0);
}

// The velocity loses its part against the surface.
float AgainstSurface(TPlayer& p, float surface) {
  const float speed = Speed(p);
  const float r = float(speed * CosDeg(AngleDiff(surface, MotionAngle(p) + 180)));
  p.VelX = float(p.VelX + r * SinDeg(surface));
  p.VelY = float(p.VelY + r * CosDeg(surface));
  return r;
}

void MoveWithProbes(TWorld& w, TPlayer& p, bool Controlled) {
  int32_t hits = 0;
  TFloatPoint hit;
  int32_t hitPlayer = -1;
  float surface = 0;
  if (Controlled || w.LocalGame) {
    const float x0 = p.X, y0 = p.Y, vx0 = p.VelX, vy0 = p.VelY;
    const double dir = PointAngle(0, 0, vx0, vy0);
    for (int32_t k = 0; k < 4; ++k) {
      const double a = k * 90 + dir;
      const float x1 = float(x0 + vx0 + SinDeg(a));
      const float y1 = float(y0 + vy0 + CosDeg(a));
      if (!TraceSegment(w, kTraceNoPlayers, hit, hitPlayer, x0, y0, x1, y1, surface, 1) || hitPlayer != -1)
        continue;
      ++hits;
      const float r = AgainstSurface(p, surface);
      const float outX = float(hit.X + SinDeg(surface)), outY = float(hit.Y + CosDeg(surface));
      if (IsSolidAt(w, outX, outY)) {
        p.VelX = float(p.VelX + r * SinDeg(surface));
        p.VelY = float(p.VelY + r * CosDeg(surface));
        p.X = hit.X;
        p.Y = hit.Y;
      } else {
        p.X = outX;
        p.Y = outY;
      }
    }
  } else if (TraceSegment(w, kTraceNoPlayers, hit, hitPlayer, p.X, p.Y, p.X + p.VelX, p.Y + p.VelY, surface, 1) &&
             hitPlayer == -1) {
    ++hits;
    AgainstSurface(p, surface);
    p.X = float(hit.X + SinDeg(surface));
    p.Y = float(hit.Y + CosDeg(surface));
  }
  w.Match.ProbeHits = hits;
  if (hits == 0) {
    p.X += p.VelX;
    p.Y += p.VelY;
  }
}

void Crowding(TWorld& w, TPlayer& p, bool IsBot, int32_t slot) {
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    if (i == slot) continue;
    const TPlayer& o = w.Match.Players[size_t(i)];
    if (o.Dead || o.Absent) continue;
    // The box test only spares the square root of players far apart.
    if (!(std::fabs(p.X - o.X) < 40 && std::fabs(p.Y - o.Y) < 40 && Distance(p.X, p.Y, o.X, o.Y) < 40)) continue;
    const double a = double(PointAngle(p.X, p.Y, o.X, o.Y)) + (IsBot ? 90 : 0);
    p.VelX = float(p.VelX - SinDeg(a));
    p.VelY = float(p.VelY - CosDeg(a));
  }
}

void Friction(TWorld& w, TPlayer& p, int32_t slot) {
  if (!p.Sliding) {
    p.VelX *= 0.9f;
    p.VelY *= 0.9f;
    if (p.Weapon == wpnHeavyMg) {
      p.VelX *= 0.95f;
      p.VelY *= 0.95f;
    }
  } else if (!(p.RopeOut && p.Moving)) {
    p.VelX *= 0.98f;
    p.VelY *= 0.98f;
  }
  RopeForces(w, p, slot);
  if (Speed(p) < 1 && !p.Sliding && !p.Moving) p.VelX = p.VelY = 0;
}

void Firing(TWorld& w, TPlayer& p, bool IsBot, int32_t slot, bool trigger) {
  const uint8_t mut = w.Match.MutatorFlags;
  const bool userLive = !IsBot && !w.PlayingBack;
  if (!(mut & (mutInstaGib | mutKnifeEncounter))) {
    const bool wants = p.BotFire || (userLive && ActionHeld(w, TAction::Grenade));
    if (wants && p.GrenadeTimer == (IsBot ? 800 : 400)) {
      p.GrenadeTimer = 0;
      Fire(w, p, slot, wpnGrenade, p.AimAngle);
    }
  }
  const int32_t wpn = p.Weapon;
  if (mut & mutKnifeEncounter) {
    // Bots stab on their own decision, the user on the fire button.
    const bool stab = IsBot ? p.BotFire != 0 : userLive && FireButton(w);
    if (stab && wpn == wpnMdP4sub) {
      if (p.KnifeCooldown == 0) {
        p.KnifeCooldown = 10;
        Fire(w, p, slot, wpnKnife, p.AimAngle);
      }
      p.KnifeCooldown = std::max<int8_t>(p.KnifeCooldown, 2);
    }
  } else if (trigger && IsWeapon(wpn)) {
    TWeaponSlot& ws = p.WeaponSlots[size_t(wpn)];
    if (p.FireCooldown == p.FireInterval + ChargeOf(wpn) && ws.Clip > 0) {
      p.FireCooldown = 0;
      const float angle =
          float(p.AimAngle + float(p.Spread) / 100.0f * (w.Services.Random().Uniform() * 30 - 15));
      if (!(wpn == wpnDeathmakerF4020 && (mut & mutInstaGib))) --ws.Clip;
      const float fired = wpn == wpnSat8ProForces ? p.AimAngle : angle;
      Fire(w, p, slot, wpn, fired);
      p.FireCooldown = kCooldownAfterShot[size_t(wpn)];
      const float recoil = kRecoil[size_t(wpn)];
      if (recoil != 0) {
        p.VelX = float(p.VelX - recoil * SinDeg(fired));
        p.VelY = float(p.VelY - recoil * CosDeg(fired));
      }
      p.Spread = std::min(100, p.Spread + kSpreadPerShot[size_t(wpn)]);
    }
  }
  if (!trigger && IsSemiAuto(wpn) && p.FireCooldown == p.FireInterval + 1) p.FireCooldown = 0;
  if (w.LocalGame && IsBot && !p.BotFire) {
    TLoopSound& loop = w.Match.LoopSounds[size_t(slot)];
    if (loop.Channel >= 0) StopLoopSound(w, loop, slot);
  }
}

void BestWeapon(TPlayer& p) {
  for (const auto& [wpn, need] : kBotWeaponOrder) {
    const TWeaponSlot& s = p.WeaponSlots[size_t(wpn)];
    if (s.Owned && s.Reserve + s.Clip > need) p.Weapon = uint8_t(wpn);
  }
}

bool AnyNumberKeyHeld(TWorld& w) {
  for (int32_t k = kKeyOne; k <= kKeyZero; ++k)
    if (KeyHeld(w, k)) return true;
  return false;
}

// Keys 7, 8 and 9 select their weapon; a full meter grants it first.
void RewardWeapon(TPlayer& p, int32_t wpn, int32_t grant) {
  TWeaponSlot& s = p.WeaponSlots[size_t(wpn)];
  const bool full = p.BonusMeter >= 100;
  if (!s.Owned && !full) return;
  if (full) {
    if (!s.Owned) {
      s.Owned = 1;
      s.Reserve = 0;
      s.Clip = 0;
    }
    s.Reserve += grant;
    p.BonusMeter = 0;
  }
  p.Weapon = uint8_t(wpn);
}

void UserWeaponKeys(TWorld& w, TPlayer& p, int32_t slot) {
  TMatchState& m = w.Match;
  if (!AnyNumberKeyHeld(w)) m.NumberKeyLatch = false;
  if (m.RadioMenuState == 0 && !m.NumberKeyLatch) {
    for (int32_t wpn = 1; wpn <= 6; ++wpn)
      if (KeyHeld(w, kKeyOne + wpn - 1) && p.WeaponSlots[size_t(wpn)].Owned) p.Weapon = uint8_t(wpn);
    if (ActionHeld(w, TAction::Voice)) m.RadioMenuState = 1;
  }
  if (!m.NumberKeyLatch) {
    if (KeyHeld(w, kKeyOne + 6)) RewardWeapon(p, 7, 14);
    if (KeyHeld(w, kKeyOne + 7)) RewardWeapon(p, 8, 50);
    if (KeyHeld(w, kKeyOne + 8)) RewardWeapon(p, 9, 50);
    if (KeyHeld(w, kKeyZero) && p.BonusMeter >= 100) {
      p.BonusMeter = 0;
      p.Armour += 250;
    }
  }
  if (KeyHeld(w, kKeyMinus) && p.BonusMeter >= 100) {
    p.BonusMeter = 0;
    p.Regeneration = 1200;
    PlayAtPlayer(w, p, slot, 45, 1);
    if (w.Services.Net->Connected()) {
      const TCodeConverter c;
      w.Services.Net->Queue(c.PackInt16(26) + c.PackInt16(m.MyId));
    }
  }
}

// The next owned weapon 1..9 in the given direction; the same weapon when
// none is owned.
uint8_t CycleWeapon(const TPlayer& p, int32_t step) {
  int32_t c = p.Weapon;
  for (int32_t n = 0; n < 9; ++n) {
    c = step > 0 ? c % 9 + 1 : (c <= 1 ? 9 : c - 1);
    if (p.WeaponSlots[size_t(c)].Owned) return uint8_t(c);
  }
  return p.Weapon;
}

void Cycling(TWorld& w, TPlayer& p) {
  TInput& in = *w.Services.Input;
  bool next = false, prev = false;
  if (ActionHeld(w, TAction::NextWeapon)) {
    next = !p.NextWeaponLatch;
    p.NextWeaponLatch = 1;
  } else {
    p.NextWeaponLatch = 0;
  }
  if (ActionHeld(w, TAction::PrevWeapon)) {
    prev = !p.PrevWeaponLatch;
    p.PrevWeaponLatch = 1;
  } else {
    p.PrevWeaponLatch = 0;
  }
  const int64_t accum = in.WheelAccum(), jump = in.WheelJump();
  next = next || accum > jump;
  prev = prev || accum < -jump;
  // A weapon from the network outside the slots cycles nothing.
  if (p.Weapon >= kWeaponSlots) return;
  if (next) p.Weapon = CycleWeapon(p, 1);
  if (prev) p.Weapon = CycleWeapon(p, -1);
}

void SwitchWeapon(TPlayer& p, int32_t old) {
  if (p.Weapon == old) return;
  if (old == wpnRope) {
    p.RopeReturnWeapon = 0;
    return;
  }
  if (IsWeapon(old)) {
    p.FireCooldown = std::min(p.FireCooldown, 0);
    p.WeaponSlots[size_t(old)].SavedCooldown = p.FireCooldown;
    p.WeaponSlots[size_t(old)].SavedReloadLength = p.ReloadLength;
  }
  if (p.Weapon < kWeaponSlots) {
    p.FireCooldown = p.WeaponSlots[p.Weapon].SavedCooldown;
    p.ReloadLength = p.WeaponSlots[p.Weapon].SavedReloadLength;
  }
}

void Reload(TWorld& w, TPlayer& p, bool IsBot, int32_t slot) {
  const int32_t wpn = p.Weapon;
  if (!IsWeapon(wpn)) return;
  TWeaponSlot& s = p.WeaponSlots[size_t(wpn)];
  const bool asked = !IsBot && !w.PlayingBack && ActionHeld(w, TAction::ReloadWeapon);
  if (!(asked || s.Clip == 0)) return;
  const int32_t magazine = WeaponClipSize(uint32_t(wpn));
  if (!(s.Reserve > 0 && s.Clip < magazine)) return;
  const int32_t start = kReloadStart[size_t(wpn)];
  p.FireCooldown = p.Regeneration > 0 ? start / 4 : start;
  p.ReloadLength = p.FireCooldown;
  const int32_t n = std::min(s.Reserve, magazine - s.Clip);
  s.Reserve -= n;
  s.Clip += n;
  if (p.Regeneration != 0) return;
  // The reload effect, so that every client hears it.
  int32_t shotId = -1;
  FireWeapon(w, wpn + AltFireOffset, slot, shotId, p.AimAngle, w.GameClock(), -1, kAtShooter, kAtShooter, 2);
  if (IsBot) {
    SendShot(w, p, 0, 0, 0, 0);
    shotId = 0;
  }
  SendShot(w, p, shotId, wpn + AltFireOffset, p.AimAngle, w.GameClock());
}

void Suicide(TWorld& w, TPlayer& p, int32_t slot) {
  if (!ActionHeld(w, TAction::Suicide)) return;
  p.Dead = 1;
  int32_t& frags = w.LocalGame ? w.Match.PlayerList[size_t(slot)].Score : w.Match.MyFrags;
  const bool flagGame = w.GameType == 2;
  if ((w.GameType == 0 || w.GameType == 1) && frags < 3) p.BonusMeter = 0;
  if (p.BonusMeter == 100 && p.Health == 100) {
    if (!flagGame && frags > 0) frags = std::max(0, frags - 2);
    Fire(w, p, slot, wpnNuclearSuicide, p.AimAngle);
  }
  p.BonusMeter = 0;
  w.Match.CentreText = w.Services.Language->Line(77);
  if (!flagGame && frags > 0) frags -= 1;
  w.Match.CentreTicks = 120;
  RecordCentreMessage(w);
}

// Walk input along one set of directions; dashes only for a double tap of
// the local user's keys.
void Walk(TWorld& w, TPlayer& p, const std::array<bool, 4>& active, bool taps) {
  if (p.Sliding) {
    // Air control: only up to a limit in each direction.
    for (size_t d = 0; d < 4; ++d) {
      if (!active[d]) continue;
      const float along = p.VelX * kDirX[d] + p.VelY * kDirY[d];
      if (along < kAirControlLimit) {
        p.VelX += kWalkAccel * kDirX[d];
        p.VelY += kWalkAccel * kDirY[d];
      }
      p.Moving = 1;
    }
    return;
  }
  const bool vertical = active[0] || active[1], horizontal = active[2] || active[3];
  for (size_t d = 0; d < 4; ++d) {
    if (!active[d]) continue;
    const bool crossing = d < 2 ? horizontal : vertical;
    const float accel = crossing ? kWalkAccel * kDiagonal : kWalkAccel;
    p.VelX += accel * kDirX[d];
    p.VelY += accel * kDirY[d];
    p.Moving = 1;
    if (!taps || !ActionWentDown(w, kWalkActions[d])) continue;
    if (p.TapTimer[d] >= 3 && p.TapTimer[d] <= 9) {
      p.VelX += kDashImpulse * kDirX[d];
      p.VelY += kDashImpulse * kDirY[d];
      p.Dash = uint8_t(p.Dash + kDirBit[d]);
      p.Sliding = 1;
      p.SlideTimer = 15;
    }
    p.TapTimer[d] = 0;
  }
}

void WalkControlled(TWorld& w, TPlayer& p, bool IsBot, int32_t slot, const TBotSteering& steer) {
  std::array<bool, 4> active{};
  if (IsBot) {
    active = {steer.Up, steer.Down, steer.Left, steer.Right};
  } else {
    for (size_t d = 0; d < 4; ++d) active[d] = ActionHeld(w, kWalkActions[d]);
  }
  Walk(w, p, active, !IsBot);
  if (p.Dash == 0) return;
  if (w.Recording) RecordJump(w, slot, p);
  if (w.Services.Net->Connected()) {
    const TCodeConverter c;
    w.Services.Net->SendDatagram(c.PackInt16(41) + c.PackInt16(w.Match.MyId) + c.PackByte(p.Dash));
  }
}

void Footsteps(TWorld& w, TPlayer& p, bool user, int32_t slot) {
  if (user && p.Spread < 30) p.Spread = std::min(30, p.Spread + 7);
  const float dir = MotionAngle(p);
  if (!p.Sliding && (w.GameClockTenths + slot * 3) % 10 == 0) {
    const TCell c = WorldToCell(p.X, p.Y);
    TRandom& r = w.Services.Random();
    if (w.Map.MapGrid[size_t(c.Col)][size_t(c.Row)].Depth < 1) {
      static constexpr std::array<int32_t, 3> kSteps{4, 60, 61};
      PlayAtPlayer(w, p, slot, kSteps[size_t(r.Below(3))], 0.5f);
    } else {
      PlayAtPlayer(w, p, slot, 5, float(0.5 + r.Uniform() * 0.5));
    }
  }
  const float d = AngleDiff(dir, p.AimAngle);
  int32_t frame = p.WalkFrame % 20;
  if (d < 55) {
    p.WalkMode = 0;
    frame += 1;
  } else if (d > 125) {
    p.WalkMode = 0;
    frame -= 1;
  } else {
    p.WalkMode = AngleIsAhead(Round64(double(p.AimAngle) * 10000), Round64(double(dir) * 10000)) ? 2 : 1;
    frame += 1;
  }
  p.WalkFrame = uint8_t((frame + 20) % 20);
}

void AliveUpdate(TWorld& w, TPlayer& p, bool Controlled, bool IsBot, int32_t slot) {
  const bool user = Controlled && !IsBot;
  const bool userLive = user && !w.PlayingBack;
  p.WasDead = 0;

  Blood(w, p);
  if (!w.PlayingBack) Aim(w, p, Controlled, IsBot);
  if (Controlled && !(w.Match.MutatorFlags & mutNoRope)) RopeInput(w, p, Controlled, IsBot, slot);
  if (w.LocalGame) CaptureFlag(w, slot);
  if (user) NightVision(w, p, slot);
  if (IsBot) FindBotTarget(w, p, slot);
  p.MoveTimer = p.Moving ? 40 : std::max(0, p.MoveTimer - 1);
  UpdateSpread(w, p, Controlled, IsBot);

  p.PrevX = p.X;
  p.PrevY = p.Y;
  if (Controlled && p.StreakTimer > 0 && --p.StreakTimer == 0) p.StreakCount = 0;
  MoveWithProbes(w, p, Controlled);
  RopeRetractAndPull(w, p, slot);
  Crowding(w, p, IsBot, slot);
  if (Controlled) {
    p.AimX += p.X - p.PrevX;
    p.AimY += p.Y - p.PrevY;
  }
  {
    const TCell c = WorldToCell(p.X, p.Y);
    if (w.Map.MapGrid[size_t(c.Col)][size_t(c.Row)].Water && Speed(p) > 2)
      AddParticle(w, p.X, p.Y, p.VelX / 2, p.VelY / 2, 40, 10);
  }
  Friction(w, p, slot);

  if (p.SlideTimer > 0) --p.SlideTimer;
  if (p.RopeOut && !p.RopeReturning && p.Sliding) p.SlideTimer = 40;
  if (Controlled && (Speed(p) < 5 || p.SlideTimer == 0)) p.Sliding = 0;

  const int32_t wpn = p.Weapon;
  p.FireInterval = IntervalOf(p);
  const bool trigger = (userLive && FireButton(w)) || p.BotFire;
  if (p.FireCooldown < p.FireInterval) {
    ++p.FireCooldown;
  } else if (IsCharged(wpn)) {
    if (!trigger) p.FireCooldown = p.FireInterval;
    else if (p.FireCooldown < p.FireInterval + kChargeTicks) ++p.FireCooldown;
  }
  if ((w.Match.MutatorFlags & mutKnifeEncounter) && p.KnifeCooldown > 0) --p.KnifeCooldown;

  if (Controlled) {
    if (IsBot) BotAimPoint(w, p, slot);
    else if (!w.PlayingBack) {
      p.AimX = w.Services.Input->CursorX();
      p.AimY = w.Services.Input->CursorY();
    }
    if (p.GrenadeTimer < (IsBot ? 2000 : 400)) ++p.GrenadeTimer;
    // The bot's decision of this tick counts as its trigger.
    if (p.SpawnProtection == 0) Firing(w, p, IsBot, slot, (userLive && FireButton(w)) || p.BotFire);

    p.PrevVelX = p.VelX;
    p.PrevVelY = p.VelY;
    p.Moving = Trunc(Speed(p)) > 0.25;
    p.WalkMode = 255;
    const TBotSteering steer = IsBot ? BotSteering(w, p, slot) : TBotSteering{};
    if (p.Regeneration > 0) {
      --p.Regeneration;
      if (p.Health < 100) ++p.Health;
    }

    const int32_t before = p.Weapon;
    if (IsBot || w.PlayingBack) BestWeapon(p);
    else UserWeaponKeys(w, p, slot);
    if (userLive) Cycling(w, p);
    SwitchWeapon(p, before);

    Reload(w, p, IsBot, slot);
    if (userLive) Suicide(w, p, slot);
    if (!w.PlayingBack) {
      p.Dash = 0;
      WalkControlled(w, p, IsBot, slot, steer);
    }
  } else if (!w.LocalGame) {
    std::array<bool, 4> active{};
    for (size_t d = 0; d < 4; ++d) active[d] = (p.MoveKeys & kDirBit[d]) != 0;
    Walk(w, p, active, false);
  }

  if (p.Dash > 0) {
    PlayAtPlayer(w, p, slot, w.Services.Random().Below(2) == 0 ? 66 : 67, 0.35f);
    // Dashes of remote players and of a replay arrive by message each time.
    if ((!Controlled && !w.LocalGame) || w.PlayingBack) p.Dash = 0;
  }
  for (int32_t& t : p.TapTimer)
    if (t >= 0 && t < 20) ++t;
  if (p.Moving) Footsteps(w, p, userLive, slot);
}

}  // namespace

void UpdatePlayer(TWorld& w, TPlayer& p, bool Controlled, bool IsBot, int32_t Slot) {
  if (Slot < 0 || Slot >= kMaxPlayers) return;
  if (p.Dead) UpdateDeadPlayer(w, p, Controlled, IsBot, Slot);
  TFrontEnd& fe = *w.Services.FrontEnd;
  if ((fe.InGameMenuOpen() || fe.ChatOpen() || w.Match.MenuCloseDelay > 0) && Slot == w.Match.LocalSlot) {
    p.VelX = p.VelY = 0;
    return;
  }
  p.BotFire = 0;
  if (!p.Dead) AliveUpdate(w, p, Controlled, IsBot, Slot);
  else if (Controlled) RespawnInput(w, p, IsBot, Slot);
}

bool IsOneHandedWeapon(int32_t weapon) { return weapon == wpnMdP4sub || weapon == wpnGlock17; }

int32_t CountProbeHits(const TWorld& world) { return world.Match.ProbeHits; }
