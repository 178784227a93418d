#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "NetRig.h"
#include "Script.h"
#include "Wire.h"

namespace {

bool Played(const NetRig& rig, int32_t soundId) {
  for (const auto& [c, ch] : rig.sound.channels)
    if (ch.soundId == soundId) return true;
  return false;
}

struct Row {
  const char* name;
  int32_t gameType;
  std::function<void(TPlayer& bob)> setup;
  std::string datagram;
  std::function<void(const TPlayer& bob, NetRig& r)> check;
};

TEST(Datagrams, EveryKindOnce) {
  const Row rows[] = {
      {"4 state", 0, nullptr, Msg(4).I16(7).F32(700).F32(450).Bool(true).Fx(1.5).Fx(-2.25).Bool(false).I16(80).I16(20),
       [](const TPlayer& b, NetRig&) {
         EXPECT_EQ(b.X, 700);
         EXPECT_EQ(b.Y, 450);
         EXPECT_EQ(b.Moving, 1);
         EXPECT_FLOAT_EQ(b.VelX, 1.5f);
         EXPECT_FLOAT_EQ(b.VelY, -2.25f);
         EXPECT_EQ(b.Health, 80);
         EXPECT_EQ(b.Armour, 20);
         EXPECT_EQ(b.SpawnProtection, 0);
       }},
      {"4 state of a player coming alive", 0,
       [](TPlayer& b) {
         b.Dead = 1;
         b.RopeOut = b.Sliding = b.HeadShotMark = 1;
       },
       Msg(4).I16(7).F32(1).F32(2).Bool(false).Fx(0).Fx(0).Bool(false).I16(300).I16(0),
       [](const TPlayer& b, NetRig&) {
         EXPECT_EQ(b.Dead, 0);
         EXPECT_EQ(b.SpawnProtection, 80);
         EXPECT_EQ(b.RopeOut + b.Sliding + b.HeadShotMark, 0);
         EXPECT_EQ(b.Health, 300 & 0xFF);  // the low byte
       }},
      {"6 a shot takes the weapon", 0, nullptr, Msg(6).I16(7).F32(1).F32(2).I16(12).I16(6).F32(90).F32(0.25),
       [](const TPlayer& b, NetRig&) { EXPECT_EQ(b.Weapon, 6); }},
      {"6 a knife", 0, nullptr, Msg(6).I16(7).F32(1).F32(2).I16(12).I16(24).F32(90).F32(0.25),
       [](const TPlayer& b, NetRig&) {
         EXPECT_EQ(b.Weapon, 1);
         EXPECT_EQ(b.KnifeCooldown, 10);
       }},
      {"6 a grenade keeps the weapon", 0, [](TPlayer& b) { b.Weapon = 3; },
       Msg(6).I16(7).F32(1).F32(2).I16(12).I16(20).F32(90).F32(0.25),
       [](const TPlayer& b, NetRig&) { EXPECT_EQ(b.Weapon, 3); }},
      {"6 the stop-firing message", 0, [](TPlayer& b) { b.Weapon = 3; },
       Msg(6).I16(7).F32(0).F32(0).I16(0).I16(0).F32(0).F32(0),
       [](const TPlayer& b, NetRig&) { EXPECT_EQ(b.Weapon, 3); }},
      {"22 info in a team game", 1, nullptr, Msg(22).I16(7).Text("Bobby").I16(1).I16(4).I16(3).I16(6).Bool(true),
       [](const TPlayer& b, NetRig& r) {
         EXPECT_EQ(r.w->Match.PlayerList[1].Name, "Bobby");
         EXPECT_EQ(r.w->Match.PlayerList[1].Score, 4);
         EXPECT_EQ(b.Team, 1);
         EXPECT_EQ(b.Skin, 3);
         EXPECT_EQ(b.Weapon, 6);
         EXPECT_EQ(b.BotFire, 1);
       }},
      {"22 info without teams", 0, nullptr, Msg(22).I16(7).Text("Bobby").I16(1).I16(4).I16(3).I16(6).Bool(false),
       [](const TPlayer& b, NetRig&) { EXPECT_EQ(uint8_t(b.Team), 255); }},
      {"29 the rope thrown", 0, nullptr, Msg(29).I16(7).Bool(true).F32(900).F32(300),
       [](const TPlayer& b, NetRig& r) {
         EXPECT_EQ(b.RopeOut, 1);
         EXPECT_EQ(b.RopeReturning, 0);
         EXPECT_EQ(b.Weapon, 0);
         EXPECT_EQ(b.RopeAnchorX, 900);
         EXPECT_EQ(b.RopeAnchorY, 300);
         EXPECT_TRUE(Played(r, 57));
       }},
      {"29 a rope that was out returns", 0, [](TPlayer& b) { b.RopeOut = 1; },
       Msg(29).I16(7).Bool(false).F32(900).F32(300),
       [](const TPlayer& b, NetRig& r) {
         EXPECT_EQ(b.RopeOut, 1);
         EXPECT_EQ(b.RopeReturning, 1);
         EXPECT_TRUE(Played(r, 62));
       }},
      {"29 a hooked slide pulls", 0, [](TPlayer& b) { b.Sliding = 1; }, Msg(29).I16(7).Bool(true).F32(600).F32(500),
       [](const TPlayer& b, NetRig&) {
         EXPECT_NEAR(b.VelX, 0, 1e-5);  // Bob stands at (600, 400): the anchor is straight down
         EXPECT_NEAR(b.VelY, 6, 1e-5);
       }},
      {"30 sliding", 0, nullptr, Msg(30).I16(7).Bool(true),
       [](const TPlayer& b, NetRig&) {
         EXPECT_EQ(b.Sliding, 1);
         EXPECT_EQ(b.SlideTimer, 40);
       }},
      {"30 sliding ends", 0, [](TPlayer& b) { b.TapTimer = {1, 2, 3, 4}; }, Msg(30).I16(7).Bool(false),
       [](const TPlayer& b, NetRig&) { EXPECT_EQ(b.TapTimer, (std::array<int32_t, 4>{})); }},
      {"31 aim", 0, nullptr, Msg(31).I16(7).I16(90),  // 0.90, in hundredths
       [](const TPlayer& b, NetRig&) {
         EXPECT_NEAR(b.AimX, 600 + 120, 1e-3);
         EXPECT_NEAR(b.AimY, 400, 1e-3);
       }},
      {"40 walk keys", 0, nullptr, Msg(40).I16(7).U8(2 | 16),
       [](const TPlayer& b, NetRig&) { EXPECT_EQ(b.MoveKeys, 18); }},
      {"41 a dash forward and left", 0, nullptr, Msg(41).I16(7).U8(2 | 8),
       [](const TPlayer& b, NetRig&) {
         EXPECT_EQ(b.VelX, -6);
         EXPECT_EQ(b.VelY, -6);
         EXPECT_EQ(b.Dash, 10);
         EXPECT_EQ(b.Sliding, 1);
         EXPECT_EQ(b.SlideTimer, 15);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    NetRig rig;
    rig.StartSession(r.gameType);
    TPlayer& bob = rig.w->Match.Players[1];
    if (r.setup) r.setup(bob);
    rig.Datagram(r.datagram);
    EXPECT_EQ(rig.net->Stats().Refused, 0u) << rig.net->Stats().LastRefusal;
    r.check(bob, rig);
  }
}

TEST(Datagrams, TheOwnIdChangesNothingAndTheNextFrameStillCounts) {
  NetRig rig;
  rig.StartSession();
  const TPlayer before = rig.w->Match.Players[0];
  rig.Datagram(std::string(Msg(4).I16(5).F32(1).F32(2).Bool(true).Fx(3).Fx(4).Bool(true).I16(1).I16(1)) +
               std::string(Msg(40).I16(7).U8(4)));
  EXPECT_EQ(rig.w->Match.Players[0].X, before.X);
  EXPECT_EQ(rig.w->Match.Players[0].Dead, 0);
  EXPECT_EQ(rig.w->Match.Players[1].MoveKeys, 4);
}

TEST(Datagrams, OutsideASessionNothingCounts) {
  NetRig rig;
  rig.StartSession();
  rig.w->InGame = false;
  const std::string before = WorldDigest(rig);
  for (const std::string& d : MatchDatagrams()) rig.Datagram(d);
  EXPECT_EQ(WorldDigest(rig), before);
}

TEST(Datagrams, MisbehaviourDoesNothingAndIsNamed) {
  // refused: the stderr line; unreadable: also the feed line of a lost datagram.
  struct Case {
    const char* name;
    int32_t gameType;
    std::string datagram;
    bool refused;
    bool unreadable;
  };
  const Case cases[] = {
      {"a NaN position", 0, Msg(4).I16(7).F32(std::nan("")).F32(2).Bool(true).Fx(0).Fx(0).Bool(false).I16(1).I16(1), true,
       true},
      {"an infinite anchor", 0, Msg(29).I16(7).Bool(true).F32(1).F32(HUGE_VAL), true, true},
      {"weapon 10", 0, Msg(22).I16(7).Text("B").I16(0).I16(0).I16(0).I16(10).Bool(false), true, false},
      {"skin beyond the list", 0, Msg(22).I16(7).Text("B").I16(0).I16(0).I16(8).I16(1).Bool(false), true, false},
      {"team 3 in a team game", 1, Msg(22).I16(7).Text("B").I16(3).I16(0).I16(0).I16(1).Bool(false), true, false},
      {"a state cut short", 0, Msg(4).I16(7).F32(1).F32(2), true, true},
      {"a name without its end mark", 0, Msg(22).I16(7).U8(1).U8('B'), true, true},
      {"an unknown id", 0, Msg(41).I16(77).U8(2), false, false},
      {"a stream kind", 0, Msg(5).Text("Bob").Text("hi"), false, false},
      {"a frame cut in its datagram", 0, Msg(40).I16(7).U8(2).Frame().substr(0, 5), false, false},
  };
  for (const Case& c : cases) {
    NetRig rig;
    rig.StartSession(c.gameType);
    const std::string before = WorldDigest(rig);
    rig.Datagram(c.datagram);
    const std::vector<std::string> shown =
        c.unreadable ? std::vector<std::string>{"CONNECTION PROBLEM"} : std::vector<std::string>{};
    EXPECT_EQ(rig.w->ChatFeed.Lines, shown) << c.name;
    EXPECT_EQ(rig.w->HistoryFeed.Lines, shown) << c.name;
    if (c.unreadable) {
      EXPECT_EQ(rig.w->ChatFeed.Colors, std::vector<int32_t>{0x0080FF}) << c.name;
    }
    rig.w->ChatFeed.Clear();
    rig.w->HistoryFeed.Clear();
    EXPECT_EQ(WorldDigest(rig), before) << c.name;
    EXPECT_EQ(rig.net->Stats().Refused, c.refused ? 1u : 0u) << c.name;
  }
}

// A renamed player reaches a replay being recorded, once.
TEST(Datagrams, PlayerInfoRecordsANewName) {
  NetRig rig;
  rig.StartSession();
  rig.w->Recording = true;
  const std::string info = Msg(22).I16(7).Text("Bobby").I16(0).I16(0).I16(1).I16(1).Bool(false);
  rig.Datagram(info);
  const std::vector<uint8_t>& s = rig.w->Replay.DemoStream;
  ASSERT_GE(s.size(), 7u);
  EXPECT_EQ(s[0], 5);  // the player-name record
  EXPECT_EQ(std::string(s.begin() + 2, s.begin() + 7), "Bobby");
  EXPECT_EQ(s[1], 5);
  const size_t one = s.size();
  EXPECT_EQ(one, 1u + 64 + 2 + 2 + 4);
  EXPECT_EQ(s[1 + 64], 0);  // not joined
  EXPECT_EQ(s[1 + 65], 0);  // not left
  EXPECT_EQ(s[one - 4], 1);  // Bob's slot
  rig.Datagram(info);
  EXPECT_EQ(s.size(), one);
  rig.w->Recording = false;
}

}  // namespace
