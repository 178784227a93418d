#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "MapFixture.h"
#include "NetRig.h"
#include "Script.h"
#include "Wire.h"
#include "world/Map.h"
#include "world/NetApply.h"
#include "world/WeaponTable.h"

namespace {

bool Played(const NetRig& rig, int32_t soundId) {
  for (const auto& [c, ch] : rig.sound.channels)
    if (ch.soundId == soundId) return true;
  return false;
}
constexpr int32_t Announcer(int32_t n) { return -100 - n; }

struct FixedRandom : TRandom {
  int32_t k = 0;
  double Uniform() override { return 0.25; }
  int32_t Below(int32_t n) override { return n <= 1 ? 0 : k % n; }
};

// The match state keeps the next map's name once the game tick has it.
template <class M>
void ExpectNextMap(const M& m, const std::string& name) {
  if constexpr (requires { m.NextMapName; }) {
    EXPECT_EQ(m.NextMapName, name);
  }
}

struct Row {
  const char* name;
  int32_t gameType;
  std::function<void(NetRig&)> setup;
  std::string bytes;
  std::function<void(NetRig&)> check;
};

void RunRows(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    NetRig rig;
    rig.StartSession(r.gameType);
    if (r.setup) r.setup(rig);
    rig.Read(r.bytes);
    EXPECT_EQ(rig.net->Stats().Refused, 0u) << rig.net->Stats().LastRefusal;
    r.check(rig);
  }
}

