#include "world/Projectiles.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Numbers.h"
#include "world/Codec.h"
#include "world/Collision.h"
#include "world/Damage.h"
#include "world/Geometry.h"
#include "world/Particles.h"
#include "world/Replay.h"
#include "world/Sound.h"
#include "world/WeaponTable.h"
#include "world/World.h"

namespace {

constexpr int32_t kMsgImpact = 13;
constexpr int32_t kAnnouncedImpact = -2;
constexpr int32_t kDebrisColour = 0x5078A0;  // RGB(160, 120, 80)

enum : int32_t { kBullet = 0, kBouncer = 1, kRocket = 2, kBlast = 3 };

bool Room(const TWorld& w) { return w.Match.Particles.size() < size_t(ParticleCap); }

TParticle* Particle(TWorld& w, double x, double y, double vx, double vy, int32_t life, int32_t kind) {
  if (!Room(w)) return nullptr;
  return AddParticle(w, float(x), float(y), float(vx), float(vy), life, kind);
}

double Uniform(TWorld& w) { return w.Services.Random().Uniform(); }

// Shots that this client decides: its own player's, or all in a local game.
bool Counted(const TWorld& w, const TProjectile& p) { return p.Owner == w.Match.LocalSlot || w.LocalGame; }

void SendImpact(TWorld& w, const TProjectile& p, float x, float y) {
  if (!w.Services.Net->Connected()) return;
  const TCodeConverter c;
  w.Services.Net->Queue(c.PackInt16(kMsgImpact) + c.PackInt16(w.Match.MyId) + c.PackInt16(p.ShotId) +
                        c.PackSingle(x) + c.PackSingle(y));
}

void Sparks(TWorld& w, float x, float y, float n, int32_t count) {
  for (int32_t i = 0; i < count && Room(w); ++i) {
    const double a = n + 30 - Uniform(w) * 60;
    const double s = Uniform(w) * 3 + 1;
    Particle(w, x, y, SinDeg(a) * s, CosDeg(a) * s, 18, 8);
  }
}

// The whine of a bullet passing close or glancing off a wall.
void Whizz(TWorld& w, float x, float y, float speed) {
  const int32_t sound = 28 + w.Services.Random().Below(3);
  const double factor = std::min(speed / 100.0, 1.0) * (Uniform(w) * 0.5 + 0.5);
  PlaySoundAt(w, sound, Trunc(x), Trunc(y), float(factor), w.Match.WorldSoundOwner);
}

void StrikePlayer(TWorld& w, TProjectile& p, int32_t v, float heading, float oldX, float oldY) {
  TPlayer& victim = w.Match.Players[size_t(v)];
  const float k = ShotKnockback(p);
  victim.VelX = float(victim.VelX + SinDeg(heading) * k);
  victim.VelY = float(victim.VelY + CosDeg(heading) * k);
  if (w.Services.Random().Below(5) == 0)
    PlaySoundAt(w, 2 + w.Services.Random().Below(2), Trunc(p.X), Trunc(p.Y), 1,
                w.Match.PlayerSoundOwner[size_t(v)]);
  if (!IsHeadShot(w, p, v, oldX, oldY)) {
    ApplyProjectileHit(w, p, v, ShotDamage(w, p, v, oldX, oldY));
    return;
  }
  ApplyProjectileHit(w, p, v, 500);
  const int32_t o = p.Owner;
  if (o != w.Match.LocalSlot || w.PlayingBack) return;
  if (w.Recording) RecordHeadShot(w);
  TPlayer& owner = w.Match.Players[size_t(o)];
  PlaySoundAt(w, 52, Trunc(owner.X), Trunc(owner.Y), 1, w.Match.PlayerSoundOwner[size_t(o)]);
  victim.HeadShotMark = 1;
  w.Match.AnnouncerText = "H E A D   S H O T !";
  w.Match.AnnouncerTicks = 120;
  owner.BonusMeter = std::min(owner.BonusMeter + 20, 100);
}

void HitWorld(TWorld& w, TProjectile& p, const TFloatPoint& hit, float n, float speed, float heading, float oldX,
              float oldY) {
  const double nx = SinDeg(n), ny = CosDeg(n);
  p.X = float(hit.X + nx * 6);
  p.Y = float(hit.Y + ny * 6);
  if (p.Kind == kBullet && Room(w)) {
    const double back = Uniform(w) * 4 + 8;
    Particle(w, p.X - nx * back, p.Y - ny * back, 0, 0, 200, 21);
  }
  if (p.Kind == kRocket) p.Life = 0;

  const float incidence = AngleDiff(n + 180, heading);
  const bool glancing = incidence > 55;
  if ((p.Kind == kBouncer || glancing) && p.Kind != kRocket &&
      (p.Kind == kBouncer || (p.Kind == kBullet && !IsSolidAt(w, oldX, oldY)))) {
    // A mirror reflection about the surface, without loss.
    const double vn = speed * CosDeg(AngleDiff(n, PointAngle(p.VX, p.VY, 0, 0)));
    p.VX = float(p.VX + nx * 2 * vn);
    p.VY = float(p.VY + ny * 2 * vn);
    p.X = hit.X;
    p.Y = hit.Y;
    if (p.Kind == kBouncer) {
      PlaySoundAt(w, 14, Trunc(p.X), Trunc(p.Y), BounceSoundFactor(float(vn)), w.Match.WorldSoundOwner);
    } else {
      p.Value = 1;
      Whizz(w, p.X, p.Y, speed);
      Sparks(w, p.X, p.Y, n, 3);
    }
  }
  if (p.Kind == kBullet && !glancing) {
    p.Life = 0;
    Particle(w, p.X, p.Y, 0, 0, 9, 1);
    Sparks(w, p.X, p.Y, n, 6);
  }
}

void Trails(TWorld& w, TProjectile& p, float oldX, float oldY, float heading) {
  if (p.Kind == kBullet && !p.Beam) {
    const float d = Distance(oldX, oldY, p.X, p.Y);
    const float b = PointAngle(oldX, oldY, p.X, p.Y);
    const double bx = SinDeg(b), by = CosDeg(b);
    const int32_t m = Trunc(d / 10.0);
    for (int32_t i = 1; i <= m && Room(w); ++i) {
      const double f = double(i) / m * d;
      Particle(w, oldX + bx * f, oldY + by * f, bx * f, by * f, 20, 24);
    }
  }
  if (p.Beam && p.Kind == kBouncer) Particle(w, oldX, oldY, p.X, p.Y, 30, 14);
  if (p.Kind == kBouncer) {
    p.VX *= 0.98f;
    p.VY *= 0.98f;
    const float speed = Distance(0, 0, p.VX, p.VY);
    const TCell cell = WorldToCell(p.X, p.Y);
    if (w.Map.MapGrid[size_t(cell.Col)][size_t(cell.Row)].Water && speed > 2)
      Particle(w, p.X, p.Y, p.VX / 2, p.VY / 2, 40, 20);
    const int32_t glow = w.Match.Players[size_t(p.Owner)].Team == teamRed ? 25 : 26;
    const double a = (p.Owner + 2.0 * speed) * 360;
    Particle(w, p.X, p.Y, SinDeg(a), CosDeg(a), 4, glow);
  }
  if (p.Kind == kRocket) {
    const float speed = Distance(0, 0, p.VX, p.VY);
    const double hx = SinDeg(heading), hy = CosDeg(heading);
    const int32_t m = Trunc(speed / 10.0);
    for (int32_t i = 1; i <= m + 1 && Room(w); ++i) {
      const double jx = Uniform(w) * 4 - 2;
      const double jy = Uniform(w) * 4 - 2;
      const double vx = p.VX / 10.0 - 0.25 + Uniform(w) * 0.5;
      const double vy = p.VY / 10.0 - 0.25 + Uniform(w) * 0.5;
      Particle(w, p.X - hx * 10 * i + jx, p.Y - hy * 10 * i + jy, vx, vy, 30, 7);
    }
  }
}

void Explode(TWorld& w, TProjectile& p) {
  float lx = 0, ly = 0;
  HearingPoint(w, lx, ly);
  const float near = 1 - std::min(Distance(p.X, p.Y, lx, ly) / 640.0f, 1.0f);
  w.Match.CameraShake = std::min(w.Match.CameraShake + near * 65, 80.0f);

  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    if (!w.LocalGame && w.Match.PlayerList[size_t(i)].Id == -1) continue;
    TPlayer& pl = w.Match.Players[size_t(i)];
    if (pl.Absent) continue;  // no one stands there
    const float d = Distance(pl.X, pl.Y, p.X, p.Y);
    const float b = PointAngle(pl.X, pl.Y, p.X, p.Y);
    const double bx = SinDeg(b), by = CosDeg(b);
    if (pl.Dead) {
      for (TRagdollPoint& r : pl.Ragdoll) {
        if (!(Distance(r.X, r.Y, p.X, p.Y) < 128)) continue;
        const float e = Distance(pl.X, pl.Y, r.X, r.Y);
        const float c = PointAngle(pl.X, pl.Y, r.X, r.Y);
        r.VelX = float(r.VelX - SinDeg(c) * (128 - e) / 8);
        r.VelY = float(r.VelY - CosDeg(c) * (128 - e) / 8);
      }
      continue;
    }
    double reach = 0;
    if (p.Kind == kBlast && d < 1280 && BlastLineClear(w, p.X, p.Y, pl.X, pl.Y)) reach = 1 - d / 1280.0;
    else if (p.Kind != kBlast && d < 128) reach = 1 - d / 128.0;
    else continue;
    pl.VelX = float(pl.VelX - bx * reach * 20);
    pl.VelY = float(pl.VelY - by * reach * 20);
    ApplyProjectileHit(w, p, i, SplashDamage(p, d));
  }

