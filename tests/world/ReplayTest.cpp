#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "FakeServices.h"
#include "MapFixture.h"
#include "world/GameTick.h"
#include "world/LocalMatch.h"
#include "world/Replay.h"
#include "world/World.h"

namespace {

struct ReplayRig {
  MapFixture fx;
  std::unique_ptr<TWorld> w = std::make_unique<TWorld>();
  FakeFrontEnd front;

  ReplayRig() {
    fx.Use(*w);
    w->Services.FrontEnd = &front;
    fx.WriteWaterFrames();
    fx.WriteSampleMap("CTF_Rep");
    fx.Write("Bin/botnicks.txt", "Ann\nBob\n");
  }
  bool Start() {
    TLocalGameSetup s;
    s.SelectedMap = "CTF_Rep";
    s.BotCount = "1";
    s.PlayerName = "Me";
    return StartLocalGame(*w, s);
  }
};

}  // namespace

TEST(Replay, CommandsRefuseWhatTheyCannotDo) {
  ReplayRig r;
  EXPECT_EQ(RecReplay(*r.w, "a").Text, "Could not record the replay. Start the game first.");
  EXPECT_EQ(StopReplay(*r.w).Text, "Did nothing.");
  ASSERT_TRUE(r.Start());
  EXPECT_EQ(RecReplay(*r.w, "../x").Color, 0x0000FF);
  EXPECT_FALSE(r.w->Recording);
  EXPECT_EQ(RecReplay(*r.w, "a").Text, "Started recording!");
  EXPECT_EQ(RecReplay(*r.w, "a").Text, "Recording replay now. Use stop_replay to stop it.");
  EXPECT_EQ(StopReplay(*r.w).Text, "Recording stopped.");
  EXPECT_FALSE(r.w->Recording);
  // A replay that cannot be played leaves the running session alone.
  EXPECT_EQ(PlayReplay(*r.w, "missing").back().Text, "Could not open the file.");
  EXPECT_FALSE(r.w->PlayingBack);
  EXPECT_EQ(r.front.leaveGameCalls, 0);
}

// Every record written while recording comes back on playback.
TEST(Replay, RecordsRoundTrip) {
  ReplayRig r;
  ASSERT_TRUE(r.Start());
  TWorld& w = *r.w;
  ASSERT_EQ(w.GameType, 2);
  ASSERT_EQ(RecReplay(w, "match").Text, "Started recording!");
  TMatchState& m = w.Match;
  TPlayer& bot = m.Players[1];
  bot.X = 321.5f;
  bot.Y = 654.25f;
  bot.VelX = -1.5f;
  bot.Weapon = 4;
  bot.Health = -20;
  bot.Team = 1;
  bot.Armour = 300;  // the record keeps the low byte
  RecordPlayerState(w, 1);
  bot.RopeOut = 1;
  bot.RopeAnchorX = 99;
  RecordPlayerStatus(w, 1);
  m.CentreText = "Hello";
  m.CentreTicks = 77;
  RecordCentreMessage(w);
  RecordKillStreak(w, 3);
  bot.Dash = 8;
  RecordJump(w, 1, bot);
  m.Flags[1].X = 1234;
  m.Flags[1].Carrier = 1000;
  m.Flags[1].Padding = {1, 2, 3};
  RecordFlag(w, 1);
  m.NextMapName = "CTF_Rep";
  m.PlayerList[1].Score = 9;
  RecordMatchEnd(w);
  RecordEndOfTick(w);
  RecordEndOfTick(w);
  ASSERT_EQ(StopReplay(w).Text, "Recording stopped.");

  ASSERT_EQ(PlayReplay(w, "match").back().Text, "Started playing!");
  ASSERT_TRUE(w.PlayingBack);
  EXPECT_EQ(m.ActiveSlots, 32);
  for (const auto& p : m.Players) EXPECT_TRUE(p.Absent);
  m.CentreText.clear();
  m.PlayerList[1].Score = 0;
  ASSERT_TRUE(PlayBackTick(w));
  EXPECT_FLOAT_EQ(bot.X, 321.5f);
  EXPECT_FLOAT_EQ(bot.Y, 654.25f);
  EXPECT_FLOAT_EQ(bot.VelX, -1.5f);
  EXPECT_EQ(bot.Weapon, 4);
  EXPECT_EQ(bot.Health, -20);
  EXPECT_EQ(bot.Team, 1);
  EXPECT_EQ(bot.Armour, 300 & 0xFF);
  EXPECT_EQ(bot.Absent, 0);
  EXPECT_EQ(bot.RopeOut, 1);
  EXPECT_FLOAT_EQ(bot.RopeAnchorX, 99);
  EXPECT_EQ(m.CentreText, "Hello");
  EXPECT_EQ(m.CentreTicks, 77);
  EXPECT_EQ(m.AnnouncerText, "Multi kill!");
  EXPECT_EQ(bot.Sliding, 1);
  EXPECT_EQ(bot.SlideTimer, 15);
  EXPECT_EQ(m.Flags[1].X, 1234);
  EXPECT_EQ(m.Flags[1].Carrier, 1000);
  EXPECT_EQ(m.Flags[1].Padding, (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(m.PlayerList[1].Score, 9);
  // The second tick's end mark is the file's last byte: playback ends.
  EXPECT_FALSE(PlayBackTick(w));
  EXPECT_FALSE(w.PlayingBack);
}

// A file cut inside a tick, and damaged files, end playback without a read
// outside the file.
TEST(Replay, DamagedFilesEndPlayback) {
  ReplayRig r;
  ASSERT_TRUE(r.Start());
  TWorld& w = *r.w;
  ASSERT_EQ(RecReplay(w, "good").Text, "Started recording!");
  for (int32_t t = 0; t < 20; ++t) {
    for (int32_t i = 0; i < 2; ++i) RecordPlayerState(w, i);
    RecordCentreMessage(w);
    RecordFlag(w, 0);
    RecordEndOfTick(w);
  }
  ASSERT_EQ(StopReplay(w).Text, "Recording stopped.");
  const std::string good = r.fx.Read("Replays/good.rep");

  // Cut inside a tick.
  r.fx.Write("Replays/cut.rep", good.substr(0, good.size() - 30));
  ASSERT_EQ(PlayReplay(w, "cut").back().Text, "Started playing!");
  int32_t ticks = 0;
  while (PlayBackTick(w)) ASSERT_LT(++ticks, 100);
  EXPECT_LT(ticks, 20);
  EXPECT_FALSE(w.PlayingBack);

  uint64_t seed = 12345;
  auto next = [&] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(seed >> 33);
  };
  for (int32_t round = 0; round < 60; ++round) {
    std::string bad = good;
    const int32_t edits = 1 + int32_t(next() % 8);
    for (int32_t e = 0; e < edits; ++e) bad[next() % bad.size()] = char(next());
    if (round % 5 == 0) bad.resize(next() % bad.size());
    r.fx.Write("Replays/bad.rep", bad);
    const auto lines = PlayReplay(w, "bad");
    if (!w.PlayingBack) continue;
    int32_t n = 0;
    while (PlayBackTick(w)) ASSERT_LT(++n, 10000);
    for (const auto& p : w.Match.Players) {
      ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
      ASSERT_LT(p.Weapon, 10);
    }
  }
}