TEST(GameStream, EveryKindOfTheServerOnce) {
  const auto& noSetup = std::function<void(NetRig&)>();
  RunRows({
      {"-1 a player joins", 0, noSetup, Msg(-1).I16(11).Text(std::string(40, 'd')),
       [](NetRig& r) {
         const TPlayerListEntry& e = r.w->Match.PlayerList[3];
         EXPECT_EQ(e.Id, 11);
         EXPECT_EQ(e.Name, std::string(31, 'd'));
         EXPECT_EQ(e.Ping, -1);
       }},
      {"0 an obituary", 0, noSetup, Msg(0).Text("Bob").Text("Cat").I16(3).I16(2),
       [](NetRig& r) {
         ASSERT_EQ(r.w->KillFeed.Lines.size(), 1u);
         EXPECT_EQ(r.w->KillFeed.Lines[0], "Bob^9 L82 Cat^9");
         EXPECT_EQ(r.w->KillFeed.Weapons[0], 2);
       }},
      {"0 a notice", 0, noSetup, Msg(0).Text("Bob").Text("").I16(7).I16(0),
       [](NetRig& r) {
         EXPECT_EQ(r.w->ChatFeed.Lines, std::vector<std::string>{"Bob^9 L88"});
         EXPECT_EQ(r.w->HistoryFeed.Colors, std::vector<int32_t>{0xFFFFFF});
       }},
      {"2 a player leaves", 0, [](NetRig& r) { r.w->Match.PlayerList[1].Score = 4; }, Msg(2).I16(7),
       [](NetRig& r) {
         EXPECT_EQ(r.w->ChatFeed.Lines, std::vector<std::string>{"Bob^9 L86"});
         EXPECT_EQ(r.w->Match.PlayerList[1].Id, -1);
         EXPECT_EQ(r.w->Match.PlayerList[1].Score, 0);
       }},
      {"3 the server closes: the rest of the read is dropped", 0, noSetup,
       std::string(Msg(3)) + std::string(Msg(5).Text("Bob").Text("lost")),
       [](NetRig& r) { EXPECT_TRUE(r.w->ChatFeed.Lines.empty()); }},
      {"5 chat", 0, noSetup, Msg(5).Text("Bob").Text("hi"),
       [](NetRig& r) {
         EXPECT_EQ(r.w->ChatFeed.Lines, std::vector<std::string>{"~Bob^3: hi"});
         EXPECT_EQ(r.w->ChatFeed.Colors, std::vector<int32_t>{0x00FF00});
         EXPECT_EQ(r.w->HistoryFeed.Lines.size(), 1u);
       }},
      {"7 the own kill", 0, [](NetRig& r) { r.w->Match.Players[0].Regeneration = 5; }, Msg(7).I16(5).I16(7),
       [](NetRig& r) {
         const TMatchState& m = r.w->Match;
         EXPECT_EQ(m.CentreText, "L43 Bob");
         EXPECT_EQ(m.Players[0].StreakCount, 1);
         EXPECT_EQ(m.Players[0].StreakTimer, 200);
         EXPECT_EQ(m.Players[0].BonusMeter, 6);
         EXPECT_EQ(m.MyFrags, 1);
         EXPECT_EQ(m.InfoSendCounter, 79);
         EXPECT_TRUE(Played(r, 45));
         EXPECT_EQ(ToHex(r.sends.queued.at(0)), "1a 00 05 00");
       }},
      {"7 a third kill in a row", 0, noSetup,
       std::string(Msg(7).I16(5).I16(7)) + std::string(Msg(7).I16(5).I16(9)) + std::string(Msg(7).I16(5).I16(7)),
       [](NetRig& r) {
         EXPECT_EQ(r.w->Match.AnnouncerText, "Multi kill!");
         EXPECT_TRUE(Played(r, 53));
         EXPECT_EQ(r.w->Match.Players[0].BonusMeter, 6 + 8 + 10);
       }},
      {"7 someone else's kill", 0, noSetup, Msg(7).I16(7).I16(9),
       [](NetRig& r) { EXPECT_EQ(r.w->Match.MyFrags, 0); }},
      {"8 the match ends", 2, [](NetRig& r) { r.w->Match.Flags[1].Carrier = 7; },
       Msg(8).Text("Bob has won the match!").Text("DM_Next"),
       [](NetRig& r) {
         const TMatchState& m = r.w->Match;
         EXPECT_EQ(m.CentreText, "Bob^4 L46");
         EXPECT_EQ(m.CentreTicks, 240);
         EXPECT_TRUE(m.MatchOver);
         EXPECT_EQ(m.Flags[1].Carrier, -1);
         EXPECT_TRUE(Played(r, Announcer(11)));
         ExpectNextMap(m, "DM_Next");
       }},
      {"9 a power-up's state", 0, noSetup, Msg(9).I16(15).I16(6).Bool(true),
       [](NetRig& r) {
         EXPECT_EQ(r.w->Map.PowerUps[15].Type, 6);
         EXPECT_EQ(r.w->Map.PowerUps[15].Present, 1);
       }},
      {"10 a power-up touched", 0, [](NetRig& r) { r.w->Match.Players[0].Health = 50; }, Msg(10).I16(3).I16(0),
       [](NetRig& r) {
         EXPECT_EQ(r.w->Match.Players[0].Health, 75);
         EXPECT_EQ(ToHex(r.sends.queued.at(0)), "09 00 03 00 ff 00 00");
       }},
      {"10 a weapon pickup", 0, noSetup, Msg(10).I16(2).I16(3),
       [](NetRig& r) {
         const TWeaponSlot& s = r.w->Match.Players[0].WeaponSlots[3];
         EXPECT_EQ(s.Owned, 1);
         EXPECT_EQ(s.Reserve, std::min(WeaponMaxAmmo(3), 4 * WeaponClipSize(3)));
       }},
      {"11 a player dies", 0, noSetup, Msg(11).I16(7).I16(620).I16(410),
       [](NetRig& r) {
         EXPECT_EQ(r.w->Match.Players[1].Dead, 1);
         EXPECT_EQ(r.w->Match.Particles.size(), 31u);
         EXPECT_EQ(r.w->Match.Particles[0].Kind, 12);
         EXPECT_EQ(r.w->Match.Particles[0].Life, 600);
         EXPECT_TRUE(Played(r, 16));
       }},
      {"11 the own death is not replayed", 0, noSetup, Msg(11).I16(5).I16(1).I16(1),
       [](NetRig& r) { EXPECT_EQ(r.w->Match.Players[0].Dead, 0); }},
      {"12 kicked", 0, noSetup, std::string(Msg(12)) + std::string(Msg(5).Text("Bob").Text("bye")),
       [](NetRig& r) {
         EXPECT_EQ(r.netFront.status, "L48");
         EXPECT_EQ(r.front.leaves, 1);
         EXPECT_EQ(r.netFront.fontResets, 1);
         EXPECT_FALSE(r.w->InGame);
         EXPECT_TRUE(r.w->ChatFeed.Lines.empty());
       }},
      {"13 an impact of Bob's shot", 0, [](NetRig& r) { r.w->Match.Projectiles[1][4].ShotId = 3; },
       Msg(13).I16(7).I16(3).F32(640.5).F32(402.25),
       [](NetRig& r) {
         const TProjectile& p = r.w->Match.Projectiles[1][4];
         EXPECT_EQ(p.StopAtHit, 1);
         EXPECT_EQ(p.HitX, 640.5f);
         EXPECT_EQ(p.HitY, 402.25f);
       }},
      {"14 the own player takes a flag", 2, noSetup, Msg(14).I16(5).I16(1),
       [](NetRig& r) {
         EXPECT_EQ(r.w->Match.CentreText, "Tester^3 L50");
         EXPECT_EQ(r.w->Match.Flags[1].Carrier, 5);
         EXPECT_TRUE(Played(r, Announcer(1)));
       }},
      {"15 a flag dropped", 2, [](NetRig& r) { r.w->Match.Flags[0].Carrier = 7; }, Msg(15).I16(0).I16(1200).I16(1300),
       [](NetRig& r) {
         const TFlag& f = r.w->Match.Flags[0];
         EXPECT_EQ(f.Carrier, -1);
         EXPECT_EQ(f.X, 1200);
         EXPECT_EQ(f.Y, 1300);
         EXPECT_EQ(r.w->Match.CentreText, "L51");
         EXPECT_TRUE(Played(r, Announcer(4)));
       }},
      {"16 a flag returned", 2, [](NetRig& r) { r.w->Map.FlagBases = {300, 310, 3700, 3710}; }, Msg(16).I16(1),
       [](NetRig& r) {
         EXPECT_EQ(r.w->Match.Flags[1].X, 3700);
         EXPECT_EQ(r.w->Match.Flags[1].Y, 3710);
         EXPECT_EQ(r.w->Match.CentreText, "L54");
         EXPECT_TRUE(Played(r, Announcer(3)));
       }},
      {"16 outside capture the flag nothing", 1, noSetup, Msg(16).I16(1),
       [](NetRig& r) { EXPECT_EQ(r.w->Match.CentreTicks, 0); }},
      {"17 the own capture", 2, [](NetRig& r) { r.w->Match.Flags[1].Carrier = 5; }, Msg(17).I16(5).I16(1),
       [](NetRig& r) {
         EXPECT_EQ(r.w->Match.MyFrags, 1);
         EXPECT_EQ(r.w->Match.Players[0].BonusMeter, 20);
         EXPECT_EQ(r.w->Match.Flags[1].Carrier, -1);
         EXPECT_EQ(r.w->Match.CentreText, "L55");
         EXPECT_TRUE(Played(r, Announcer(6)));
       }},
      {"18 team chat of the own team", 1, noSetup, Msg(18).I16(0).Text("Cat").Text("go"),
       [](NetRig& r) {
         EXPECT_EQ(r.w->ChatFeed.Lines, std::vector<std::string>{"[team] Cat: go"});
         EXPECT_EQ(r.w->ChatFeed.Colors, std::vector<int32_t>{0x0000FF});
       }},
      {"18 team chat of the other team is not shown", 1, noSetup, Msg(18).I16(1).Text("Bob").Text("go"),
       [](NetRig& r) { EXPECT_TRUE(r.w->ChatFeed.Lines.empty()); }},
      {"19 a flag restored", 0, noSetup, Msg(19).I16(0),
       [](NetRig& r) {
         EXPECT_EQ(r.w->Match.CentreText, "L57");
         EXPECT_TRUE(Played(r, Announcer(2)));
       }},
      {"20 the admin speaks", 0, noSetup, Msg(20).Text("Admin").Text("hi"),
       [](NetRig& r) {
         EXPECT_EQ(r.w->ChatFeed.Lines, std::vector<std::string>{"[a] Admin: hi"});
         EXPECT_EQ(r.w->ChatFeed.Colors, std::vector<int32_t>{0x8080FF});
       }},
      {"21 a hit on the own player", 0, noSetup, Msg(21).I16(5).I16(7).I16(2).I16(30),
       [](NetRig& r) { EXPECT_EQ(r.w->Match.Players[0].Health, 70); }},
      {"23 a ping of the own id", 0, noSetup, Msg(23).I16(5),
       [](NetRig& r) { EXPECT_EQ(ToHex(r.sends.sentNow.at(0)), "19 00 05 00"); }},
      {"23 a ping of another", 0, noSetup, Msg(23).I16(7), [](NetRig& r) { EXPECT_TRUE(r.sends.sentNow.empty()); }},
      {"24 a player's ping", 0, noSetup, Msg(24).I16(7).I16(48),
       [](NetRig& r) { EXPECT_EQ(r.w->Match.PlayerList[1].Ping, 48); }},
      {"26 a kill sound at Bob", 0, noSetup, Msg(26).I16(7), [](NetRig& r) { EXPECT_TRUE(Played(r, 45)); }},
      {"27 the match starts", 0, [](NetRig& r) { r.w->Match.Players[0].SpawnProtection = 0; },
       Msg(27).Text("a").Text("b").Text("c").Text("d").I16(2 | 32),
       [](NetRig& r) {
         EXPECT_EQ(r.w->Match.NoticeLines, (std::vector<std::string>{"a", "b", "c", "d"}));
         EXPECT_EQ(r.w->Match.NoticeTicks, 400);
         EXPECT_EQ(r.w->Match.MutatorFlags, mutInstaGib | mutKnifeEncounter);
         EXPECT_EQ(r.w->Match.Players[0].SpawnProtection, 80);
       }},
      {"28 respawn", 0, [](NetRig& r) { r.w->Match.Players[0].SpawnProtection = 0; }, Msg(28),
       [](NetRig& r) { EXPECT_EQ(r.w->Match.Players[0].SpawnProtection, 80); }},
      {"32 an item dropped", 0, noSetup, Msg(32).I16(11).I16(100).I16(120).I16(4).I16(30),
       [](NetRig& r) {
         ASSERT_EQ(r.w->Match.DroppedItems.size(), 1u);
         const TDroppedItem& d = r.w->Match.DroppedItems[0];
         EXPECT_EQ(d.Id, 11);
         EXPECT_EQ(d.X, 100);
         EXPECT_EQ(d.Y, 120);
         EXPECT_EQ(d.Kind, 4);
       }},
      {"33 an item removed", 0,
       [](NetRig& r) { r.w->Match.DroppedItems = {{1, 0, 0, 1}, {2, 0, 0, 2}, {1, 5, 5, 3}}; }, Msg(33).I16(1),
       [](NetRig& r) {
         ASSERT_EQ(r.w->Match.DroppedItems.size(), 2u);
         EXPECT_EQ(r.w->Match.DroppedItems[0].Id, 2);
         EXPECT_EQ(r.w->Match.DroppedItems[1].Kind, 3);
       }},
      {"33 an unknown item", 0, [](NetRig& r) { r.w->Match.DroppedItems = {{1, 0, 0, 1}}; }, Msg(33).I16(4),
       [](NetRig& r) { EXPECT_EQ(r.w->Match.DroppedItems.size(), 1u); }},
      {"34 ammunition given", 0, noSetup, Msg(34).I16(3).I16(30000),
       [](NetRig& r) {
         const TWeaponSlot& s = r.w->Match.Players[0].WeaponSlots[3];
         EXPECT_EQ(s.Owned, 1);
         EXPECT_EQ(s.Reserve, WeaponMaxAmmo(3));
       }},
      {"38 team radio of the own team", 1, noSetup, Msg(38).Text("Alpha").I16(2).I16(1).I16(0).Text("Cat"),
       [](NetRig& r) {
         EXPECT_EQ(r.netFront.radio, std::vector<std::string>{"Alpha 2 1"});
         EXPECT_EQ(r.w->ChatFeed.Lines, std::vector<std::string>{"[team v] Cat: Go go go"});
         EXPECT_EQ(r.w->ChatFeed.Colors, std::vector<int32_t>{0x0000FF});
       }},
      {"38 team radio of the other team is not shown", 1, noSetup,
       Msg(38).Text("Alpha").I16(2).I16(1).I16(1).Text("Bob"),
       [](NetRig& r) { EXPECT_TRUE(r.w->ChatFeed.Lines.empty()); }},
      {"38 radio to all", 0, noSetup, Msg(38).Text("Alpha").I16(4).I16(8).I16(-1).Text("Bob"),
       [](NetRig& r) {
         EXPECT_EQ(r.w->ChatFeed.Lines, std::vector<std::string>{"[v] Bob: Go go go"});
         EXPECT_EQ(r.w->ChatFeed.Colors, std::vector<int32_t>{0x00FF00});
       }},
      {"39 the own team wins the round", 1, noSetup, Msg(39).I16(0),
       [](NetRig& r) {
         EXPECT_EQ(r.w->Match.CentreText, "^2L70 L118");
         EXPECT_EQ(r.w->Match.CentreTicks, 240);
         EXPECT_EQ(r.w->Match.MyFrags, 1);
         EXPECT_EQ(r.w->Match.LmsRestartTicks, 100);
       }},
      {"39 Bob wins the round", 0, noSetup, Msg(39).I16(7),
       [](NetRig& r) {
         EXPECT_EQ(r.w->Match.CentreText, "Bob ^3L115");
         EXPECT_EQ(r.w->Match.MyFrags, 0);
       }},
      {"42 a new name", 0, noSetup, Msg(42).Text("A name much longer than twenty-three"),
       [](NetRig& r) { EXPECT_EQ(r.front.name, "A name much longer than"); }},
  });
}

