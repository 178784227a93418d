#include <gtest/gtest.h>

#include <algorithm>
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
    fx.WriteSampleMap("DM_Rep");
    fx.Write("Bin/botnicks.txt", "Ann\nBob\n");
  }
  bool Start(const std::string& map = "CTF_Rep") {
    TLocalGameSetup s;
    s.SelectedMap = map;
    s.BotCount = "1";
    s.PlayerName = "Me";
    return StartLocalGame(*w, s);
  }
};

// The record types of each tick of a replay file, after its header.
std::vector<std::vector<uint8_t>> TicksOf(const std::string& file) {
  auto i32 = [&](size_t at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | uint8_t(file.at(at + size_t(k)));
    return int32_t(v);
  };
  size_t at = 4 + size_t(i32(0)) + 4 + 4 + 1 + 4 + 4 + 4 + 32 * 44 + 4;
  std::vector<std::vector<uint8_t>> ticks(1);
  while (at < file.size()) {
    const uint8_t type = uint8_t(file[at++]);
    if (type == recEndOfTick) {
      ticks.emplace_back();
      continue;
    }
    ticks.back().push_back(type);
    switch (type) {
      case recShot: at += 28; break;
      case recPlayerState: at += 40; break;
      case recRedFlag: case recBlueFlag: at += 32; break;
      case recPlayerStatus: at += 16; break;
      case recPlayerName: at += 72; break;
      case recMatchEnd: at += 4 + size_t(i32(at)) + 4 + 32 * 44; break;
      case recKillStreak: at += 4; break;
      case recCentreMessage: at += 4 + size_t(i32(at)) + 4; break;
      case recJump: at += 8; break;
      default: break;
    }
  }
  EXPECT_EQ(at, file.size());
  EXPECT_TRUE(ticks.back().empty());  // the file ends with a tick's end mark
  ticks.pop_back();
  return ticks;
}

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
  m.CentreText.clear();  // an empty centre message clears the text
  RecordCentreMessage(w);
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
  ASSERT_TRUE(PlayBackTick(w));
  EXPECT_EQ(m.CentreText, "");
  // The third tick's end mark is the file's last byte: playback ends.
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

// A capture-the-flag replay carries both flags in every tick, a free-for-all
// none; every present player's state is in every tick.
TEST(Replay, EveryTickCarriesThePlayersAndTheFlagsOfItsGame) {
  for (const char* map : {"CTF_Rep", "DM_Rep"}) {
    SCOPED_TRACE(map);
    ReplayRig r;
    ASSERT_TRUE(r.Start(map));
    ASSERT_EQ(RecReplay(*r.w, "m").Text, "Started recording!");
    for (int32_t t = 0; t < 30; ++t) RunMatchTick(*r.w);
    ASSERT_EQ(StopReplay(*r.w).Text, "Recording stopped.");
    const auto ticks = TicksOf(r.fx.Read("Replays/m.rep"));
    ASSERT_EQ(ticks.size(), 30u);
    const bool ctf = std::string(map).rfind("CTF_", 0) == 0;
    for (const auto& tick : ticks) {
      EXPECT_EQ(std::count(tick.begin(), tick.end(), recPlayerState), 2);
      EXPECT_EQ(std::count(tick.begin(), tick.end(), recRedFlag), ctf ? 1 : 0);
      EXPECT_EQ(std::count(tick.begin(), tick.end(), recBlueFlag), ctf ? 1 : 0);
      if (ctf) {
        ASSERT_GE(tick.size(), 2u);
        EXPECT_EQ(tick[tick.size() - 2], recRedFlag);  // the flags close the tick
        EXPECT_EQ(tick.back(), recBlueFlag);
      }
    }
  }
}

// The header names the game type twice: the second stays, and each must be
// a game type.
TEST(Replay, TheHeadersSecondGameTypeStays) {
  ReplayRig r;
  ASSERT_TRUE(r.Start());
  TWorld& w = *r.w;
  ASSERT_EQ(RecReplay(w, "h").Text, "Started recording!");
  RecordEndOfTick(w);
  RecordEndOfTick(w);
  ASSERT_EQ(StopReplay(w).Text, "Recording stopped.");
  const std::string good = r.fx.Read("Replays/h.rep");
  const size_t first = 4 + 7 + 4 + 4 + 1 + 4, second = first + 4 + 4 + 32 * 44;
  struct Case {
    int8_t first, second;
    int32_t gameType;  // -1: refused
  } cases[] = {{2, 2, 2}, {2, 1, 1}, {0, 2, 2}, {2, 3, -1}, {-1, 2, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.first) << " " << int(c.second));
    std::string file = good;
    for (size_t k = 0; k < 4; ++k) {
      file[first + k] = char(k == 0 ? c.first : (c.first < 0 ? -1 : 0));
      file[second + k] = char(k == 0 ? c.second : (c.second < 0 ? -1 : 0));
    }
    r.fx.Write("Replays/t.rep", file);
    const auto lines = PlayReplay(w, "t");
    if (c.gameType < 0) {
      EXPECT_EQ(lines.back().Text, "Could not open the file.");
      EXPECT_FALSE(w.PlayingBack);
      continue;
    }
    ASSERT_EQ(lines.back().Text, "Started playing!");
    EXPECT_EQ(w.GameType, c.gameType);
    StopReplay(w);
  }
}
