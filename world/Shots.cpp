#include "world/Shots.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Numbers.h"
#include "world/Codec.h"
#include "world/Collision.h"
#include "world/Geometry.h"
#include "world/Particles.h"
#include "world/Replay.h"
#include "world/Sound.h"
#include "world/WeaponTable.h"
#include "world/World.h"

namespace {

constexpr int32_t kNoSound = -1;
constexpr int32_t kMsgItemDropped = 32;

// Everything a weapon id fires with. Speed 0 and Life 0 mark the pellets
// and the range rule.
struct TWeaponRow {
  int32_t Weapon;
  int32_t Kind;
  uint8_t Beam;
  float Mass;
  float Speed;
  float Spread;   // f: the seed's swing in degrees
  bool Side;      // starts 8 to the side of the barrel
  bool AtPoint;   // starts at the given point, not 2 ahead
  int32_t Life;   // 0: the range rule
  float ShakeGain, ShakeCap;  // gain 0: no shake
  // Sounds
  int32_t Near;
  int32_t Loop, TailKind, LoopTicks;
  int32_t Far;
  int32_t Reload;
  int32_t Flight;
  // Muzzle particles; a kind or distance of -1: none.
  int32_t CasingKind;
  float CasingAhead, CasingVX, CasingVY;
  float FlashAhead;
  int32_t Flashes;  // 1 or 3
  float GlowAhead;
  int32_t Glows;  // 1 or 3
};

constexpr int32_t N = kNoSound;

// clang-format off
constexpr TWeaponRow kRows[] = {
  // id kind beam mass   speed f    side  point  life gain cap  near loop tail ticks far reload flight casing ahead vx vy flash n glow n
  {1,  0, 0, 95,     60,  0.5f, false, false, 0,  8,  20,  N,   9,   0, 4,    N,  10, N,   2, 17, 6, 6,  -1, 1, 39, 1},
  {2,  0, 0, 60,     90,  0.5f, true,  false, 0,  8,  20,  N,   0,   1, 4,    32, 11, N,   2, 13, 6, 8,  20, 1, 25, 1},
  {3,  2, 0, 20,     30,  0,    true,  false, 0,  0,  0,   18,  N,   0, 0,    33, 17, 46,  -1, 0, 0, 0, -1, 1, -1, 1},
  {4,  0, 0, 86,     60,  0,    false, false, 0,  12, 20,  20,  N,   0, 0,    32, 19, N,   2, 17, 6, 6,  25, 1, 30, 1},
  {5,  0, 0, 200,    0,   0,    true,  false, 0,  20, 40,  22,  N,   0, 0,    32, 23, N,   9, 13, 8, 8,  23, 1, 28, 1},
  {6,  0, 0, 34,     120, 0.2f, true,  false, 0,  9,  20,  N,   25,  2, 4,    32, 26, N,   2, 13, 8, 8,  23, 1, 28, 1},
  {7,  0, 0, 84.05f, 200, 0,    true,  false, 40, 22, 40,  34,  N,   0, 0,    36, 35, N,   2, 13, 8, 8,  42, 3, 47, 3},
  {8,  0, 0, 154,    120, 2,    true,  false, 0,  18, 40,  N,   38,  3, 8,    32, 41, N,   2, 18, 8, 8,  47, 3, 52, 3},
  {9,  1, 1, 15,     80,  0,    true,  false, 0,  0,  0,   39,  N,   0, 0,    32, 42, N,   -1, 0, 0, 0, -1, 1, -1, 1},
  {20, 1, 0, 30,     14,  0,    false, false, 120, 0, 0,   N,   N,   0, 0,    N,  N,  47,  -1, 0, 0, 0, -1, 1, -1, 1},
  {22, 3, 0, 1,      0,   0,    false, true,  1,  0,  0,   N,   N,   0, 0,    N,  N,  N,   -1, 0, 0, 0, -1, 1, -1, 1},
  {24, 0, 0, 40000,  6,   0,    false, true,  2,  12, 20,  68,  N,   0, 0,    N,  N,  N,   -1, 0, 0, 0, -1, 1, -1, 1},
};
// clang-format on

const TWeaponRow* RowOf(int32_t weapon) {
  for (const TWeaponRow& r : kRows)
    if (r.Weapon == weapon) return &r;
  return nullptr;
}

// Cuts a value to whole steps of 1/scale, so that every client starts from
// the same number whatever noise the caller's arithmetic left below it.
float Quantise(float v, double scale) { return float(double(Trunc(double(v) * scale)) / scale); }

bool IdInUse(const std::array<TProjectile, kShotsPerPlayer>& shots, int32_t id) {
  for (const TProjectile& p : shots)
    if (!p.Free && p.ShotId == id) return true;
  return false;
}

// The first free slot, -1 when all are in use.
int32_t FirstFree(const std::array<TProjectile, kShotsPerPlayer>& shots) {
  for (int32_t i = 0; i < kShotsPerPlayer; ++i)
    if (shots[size_t(i)].Free) return i;
  return -1;
}

void TakeSlot(TWorld& w, TProjectile& p, int32_t id, int32_t weapon, uint8_t value) {
  p.ShotId = id;
  p.StopAtHit = 0;
  p.Weapon = weapon;
  p.Beam = 0;
  p.Value = value;
  if (p.Channel >= 0) StopChannel(w, p.Channel);  // channel 0 is a channel too
  p.Channel = -1;
}

// The distance volume 0..255 before the volume setting scales it.
int32_t PlainDistanceVolume(const TWorld& w, int32_t x, int32_t y) { return DistanceLevel(w, x, y); }

void Particle(TWorld& w, double x, double y, double vx, double vy, int32_t life, int32_t kind) {
  if (w.Match.Particles.size() >= size_t(ParticleCap)) return;
  AddParticle(w, float(x), float(y), float(vx), float(vy), life, kind);
}

void MuzzleParticles(TWorld& w, const TWeaponRow& row, float sx, float sy, float a) {
  const double ax = SinDeg(a), ay = CosDeg(a);
  const double sideX = SinDeg(a - 90), sideY = CosDeg(a - 90);
  if (row.CasingKind >= 0)
    Particle(w, sx + ax * row.CasingAhead, sy + ay * row.CasingAhead, sideX * row.CasingVX, sideY * row.CasingVY, 60,
             row.CasingKind);
  if (row.FlashAhead >= 0) {
    const double fx = sx + ax * row.FlashAhead, fy = sy + ay * row.FlashAhead;
    Particle(w, fx, fy, ax * 4, ay * 4, 3, 0);
    if (row.Flashes == 3) {
      Particle(w, fx, fy, SinDeg(a + 90) * 4, CosDeg(a + 90) * 4, 3, 0);
      Particle(w, fx, fy, sideX * 4, sideY * 4, 3, 0);
    }
  }
  if (row.GlowAhead >= 0) {
    const double gx = sx + ax * row.GlowAhead, gy = sy + ay * row.GlowAhead;
    Particle(w, gx, gy, ax * 4, ay * 4, 20, 23);
    if (row.Glows == 3) {
      Particle(w, gx, gy, SinDeg(a - 4) * 3, CosDeg(a - 4) * 3, 20, 23);
      Particle(w, gx, gy, SinDeg(a + 4) * 3, CosDeg(a + 4) * 3, 20, 23);
    }
  }
}

}  // namespace