TEST(GameStream, WhatTheClientSendsAndUnknownCodesDoNothing) {
  for (const std::string& bytes : {std::string(Msg(25).I16(5)), std::string(Msg(35).I16(5).I16(1)),
                                   std::string(Msg(36).I16(5).I16(1)), std::string(Msg(37).I16(5)),
                                   std::string(Msg(4).I16(7).F32(1).F32(2)), std::string(Msg(99)),
                                   std::string(Msg(-3).I16(1))}) {
    NetRig rig;
    rig.StartSession();
    const std::string before = WorldDigest(rig);
    rig.Read(bytes);
    EXPECT_EQ(WorldDigest(rig), before) << ToHex(bytes);
  }
}

TEST(GameStream, BeforeTheWelcomeOnlyTheJoinSpeaks) {
  NetRig rig;
  rig.Read(std::string(Msg(5).Text("Bob").Text("early")) + std::string(Msg(-1).I16(7).Text("Bob")) +
           std::string(Msg(7).I16(0).I16(7)));
  EXPECT_TRUE(rig.w->ChatFeed.Lines.empty());
  EXPECT_EQ(rig.w->Match.PlayerList[0].Id, 7);
  EXPECT_EQ(rig.w->Match.MyFrags, 0);
  EXPECT_FALSE(rig.w->InGame);
}

