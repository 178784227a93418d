#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>

#include "FakeServices.h"
#include "MapFixture.h"
#include "platform/base/Numbers.h"
#include "world/Codec.h"
#include "world/GameTick.h"
#include "world/LocalMatch.h"
#include "world/Replay.h"
#include "world/World.h"

namespace {

// Language lines that say their number: "L47" is line 47.
struct NumberedLanguage : TLanguage {
  std::string Line(int32_t n) override { return "L" + std::to_string(n); }
};

// A local match on a fixture map, or a bare network session.
struct TickRig {
  MapFixture fx;
  std::unique_ptr<TWorld> w = std::make_unique<TWorld>();
  FakeFrontEnd front;
  FakeNet net;
  RecordingSounds sound;
  RecordingRender render;
  NumberedLanguage language;

  TickRig() {
    fx.Use(*w);
    w->Services.FrontEnd = &front;
    w->Services.Net = &net;
    w->Services.Sound = &sound;
    w->Services.Render = &render;
    w->Services.Language = &language;
    fx.WriteWaterFrames();
    fx.WriteSampleMap("DM_One");
    fx.WriteSampleMap("DM_Two");
    fx.Write("Bin/botnicks.txt", "Ann\nBob\nCid\n");
  }
  bool StartLocal(const std::string& map, bool teams, int32_t bots, std::vector<std::string> rotation = {}) {
    TLocalGameSetup s;
    s.SelectedMap = map;
    s.Teams = teams;
    s.BotCount = std::to_string(bots);
    s.Rotation = std::move(rotation);
    s.PlayerName = "Me";
    net.connected = false;
    return StartLocalGame(*w, s);
  }
  void Ticks(int32_t n) {
    for (int32_t i = 0; i < n; ++i) GameTick(*w);
  }
  int32_t AnnouncerPlays() const {
    int32_t n = 0;
    for (const auto& [c, ch] : sound.channels) n += ch.soundId <= -100;
    return n;
  }
};

}  // namespace

TEST(GameTick, FeedsAreTrimmedAndAged) {
  TickRig r;
  ASSERT_TRUE(r.StartLocal("DM_One", false, 0));
  r.w->ChatFeed.Clear();
  for (int32_t i = 0; i < 9; ++i) r.w->ChatFeed.Add("line " + std::to_string(i), 0);
  r.Ticks(1);
  ASSERT_EQ(r.w->ChatFeed.Lines.size(), 8u);
  EXPECT_EQ(r.w->ChatFeed.Lines[0], "line 1");

  r.w->ChatFeed.Clear();
  r.w->ChatFeed.Add("alone", 0);
  r.Ticks(350);
  EXPECT_EQ(r.w->ChatFeed.Lines.size(), 1u);
  r.Ticks(1);
  EXPECT_TRUE(r.w->ChatFeed.Lines.empty());
  EXPECT_EQ(r.w->ChatFeed.Age, 0);
}

TEST(GameTick, ADrawEndsTheMatchWithoutAnnouncer) {
  TickRig r;
  ASSERT_TRUE(r.StartLocal("DM_One", true, 1));
  TMatchState& m = r.w->Match;
  ASSERT_EQ(r.w->GameType, 1);
  r.w->ScoreLimit = 3;
  m.PlayerList[0].Score = 3;
  m.PlayerList[1].Score = 3;
  const int32_t before = r.AnnouncerPlays();
  r.Ticks(1);
  EXPECT_TRUE(m.MatchOver);
  EXPECT_EQ(m.CentreText, "L47");
  EXPECT_EQ(m.CentreTicks, 239);
  EXPECT_EQ(r.AnnouncerPlays(), before);
}