void HearingPoint(const TWorld& w, float& x, float& y) {
  const TSoundListener l = SoundListener(w);
  x = l.X;
  y = l.Y;
}

int32_t RangeLife(float speed) {
  const float range = Distance(520, 700, 0, 0);
  return Round(double(range) / std::max(double(speed), 1.0));
}

void FireWeapon(TWorld& w, int32_t weapon, int32_t slot, int32_t& outShotId, float angle, float timeSeed,
                int32_t shotId, float x, float y, uint8_t value) {
  if (slot < 0 || slot >= kMaxPlayers) {
    outShotId = shotId;
    return;
  }
  TPlayer& shooter = w.Match.Players[size_t(slot)];
  auto& shots = w.Match.Projectiles[size_t(slot)];

  angle = Quantise(angle, 10000);
  timeSeed = Quantise(timeSeed, 10);
  // -2^31 (and whatever truncates like it) stands for the shooter.
  if (Trunc(x) == INT32_MIN) x = shooter.X;
  if (Trunc(y) == INT32_MIN) y = shooter.Y;
  x = Quantise(x, 10000);
  y = Quantise(y, 10000);

  if (w.Recording) RecordShot(w, angle, timeSeed, x, y, value, weapon, shotId, slot);

  int32_t id = shotId;
  if (shotId == -1) {
    // The wire carries 16 bits, and -1 there asks the receiver for an id of
    // its own: never hand that one out.
    uint32_t n = uint32_t(w.Match.ShotIdCounter) + 1;
    while ((n & 0xFFFF) == 0xFFFF || IdInUse(shots, int32_t(n))) ++n;
    w.Match.ShotIdCounter = int32_t(n);
    id = int32_t(n);
  }
  outShotId = id;

  bool reload = false;
  if (weapon >= 10 && weapon <= 19) {
    weapon -= AltFireOffset;
    reload = true;
  }
  if (w.Match.MatchOver) return;
  const TWeaponRow* row = RowOf(weapon);
  if (!row) return;

  const bool alive = shooter.Spawned && !shooter.Dead;
  const int32_t px = Round(x), py = Round(y);
  const int32_t owner = w.Match.PlayerSoundOwner[size_t(slot)];
  if (reload) {
    // Only heard: a reload takes no slot and moves no shot.
    if (alive && row->Reload != kNoSound) PlaySoundAt(w, row->Reload, px, py, 1, owner);
    return;
  }

  // With every slot in use the oldest place, slot 0, is taken over.
  int32_t index = FirstFree(shots);
  if (index < 0) index = 0;
  if (weapon != wpnSat8ProForces) TakeSlot(w, shots[size_t(index)], id, weapon, value);

  float lx = 0, ly = 0;
  HearingPoint(w, lx, ly);
  if (row->ShakeGain > 0) {
    const float t = std::min(Distance(x, y, lx, ly) / 256.0f, 1.0f);
    w.Match.CameraShake = std::min(w.Match.CameraShake + (1 - t) * row->ShakeGain, row->ShakeCap);
  }

  float a = angle;
  if (row->Spread > 0)
    a = float(double(angle) +
              row->Spread * (SinDeg(timeSeed * 1000.0) + CosDeg(SinDeg(timeSeed * 131.1) * 103 + timeSeed * 1113.1)));

  const int32_t localSlot = w.Match.LocalSlot;
  const bool hasLocal = localSlot >= 0 && localSlot < kMaxPlayers;
  const int32_t farOwner = hasLocal ? w.Match.PlayerSoundOwner[size_t(localSlot)] : w.Match.WorldSoundOwner;
  float farFactor = 1;
  if (alive) {
    if (row->Near != kNoSound) {
      const bool atShooter = weapon == wpnDeathmakerF4020 || weapon == wpnGaussRifle;
      PlaySoundAt(w, row->Near, atShooter ? Round(shooter.X) : px, atShooter ? Round(shooter.Y) : py, 1, owner);
    } else if (row->Loop != kNoSound) {
      TLoopSound& loop = w.Match.LoopSounds[size_t(slot)];
      if (loop.Channel == -1) loop.Channel = PlaySoundAt(w, row->Loop, px, py, 1, owner);
      loop.TailKind = row->TailKind;
      loop.Ticks += row->LoopTicks;
    }
    // The far sound fades in as the near one fades out; the volume setting
    // scales both later, so it must not enter the balance.
    farFactor = 1 - float(PlainDistanceVolume(w, px, py)) / 255;
  }
  if (row->Far != kNoSound) PlaySoundAt(w, row->Far, Round(lx), Round(ly), farFactor, farOwner);
  if (row->Flight != kNoSound) {
    TProjectile& p = shots[size_t(index)];
    p.Channel = PlaySoundAt(w, row->Flight, px, py, 1,
                            w.Match.ProjectileSoundOwner[size_t(slot)][size_t(index)]);
  }

  const double sideX = row->Side ? 8 * SinDeg(a - 90) : 0;
  const double sideY = row->Side ? 8 * CosDeg(a - 90) : 0;
  const double aheadX = row->AtPoint ? 0 : 2 * SinDeg(a);
  const double aheadY = row->AtPoint ? 0 : 2 * CosDeg(a);
  const float startX = float(x + aheadX + sideX);
  const float startY = float(y + aheadY + sideY);

  if (weapon == wpnSat8ProForces) {
    for (int32_t pellet = 0; pellet < 6; ++pellet) {
      int32_t h = FirstFree(shots);
      index = h < 0 ? 0 : h;
      if (h < 0) h = kShotsPerPlayer;
      TProjectile& p = shots[size_t(index)];
      TakeSlot(w, p, id, weapon, value);
      // Each pellet's speed and turn come from its slot index; peers take
      // theirs from their own free slots.
      const float speed = float(SinDeg(h * 13.33333) * 15 + 45);
      const float d =
          float(double(a) + 8 * SinDeg(timeSeed * 101.0 - 1001.33 * SinDeg(h * 10.33 * timeSeed - timeSeed)));
      p.X = p.OriginX = startX;
      p.Y = p.OriginY = startY;
      p.Mass = row->Mass;
      p.Life = RangeLife(speed);
      p.VX = float(speed * SinDeg(d));
      p.VY = float(speed * CosDeg(d));
      p.Kind = 0;
      p.Owner = slot;
      p.Stopped = 0;
      p.Free = 0;
    }
  } else {
    TProjectile& p = shots[size_t(index)];
    p.X = startX;
    p.Y = startY;
    if (weapon != wpnGrenade && weapon != wpnNuclearSuicide) {
      p.OriginX = startX;
      p.OriginY = startY;
    }
    p.Mass = row->Mass;
    p.Life = row->Life > 0 ? row->Life : RangeLife(row->Speed);
    p.VX = float(row->Speed * SinDeg(a));
    p.VY = float(row->Speed * CosDeg(a));
    p.Kind = row->Kind;
    p.Beam = row->Beam;
    p.Owner = slot;
    p.Stopped = 0;
    p.Free = 0;
  }
  MuzzleParticles(w, *row, startX, startY, a);

  // A shot fired into a wall starts at the wall, not behind it.
  TProjectile& p = shots[size_t(index)];
  const float toX = float(p.X + 32 * SinDeg(a));
  const float toY = float(p.Y + 32 * CosDeg(a));
  TFloatPoint hit;
  int32_t hitPlayer = -1;
  float surface = 0;
  if (TraceSegment(w, kTraceNoPlayers, hit, hitPlayer, x, y, toX, toY, surface, 8)) {
    p.X = hit.X;
    p.Y = hit.Y;
  } else {
    p.X = toX;
    p.Y = toY;
  }
}

void SendWeaponDrop(TWorld& w, int32_t weapon, int32_t ammo, float x, float y) {
  if (w.Match.MutatorFlags & (mutInstaGib | mutKnifeEncounter)) return;
  // Only a firearm makes an item anyone can pick up (the rope never can).
  if (weapon < wpnMdP4sub || weapon > wpnGaussRifle) return;
  if (!w.Services.Net->Connected()) return;
  const TCodeConverter c;
  w.Services.Net->Queue(c.PackInt16(kMsgItemDropped) + c.PackInt16(0) + c.PackInt16(Trunc(x)) +
                        c.PackInt16(Trunc(y)) + c.PackInt16(weapon) + c.PackInt16(ammo));
}