TEST(GameStream, WelcomeChoosesTheTeamAndTheSlot) {
  struct Case {
    const char* name;
    int32_t gameType, team1, team0, preferred, random;
    int32_t ownTeam;
  };
  const Case cases[] = {
      {"free-for-all", 0, 1, 5, 1, 0, -1}, {"preferred", 1, 0, 5, 1, 0, 1},
      {"smaller team 1", 2, 1, 2, -1, 0, 1}, {"smaller team 0", 1, 3, 2, -1, 1, 0},
      {"equal: random 0", 1, 2, 2, -1, 0, 0}, {"equal: random 1", 1, 2, 2, -1, 1, 1},
  };
  for (const Case& c : cases) {
    NetRig rig;
    FixedRandom random;
    random.k = c.random;
    rig.w->Services.RandomOverride = &random;
    rig.netFront.preferredTeam = c.preferred;
    rig.w->AwaitingWelcome = true;
    rig.w->Match.PlayerList[0].Id = 7;
    rig.Read(Msg(1).I16(5).I16(c.gameType).I16(c.team1).I16(c.team0).I16(0).I16(1).I16(2).I16(-1).I16(3).I16(4).I16(9));
    EXPECT_EQ(rig.w->OwnTeam, c.ownTeam) << c.name;
    EXPECT_TRUE(rig.w->InGame) << c.name;
    EXPECT_FALSE(rig.w->AwaitingWelcome) << c.name;
    EXPECT_EQ(rig.w->GameType, c.gameType) << c.name;
    EXPECT_EQ(rig.w->Match.MyId, 5) << c.name;
    EXPECT_EQ(rig.w->Match.LocalSlot, 1) << c.name;
    EXPECT_EQ(rig.w->Match.PlayerList[1].Name, "> Tester") << c.name;
    EXPECT_EQ(rig.w->Match.Flags[1].Carrier, 9) << c.name;
    EXPECT_EQ(rig.w->Match.Flags[0].Y, 2) << c.name;
  }
}