  const bool nuke = p.Kind == kBlast;
  Particle(w, p.X, p.Y, 0, 0, 600, nuke ? 16 : 11);
  Particle(w, p.X, p.Y, 0, 0, 60, nuke ? 15 : 3);
  for (int32_t i = 0; i < 90 && Room(w); ++i) {
    const int32_t kind = 17 + w.Services.Random().Below(3);
    const double a = Uniform(w) * 360;
    const double vx = SinDeg(a) * (Uniform(w) * 9 + 1);
    const double vy = CosDeg(a) * (Uniform(w) * 9 + 1);
    if (TParticle* debris = Particle(w, p.X, p.Y, vx, vy, 22, kind)) debris->Colour = kDebrisColour;
  }
}

}  // namespace

bool IsHeadShot(const TWorld& w, const TProjectile& p, int32_t victim, float oldX, float oldY) {
  if (victim < 0 || victim >= kMaxPlayers) return false;
  if (p.Weapon != wpnGlock17 && p.Weapon != wpnDeathmakerF4020) return false;
  const TPlayer& v = w.Match.Players[size_t(victim)];
  if (v.SpawnProtection != 0 || v.Armour != 0 || v.HeadShotMark != 0) return false;
  const float cone = p.Weapon == wpnDeathmakerF4020 ? 7.0f : 4.0f;
  return AngleDiff(PointAngle(oldX, oldY, p.X, p.Y), PointAngle(p.X, p.Y, v.X, v.Y)) < cone;
}

