#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ConsoleRig.h"
#include "world/GameTick.h"
#include "world/LocalMatch.h"

namespace {

using Lines = std::vector<std::pair<std::string, int32_t>>;
constexpr int32_t W = kConsoleWhite, R = kConsoleRed;

// A local capture-the-flag match with three bots, driven through the console.
struct ReplayConsole : ConsoleRig {
  ReplayConsole() {
    fx.WriteWaterFrames();
    fx.WriteSampleMap("CTF_Rec");
    fx.Write("Bin/botnicks.txt", "Ann\nBob\nCid\n");
  }
  TWorld& World() { return *c.World; }
  bool Start() {
    TLocalGameSetup s;
    s.SelectedMap = "CTF_Rec";
    s.BotCount = "3";
    s.PlayerName = "Me";
    return StartLocalGame(World(), s);
  }
  // Ticks while the game runs; how many ran.
  int32_t PlayToTheEnd(int32_t limit) {
    int32_t ticks = 0;
    while (World().InGame && ticks < limit) {
      RunMatchTick(World());
      ++ticks;
    }
    return ticks;
  }
};

}  // namespace

TEST(ConsoleReplay, RecordedMatchPlaysToItsEndAndReturnsToTheMenu) {
  ReplayConsole r;
  TWorld& w = r.World();
  EXPECT_EQ(r.Run("rec_replay match"), (Lines{{"Could not record the replay. Start the game first.", R}}));
  ASSERT_TRUE(r.Start());
  EXPECT_EQ(r.Run("REC_REPLAY ../match"), (Lines{{"Could not write the file.", R}}));
  EXPECT_FALSE(std::filesystem::exists(r.fx.Path("match.rep")));
  // An older replay of the name stays whole until the new one is complete.
  r.fx.Write("Replays/match.rep", "old");
  EXPECT_EQ(r.Run("rec_replay match"), (Lines{{"Started recording!", W}}));
  RunMatchTick(w);
  EXPECT_EQ(r.fx.Read("Replays/match.rep"), "old");
  EXPECT_EQ(r.Run("rec_replay other"), (Lines{{"Recording replay now. Use stop_replay to stop it.", W}}));
  for (int32_t t = 1; t < 400; ++t) RunMatchTick(w);
  ASSERT_TRUE(w.InGame);
  EXPECT_EQ(r.Run("stop_replay"), (Lines{{"Recording stopped.", W}}));
  EXPECT_FALSE(w.Recording);
  const std::string good = r.fx.Read("Replays/match.rep");
  ASSERT_GT(good.size(), 400u * 4 * 40);
  EXPECT_FALSE(std::filesystem::exists(r.fx.Path("Replays/other.rep")));

  // Played from inside the running match: it is left for the replay.
  EXPECT_EQ(r.Run("play_replay match"), (Lines{{"Started playing!", W}}));
  EXPECT_EQ(r.front.leaveGameCalls, 1);
  EXPECT_EQ(r.hooks.fontScale, 256);
  ASSERT_TRUE(w.PlayingBack);
  EXPECT_EQ(r.Run("play_replay match"), (Lines{{"Playing replay now. Use stop_replay to stop it.", W}}));
  // The last tick's end mark is the file's last byte: 400 ticks, the last
  // of which ends the replay.
  EXPECT_EQ(r.PlayToTheEnd(1000), 400);
  EXPECT_FALSE(w.PlayingBack);
  EXPECT_FALSE(w.InGame);
  EXPECT_EQ(r.front.leaveGameCalls, 2);

  // A copy cut inside a tick stops early and returns as well.
  r.fx.Write("Replays/cut.rep", good.substr(0, good.size() / 2 + 7));
  EXPECT_EQ(r.Run("play_replay cut"), (Lines{{"Started playing!", W}}));
  const int32_t ticks = r.PlayToTheEnd(1000);
  EXPECT_GT(ticks, 100);
  EXPECT_LT(ticks, 300);
  EXPECT_FALSE(w.InGame);
  EXPECT_FALSE(w.PlayingBack);

  // Stopped by hand: back to the menu.
  EXPECT_EQ(r.Run("play_replay match"), (Lines{{"Started playing!", W}}));
  RunMatchTick(w);
  const int32_t leaves = r.front.leaveGameCalls;
  EXPECT_EQ(r.Run("stop_replay"), (Lines{{"Playing stopped.", W}}));
  EXPECT_EQ(r.front.leaveGameCalls, leaves + 1);
  EXPECT_EQ(r.Run("stop_replay"), (Lines{{"Did nothing.", W}}));
}

TEST(ConsoleReplay, AReplayThatCannotBePlayedLeavesTheMatchRunning) {
  ReplayConsole r;
  TWorld& w = r.World();
  ASSERT_TRUE(r.Start());
  r.fx.Write("Replays/broken.rep", std::string("\x07\x00\x00\x00" "CTF", 7));
  for (const char* line : {"play_replay missing", "play_replay broken", "play_replay ..\\x"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(r.Run(line), (Lines{{"Could not open the file.", R}}));
  }
  EXPECT_TRUE(w.InGame);
  EXPECT_FALSE(w.PlayingBack);
  EXPECT_EQ(r.front.leaveGameCalls, 0);
  EXPECT_EQ(r.hooks.fontScale, -1);
  RunMatchTick(w);
  EXPECT_TRUE(w.InGame);
}