TEST(GameStream, MatchEndTextsAndAnnouncers) {
  struct Case {
    std::string result, centre;
    int32_t announcer;  // -1 none
  };
  const Case cases[] = {
      {"Red team is the winner!", "L44", 8},   {"Blue team is the winner!", "L45", 9},
      {"Draw!", "L47", -1},                    {"Tester has won the match!", "Tester^4 L46", 10},
      {"Bob has won the match!", "Bob^4 L46", 11}, {"Time is up", "Time is up", 11},
  };
  for (const Case& c : cases) {
    NetRig rig;
    rig.StartSession();
    rig.Read(Msg(8).Text(c.result).Text("DM_Next"));
    EXPECT_EQ(rig.w->Match.CentreText, c.centre) << c.result;
    int32_t announcers = 0;
    for (const auto& [ch, s] : rig.sound.channels) announcers += s.soundId <= -100;
    EXPECT_EQ(announcers, c.announcer < 0 ? 0 : 1) << c.result;
    if (c.announcer >= 0) {
      EXPECT_TRUE(Played(rig, Announcer(c.announcer))) << c.result;
    }
  }
}

TEST(GameStream, DataCheckAgainstTheMapFiles) {
  MapFixture fx;
  fx.WriteSampleMap("DM_Net");
  // Which of the three sums the server gets wrong, -1 none.
  for (const int32_t wrong : {-1, 0, 1, 2}) {
    NetRig rig;
    fx.Use(*rig.w);
    rig.w->Map.MapName = "DM_Net";
    rig.w->MapReadyWait = true;
    int32_t sums[] = {FileByteSum(fx.Path("Maps/DM_Net/map.kav3")), MapCollisionSum(*rig.w),
                      FileByteSum(fx.Path("Maps/DM_Net/map.ini"))};
    if (wrong >= 0) ++sums[wrong];
    rig.Read(std::string(Msg(-2).I32(sums[0]).I32(sums[1]).I32(sums[2])) +
             std::string(Msg(-1).I16(7).Text("Bob")));
    const bool same = wrong < 0;
    EXPECT_EQ(rig.w->MapReadyWait, !same) << wrong;
    EXPECT_EQ(rig.net->Join().DataMismatch, !same) << wrong;
    EXPECT_EQ(rig.netFront.status, same ? "" : "Data mismatch.") << wrong;
    EXPECT_EQ(rig.front.leaves, same ? 0 : 1) << wrong;
    EXPECT_EQ(rig.netFront.fontResets, same ? 1 : 0) << wrong;
    // A failed check drops the rest of the read.
    EXPECT_EQ(rig.w->Match.PlayerList[0].Id, same ? 7 : -1) << wrong;
  }
}

