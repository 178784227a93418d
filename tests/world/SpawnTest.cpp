#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "FakeServices.h"
#include "world/Spawn.h"
#include "world/World.h"

namespace {

// Random numbers from a script; 0 once it runs out.
struct ScriptedRandom : TRandom {
  std::deque<int32_t> below;
  std::vector<int32_t> asked;  // the n of every Below call
  double Uniform() override { return 0; }
  int32_t Below(int32_t n) override {
    asked.push_back(n);
    if (below.empty()) return 0;
    const int32_t v = below.front();
    below.pop_front();
    return v;
  }
};

struct SpawnRig {
  SpawnRig() : w(std::make_unique<TWorld>()) {
    w->Services.RandomOverride = &random;
    w->Services.Input = &input;
    w->Services.FrontEnd = &front;
  }
  TPlayer& Player(int32_t slot) { return w->Match.Players[size_t(slot)]; }
  void Living(int32_t slot, float x, float y) {
    TPlayer& p = Player(slot);
    p.Absent = p.Dead = 0;
    p.X = x;
    p.Y = y;
  }

  ScriptedRandom random;
  FakeInput input;
  FakeFrontEnd front;
  std::unique_ptr<TWorld> w;
};

}  // namespace

// Where a player appears and which waypoint it takes.
TEST(Spawn, PlaceAndWaypoint) {
  struct Case {
    const char* name;
    std::vector<TSpawnPoint> points;
    std::vector<TWayPoint> waypoints;
    int8_t team;
    int32_t gameType;
    bool randomChoice;
    std::vector<std::pair<float, float>> living;  // slots 1, 2, ...
    std::vector<int32_t> randoms;
    float x, y;
    int32_t waypoint;
  };
  auto wp = [](int32_t x, int32_t y, int32_t team) {
    TWayPoint p;
    p.X = x;
    p.Y = y;
    p.Team = team;
    return p;
  };
  const Case cases[] = {
      {"nobody alive: the first point", {{100, 100, -1}, {3000, 3000, -1}}, {}, -1, 0, false, {}, {}, 100, 100, -1},
      {"farthest from the living",
       {{100, 100, -1}, {3000, 3000, -1}, {500, 500, -1}},
       {},
       -1, 0, false, {{200, 200}, {400, 600}}, {}, 3000, 3000, -1},
      {"nearest living counts", {{0, 0, -1}, {1000, 0, -1}}, {}, -1, 0, false, {{1000, 100}, {-1500, 0}}, {},
       0, 0, -1},
      {"a tie keeps the earlier", {{1000, 0, -1}, {0, 1000, -1}}, {}, -1, 0, false, {{0, 0}}, {}, 1000, 0, -1},
      {"random choice", {{100, 100, -1}, {200, 200, -1}, {300, 300, -1}}, {}, -1, 0, true, {}, {2}, 300, 300, -1},
      {"team game: random among the fitting",
       {{100, 100, 0}, {200, 200, 1}, {300, 300, -1}, {400, 400, 1}},
       {},
       1, 1, false, {}, {1}, 300, 300, -1},
      {"team filter", {{100, 100, 0}, {200, 200, 1}}, {}, 1, 0, false, {{210, 210}}, {}, 200, 200, -1},
      {"a point of no team serves both", {{100, 100, 1}, {300, 300, -1}}, {}, 0, 0, false, {}, {}, 300, 300, -1},
      {"a player of no team fits every point", {{100, 100, 0}, {3000, 3000, 1}}, {}, -1, 0, false, {{150, 150}}, {},
       3000, 3000, -1},
      {"no fitting point: any point", {{100, 100, 0}, {900, 900, 0}}, {}, 1, 0, false, {{880, 880}}, {}, 100, 100,
       -1},
      {"team game, no fitting point: random among all", {{100, 100, 0}, {900, 900, 0}, {500, 500, 0}}, {}, 1, 1,
       false, {}, {1}, 900, 900, -1},
      {"no spawn points: the map centre", {}, {wp(2048, 2100, -1)}, -1, 0, false, {}, {}, 2048, 2048, 0},
      {"waypoint at 300 px is out of reach",
       {{1000, 1000, -1}},
       {wp(1300, 1000, -1), wp(1000, 1299, -1)},
       -1, 0, false, {}, {}, 1000, 1000, 1},
      {"only a waypoint at 300 px", {{1000, 1000, -1}}, {wp(1000, 700, -1)}, -1, 0, false, {}, {}, 1000, 1000, -1},
      {"within 300 px on each axis, yet farther away",
       {{1000, 1000, -1}},
       {wp(1250, 1250, -1), wp(800, 1210, -1), wp(1290, 1000, -1)},
       -1, 0, false, {}, {}, 1000, 1000, 1},
      {"the nearest waypoint", {{1000, 1000, -1}}, {wp(1200, 1000, -1), wp(1100, 1000, -1), wp(1150, 1000, -1)},
       -1, 0, false, {}, {}, 1000, 1000, 1},
      {"waypoint of the other team skipped",
       {{1000, 1000, -1}},
       {wp(1010, 1000, 1), wp(1100, 1000, -1), wp(1005, 1000, 0)},
       0, 0, false, {}, {}, 1000, 1000, 2},
      {"waypoint teams fit a player of no team only when of no team",
       {{1000, 1000, -1}},
       {wp(1010, 1000, 1), wp(1100, 1000, -1)},
       -1, 0, false, {}, {}, 1000, 1000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpawnRig r;
    r.w->Map.SpawnPoints = c.points;
    r.w->Map.WayPoints = c.waypoints;
    r.w->GameType = c.gameType;
    for (size_t i = 0; i < c.living.size(); ++i) r.Living(int32_t(i + 1), c.living[i].first, c.living[i].second);
    r.random.below.assign(c.randoms.begin(), c.randoms.end());
    TPlayer& p = r.Player(0);
    p.Team = c.team;

    SpawnPlayer(*r.w, p, 0, c.randomChoice);
    EXPECT_EQ(p.X, c.x);
    EXPECT_EQ(p.Y, c.y);
    EXPECT_EQ(p.SpawnX, c.x);
    EXPECT_EQ(p.SpawnY, c.y);
    EXPECT_EQ(p.AimX, c.x);
    EXPECT_EQ(p.AimY, c.y - 80);
    EXPECT_EQ(p.Waypoint, c.waypoint);
    for (int32_t h : p.WaypointHistory) ASSERT_EQ(h, c.waypoint);
    EXPECT_EQ(p.Dead, 0);
    EXPECT_EQ(p.Team, c.team);
  }
}

TEST(Spawn, StartingWeaponsByMutator) {
  struct Case {
    uint8_t mutators;
    uint8_t weapon;
    int32_t slot;  // the slot holding the starting weapon
    int32_t reserve, clip;
    uint8_t slot1Owned;
    int32_t slot1Reserve, slot1Clip;
  };
  const Case cases[] = {
      {0, 1, 1, 208, 0, 1, 208, 0},
      {mutRocketFrenzy, 3, 3, 4, 0, 0, 0, 0},
      {mutInstaGib, 7, 7, 0, 999, 0, 0, 0},
      {mutRocketFrenzy | mutInstaGib, 3, 3, 4, 0, 0, 0, 0},
      {mutKnifeEncounter, 1, 1, 0, 1, 1, 0, 1},
      {mutRocketFrenzy | mutKnifeEncounter, 3, 3, 4, 0, 0, 0, 1},  // the knife's clip while not owned
      {mutNoRope | mutLastManStanding, 1, 1, 208, 0, 1, 208, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mutators));
    SpawnRig r;
    r.w->Match.MutatorFlags = c.mutators;
    TPlayer& p = r.Player(0);
    p.WeaponSlots[5] = TWeaponSlot{1, 30, 7, 4, -60};
    p.WeaponSlots[1].SavedCooldown = 3;
    p.Weapon = 5;

    SpawnPlayer(*r.w, p, 0, true);
    EXPECT_EQ(p.Weapon, c.weapon);
    EXPECT_EQ(p.RopeReturnWeapon, c.weapon);
    const TWeaponSlot& held = p.WeaponSlots[size_t(c.slot)];
    EXPECT_EQ(held.Owned, 1);
    EXPECT_EQ(held.Reserve, c.reserve);
    EXPECT_EQ(held.Clip, c.clip);
    EXPECT_EQ(p.WeaponSlots[1].Owned, c.slot1Owned);
    EXPECT_EQ(p.WeaponSlots[1].Reserve, c.slot1Reserve);
    EXPECT_EQ(p.WeaponSlots[1].Clip, c.slot1Clip);
    EXPECT_EQ(p.WeaponSlots[1].SavedCooldown, 0);
    EXPECT_EQ(p.WeaponSlots[0].Owned, 1);
    EXPECT_EQ(p.WeaponSlots[0].Clip, 1);
    EXPECT_EQ(p.WeaponSlots[5].Owned, 0);
    EXPECT_EQ(p.WeaponSlots[5].Clip, 0);
  }
}