int32_t ShotDamage(const TWorld& w, const TProjectile& p, int32_t victim, float oldX, float oldY) {
  if (IsHeadShot(w, p, victim, oldX, oldY)) return 500;
  const double speed = Distance(0, 0, p.VX, p.VY);
  return Trunc(speed * speed * p.Mass / 30000);
}

float ShotKnockback(const TProjectile& p) {
  const double s = std::min(Distance(0, 0, p.VX, p.VY), 20.0f);
  return float(std::min(s * s * p.Mass / 300000, 40.0));
}

int32_t SplashDamage(const TProjectile& p, float d) {
  if (p.Kind == kBlast) return d < 1280 ? Trunc((1 - d / 1280.0) * 6000) : 0;
  if (p.Kind != kBouncer && p.Kind != kRocket) return 0;
  if (!(d < 128)) return 0;
  const int32_t bonus = (p.Weapon == wpnSpa25 || p.Weapon == wpnGrenade) ? 25 : 0;
  return Trunc((1 - d / 128.0) * 160) + bonus;
}

bool BlastLineClear(const TWorld& w, float blastX, float blastY, float x, float y) {
  const int32_t m = Trunc(Distance(blastX, blastY, x, y)) / 8;
  if (m <= 0) return true;
  for (int32_t j = 0; j <= m; ++j) {
    const double t = double(j) / m;
    if (IsSolidAt(w, float((1 - t) * blastX + t * x), float((1 - t) * blastY + t * y))) return false;
  }
  return true;
}