TEST(GameStream, MisbehaviourDoesNothingAndIsNamed) {
  struct Case {
    const char* name;
    int32_t gameType;
    std::string bytes;
    bool refused;  // a line names it; otherwise it simply has no effect
    bool holds = false;  // the stream waits for bytes that never come
  };
  std::string forged = Msg(13).I16(7).I16(3).Raw(Hex("ce 02 00 03 00 00 00 00"));
  const Case cases[] = {
      {"length 0", 0, Hex("ce 00 00 05 00"), false},
      {"negative length", 0, Hex("ce f0 ff 05 00"), false},
      {"a length beyond the bytes", 0, Hex("ce ff 7f 05 00 01 ff 01 ff"), false, true},
      {"unknown code", 0, Msg(200).I16(5), false},
      {"a kill of an unknown victim", 0, Msg(7).I16(5).I16(77), true},
      {"a death of an unknown player", 0, Msg(11).I16(77).I16(1).I16(1), true},
      {"an impact of an unknown owner", 0, Msg(13).I16(77).I16(1).F32(1).F32(1), true},
      {"a flag taken by an unknown player", 2, Msg(14).I16(77).I16(0), true},
      {"a ping of an unknown player", 0, Msg(24).I16(77).I16(10), true},
      {"a round won by an unknown player", 0, Msg(39).I16(77), true},
      {"a negative joining id", 0, Msg(-1).I16(-4).Text("Neg"), true},
      {"power-up index 16", 0, Msg(9).I16(16).I16(1).Bool(true), true},
      {"power-up index -1", 0, Msg(10).I16(-1).I16(1), true},
      {"power-up type 7", 0, Msg(9).I16(0).I16(7).Bool(true), true},
      {"weapon 10", 0, Msg(34).I16(10).I16(5), true},
      {"negative amount", 0, Msg(34).I16(3).I16(-5), true},
      {"negative damage", 0, Msg(21).I16(5).I16(7).I16(1).I16(-10), true},
      {"item type 10", 0, Msg(32).I16(1).I16(1).I16(1).I16(10).I16(0), true},
      {"a radio voice leaving its folder", 0, Msg(38).Text("../x").I16(2).I16(1).I16(0).Text("Bob"), true},
      {"radio group 5", 0, Msg(38).Text("Alpha").I16(5).I16(1).I16(0).Text("Bob"), true},
      {"radio item 9", 0, Msg(38).Text("Alpha").I16(4).I16(9).I16(0).Text("Bob"), true},
      {"radio team 2", 0, Msg(38).Text("Alpha").I16(4).I16(1).I16(2).Text("Bob"), true},
      {"an impact with a NaN", 0, Msg(13).I16(7).I16(1).F32(std::nan("")).F32(1), true},
      {"a chat without the end of its text", 0, Msg(5).Text("Bob").Raw("\x01" "hi"), true},
      {"a kill cut short", 0, Msg(7).I16(5).Raw("\x07"), true},
      {"a welcome in a game type 3", 0, Msg(1).I16(5).I16(3).I16(0).I16(0).I16(0).I16(0).I16(0).I16(-1).I16(0).I16(0).I16(-1), true},
      {"a closing message forged in an impact's floats", 0, forged, false},
  };
  for (const Case& c : cases) {
    NetRig rig;
    rig.StartSession(c.gameType);
    const std::string before = WorldDigest(rig);
    rig.Read(c.bytes);
    EXPECT_EQ(WorldDigest(rig), before) << c.name;
    EXPECT_EQ(rig.net->Stats().Refused, c.refused ? 1u : 0u) << c.name << ": " << rig.net->Stats().LastRefusal;
    if (c.holds) continue;
    // The reader goes on with the next frame.
    rig.Read(Msg(5).Text("Bob").Text("next"));
    EXPECT_EQ(rig.w->ChatFeed.Lines.size(), 1u) << c.name;
  }
}

