#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "FakeServices.h"
#include "MapFixture.h"
#include "world/Collision.h"
#include "world/Geometry.h"
#include "world/Projectiles.h"
#include "world/Shots.h"
#include "world/World.h"

namespace {

TPlayer& Place(TWorld& w, int32_t slot, float x, float y, int8_t team = -1) {
  TPlayer& p = w.Match.Players[size_t(slot)];
  p.Absent = 0;
  p.Dead = 0;
  p.X = x;
  p.Y = y;
  p.Team = team;
  w.Match.PlayerList[size_t(slot)].Id = 1000 + 10 * slot;
  return p;
}

// A local game: the local player in slot 0 far away at (3000, 3000).
std::unique_ptr<TWorld> Arena() {
  auto w = std::make_unique<TWorld>();
  w->LocalGame = true;
  w->Match.LocalSlot = 0;
  w->Match.MyId = 1000;
  Place(*w, 0, 3000, 3000);
  return w;
}

TProjectile Shot(int32_t kind, int32_t weapon, float x, float y, float vx, float vy, int32_t life = 10,
                 float mass = 95) {
  TProjectile p;
  p.Free = 0;
  p.Kind = kind;
  p.Weapon = weapon;
  p.X = x;
  p.Y = y;
  p.VX = vx;
  p.VY = vy;
  p.Life = life;
  p.Mass = mass;
  p.Owner = 0;
  p.ShotId = 7;
  return p;
}

TProjectile Bullet(float headingDeg, float speed, float x, float y, int32_t weapon = 1) {
  return Shot(0, weapon, x, y, float(speed * SinDeg(headingDeg)), float(speed * CosDeg(headingDeg)));
}

// A bullet meets the left face of a wall (outward normal pointing left,
// head-on heading 90) at the given angle from head-on: from 55 degrees on
// it glances off, mirrored without loss; nearer head-on it stops there.
TEST(UpdateProjectile, BulletsRicochetFromGlancingWallsAndStopHeadOn) {
  struct Case {
    float offHeadOn;
    bool ricochet;
  };
  for (const Case c : {Case{60, true}, Case{70, true}, Case{50, false}, Case{0, false}}) {
    auto w = Arena();
    w->Map.WorldObjects.push_back(WallObject(1000, 1100));
    TProjectile p = Bullet(90 + c.offHeadOn, 60, 985, 500);
    UpdateProjectile(*w, p);
    if (c.ricochet) {
      EXPECT_EQ(p.Free, 0) << c.offHeadOn;
      EXPECT_EQ(p.Life, 9);
      EXPECT_EQ(p.Value, 1);
      EXPECT_NEAR(Distance(0, 0, p.VX, p.VY), 60, 1e-3);
      EXPECT_NEAR(PointAngle(0, 0, p.VX, p.VY), 270 - c.offHeadOn, 1e-3);
      EXPECT_NEAR(p.X, 1000, 1.01);
      const float x = p.X;
      UpdateProjectile(*w, p);
      EXPECT_EQ(p.Free, 0);
      EXPECT_LT(p.X, x - 20);  // flying on, away from the wall
    } else {
      EXPECT_EQ(p.Free, 1) << c.offHeadOn;
      EXPECT_EQ(p.Life, 0);
      EXPECT_NEAR(p.X, 1000 - 6, 1.01);
      EXPECT_FALSE(IsSolidAt(*w, p.X, p.Y));
    }
  }
}

// Any bullet above 20 pixels a tick pushes as one of 20; the push is at
// most 40.
TEST(UpdateProjectile, KnockbackSaturates) {
  struct Case {
    float speed, mass, push;
  };
  const Case cases[] = {{60, 95, 400 * 95 / 300000.0f},
                        {20, 95, 400 * 95 / 300000.0f},
                        {10, 95, 100 * 95 / 300000.0f},
                        {200, 30000, 40},
                        {60, 40000, 40},
                        {6, 40000, 36 * 40000 / 300000.0f}};
  for (const Case& c : cases) {
    auto w = Arena();
    TPlayer& victim = Place(*w, 1, 500, 500);
    TProjectile p = Bullet(0, c.speed, 500, 466 + (c.speed < 8 ? 8 : 0));
    p.Mass = c.mass;
    UpdateProjectile(*w, p);
    EXPECT_EQ(p.Free, 1) << c.speed;
    EXPECT_NEAR(victim.VelY, c.push, 1e-5) << c.speed << " " << c.mass;
    EXPECT_NEAR(victim.VelX, 0, 1e-6);
  }
}

// Pellets lose 20 of their 200 mass a tick: after ten they do nothing.
TEST(UpdateProjectile, PelletsAreHarmlessAfterTenTicks) {
  auto w = Arena();
  w->Match.Players[0].X = 2000;
  w->Match.Players[0].Y = 2000;
  int32_t id = 0;
  FireWeapon(*w, 5, 0, id, 0, 1.2f, -1, -2147483648.0f, -2147483648.0f, 2);
  auto& shots = w->Match.Projectiles[0];
  for (int tick = 1; tick <= 10; ++tick) {
    for (auto& p : shots) UpdateProjectile(*w, p);
    for (size_t s = 0; s < 6; ++s) {
      ASSERT_EQ(shots[s].Free, 0) << tick;
      EXPECT_EQ(shots[s].Mass, 200 - 20 * tick);
      const int32_t damage = ShotDamage(*w, shots[s], 1, 0, 0);
      if (tick == 1) {
        EXPECT_GT(damage, 0);
      }
      if (tick == 10) {
        EXPECT_EQ(damage, 0);
      }
    }
  }
  EXPECT_EQ(ShotKnockback(shots[0]), 0);
  UpdateProjectile(*w, shots[0]);
  EXPECT_EQ(shots[0].Mass, 0);
}

// A head shot needs the line to the victim's centre within 4 degrees (7 for
// weapon 7) of the flight, and a victim without armour, protection or mark.
TEST(UpdateProjectile, HeadShotCones) {
  struct Case {
    int32_t weapon;
    float off;
    int32_t armour, protection;
    uint8_t mark;
    bool head;
  };
  const Case cases[] = {{4, 0, 0, 0, 0, true},    {4, 3.9f, 0, 0, 0, true},  {4, 4.1f, 0, 0, 0, false},
                        {7, 6.9f, 0, 0, 0, true},  {7, 7.1f, 0, 0, 0, false}, {1, 0, 0, 0, 0, false},
                        {9, 0, 0, 0, 0, false},    {4, 0, 5, 0, 0, false},    {7, 0, 0, 1, 0, false},
                        {4, 0, 0, 0, 1, false}};
  for (const Case& c : cases) {
    auto w = Arena();
    TPlayer& v = Place(*w, 1, float(500 + 28 * SinDeg(c.off)), float(472 + 28 * CosDeg(c.off)));
    v.Armour = c.armour;
    v.SpawnProtection = c.protection;
    v.HeadShotMark = c.mark;
    TProjectile p = Bullet(0, 60, 500, 472, c.weapon);
    p.Mass = 86;
    EXPECT_EQ(IsHeadShot(*w, p, 1, 500, 440), c.head) << c.weapon << " " << c.off;
    EXPECT_EQ(ShotDamage(*w, p, 1, 500, 440), c.head ? 500 : 3600 * 86 / 30000) << c.weapon << " " << c.off;
  }
}

// Through the flight: the local player's head shot marks the victim, says so
// and fills the meter; a bot's does not; an armoured victim takes none.
TEST(UpdateProjectile, TheLocalPlayersHeadShotIsAnnounced) {
  struct Case {
    int32_t owner;
    int32_t armour;
    bool announced;
  };
  for (const Case c : {Case{0, 0, true}, Case{2, 0, false}, Case{0, 10, false}}) {
    auto w = Arena();
    Place(*w, 2, 3500, 3500);
    w->Match.Players[size_t(c.owner)].BonusMeter = 90;
    TPlayer& v = Place(*w, 1, 500, 500);
    v.Armour = c.armour;
    TProjectile p = Bullet(0, 60, 500, 440, 4);
    p.Owner = c.owner;
    UpdateProjectile(*w, p);
    EXPECT_EQ(p.Free, 1);
    EXPECT_EQ(v.HeadShotMark, c.announced ? 1 : 0) << c.owner << " " << c.armour;
    EXPECT_EQ(w->Match.AnnouncerText, c.announced ? "H E A D   S H O T !" : "");
    EXPECT_EQ(w->Match.AnnouncerTicks, c.announced ? 120 : 0);
    // The hit itself may add to the meter; only the head shot fills it.
    if (c.announced)
      EXPECT_EQ(w->Match.Players[size_t(c.owner)].BonusMeter, 100);
    else
      EXPECT_LT(w->Match.Players[size_t(c.owner)].BonusMeter, 100);
  }
}

// In a network game the own shot's strike is announced; a remote owner's
// shot meets the world only and ends where its owner says it struck.
TEST(UpdateProjectile, ImpactsAreAnnouncedByTheOwnerOnly) {
  auto w = Arena();
  w->LocalGame = false;
  FakeNet net;
  w->Services.Net = &net;
  TPlayer& v = Place(*w, 1, 500, 500);
  Place(*w, 2, 3500, 3500);

  TProjectile own = Bullet(0, 60, 500, 466);
  UpdateProjectile(*w, own);
  EXPECT_EQ(own.Free, 1);
  EXPECT_EQ(own.Y, 474);
  // The impact, beside the hit the damage rules report.
  std::vector<std::string> impacts;
  for (const auto& q : net.queued)
    if (q.substr(0, 2) == std::string("\x0D\x00", 2)) impacts.push_back(q);
  ASSERT_EQ(impacts.size(), 1u);
  EXPECT_EQ(impacts[0], std::string("\x0D\x00\xE8\x03\x07\x00\x00\x00\xFA\x43\x00\x00\xED\x43", 14));
  const float pushed = v.VelY;
  EXPECT_GT(pushed, 0);
  const size_t queuedAfterOwn = net.queued.size();

  TProjectile remote = Bullet(0, 60, 500, 466);
  remote.Owner = 2;
  UpdateProjectile(*w, remote);
  EXPECT_EQ(remote.Free, 0);
  EXPECT_EQ(remote.Y, 526);
  EXPECT_EQ(v.VelY, pushed);
  remote.HitX = 500;
  remote.HitY = 530;
  remote.StopAtHit = 1;
  UpdateProjectile(*w, remote);
  EXPECT_EQ(remote.Free, 1);
  EXPECT_EQ(remote.Stopped, 1);
  EXPECT_EQ(remote.X, 500);
  EXPECT_EQ(remote.Y, 530);
  EXPECT_EQ(v.VelY, pushed);
  EXPECT_EQ(net.queued.size(), queuedAfterOwn);  // the remote shot sends nothing

  // A team mate's bullet strikes but does not push.
  w->GameType = 1;
  v.Team = 0;
  w->Match.Players[0].Team = 0;
  TProjectile mate = Bullet(0, 60, 500, 466);
  UpdateProjectile(*w, mate);
  EXPECT_EQ(mate.Free, 1);
  EXPECT_EQ(v.VelY, pushed);
}

// A grenade passes through players while its life is above 100 (its first
// 20 ticks), then strikes and explodes; a wall sends it back.
TEST(UpdateProjectile, GrenadesPassPlayersAtFirstAndBounceOffWalls) {
  struct Case {
    int32_t life;
    bool passes;
  };
  for (const Case c : {Case{121, true}, Case{102, true}, Case{101, false}}) {
    auto w = Arena();
    TPlayer& v = Place(*w, 1, 500, 460);
    TProjectile g = Shot(1, 20, 500, 420, 0, 14, c.life, 30);
    UpdateProjectile(*w, g);
    if (c.passes) {
      EXPECT_EQ(g.Free, 0) << c.life;
      EXPECT_NEAR(g.Y, 434 * 1.0f, 1e-4);
      EXPECT_NEAR(g.VY, 14 * 0.98f, 1e-4);
      EXPECT_EQ(v.VelY, 0);
    } else {
      EXPECT_EQ(g.Free, 1) << c.life;
      EXPECT_EQ(g.Life, 0);
      EXPECT_GT(v.VelY, 0);  // blown away from the blast above it
    }
  }
  auto w = Arena();
  w->Map.WorldObjects.push_back(WallObject(1000, 1100));
  TProjectile g = Shot(1, 20, 990, 500, 14, 0, 50, 30);
  UpdateProjectile(*w, g);
  EXPECT_EQ(g.Free, 0);
  EXPECT_NEAR(g.VX, -14 * 0.98f, 1e-3);
  EXPECT_NEAR(g.VY, 0, 1e-3);
  EXPECT_LE(g.X, 1000);
  // The harder the strike the louder, never below the full volume factor.
  const float factors[][2] = {{0, 1}, {5, 1}, {30, 1}, {60, 2}};
  for (const auto& f : factors) EXPECT_FLOAT_EQ(BounceSoundFactor(f[0]), f[1]) << f[0];
}

// A nuclear blast is stopped by a wall; a rocket's splash is not.
TEST(UpdateProjectile, NukeBehindAWallRocketSplashThroughIt) {
  auto w = Arena();
  w->Map.WorldObjects.push_back(WallObject(1000, 1016));
  TPlayer& hidden = Place(*w, 1, 1200, 500);
  TPlayer& open = Place(*w, 2, 600, 500);
  TProjectile nuke = Shot(3, 22, 900, 500, 0, 0, 1, 1);
  UpdateProjectile(*w, nuke);
  EXPECT_EQ(nuke.Free, 1);
  EXPECT_EQ(hidden.VelX, 0);
  EXPECT_NEAR(open.VelX, -(1 - 300 / 1280.0) * 20, 1e-4);
  EXPECT_FALSE(BlastLineClear(*w, 900, 500, 1200, 500));
  EXPECT_TRUE(BlastLineClear(*w, 900, 500, 600, 500));
  EXPECT_TRUE(BlastLineClear(*w, 1010, 500, 1014, 500));  // closer than one step

  TPlayer& behind = Place(*w, 3, 1060, 500);
  TProjectile rocket = Shot(2, 3, 990, 500, 0, 0, 1, 20);
  UpdateProjectile(*w, rocket);
  EXPECT_EQ(rocket.Free, 1);
  EXPECT_NEAR(behind.VelX, (1 - 70 / 128.0) * 20, 1e-4);
  EXPECT_EQ(open.VelX, float(-(1 - 300 / 1280.0) * 20));  // beyond the rocket's reach
}

// The splash: weapons 3 and 20 add 25 to every hit, a gauss shot does not.
TEST(UpdateProjectile, SplashDamage) {
  struct Case {
    int32_t kind, weapon;
    float d;
    int32_t damage;
  };
  const Case cases[] = {{2, 3, 0, 185},    {1, 20, 0, 185},     {1, 9, 0, 160},  {2, 3, 64, 105},
                        {1, 20, 64, 105},  {1, 9, 64, 80},      {2, 3, 128, 0},  {1, 9, 127.9f, 0},
                        {3, 22, 0, 6000},  {3, 22, 640, 3000},  {3, 22, 1280, 0}, {0, 1, 0, 0}};
  for (const Case& c : cases) {
    TProjectile p = Shot(c.kind, c.weapon, 0, 0, 0, 0);
    EXPECT_EQ(SplashDamage(p, c.d), c.damage) << c.kind << " " << c.weapon << " " << c.d;
  }
}

// A shot whose life is already spent ends on its next update; one of no
// known kind or owner ends without flying.
TEST(UpdateProjectile, SpentAndUnknownShotsEnd) {
  struct Case {
    int32_t kind, life, owner;
  };
  for (const Case c : {Case{0, 0, 0}, Case{0, -5, 0}, Case{2, 0, 0}, Case{1, INT32_MIN, 0}, Case{7, 10, 0},
                       Case{-1, 10, 0}, Case{0, 10, 32}, Case{0, 10, -1}}) {
    auto w = Arena();
    TProjectile p = Shot(c.kind, 1, 2000, 2000, 5, 0, c.life);
    p.Owner = c.owner;
    UpdateProjectile(*w, p);
    EXPECT_EQ(p.Free, 1) << c.kind << " " << c.life << " " << c.owner;
  }
}

// A freed slot lets go of its flight sound's channel, channel 0 included.
TEST(UpdateProjectile, FreeShotsDropTheirChannel) {
  auto w = Arena();
  for (int32_t channel : {0, 5}) {
    TProjectile p;
    p.Free = 1;
    p.Channel = channel;
    p.X = 10;
    UpdateProjectile(*w, p);
    EXPECT_EQ(p.Channel, -1);
    EXPECT_EQ(p.X, 10);
  }
}

// Explosions shake the camera as far as the listener is from them; without
// a local player the listener is the camera centre.
TEST(UpdateProjectile, ExplosionShakeIsFeltAtTheListener) {
  struct Case {
    int32_t localSlot;
    float cameraX;
    float shake;
  };
  for (const Case c : {Case{0, 0, 0}, Case{-1, 2000 - 320, 65}, Case{-1, 2000 - 320 - 320, 32.5f},
                       Case{-1, 0, 0}, Case{99, 2000 - 320, 65}}) {
    auto w = Arena();
    w->Match.LocalSlot = c.localSlot;
    w->Match.CameraX = c.cameraX;
    w->Match.CameraY = 2000 - 240;
    TProjectile rocket = Shot(2, 3, 2000, 2000, 0, 0, 1, 20);
    UpdateProjectile(*w, rocket);
    EXPECT_NEAR(w->Match.CameraShake, c.shake, 1e-3) << c.localSlot << " " << c.cameraX;
  }
}

// Dead players' bodies are kicked by a blast; absent slots are left alone.
TEST(UpdateProjectile, BlastsKickRagdollsOnly) {
  auto w = Arena();
  TPlayer& dead = Place(*w, 1, 2000, 2000);
  dead.Dead = 1;
  for (auto& r : dead.Ragdoll) {
    r.X = 2010;
    r.Y = 2000;
  }
  dead.Ragdoll[3].X = 2300;
  TPlayer& absent = w->Match.Players[4];
  absent.X = 2000;
  absent.Y = 2010;
  absent.Dead = 0;
  TProjectile rocket = Shot(2, 3, 2050, 2000, 0, 0, 1, 20);
  UpdateProjectile(*w, rocket);
  EXPECT_EQ(dead.VelX, 0);
  EXPECT_NEAR(dead.Ragdoll[0].VelX, -(128 - 10) / 8.0, 1e-4);
  EXPECT_EQ(dead.Ragdoll[3].VelX, 0);
  EXPECT_EQ(absent.VelX, 0);
  EXPECT_EQ(absent.VelY, 0);
}

}  // namespace