// Match end, countdown, the next map of the rotation, scores back to 0 and
// a fresh field.
TEST(GameTick, MatchEndLeadsToTheNextMap) {
  TickRig r;
  ASSERT_TRUE(r.StartLocal("DM_One", false, 2, {"DM_One", "DM_Two"}));
  TMatchState& m = r.w->Match;
  r.w->ScoreLimit = 2;
  m.PlayerList[1].Score = 2;
  r.Ticks(1);
  ASSERT_TRUE(m.MatchOver);
  EXPECT_EQ(m.CentreText, m.PlayerList[1].Name + "^4 L46");
  EXPECT_EQ(m.NextMapName, "DM_Two");
  EXPECT_EQ(r.w->MapRotation, std::vector<std::string>{"DM_Two"});
  r.Ticks(120);
  EXPECT_EQ(m.CentreText, "L78 2 sec.");
  r.Ticks(118);
  ASSERT_TRUE(m.MatchOver);
  r.Ticks(1);
  EXPECT_FALSE(m.MatchOver);
  EXPECT_EQ(r.w->Map.MapName, "DM_Two");
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m.PlayerList[size_t(i)].Score, 0);
    EXPECT_EQ(m.Players[size_t(i)].Dead, 0);
    EXPECT_GT(m.Players[size_t(i)].SpawnProtection, 0);
  }
  EXPECT_EQ(r.front.leaveGameCalls, 0);
}

// The next map's music replaces the map's, not the user's own CD or MP3 music.
TEST(GameTick, TheNextMapKeepsTheUsersOwnMusic) {
  for (bool own : {false, true}) {
    TickRig r;
    ASSERT_TRUE(r.StartLocal("DM_One", false, 1, {"DM_One", "DM_Two"}));
    r.sound.playerMusic = own;
    r.w->ScoreLimit = 1;
    r.w->Match.PlayerList[1].Score = 1;
    r.sound.calls.clear();
    r.Ticks(241);
    ASSERT_EQ(r.w->Map.MapName, "DM_Two");
    const bool restarted = std::any_of(r.sound.calls.begin(), r.sound.calls.end(),
                                       [](const std::string& c) { return c.rfind("music", 0) == 0; });
    EXPECT_EQ(restarted, !own);
  }
}

TEST(GameTick, ABrokenNextMapLeavesTheGame) {
  TickRig r;
  ASSERT_TRUE(r.StartLocal("DM_One", false, 0, {"DM_One", "DM_Gone"}));
  TMatchState& m = r.w->Match;
  r.w->ScoreLimit = 1;
  m.PlayerList[0].Score = 1;
  r.Ticks(240);
  EXPECT_EQ(r.front.leaveGameCalls, 1);
  EXPECT_FALSE(m.MatchOver);
  EXPECT_EQ(r.w->Map.MapName, "DM_One");
  EXPECT_EQ(r.w->ChatFeed.Colors.back(), 0x0000FF);
  r.Ticks(300);
  EXPECT_EQ(r.front.leaveGameCalls, 1);  // not tried again
}

TEST(GameTick, AFlagAwayFromItsBaseReturnsAfter601Ticks) {
  TickRig r;
  ASSERT_TRUE(r.StartLocal("DM_One", false, 0));
  TMatchState& m = r.w->Match;
  m.Flags[0].X = r.w->Map.FlagBases[0] + 100;
  r.Ticks(600);
  EXPECT_NE(m.Flags[0].X, r.w->Map.FlagBases[0]);
  r.Ticks(1);
  EXPECT_EQ(m.Flags[0].X, r.w->Map.FlagBases[0]);
  EXPECT_EQ(m.CentreText, "L57");
}

// In a network game the local player asks for one dropped item per tick,
// and only for items it can use.
TEST(GameTick, OneDroppedItemIsAskedForPerTick) {
  TickRig r;
  TWorld& w = *r.w;
  w.InGame = true;
  w.Match.LocalSlot = 2;
  w.Match.MyId = 77;
  w.Match.PlayerList[2] = {77, 0, "Me", 0};
  TPlayer& p = w.Match.Players[2];
  p.Absent = p.Dead = 0;
  p.X = p.Y = 1000;
  w.Match.DroppedItems = {{5, 1010, 1000, 23}, {6, 1000, 1010, 2}, {7, 990, 1000, 3}};
  r.Ticks(1);
  TCodeConverter c;
  std::vector<std::string> asks;
  for (const auto& q : r.net.queued)
    if (q.substr(0, 2) == c.PackInt16(36)) asks.push_back(q);
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0], c.PackInt16(36) + c.PackInt16(77) + c.PackInt16(6));
}