TEST(GameStream, AStrayMarkDoesNotHideTheFrameBehindIt) {
  NetRig rig;
  rig.StartSession();
  rig.Read(Hex("ce 00") + std::string(Msg(5).Text("Bob").Text("a")) + std::string(Msg(5).Text("Bob").Text("b")));
  EXPECT_EQ(rig.w->ChatFeed.Lines, (std::vector<std::string>{"~Bob^3: a", "~Bob^3: b"}));
}

TEST(GameStream, NextMapNamesMustBePlain) {
  NetRig rig;
  rig.StartSession();
  rig.w->Map.MapName = "DM_Here";
  rig.Read(Msg(8).Text("Draw!").Text("../../etc"));
  EXPECT_EQ(rig.w->Match.CentreText, "L47");
  EXPECT_EQ(rig.net->Stats().Refused, 1u);
  EXPECT_EQ(rig.net->Stats().LastRefusal, "the next map's name is not a plain name");
  ExpectNextMap(rig.w->Match, "DM_Here");
}

TEST(GameStream, TheWholeScriptAtEverySplitGivesOneWorld) {
  const std::string stream = MatchStream();
  const auto digestOf = [](const std::vector<std::string>& reads) {
    NetRig rig;
    for (const std::string& r : reads) rig.Read(r);
    EXPECT_EQ(rig.net->Stats().Refused, 0u) << rig.net->Stats().LastRefusal;
    return WorldDigest(rig);
  };
  const std::string whole = digestOf({stream});
  // The script reaches every part of the world it is meant to.
  EXPECT_NE(whole.find("~Bob^3: hi all"), std::string::npos) << whole;
  EXPECT_NE(whole.find("name Neo"), std::string::npos) << whole;
  EXPECT_NE(whole.find("hit0@640.5,402.25"), std::string::npos) << whole;
  for (size_t cut = 1; cut < stream.size(); ++cut)
    ASSERT_EQ(digestOf({stream.substr(0, cut), stream.substr(cut)}), whole) << "cut at " << cut;
  std::vector<std::string> bytes;
  for (char c : stream) bytes.emplace_back(1, c);
  EXPECT_EQ(digestOf(bytes), whole);
}

TEST(GameStream, WithoutALocalSlotNothingIndexesWithIt) {
  NetRig rig;
  // Every entry taken: the welcome finds no room for the own player.
  for (int32_t i = 0; i < 32; ++i) rig.w->Match.PlayerList[size_t(i)].Id = 100 + i;
  rig.w->Match.PlayerList[1].Id = 7;
  rig.w->Match.PlayerList[2].Id = 9;
  rig.Read(MatchStream());
  for (const std::string& d : MatchDatagrams()) rig.Datagram(d);
  EXPECT_TRUE(rig.w->InGame);
  EXPECT_EQ(rig.w->Match.LocalSlot, -1);
  EXPECT_EQ(rig.w->Match.Players[0].Health, 100);
  EXPECT_GT(rig.net->Stats().Refused, 0u);
  RefreshLocalEntry(*rig.w, 3);
  EXPECT_EQ(rig.w->Match.LocalSlot, -1);
  EXPECT_EQ(PlayerStatePayload(*rig.w), "");
  EXPECT_EQ(PlayerInfoPayload(*rig.w, false), "");
  EXPECT_EQ(AimPayload(*rig.w), "");
}

}  // namespace