// The per-life fields, the cursor, night vision and the grenade timer.
TEST(Spawn, ResetsTheLife) {
  struct Case {
    const char* name;
    int32_t gameType;
    bool localGame;
    int32_t slot, localSlot;
    int32_t respawnDelay;
    int32_t grenadeTimer;
    bool cursorCentred;
    std::deque<int32_t> randoms;  // team games draw the point first
  };
  const Case cases[] = {
      {"free-for-all, local player of a local game", 0, true, 0, 0, 80, 400, true, {}},
      {"team game, a bot of a local game", 1, true, 3, 0, 80, 123, false, {0, 123}},
      {"free-for-all, a bot of a local game", 0, true, 4, 0, 80, 799, false, {799}},
      {"capture the flag, network game", 2, false, 3, 3, 200, 400, true, {0}},
      {"network game, no local slot", 0, false, 5, -1, 80, 400, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpawnRig r;
    r.front.width = 1281;
    r.front.height = 721;
    r.input.cursorX = r.input.cursorY = 7;
    r.random.below = c.randoms;
    r.w->Map.SpawnPoints = {{500, 600, -1}};
    r.w->GameType = c.gameType;
    r.w->LocalGame = c.localGame;
    r.w->Match.LocalSlot = c.localSlot;
    r.w->Match.NoctoBattery = 5;
    TPlayer& p = r.Player(c.slot);
    p.Absent = 0;
    p.KnifeCooldown = 3;
    p.SpawnProtection = 0;
    p.RopeShots = p.RopeCooldown = 4;
    p.TapTimer = {1, 2, 3, 4};
    p.HeadShotMark = p.Sliding = p.RopeOut = p.RopeReturning = 1;
    p.NoctoLatch = p.PrevWeaponLatch = p.NextWeaponLatch = 1;
    p.Spawned = 0;
    p.FireInterval = p.HurtTimer = p.FireCooldown = p.ReloadLength = 9;
    p.VelX = p.VelY = 3;
    p.Health = 4;
    p.StreakTimer = p.Armour = p.MoveTimer = p.Regeneration = p.Spread = 6;
    p.BotFire = p.WasDead = p.Moving = 1;
    p.StreakCount = 2;  // kept: the streak ends with its window

    SpawnPlayer(*r.w, p, c.slot, false);
    EXPECT_EQ(p.RespawnDelay, c.respawnDelay);
    EXPECT_EQ(p.GrenadeTimer, c.grenadeTimer);
    EXPECT_EQ(r.input.cursorX, c.cursorCentred ? 640.0f : 7.0f);
    EXPECT_EQ(r.input.cursorY, c.cursorCentred ? 360.0f : 7.0f);
    EXPECT_EQ(r.w->Match.NoctoBattery, c.cursorCentred ? 800 : 5);

    EXPECT_EQ(p.KnifeCooldown, 0);
    EXPECT_EQ(p.SpawnProtection, 80);
    EXPECT_EQ(p.RopeShots + p.RopeCooldown, 0);
    EXPECT_EQ(p.TapTimer, (std::array<int32_t, 4>{}));
    EXPECT_EQ(p.HeadShotMark + p.Sliding + p.RopeOut + p.RopeReturning, 0);
    EXPECT_EQ(p.NoctoLatch + p.PrevWeaponLatch + p.NextWeaponLatch, 0);
    EXPECT_EQ(p.Spawned, 1);
    EXPECT_EQ(p.FireInterval + p.HurtTimer + p.FireCooldown + p.ReloadLength, 0);
    EXPECT_EQ(p.VelX, 0);
    EXPECT_EQ(p.VelY, 0);
    EXPECT_EQ(p.Health, 100);
    EXPECT_EQ(p.StreakTimer + p.Armour + p.MoveTimer + p.Regeneration + p.Spread, 0);
    EXPECT_EQ(p.BotFire + p.WasDead + p.Moving + p.Dead, 0);
    EXPECT_EQ(p.StreakCount, 2);
    EXPECT_EQ(p.X, 500);
  }
}

TEST(Spawn, RespawnRequest) {
  constexpr int32_t kKey = 19;
  struct Case {
    const char* name;
    bool bot;
    int32_t key;       // bound to Respawn
    bool held;         // that key is down
    int32_t delay;
    uint8_t mutators;
    bool playingBack;
    bool spawns;
  };
  const Case cases[] = {
      {"key held", false, kKey, true, 0, 0, false, true},
      {"key not held", false, kKey, false, 0, 0, false, false},
      {"delay running", false, kKey, true, 1, 0, false, false},
      {"delay run past 0", false, kKey, true, -3, 0, false, true},
      {"bot without key", true, kKey, false, 0, 0, false, true},
      {"bot waiting", true, kKey, false, 5, 0, false, false},
      {"last man standing", false, kKey, true, 0, mutLastManStanding, false, false},
      {"bot under last man standing", true, kKey, false, 0, mutLastManStanding, false, false},
      {"playback ignores the key", false, kKey, true, 0, 0, true, false},
      {"mouse button bound", false, -2, true, 0, 0, false, true},
      {"code 0 reads as not held", false, 0, true, 0, 0, false, false},
      {"code 256 reads as not held", false, 256, true, 0, 0, false, false},
      {"code -4 reads as not held", false, -4, true, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpawnRig r;
    r.w->Map.SpawnPoints = {{500, 600, -1}};
    r.w->Match.MutatorFlags = c.mutators;
    r.w->PlayingBack = c.playingBack;
    r.input.keys[TAction::Respawn] = c.key;
    if (c.held) r.input.down.insert(c.key);
    TPlayer& p = r.Player(2);
    p.Absent = 0;
    p.RespawnDelay = c.delay;

    RespawnInput(*r.w, p, c.bot, 2);
    EXPECT_EQ(p.Dead, c.spawns ? 0 : 1);
    EXPECT_EQ(p.X, c.spawns ? 500.0f : 0.0f);
  }
}

// A user who respawns joins the client's own team and starts counting anew;
// a bot keeps its team.
TEST(Spawn, RespawnTakesTheOwnTeam) {
  for (bool bot : {false, true}) {
    SCOPED_TRACE(bot);
    SpawnRig r;
    r.w->Map.SpawnPoints = {{100, 100, 0}, {900, 900, 1}};
    r.w->OwnTeam = 1;
    r.w->Match.MyFrags = 5;
    r.input.keys[TAction::Respawn] = 19;
    r.input.down.insert(19);
    TPlayer& p = r.Player(0);
    p.Team = 0;
    p.RespawnDelay = 0;

    RespawnInput(*r.w, p, bot, 0);
    EXPECT_EQ(p.Dead, 0);
    EXPECT_EQ(p.Team, bot ? 0 : 1);
    EXPECT_EQ(r.w->Match.MyFrags, bot ? 5 : 0);
    EXPECT_EQ(p.X, bot ? 100.0f : 900.0f);
  }
}