TEST(GameTick, RainDropsEndWithinTwelveTicks) {
  TickRig r;
  ASSERT_TRUE(r.StartLocal("DM_One", false, 0));
  r.w->Map.Storm = true;
  r.Ticks(1);
  ASSERT_EQ(r.w->Match.RainDrops.size(), 30u);
  r.w->Map.Storm = false;
  r.Ticks(10);
  EXPECT_FALSE(r.w->Match.RainDrops.empty());
  r.Ticks(1);
  EXPECT_TRUE(r.w->Match.RainDrops.empty());
}

TEST(GameTick, MovementSoundWithoutChannelStaysNone) {
  TickRig r;
  ASSERT_TRUE(r.StartLocal("DM_One", false, 0));
  r.sound.noChannel = true;
  TPlayer& p = r.w->Match.Players[0];
  p.VelX = 20;
  r.Ticks(1);
  EXPECT_EQ(p.MoveSoundChannel, -1);
}

TEST(GameTick, NightVisionDrainsAndRefills) {
  struct Case {
    bool on;
    int32_t battery;
    bool onAfter;
    int32_t batteryAfter;
  };
  for (const Case c : {Case{true, 0, false, 0}, Case{true, 5, true, 4}, Case{false, 0, false, 1},
                       Case{false, 799, false, 800}, Case{false, 800, false, 800}}) {
    SCOPED_TRACE(testing::Message() << c.on << " " << c.battery);
    TickRig r;
    ASSERT_TRUE(r.StartLocal("DM_One", false, 0));
    r.w->Match.NoctoOn = c.on;
    r.w->Match.NoctoBattery = c.battery;
    r.Ticks(1);
    EXPECT_EQ(r.w->Match.NoctoOn, c.onAfter);
    EXPECT_EQ(r.w->Match.NoctoBattery, c.batteryAfter);
  }
}

// Taken in tick 1, present again at the end of tick 200: 200 ticks in which
// nobody can take it.
TEST(GameTick, ATakenPowerUpIsGoneFor200Ticks) {
  TickRig r;
  ASSERT_TRUE(r.StartLocal("DM_One", false, 0));
  TPlayer& p = r.w->Match.Players[0];
  p.Health = 50;
  for (TPowerUpSlot& pu : r.w->Map.PowerUps) pu = TPowerUpSlot{};
  TPowerUpSlot& medkit = r.w->Map.PowerUps[4];
  medkit = {Trunc(p.X), Trunc(p.Y), 0, 0, 1};
  r.Ticks(1);
  EXPECT_EQ(p.Health, 75);
  EXPECT_EQ(medkit.Present, 0);
  r.Ticks(198);
  EXPECT_EQ(medkit.Present, 0);
  r.Ticks(1);
  EXPECT_EQ(medkit.Present, 1);
}

// A shot that ended since the last tick still holds its flight sound; the
// tick's walk over every slot stops it.
TEST(GameTick, EndedShotsLetGoOfTheirFlightSound) {
  TickRig r;
  ASSERT_TRUE(r.StartLocal("DM_One", false, 0));
  r.sound.channels[40] = {};
  TProjectile& shot = r.w->Match.Projectiles[3][7];
  shot.Free = 1;
  shot.Channel = 40;
  r.Ticks(1);
  EXPECT_EQ(shot.Channel, -1);
  EXPECT_FALSE(r.sound.channels[40].playing);
}

TEST(GameTick, PickupsTakeOnlyKnownTypes) {
  TWorld w;
  TPlayer& p = w.Match.Players[0];
  p.Health = 90;
  EXPECT_TRUE(GivePickup(w, 0, 0));
  EXPECT_EQ(p.Health, 100);
  EXPECT_FALSE(GivePickup(w, 0, 0));
  for (int32_t type : {-1, 7, 9, 23, 255}) EXPECT_FALSE(GivePickup(w, 0, type)) << type;
  EXPECT_TRUE(GivePickup(w, 0, 2));
  EXPECT_EQ(p.WeaponSlots[2].Reserve, 80);
  EXPECT_TRUE(p.WeaponSlots[2].Owned);
  EXPECT_FALSE(GivePickup(w, 32, 0));
  w.Match.PlayerList[4].Id = 1040;
  EXPECT_EQ(FindPlayerSlot(w, 1040), 4);
  EXPECT_EQ(FindPlayerSlot(w, -3), -1);
  EXPECT_EQ(FindPlayerSlot(w, 9), -1);
}