float BounceSoundFactor(float vn) { return std::max(vn, 30.0f) / 30.0f; }

void UpdateProjectile(TWorld& w, TProjectile& p) {
  if (p.Free) {
    if (p.Channel >= 0) {
      StopChannel(w, p.Channel);
      p.Channel = -1;
    }
    return;
  }
  // A shot of no known kind or owner has no flight: it ends.
  if (p.Kind < kBullet || p.Kind > kBlast || p.Owner < 0 || p.Owner >= kMaxPlayers) {
    p.Free = 1;
    return;
  }

  if (p.Life > INT32_MIN) --p.Life;
  if (p.Kind == kBullet && p.Weapon == wpnSat8ProForces && p.Mass > 0) p.Mass = std::max(p.Mass - 20, 0.0f);
  const float oldX = p.X, oldY = p.Y;
  const bool counted = Counted(w, p);

  bool hit = false;
  TFloatPoint hitPoint{};
  int32_t hitPlayer = -1;
  float surface = 0;
  if (p.Kind != kBlast && !p.Stopped) {
    if (p.StopAtHit) {
      hit = true;
      hitPoint = {p.HitX, p.HitY};
      hitPlayer = kAnnouncedImpact;
      p.Stopped = 1;
    } else {
      // A grenade passes players in its first 20 ticks; a remote owner's
      // shot meets only the world here, its owner announces where it struck.
      int32_t ignore = p.Owner;
      if ((p.Weapon == wpnGrenade && p.Life > 100) || !counted) ignore = kTraceNoPlayers;
      hit = TraceSegment(w, ignore, hitPoint, hitPlayer, p.X, p.Y, p.X + p.VX, p.Y + p.VY, surface,
                         p.Kind == kBouncer ? 1.0f : 8.0f);
    }
  }

  const float speed = Distance(0, 0, p.VX, p.VY);
  const float heading = PointAngle(0, 0, p.VX, p.VY);
  if (!hit) {
    float lx = 0, ly = 0;
    HearingPoint(w, lx, ly);
    const bool nearBefore = Distance(p.X, p.Y, lx, ly) < 300;
    p.X += p.VX;
    p.Y += p.VY;
    if (p.Value > 0) --p.Value;
    if (p.Kind == kBullet && nearBefore != (Distance(p.X, p.Y, lx, ly) < 300)) Whizz(w, p.X, p.Y, speed);
  } else if (hitPlayer >= 0 || hitPlayer == kAnnouncedImpact) {
    const bool announced = hitPlayer == kAnnouncedImpact;
    if (p.Kind == kBullet) {
      p.X = hitPoint.X;
      p.Y = hitPoint.Y;
    }
    if (!announced && counted && hitPlayer != p.Owner) SendImpact(w, p, hitPoint.X, hitPoint.Y);
    if (p.Kind == kBouncer || p.Kind == kRocket) p.Life = 0;
    if (p.Kind == kBullet || announced) {
      p.Free = 1;
      for (int32_t i = 0; i < 5 && Room(w); ++i) {
        const double k = Uniform(w) * 360;
        const int32_t life = 10 + w.Services.Random().Below(2);
        const double back = Uniform(w) * 64;
        Particle(w, p.X - SinDeg(k) * back, p.Y - CosDeg(k) * back, SinDeg(k) * 6, CosDeg(k) * 6, life, 6);
      }
    }
    if (counted && hitPlayer >= 0 && hitPlayer != p.Owner &&
        (w.GameType == 0 || w.Match.Players[size_t(hitPlayer)].Team != w.Match.Players[size_t(p.Owner)].Team))
      StrikePlayer(w, p, hitPlayer, heading, oldX, oldY);
    if (p.Kind != kBullet) p.Life = 0;
  } else {
    HitWorld(w, p, hitPoint, surface, speed, heading, oldX, oldY);
  }

  Trails(w, p, oldX, oldY, heading);

  if (p.Life <= 0) {
    p.Free = 1;
    if (p.Kind != kBullet) Explode(w, p);
  }
}
