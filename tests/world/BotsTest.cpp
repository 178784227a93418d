#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "world/Bots.h"
#include "world/Collision.h"
#include "world/Geometry.h"
#include "world/World.h"

namespace {

struct Wp {
  int32_t x, y, team;
  std::vector<int32_t> joints;
  int32_t emergency = -1;
};

// Answers Below from a queue (0 when empty) and remembers every n asked.
struct ScriptedRandom : TRandom {
  std::deque<int32_t> answers;
  std::vector<int32_t> asked;
  double Uniform() override { return 0; }
  int32_t Below(int32_t n) override {
    asked.push_back(n);
    int32_t a = 0;
    if (!answers.empty()) {
      a = answers.front();
      answers.pop_front();
    }
    return a;
  }
};

constexpr int32_t kRedBaseX = 500, kRedBaseY = 500, kBlueBaseX = 3500, kBlueBaseY = 3500;

// A map with one wall, x 980..1020 and y 600..1400, the two flag bases and
// the given waypoints; the flags stand on their bases.
class BotTest : public ::testing::Test {
 protected:
  void Load(const std::vector<Wp>& waypoints = {}) {
    std::string ini = "[RedFlagBase]\r\nxpos=" + std::to_string(kRedBaseX) + "\r\nypos=" + std::to_string(kRedBaseY) +
                      "\r\n[BlueFlagBase]\r\nxpos=" + std::to_string(kBlueBaseX) +
                      "\r\nypos=" + std::to_string(kBlueBaseY) +
                      "\r\n[Object_0]\r\nname=Wall\r\nxpos=1000\r\nypos=1000\r\n";
    for (size_t n = 0; n < waypoints.size(); ++n) {
      const Wp& p = waypoints[n];
      ini += "[WayPt_" + std::to_string(n) + "]\r\nxpos=" + std::to_string(p.x) + "\r\nypos=" + std::to_string(p.y) +
             "\r\nteam=" + std::to_string(p.team) + "\r\nemergency=" + std::to_string(p.emergency) + "\r\n";
      for (size_t j = 0; j < p.joints.size(); ++j)
        ini += "joint" + std::to_string(j) + "=" + std::to_string(p.joints[j]) + "\r\n";
    }
    fx.WriteGrid("botyard", TMapGrid{});
    fx.WriteIni("botyard", ini);
    fx.WriteObject("Wall", {WallFace(-0.4, 0.4, 0, -8, 8)},
                   {{-20, -400, 20, -400, 20, 400}, {-20, -400, 20, 400, -20, 400}});
    fx.Use(*w);
    LoadMap(*w, "botyard");
    ASSERT_EQ(w->Map.WayPoints.size(), waypoints.size());
    for (TFlag& f : w->Match.Flags) ResetFlag(*w, f);
    w->Services.RandomOverride = &random;
  }

  TPlayer& Place(int32_t slot, float x, float y, int8_t team = -1) {
    TPlayer& p = w->Match.Players[size_t(slot)];
    p.Absent = 0;
    p.Dead = 0;
    p.X = x;
    p.Y = y;
    p.Team = team;
    w->Match.PlayerList[size_t(slot)].Id = 1000 + 10 * slot;
    return p;
  }

  // A bot standing on waypoint `current`, having come from `left`.
  TPlayer& BotOnWaypoint(int32_t current, int32_t left, int8_t team = -1) {
    const TWayPoint& p = w->Map.WayPoints[size_t(current)];
    TPlayer& bot = Place(0, float(p.X), float(p.Y), team);
    bot.Waypoint = current;
    bot.WaypointHistory.fill(left);
    return bot;
  }

