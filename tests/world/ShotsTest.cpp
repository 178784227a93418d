#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FakeServices.h"
#include "MapFixture.h"
#include "world/Codec.h"
#include "world/Collision.h"
#include "world/Geometry.h"
#include "world/Shots.h"
#include "world/World.h"

namespace {

constexpr float kAtShooter = -2147483648.0f;

// A local game with the local player in slot 0 at (1000, 1000).
std::unique_ptr<TWorld> Arena() {
  auto w = std::make_unique<TWorld>();
  w->LocalGame = true;
  w->Match.LocalSlot = 0;
  for (int32_t i = 0; i < 32; ++i) w->Match.PlayerSoundOwner[size_t(i)] = 1001 + i;
  TPlayer& p = w->Match.Players[0];
  p.Absent = 0;
  p.Dead = 0;
  p.Spawned = 1;
  p.X = 1000;
  p.Y = 1000;
  return w;
}

int32_t Fire(TWorld& w, int32_t weapon, float angle = 0, float seed = 0, int32_t shotId = -1, float x = kAtShooter,
             float y = kAtShooter, int32_t slot = 0) {
  int32_t id = -99;
  FireWeapon(w, weapon, slot, id, angle, seed, shotId, x, y, 2);
  return id;
}

int32_t UsedSlots(const TWorld& w, int32_t slot = 0) {
  int32_t n = 0;
  for (const auto& p : w.Match.Projectiles[size_t(slot)]) n += p.Free == 0;
  return n;
}

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

bool SameShot(const TProjectile& a, const TProjectile& b) {
  return Bits(a.X) == Bits(b.X) && Bits(a.Y) == Bits(b.Y) && Bits(a.HitX) == Bits(b.HitX) &&
         Bits(a.HitY) == Bits(b.HitY) && Bits(a.VX) == Bits(b.VX) && Bits(a.VY) == Bits(b.VY) &&
         Bits(a.Mass) == Bits(b.Mass) && a.Kind == b.Kind && a.Beam == b.Beam && a.Value == b.Value &&
         a.Channel == b.Channel && Bits(a.OriginX) == Bits(b.OriginX) && Bits(a.OriginY) == Bits(b.OriginY) &&
         a.Life == b.Life && a.Owner == b.Owner && a.ShotId == b.ShotId && a.Weapon == b.Weapon &&
         a.Free == b.Free && a.Stopped == b.Stopped && a.StopAtHit == b.StopAtHit;
}

// Two clients whose angle, seed and start point differ only below the steps
// that the shot is cut to build the very same projectiles.
TEST(FireWeapon, NoiseBelowTheQuantumGivesBitIdenticalShots) {
  struct Noise {
    float angle, seed, x, y;
  };
  const Noise noises[] = {{0, 0, 0, 0}, {0.00004f, 0.04f, 0.00003f, 0.00002f}, {0.00009f, 0.09f, 0.00009f, 0.00009f}};
  for (int32_t weapon : {1, 3, 5, 6, 8, 9, 20, 22, 24}) {
    auto reference = Arena();
    Fire(*reference, weapon, 30.25f, 2.0f, 5, 1000.5f, 700.25f);
    for (const Noise& n : noises) {
      auto w = Arena();
      Fire(*w, weapon, 30.25f + n.angle, 2.0f + n.seed, 5, 1000.5f + n.x, 700.25f + n.y);
      for (size_t s = 0; s < size_t(kShotsPerPlayer); ++s)
        EXPECT_TRUE(SameShot(w->Match.Projectiles[0][s], reference->Match.Projectiles[0][s]))
            << "weapon " << weapon << " slot " << s << " angle noise " << n.angle;
    }
  }
}

// With seed 0 the sines vanish and the cosine term is 1: the swing is f.
TEST(FireWeapon, SeedZeroSwingsByExactlyTheSpreadFactor) {
  struct Case {
    int32_t weapon;
    float speed, swing;
  };
  for (const Case c : {Case{1, 60, 0.5f}, Case{8, 120, 2.0f}, Case{4, 60, 0.0f}}) {
    auto w = Arena();
    Fire(*w, c.weapon, 10, 0);
    const TProjectile& p = w->Match.Projectiles[0][0];
    const float a = 10 + c.swing;
    EXPECT_EQ(p.VX, float(c.speed * SinDeg(a))) << c.weapon;
    EXPECT_EQ(p.VY, float(c.speed * CosDeg(a))) << c.weapon;
    EXPECT_NEAR(PointAngle(0, 0, p.VX, p.VY), a, 1e-4) << c.weapon;
  }
}

TEST(FireWeapon, EachWeaponFliesWithItsKindMassAndLife) {
  struct Row {
    int32_t weapon, kind;
    float mass;
    int32_t life;
    uint8_t beam;
  };
  const Row rows[] = {{1, 0, 95, 15, 0},  {2, 0, 60, 10, 0},  {3, 2, 20, 29, 0},    {4, 0, 86, 15, 0},
                      {6, 0, 34, 7, 0},   {7, 0, 84.05f, 40, 0}, {8, 0, 154, 7, 0}, {9, 1, 15, 11, 1},
                      {20, 1, 30, 120, 0}, {22, 3, 1, 1, 0},  {24, 0, 40000, 2, 0}};
  for (const Row& r : rows) {
    auto w = Arena();
    Fire(*w, r.weapon, 45, 1.5f);
    const TProjectile& p = w->Match.Projectiles[0][0];
    EXPECT_EQ(p.Free, 0) << r.weapon;
    EXPECT_EQ(p.Kind, r.kind) << r.weapon;
    EXPECT_EQ(p.Mass, r.mass) << r.weapon;
    EXPECT_EQ(p.Life, r.life) << r.weapon;
    EXPECT_EQ(p.Beam, r.beam) << r.weapon;
    EXPECT_EQ(p.Weapon, r.weapon);
    EXPECT_EQ(p.Owner, 0);
    EXPECT_EQ(p.Value, 2);
    EXPECT_EQ(UsedSlots(*w), 1);
  }
  EXPECT_EQ(RangeLife(0.5f), 872);  // at least 1 pixel a tick
}

TEST(FireWeapon, PelletsFillSixSlotsWithOneId) {
  auto w = Arena();
  const int32_t id = Fire(*w, 5, 90, 3.3f);
  EXPECT_EQ(UsedSlots(*w), 6);
  for (size_t s = 0; s < 6; ++s) {
    const TProjectile& p = w->Match.Projectiles[0][s];
    EXPECT_EQ(p.ShotId, id);
    EXPECT_EQ(p.Kind, 0);
    EXPECT_EQ(p.Mass, 200);
    const float speed = Distance(0, 0, p.VX, p.VY);
    EXPECT_GE(speed, 29.99f);
    EXPECT_LE(speed, 60.01f);
    EXPECT_EQ(p.Life, RangeLife(speed));
    EXPECT_LE(AngleDiff(PointAngle(0, 0, p.VX, p.VY), 90), 8.01f);
  }
}

// With all 24 slots in flight a shot takes over slot 0; a reload only sounds
// and leaves every shot where it is.
TEST(FireWeapon, FullSlotsWrapToSlotZeroButAReloadMovesNothing) {
  auto w = Arena();
  for (int32_t i = 0; i < kShotsPerPlayer; ++i) Fire(*w, 6, float(i * 15));
  ASSERT_EQ(UsedSlots(*w), 24);
  const auto before = w->Match.Projectiles[0];

  const int32_t reloadId = Fire(*w, 6 + 9, 200);
  EXPECT_EQ(reloadId, 25);
  for (size_t s = 0; s < 24; ++s) EXPECT_TRUE(SameShot(w->Match.Projectiles[0][s], before[s])) << s;

  const int32_t id = Fire(*w, 3, 200);
  EXPECT_EQ(id, 26);
  EXPECT_EQ(w->Match.Projectiles[0][0].ShotId, 26);
  EXPECT_EQ(w->Match.Projectiles[0][0].Weapon, 3);
  EXPECT_EQ(w->Match.Projectiles[0][0].Kind, 2);
  for (size_t s = 1; s < 24; ++s) EXPECT_TRUE(SameShot(w->Match.Projectiles[0][s], before[s])) << s;
}

// Reloads (10..19) and ids without a row make an id (and a record) only.
TEST(FireWeapon, ReloadsAndUnknownIdsFireNothing) {
  for (int32_t weapon : {10, 14, 18, 19, 0, 21, 23, 25, 99, -4, 0x7FFF}) {
    auto w = Arena();
    const int32_t id = Fire(*w, weapon, 10);
    EXPECT_EQ(id, 1) << weapon;
    EXPECT_EQ(w->Match.ShotIdCounter, 1);
    EXPECT_EQ(UsedSlots(*w), 0) << weapon;
    EXPECT_EQ(w->Match.CameraShake, 0) << weapon;
    EXPECT_EQ(w->Match.LoopSounds[0].Ticks, 0) << weapon;
  }
}

TEST(FireWeapon, MatchOverKeepsOnlyTheId) {
  auto w = Arena();
  w->Match.MatchOver = true;
  EXPECT_EQ(Fire(*w, 8, 10), 1);
  EXPECT_EQ(Fire(*w, 8, 10), 2);
  EXPECT_EQ(Fire(*w, 8, 10, 0, 40), 40);
  EXPECT_EQ(w->Match.ShotIdCounter, 2);
  EXPECT_EQ(UsedSlots(*w), 0);
  EXPECT_EQ(w->Match.CameraShake, 0);
  EXPECT_EQ(w->Match.LoopSounds[0].Ticks, 0);
}

// New ids skip those of the shooter's live shots and any whose 16-bit wire
// form is -1 (which asks the receiver for an id of its own).
TEST(FireWeapon, NewIdsSkipLiveIdsAndTheWireMinusOne) {
  struct Case {
    int32_t counter;
    int32_t live;  // id of a live shot in slot 5, 0 none
    int32_t expected;
  };
  const Case cases[] = {{0, 0, 1},           {4, 5, 6},          {0xFFFE, 0, 0x10000},
                        {0xFFFE, 0x10000, 0x10001}, {0x1FFFE, 0, 0x20000}, {-3, 0, -2},
                        {-2, 0, 0},          {0x7FFFFFFF, 0, INT32_MIN}};
  for (const Case& c : cases) {
    auto w = Arena();
    w->Match.ShotIdCounter = c.counter;
    if (c.live) {
      w->Match.Projectiles[0][5].Free = 0;
      w->Match.Projectiles[0][5].ShotId = c.live;
    }
    EXPECT_EQ(Fire(*w, 1), c.expected) << c.counter;
    EXPECT_EQ(w->Match.ShotIdCounter, c.expected);
    EXPECT_NE(int16_t(uint16_t(uint32_t(c.expected))), -1);
  }
  // A given id is taken as it is, also one that is in use.
  auto w = Arena();
  EXPECT_EQ(Fire(*w, 1, 0, 0, 0xFFFF), 0xFFFF);
  EXPECT_EQ(Fire(*w, 1, 0, 0, 0xFFFF), 0xFFFF);
  EXPECT_EQ(w->Match.ShotIdCounter, 0);
}

TEST(FireWeapon, StartPointAdvancesUpToTheWall) {
  auto w = Arena();
  w->Map.WorldObjects.push_back(WallObject(1020, 1100));
  // Weapon 4 at angle 90 (to the right): 2 ahead of the shooter, then 32
  // on, which would be inside the wall: the shot starts at its face.
  Fire(*w, 4, 90);
  const TProjectile& p = w->Match.Projectiles[0][0];
  EXPECT_FALSE(IsSolidAt(*w, p.X, p.Y));
  EXPECT_NEAR(p.X, 1020, 1.01);
  EXPECT_NEAR(p.Y, 1000, 0.01);
  EXPECT_NEAR(p.OriginX, 1002, 0.01);
  // Angle 270 (left): open ground, 2 + 32 ahead.
  Fire(*w, 4, 270);
  EXPECT_NEAR(w->Match.Projectiles[0][1].X, 1000 - 34, 0.01);
  // The blast starts 32 ahead of the given point, or at the wall between.
  Fire(*w, 22, 90, 0, -1, 500, 700);
  EXPECT_NEAR(w->Match.Projectiles[0][2].X, 532, 0.01);
  EXPECT_NEAR(w->Match.Projectiles[0][2].Y, 700, 0.01);
  Fire(*w, 22, 90, 0, -1, 1010, 700);
  EXPECT_NEAR(w->Match.Projectiles[0][3].X, 1020, 1.01);
  EXPECT_EQ(w->Match.Projectiles[0][3].VX, 0);
}

TEST(FireWeapon, MinusTwoToThe31StandsForTheShooterAxisByAxis) {
  auto w = Arena();
  w->Match.Players[0].X = 1500.25f;
  w->Match.Players[0].Y = 2000.5f;
  Fire(*w, 22, 0, 0, -1, kAtShooter, 300);
  EXPECT_NEAR(w->Match.Projectiles[0][0].X, 1500.25f, 1e-3);
  EXPECT_NEAR(w->Match.Projectiles[0][0].Y, 332, 1e-3);
  Fire(*w, 22, 0, 0, -1, 700, kAtShooter);
  EXPECT_NEAR(w->Match.Projectiles[0][1].X, 700, 1e-3);
  EXPECT_NEAR(w->Match.Projectiles[0][1].Y, 2032.5f, 1e-3);
}

// The shake is felt at the listener: the local player, or the camera centre
// while there is none (LocalSlot -1 or out of range).
TEST(FireWeapon, CameraShakeIsFeltAtTheListener) {
  struct Case {
    int32_t localSlot;
    float cameraX, cameraY;
    float shake;
  };
  // The shot is fired by slot 3 at (2320, 2240); slot 0 stands at (1000, 1000).
  const Case cases[] = {{3, 0, 0, 22},        {0, 0, 0, 0},       {-1, 2000, 2000, 22},
                        {-1, 2000 - 128, 2000, 11}, {-1, 0, 0, 0}, {40, 2000, 2000, 22}};
  for (const Case& c : cases) {
    auto w = Arena();
    TPlayer& s = w->Match.Players[3];
    s.Absent = s.Dead = 0;
    s.X = 2320;
    s.Y = 2240;
    w->Match.LocalSlot = c.localSlot;
    w->Match.CameraX = c.cameraX;
    w->Match.CameraY = c.cameraY;
    Fire(*w, 7, 0, 0, -1, kAtShooter, kAtShooter, 3);
    EXPECT_NEAR(w->Match.CameraShake, c.shake, 1e-4) << c.localSlot << " " << c.cameraX;
  }
  // The gain is capped, and a zoomed camera centre is found in world pixels.
  auto w = Arena();
  for (int i = 0; i < 5; ++i) Fire(*w, 1);
  EXPECT_EQ(w->Match.CameraShake, 20);
  w->Match.LocalSlot = -1;
  w->Match.ZoomX = w->Match.ZoomY = 2;
  w->Match.CameraX = 1000 * 2 - 320;
  w->Match.CameraY = 1000 * 2 - 240;
  float x = 0, y = 0;
  HearingPoint(*w, x, y);
  EXPECT_FLOAT_EQ(x, 1000);
  EXPECT_FLOAT_EQ(y, 1000);
}

TEST(FireWeapon, AutomaticWeaponsKeepTheirLoopRunning) {
  auto w = Arena();
  Fire(*w, 6);
  Fire(*w, 6);
  EXPECT_EQ(w->Match.LoopSounds[0].Ticks, 8);
  EXPECT_EQ(w->Match.LoopSounds[0].TailKind, 2);
  Fire(*w, 8);
  EXPECT_EQ(w->Match.LoopSounds[0].Ticks, 16);
  EXPECT_EQ(w->Match.LoopSounds[0].TailKind, 3);
  // A dead shooter's shot still flies, but is not heard.
  w->Match.Players[0].Dead = 1;
  Fire(*w, 6);
  EXPECT_EQ(w->Match.LoopSounds[0].Ticks, 16);
  EXPECT_EQ(UsedSlots(*w), 4);
}

// Every weapon's sounds: near or loop (at the shot point, weapons 7 and 9 at
// the shooter), far (at the listener), reload and flight, with their owners.
TEST(FireWeapon, EachWeaponIsHeardFromItsTable) {
  struct Heard {
    int32_t id, owner, x;
    bool operator==(const Heard&) const = default;
  };
  constexpr int32_t kShooter = 1004, kListener = 1001, kFlight = 1033 + 3 * 24;
  constexpr int32_t kPoint = 1400, kAtShooterX = 1500, kAtListener = 1000;
  struct Row {
    int32_t weapon;
    bool alive;
    std::vector<Heard> heard;
  };
  const Row rows[] = {
      {1, true, {{9, kShooter, kPoint}}},
      {2, true, {{0, kShooter, kPoint}, {32, kListener, kAtListener}}},
      {3, true, {{18, kShooter, kPoint}, {33, kListener, kAtListener}, {46, kFlight, kPoint}}},
      {4, true, {{20, kShooter, kPoint}, {32, kListener, kAtListener}}},
      {5, true, {{22, kShooter, kPoint}, {32, kListener, kAtListener}}},
      {6, true, {{25, kShooter, kPoint}, {32, kListener, kAtListener}}},
      {7, true, {{34, kShooter, kAtShooterX}, {36, kListener, kAtListener}}},
      {8, true, {{38, kShooter, kPoint}, {32, kListener, kAtListener}}},
      {9, true, {{39, kShooter, kAtShooterX}, {32, kListener, kAtListener}}},
      {20, true, {{47, kFlight, kPoint}}},
      {22, true, {}},
      {24, true, {{68, kShooter, kPoint}}},
      {10, true, {{10, kShooter, kPoint}}},
      {11, true, {{11, kShooter, kPoint}}},
      {12, true, {{17, kShooter, kPoint}}},
      {13, true, {{19, kShooter, kPoint}}},
      {14, true, {{23, kShooter, kPoint}}},
      {15, true, {{26, kShooter, kPoint}}},
      {16, true, {{35, kShooter, kPoint}}},
      {17, true, {{41, kShooter, kPoint}}},
      {18, true, {{42, kShooter, kPoint}}},
      {19, true, {}},
      // A dead shooter: the far sound and the flight sound only.
      {4, false, {{32, kListener, kAtListener}}},
      {3, false, {{33, kListener, kAtListener}, {46, kFlight, kPoint}}},
      {10, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "weapon " << r.weapon << " alive " << r.alive);
    auto w = Arena();
    RecordingSounds sound;
    w->Services.Sound = &sound;
    TPlayer& s = w->Match.Players[3];
    s.Absent = 0;
    s.Spawned = 1;
    s.Dead = r.alive ? 0 : 1;
    s.X = 1500;
    s.Y = 1000;
    Fire(*w, r.weapon, 0, 0, -1, 1400, 1000, 3);
    std::vector<Heard> heard;
    for (const TChannelProp& c : w->SoundChannels) heard.push_back({c.SoundId, c.Owner, c.X});
    EXPECT_EQ(heard, r.heard);
    // The far sound fades in with distance while the shooter is heard near.
    for (const TChannelProp& c : w->SoundChannels) {
      if (c.Owner != kListener) continue;
      EXPECT_NEAR(c.Factor, r.alive ? 1 - (255 - 400 * 255 / 1200) / 255.0 : 1, 0.01);
    }
  }
}

TEST(SendWeaponDrop, QueuesTheItemUnlessNoOneCouldTakeIt) {
  auto w = Arena();
  FakeNet net;
  w->Services.Net = &net;
  SendWeaponDrop(*w, 6, 13, 1234.9f, -20.5f);
  ASSERT_EQ(net.queued.size(), 1u);
  EXPECT_EQ(net.queued[0], std::string("\x20\x00\x00\x00\xD2\x04\xEC\xFF\x06\x00\x0D\x00", 12));

  struct Case {
    uint8_t mutators;
    bool connected;
    int32_t weapon;
  };
  for (const Case c : {Case{mutInstaGib, true, 6}, Case{mutKnifeEncounter, true, 6}, Case{0, false, 6},
                       Case{0, true, 0}, Case{0, true, 20}}) {
    net.queued.clear();
    w->Match.MutatorFlags = c.mutators;
    net.connected = c.connected;
    SendWeaponDrop(*w, c.weapon, 1, 10, 10);
    EXPECT_TRUE(net.queued.empty()) << int(c.mutators) << c.connected << c.weapon;
  }
}

}  // namespace