  MapFixture fx;
  ScriptedRandom random;
  std::unique_ptr<TWorld> w = std::make_unique<TWorld>();
};

TEST_F(BotTest, TheWallBlocksTheSight) {
  Load();
  ASSERT_TRUE(IsSolidAt(*w, 995, 1000));
  const TPlayer& bot = Place(0, 700, 1000);
  struct Case {
    float x, y;
    bool seen;
  } cases[] = {
      {1179, 1000, false},  // behind the wall
      {700, 1479, true},    // the open way down
      {1000, 1500, true},   // past the wall's lower end
      {990, 1000, false},   // inside: the last sample, 288 px out, is solid
      {985, 1000, true},    // inside, but the last sample (272 px) falls short of the wall
      {700, 1000, true},    // the bot's own place
  };
  for (const auto& c : cases) EXPECT_EQ(BotCanSee(*w, bot, c.x, c.y), c.seen) << c.x << "," << c.y;
  // Standing inside an obstacle, a bot sees nothing.
  const TPlayer& walled = Place(1, 995, 1000);
  EXPECT_FALSE(BotCanSee(*w, walled, 995, 1010));
}

TEST_F(BotTest, TargetIsAVisibleEnemyBelow480Px) {
  Load();
  struct Case {
    const char* what;
    int32_t gameType;
    int8_t botTeam;
    float x, y;
    int8_t team;
    uint8_t dead;
    int32_t id;
    int32_t target;
  } cases[] = {
      {"479 px behind the wall", 0, 0, 1179, 1000, 1, 0, 1010, -1},
      {"479 px in the open", 0, 0, 700, 1479, 1, 0, 1010, 1},
      {"480 px in the open", 0, 0, 700, 1480, 1, 0, 1010, -1},
      {"free-for-all: a team mate too", 0, 0, 700, 1300, 0, 0, 1010, 1},
      {"team game: a team mate is no enemy", 1, 0, 700, 1300, 0, 0, 1010, -1},
      {"team game: the other team", 1, 0, 700, 1300, 1, 0, 1010, 1},
      {"capture the flag: the other team", 2, 1, 700, 1300, 0, 0, 1010, 1},
      {"team game: both without a team", 1, -1, 700, 1300, -1, 0, 1010, -1},
      {"team game: a teamless enemy", 1, 0, 700, 1300, -1, 0, 1010, 1},
      {"dead", 0, 0, 700, 1300, 1, 1, 1010, -1},
      {"not in the player list", 0, 0, 700, 1300, 1, 0, -1, -1},
  };
  for (const auto& c : cases) {
    w->GameType = c.gameType;
    TPlayer& bot = Place(0, 700, 1000, c.botTeam);
    TPlayer& other = Place(1, c.x, c.y, c.team);
    other.Dead = c.dead;
    w->Match.PlayerList[1].Id = c.id;
    w->Match.BotTarget[0] = 7;
    EXPECT_EQ(FindBotTarget(*w, bot, 0), c.target) << c.what;
    EXPECT_EQ(w->Match.BotTarget[0], c.target) << c.what;
  }
}

TEST_F(BotTest, TheNearestWinsAndATieKeepsTheLowerSlot) {
  Load();
  TPlayer& bot = Place(5, 700, 1000);
  Place(9, 700, 1300);
  Place(12, 700, 1200);  // nearest
  Place(3, 1100, 1000);  // nearer, but behind the wall
  EXPECT_EQ(FindBotTarget(*w, bot, 5), 12);
  Place(2, 700, 800);  // as near as slot 12, and earlier
  EXPECT_EQ(FindBotTarget(*w, bot, 5), 2);
  // The bot's own slot is never its target, wherever the bot stands.
  w->Match.Players[5].X = 700;
  EXPECT_EQ(FindBotTarget(*w, w->Match.Players[5], 5), 2);
  EXPECT_EQ(FindBotTarget(*w, bot, 32), -1);
}

TEST_F(BotTest, FlagGoalsNeedALooseFlagAwayFromItsBase) {
  Load();
  struct Case {
    const char* what;
    int8_t botTeam;
    int32_t flag;  // the flag moved off its base
    int32_t fx, fy, carrier;
    bool own, enemy;
  } cases[] = {
      {"own flag loose", 0, 0, 700, 700, -1, true, false},
      {"own flag level with its base on x", 0, 0, kRedBaseX, 700, -1, false, false},
      {"own flag level with its base on y", 0, 0, 700, kRedBaseY, -1, false, false},
      {"own flag carried", 0, 0, 700, 700, 1010, false, false},
      {"own flag at 300 px", 0, 0, 800, 1100, -1, false, false},
      {"own flag just inside 300 px", 0, 0, 800, 1099, -1, true, false},
      {"enemy flag loose", 0, 1, 900, 900, -1, false, true},
      {"blue bot, red flag loose", 1, 0, 900, 900, -1, false, true},
      {"blue bot, own flag loose", 1, 1, 900, 900, -1, true, false},
      {"enemy flag behind the wall", 0, 1, 1150, 1000, -1, false, false},
      {"a bot without a team", -1, 0, 700, 700, -1, false, false},
  };
  for (const auto& c : cases) {
    const bool behindWall = std::string(c.what).find("wall") != std::string::npos;
    TPlayer& bot = Place(0, behindWall ? 900 : 800, behindWall ? 1000 : 800, c.botTeam);
    for (TFlag& f : w->Match.Flags) ResetFlag(*w, f);
    TFlag& f = w->Match.Flags[size_t(c.flag)];
    f.X = c.fx;
    f.Y = c.fy;
    f.Carrier = c.carrier;
    EXPECT_EQ(OwnFlagReachable(*w, bot), c.own) << c.what;
    EXPECT_EQ(EnemyFlagReachable(*w, bot), c.enemy) << c.what;
  }
}

TEST_F(BotTest, AimLagsOneTickBehindTheTargetAndReleasesSemiAutomatics) {
  Load();
  struct Case {
    uint8_t weapon;
    int32_t tenths;
    uint8_t fire;
  } cases[] = {
      {4, 10, 0}, {4, 11, 1}, {4, 0, 0}, {5, 20, 0}, {5, 25, 1}, {5, 7, 1}, {1, 10, 1}, {9, 0, 1},
  };
  for (const auto& c : cases) {
    TPlayer& bot = Place(0, 700, 1000);
    bot.Weapon = c.weapon;
    bot.BotFire = 0;
    TPlayer& t = Place(1, 700, 1400);
    t.VelX = 2;
    t.VelY = -3;
    w->GameClockTenths = c.tenths;
    ASSERT_EQ(FindBotTarget(*w, bot, 0), 1);
    BotAimPoint(*w, bot, 0);
    EXPECT_EQ(bot.BotFire, c.fire) << int(c.weapon) << " at " << c.tenths;
    // Distance 400: the wobble has radius 4 at angle GameClock * 15.
    const double a = double(w->GameClock()) * 15;
    EXPECT_NEAR(bot.AimX, 700 - 2 + 4 * SinDeg(a), 1e-3) << c.tenths;
    EXPECT_NEAR(bot.AimY, 1400 + 3 + 4 * CosDeg(a), 1e-3) << c.tenths;
  }
  // Slot 3 turns the wobble by 39 degrees.
  TPlayer& bot = Place(3, 700, 1000);
  w->Match.PlayerList[0].Id = -1;
  w->GameClockTenths = 0;
  ASSERT_EQ(FindBotTarget(*w, bot, 3), 1);
  BotAimPoint(*w, bot, 3);
  EXPECT_NEAR(bot.AimX, 698 + 4 * SinDeg(39), 1e-3);
  EXPECT_NEAR(bot.AimY, 1403 + 4 * CosDeg(39), 1e-3);
}

TEST_F(BotTest, WithoutATargetTheAimWandersNearTheBot) {
  Load();
  struct Case {
    int32_t slot, tenths;
    bool movesX, movesY;
  } cases[] = {
      {0, 50, true, true},   {0, 30, false, false}, {0, 41, true, true}, {0, 40, false, false},
      {1, 0, false, false},  // 13 and -13: a negative remainder never passes 40
      {1, 30, true, false},  // 43 and 17
      {2, 70, false, true},  // 96 mod 80 = 16 and 44
      {3, 100, true, true},  // 139 mod 80 = 59 and 61
  };
  for (const auto& c : cases) {
    TPlayer& bot = Place(c.slot, 2000, 2000);
    bot.AimX = 2000;
    bot.AimY = 2000;
    bot.BotFire = 0;
    w->GameClockTenths = c.tenths;
    w->Match.BotTarget[size_t(c.slot)] = -1;
    BotAimPoint(*w, bot, c.slot);
    const double a = double(w->GameClock()) * 15;
    const double dx = c.movesX ? 30 * SinDeg(a + c.slot * 13) : 0;
    const double dy = c.movesY ? 30 * SinDeg(a - c.slot * 13) : 0;
    EXPECT_NEAR(bot.AimX, 2000 + dx, 1e-3) << c.slot << " at " << c.tenths;
    EXPECT_NEAR(bot.AimY, 2000 + dy, 1e-3) << c.slot << " at " << c.tenths;
    EXPECT_EQ(bot.BotFire, 0);
  }
  // An aim point far off is pulled back within 640 x 480 px.
  TPlayer& bot = Place(0, 2000, 2000);
  w->GameClockTenths = 0;
  bot.AimX = 5000;
  bot.AimY = -100;
  BotAimPoint(*w, bot, 0);
  EXPECT_EQ(bot.AimX, 2640);
  EXPECT_EQ(bot.AimY, 1520);
  bot.AimX = -100;
  bot.AimY = 9000;
  BotAimPoint(*w, bot, 0);
  EXPECT_EQ(bot.AimX, 1360);
  EXPECT_EQ(bot.AimY, 2480);
}

TEST_F(BotTest, WithoutAWaypointTheBotGoesForItsTarget) {
  Load();
  struct Case {
    float dx, dy;  // target relative to the bot
    bool up, down, left, right;
  } cases[] = {
      {150, -50, false, false, false, true},  {-150, 150, false, true, true, false},
      {100, -100, false, false, false, false}, {101, -101, true, false, false, true},
      {-101, 0, false, false, true, false},
  };
  for (const auto& c : cases) {
    TPlayer& bot = Place(0, 2000, 2000);
    bot.Waypoint = -1;
    bot.FireCooldown = 3;
    Place(1, 2000 + c.dx, 2000 + c.dy);
    ASSERT_EQ(FindBotTarget(*w, bot, 0), 1);
    const TBotSteering s = BotSteering(*w, bot, 0);
    EXPECT_EQ(s.Up, c.up) << c.dx << "," << c.dy;
    EXPECT_EQ(s.Down, c.down) << c.dx << "," << c.dy;
    EXPECT_EQ(s.Left, c.left) << c.dx << "," << c.dy;
    EXPECT_EQ(s.Right, c.right) << c.dx << "," << c.dy;
    EXPECT_EQ(bot.FireCooldown, 3);
  }
}

TEST_F(BotTest, ABotWithNoWaypointAndNoTargetStandsStill) {
  Load({{2000, 2000, -1, {}}});
  // -1, and indices past the list, both mean no waypoint.
  for (int32_t waypoint : {-1, 1, 99, -7}) {
    TPlayer& bot = Place(0, 2100, 2100);
    bot.Waypoint = waypoint;
    bot.FireCooldown = 5;
    ASSERT_EQ(FindBotTarget(*w, bot, 0), -1);
    const TBotSteering s = BotSteering(*w, bot, 0);
    EXPECT_FALSE(s.Up || s.Down || s.Left || s.Right) << waypoint;
    EXPECT_EQ(bot.FireCooldown, -40) << waypoint;
    EXPECT_EQ(bot.Waypoint, waypoint);
  }
}

TEST_F(BotTest, SteersToTheWaypointOrToALooseFlagInCaptureTheFlag) {
  Load({{2000, 2000, -1, {}}});
  struct Case {
    const char* what;
    int32_t gameType;
    bool flagLoose, target;
    bool up, down, left, right;
    int32_t cooldown;
  } cases[] = {
      {"to the waypoint", 0, false, false, true, false, false, true, -40},
      {"to the waypoint, firing", 0, false, true, true, false, false, true, 9},
      {"capture the flag: to the loose flag", 2, true, false, false, true, true, false, -40},
      {"team game: flags are not sought", 1, true, false, true, false, false, true, -40},
  };
  for (const auto& c : cases) {
    w->GameType = c.gameType;
    for (TFlag& f : w->Match.Flags) ResetFlag(*w, f);
    TPlayer& bot = Place(0, 1980, 2020, 0);  // 20 px left of and below the waypoint
    bot.Waypoint = 0;
    bot.WaypointHistory.fill(-1);
    bot.FireCooldown = 9;
    if (c.flagLoose) {
      w->Match.Flags[1].X = 1900;  // blue flag, left of and below the bot
      w->Match.Flags[1].Y = 2200;
    }
    if (c.target)
      Place(1, 1980, 2300, 1);
    else
      w->Match.PlayerList[1].Id = -1;
    FindBotTarget(*w, bot, 0);
    const TBotSteering s = BotSteering(*w, bot, 0);
    EXPECT_EQ(s.Up, c.up) << c.what;
    EXPECT_EQ(s.Down, c.down) << c.what;
    EXPECT_EQ(s.Left, c.left) << c.what;
    EXPECT_EQ(s.Right, c.right) << c.what;
    EXPECT_EQ(bot.FireCooldown, c.cooldown) << c.what;
  }
  // Within the 16 px dead zone on both axes no request is made.
  TPlayer& bot = Place(0, 2016, 1984, 0);
  const TBotSteering s = BotSteering(*w, bot, 0);
  EXPECT_FALSE(s.Up || s.Down || s.Left || s.Right);
}

TEST_F(BotTest, AWaypointCountsAsReachedWithin17Px) {
  Load({{2000, 2000, -1, {1}}, {2300, 2000, -1, {0}}});
  struct Case {
    float x, y;
    int32_t next;
  } cases[] = {{2017, 2000, 1}, {2000, 1983, 1}, {2012, 2012, 1}, {2017.5f, 2000, 0}, {2013, 2013, 0}};
  for (const auto& c : cases) {
    TPlayer& bot = BotOnWaypoint(0, -1);
    bot.X = c.x;
    bot.Y = c.y;
    BotSteering(*w, bot, 0);
    EXPECT_EQ(bot.Waypoint, c.next) << c.x << "," << c.y;
  }
}

TEST_F(BotTest, ADeadEndKeepsTheBotUntilItTurnsBack) {
  Load({{2000, 2000, -1, {1}}, {2300, 2000, -1, {0}}});
  TPlayer& bot = BotOnWaypoint(1, 0);  // came from 0, whose only way on is back
  BotSteering(*w, bot, 0);
  EXPECT_EQ(bot.Waypoint, 1);
  EXPECT_EQ(bot.WaypointHistory[0], 1);
  EXPECT_EQ(bot.WaypointHistory[1], 0);
  EXPECT_TRUE(random.asked.empty());
  // Once 1 itself is the waypoint just left, the way back is open again.
  BotSteering(*w, bot, 0);
  EXPECT_EQ(bot.Waypoint, 0);
  EXPECT_EQ(random.asked, std::vector<int32_t>{1});
}

TEST_F(BotTest, TheNextWaypointIsDrawnFromLinksAndPrefersUnvisitedOnes) {
  // 0 is the current waypoint; 1 the one just left.
  Load({
      {2000, 2000, -1, {1, 2, 3, 2, -1, 4}},  // 0
      {1800, 2000, -1, {0}},                  // 1: just left
      {2200, 2000, -1, {}},                   // 2: listed twice
      {2000, 2200, -1, {0}},                  // 3: a link both ways, counted once as a joint
      {2000, 1800, 1, {}},                    // 4: blue only
      {2400, 2400, -1, {7, 0}},               // 5: links into 0 only
      {2500, 2500, 0, {0}},                   // 6: links into 0, red only
      {2600, 2600, -1, {}},                   // 7: unrelated
  });
  struct Case {
    const char* what;
    int8_t team;
    std::vector<int32_t> visited;  // history entries after the one just left
    std::vector<int32_t> answers;
    int32_t askedN;
    int32_t next;
  } cases[] = {
      // Candidates without a team: 2, 3, 2 (joints), then 5 (links in).
      {"first of four", -1, {}, {0}, 4, 2},
      {"a joint listed twice", -1, {}, {2}, 4, 2},
      {"a joint both ways counts once", -1, {}, {1}, 4, 3},
      {"a link into the waypoint", -1, {}, {3}, 4, 5},
      // Red adds 6 (links in, red); blue adds 4 (joint, blue).
      {"red", 0, {}, {4}, 5, 6},
      {"blue", 1, {}, {3}, 5, 4},
      {"unvisited first", -1, {2, 5}, {0}, 1, 3},
      {"all visited: any candidate", -1, {2, 3, 5}, {3}, 4, 5},
  };
  for (const auto& c : cases) {
    TPlayer& bot = BotOnWaypoint(0, 1, c.team);
    for (size_t i = 0; i < c.visited.size(); ++i) bot.WaypointHistory[i + 1] = c.visited[i];
    bot.WaypointHistory[47] = 77;
    bot.WaypointHistory[46] = 66;
    random.asked.clear();
    random.answers.assign(c.answers.begin(), c.answers.end());
    BotSteering(*w, bot, 0);
    EXPECT_EQ(random.asked, std::vector<int32_t>{c.askedN}) << c.what;
    EXPECT_EQ(bot.Waypoint, c.next) << c.what;
    EXPECT_EQ(bot.WaypointHistory[0], 0) << c.what;
    EXPECT_EQ(bot.WaypointHistory[1], 1) << c.what;
    EXPECT_EQ(bot.WaypointHistory[47], 66) << c.what;  // the oldest entry is dropped
  }
}

TEST_F(BotTest, BrokenLinksAreSkipped) {
  Load({{2000, 2000, -1, {1}}, {2300, 2000, -1, {0}}});
  // Links that bypass the load check lead nowhere, never out of the list.
  w->Map.WayPoints[0].Joints = {-5, 2, 99, 1, -1, 1 << 30, -1, -1};
  TPlayer& bot = BotOnWaypoint(0, -1);
  BotSteering(*w, bot, 0);
  EXPECT_EQ(bot.Waypoint, 1);
  EXPECT_EQ(random.asked, std::vector<int32_t>{1});
}

TEST_F(BotTest, ACarrierWithItsFlagHomeFollowsEmergencyLinks) {
  Load({
      {2000, 2000, -1, {3}},      // 0: current
      {2200, 2000, -1, {}, 0},    // 1: the first whose emergency is 0
      {2400, 2000, -1, {}, 0},    // 2: also, but later
      {2000, 2200, -1, {0}},      // 3: the ordinary way on
      {2600, 2000, -1, {}, 3},    // 4: emergency from elsewhere
  });
  struct Case {
    const char* what;
    int32_t gameType;
    bool carrying, ownHome, emergencyLinks;
    int32_t next;
  } cases[] = {
      {"carrier, own flag home", 2, true, true, true, 1},
      {"not carrying", 2, false, true, true, 3},
      {"own flag away", 2, true, false, true, 3},
      {"team game", 1, true, true, true, 3},
      {"no emergency link: the usual walk", 2, true, true, false, 3},
  };
  for (const auto& c : cases) {
    w->GameType = c.gameType;
    for (TFlag& f : w->Match.Flags) ResetFlag(*w, f);
    w->Map.WayPoints[1].Emergency = c.emergencyLinks ? 0 : -1;
    w->Map.WayPoints[2].Emergency = c.emergencyLinks ? 0 : -1;
    TPlayer& bot = BotOnWaypoint(0, 4, 0);
    if (c.carrying) w->Match.Flags[1].Carrier = w->Match.PlayerList[0].Id;
    if (!c.ownHome) {
      w->Match.Flags[0].X = 3000;  // far from the bot: no flag goal
      w->Match.Flags[0].Y = 3000;
    }
    random.asked.clear();
    BotSteering(*w, bot, 0);
    EXPECT_EQ(bot.Waypoint, c.next) << c.what;
    EXPECT_EQ(bot.WaypointHistory[0], 0) << c.what;
    EXPECT_EQ(bot.WaypointHistory[1], 4) << c.what;
    EXPECT_EQ(random.asked.empty(), c.next == 1) << c.what;
  }
}

TEST_F(BotTest, AnEmptyPlayerListEntryCarriesNothing) {
  Load({{2000, 2000, -1, {3}}, {2200, 2000, -1, {}, 0}, {2400, 2000, -1, {}}, {2000, 2200, -1, {0}}});
  w->GameType = 2;
  TPlayer& bot = BotOnWaypoint(0, 2, 0);
  w->Match.PlayerList[0].Id = -1;  // -1 is also "no carrier"
  BotSteering(*w, bot, 0);
  EXPECT_EQ(bot.Waypoint, 3);
}

}  // namespace
