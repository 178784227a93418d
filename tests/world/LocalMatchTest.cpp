#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "FakeServices.h"
#include "MapFixture.h"
#include "world/LocalMatch.h"
#include "world/World.h"

namespace {

// Every draw gives the same pick (bounded by n), whatever else draws too.
struct ConstantRandom : TRandom {
  int32_t pick = 0;
  double Uniform() override { return 0.0; }
  int32_t Below(int32_t n) override { return n <= 1 ? 0 : std::min(pick, n - 1); }
};

std::string Names(int32_t n) {
  std::string text;
  for (int32_t i = 0; i < n; ++i) text += "Bot" + std::to_string(i) + "\n";
  return text;
}

struct LocalStart {
  MapFixture folder;
  std::unique_ptr<TWorld> w = std::make_unique<TWorld>();
  ConstantRandom random;
  FakeFrontEnd front;
  TLocalGameSetup setup;
  explicit LocalStart(const std::string& botnicks = Names(40)) {
    folder.Use(*w);
    w->Services.RandomOverride = &random;
    w->Services.FrontEnd = &front;
    if (!botnicks.empty()) folder.Write("Bin/botnicks.txt", botnicks);
    // The match set-up loads the water frames and the map.
    folder.WriteWaterFrames();
    for (const char* map : {"DM_Hills", "Ctf_Dunes", "CTF_One", "DM_Two", "DM_Replayed"}) folder.WriteSampleMap(map);
    setup.SelectedMap = "DM_Hills";
    setup.PlayerName = "Zed";
  }
  bool Start() { return StartLocalGame(*w, setup); }
  const TPlayerListEntry& E(int32_t i) const { return w->Match.PlayerList[size_t(i)]; }
  const TPlayer& P(int32_t i) const { return w->Match.Players[size_t(i)]; }
};

}  // namespace

TEST(LocalMatch, MapPrefixChoosesTheGameType) {
  struct Case {
    const char* map;
    bool teams;
    int32_t gameType;  // -1: nothing starts
  };
  const Case cases[] = {
      {"dm_hills", true, 1},  {"DM_Hills", false, 0}, {"ctf_dunes", false, 2}, {"Ctf_Dunes", true, 2},
      {"hills", true, -1},    {"DMX", false, -1},     {"CTF", true, -1},       {"", false, -1},
      {"DM_..", false, -1},   {"DM_a/b", false, -1},  {"CTF_a\\b", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    LocalStart s;
    s.w->GameType = 7;
    s.w->Map.MapName = "before";
    s.setup.SelectedMap = c.map;
    s.setup.Teams = c.teams;
    s.setup.Rotation.clear();
    EXPECT_EQ(s.Start(), c.gameType >= 0);
    EXPECT_EQ(s.w->InGame, c.gameType >= 0);
    EXPECT_EQ(s.w->LocalGame, c.gameType >= 0);
    // A refused start changes nothing.
    EXPECT_EQ(s.w->GameType, c.gameType >= 0 ? c.gameType : 7);
    EXPECT_EQ(s.w->Map.MapName, c.gameType >= 0 ? c.map : "before");
    EXPECT_EQ(s.w->Match.LocalSlot, c.gameType >= 0 ? 0 : -1);
  }
}

TEST(LocalMatch, GivenMapThenRotationThenSelection) {
  LocalStart s;
  s.setup.Rotation = {"CTF_One", "DM_Two"};
  ASSERT_TRUE(s.Start());
  EXPECT_EQ(s.w->Map.MapName, "CTF_One");
  EXPECT_EQ(s.w->MapRotation, (std::vector<std::string>{"CTF_One", "DM_Two"}));
  EXPECT_EQ(s.w->GameType, 2);

  s.setup.Map = "DM_Replayed";  // playback keeps the rotation it found
  ASSERT_TRUE(s.Start());
  EXPECT_EQ(s.w->Map.MapName, "DM_Replayed");
  EXPECT_EQ(s.w->MapRotation.size(), 2u);

  s.setup.Map.clear();
  s.setup.Rotation.clear();
  ASSERT_TRUE(s.Start());
  EXPECT_EQ(s.w->Map.MapName, "DM_Hills");
  EXPECT_TRUE(s.w->MapRotation.empty());
}

TEST(LocalMatch, LocalPlayerAndSession) {
  LocalStart s;
  s.setup.ScoreLimit = "25";
  s.setup.BotCount = "2";
  s.w->OwnTeam = 1;
  s.w->Match.Flags[0].Carrier = 5;
  ASSERT_TRUE(s.Start());
  EXPECT_TRUE(s.w->LocalGame);
  EXPECT_TRUE(s.w->InGame);
  EXPECT_EQ(s.w->Match.LocalSlot, 0);
  EXPECT_EQ(s.w->Match.MyId, 1000);
  EXPECT_EQ(s.w->OwnTeam, -1);  // free-for-all
  EXPECT_EQ(s.w->ScoreLimit, 25);
  EXPECT_EQ(s.w->Match.ActiveSlots, 3);
  EXPECT_EQ(s.w->Match.StateSendCounter, 13);
  EXPECT_EQ(s.w->Match.InfoSendCounter, 79);
  EXPECT_EQ(s.w->Match.AimSendCounter, 3);
  EXPECT_EQ(s.w->Match.Flags[0].Carrier, -1);
  EXPECT_EQ(s.w->Match.Flags[1].Carrier, -1);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.E(i).Id, 1000 + 10 * i);
    EXPECT_EQ(s.E(i).Score, 0);
    EXPECT_EQ(s.E(i).Ping, 0);
    EXPECT_EQ(s.P(i).Team, -1);
    EXPECT_FALSE(s.P(i).Absent);
  }
  EXPECT_EQ(s.E(0).Name, "Zed");
  EXPECT_EQ(s.E(3).Id, -1);
}

TEST(LocalMatch, PlayerNameFromTheEdit) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "[Anonymous]"},
      {"Zed", "Zed"},
      {std::string(30, 'n'), std::string(23, 'n')},
  };
  for (const auto& [edit, name] : cases) {
    LocalStart s;
    s.setup.PlayerName = edit;
    ASSERT_TRUE(s.Start());
    EXPECT_EQ(s.E(0).Name, name);
    EXPECT_EQ(LocalPlayerName(edit), name);
  }
}

TEST(LocalMatch, TeamsAlternateFromTheOwnTeam) {
  struct Case {
    int32_t preferred;
    int32_t randomPick;
    int32_t first;
  };
  const Case cases[] = {{1, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {-1, 1, 1}, {7, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "preferred " << c.preferred << ", random " << c.randomPick);
    LocalStart s;
    s.setup.Teams = true;
    s.setup.BotCount = "3";
    s.setup.PreferredTeam = c.preferred;
    s.random.pick = c.randomPick;
    ASSERT_TRUE(s.Start());
    EXPECT_EQ(s.w->GameType, 1);
    EXPECT_EQ(s.w->OwnTeam, c.first);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(s.P(i).Team, i % 2 == 0 ? c.first : 1 - c.first) << "slot " << i;
  }
}

TEST(LocalMatch, BotNamesAreUniqueAndTheFieldIsBounded) {
  struct Case {
    const char* what;
    std::string botnicks;  // "" writes no file
    const char* count;
    int32_t bots;
  };
  // 31 names, each twice, with blank lines and one overlong line.
  std::string doubled = "\n" + Names(31) + Names(31) + "\r\n\n" + std::string(40, 'L') + "\n";
  const Case cases[] = {
      {"as asked", Names(40), "5", 5},
      {"a full field from repeated lines", doubled, "31", 31},
      {"never above the free slots", doubled, "99", 31},
      {"no more than there are names", Names(4), "20", 4},
      {"negative", Names(40), "-3", 0},
      {"not a number", Names(40), "3x", 0},
      {"empty edit", Names(40), "", 0},
      {"no name file", "", "6", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocalStart s(c.botnicks);
    s.setup.BotCount = c.count;
    s.random.pick = 3;
    ASSERT_TRUE(s.Start());
    EXPECT_EQ(s.w->Match.ActiveSlots, c.bots + 1);
    std::set<std::string> seen;
    for (int32_t i = 1; i <= c.bots; ++i) {
      EXPECT_EQ(s.E(i).Id, 1000 + 10 * i);
      EXPECT_FALSE(s.E(i).Name.empty());
      EXPECT_LE(s.E(i).Name.size(), 31u);
      EXPECT_TRUE(seen.insert(s.E(i).Name).second) << s.E(i).Name;
    }
    if (c.bots < 31) {
      EXPECT_EQ(s.E(c.bots + 1).Id, -1);
    }
  }
  EXPECT_EQ(BotNames("a\nb\r\na\n\nb\nc").size(), 3u);
  EXPECT_EQ(BotNames(std::string(40, 'L'))[0].size(), 31u);
}

TEST(LocalMatch, SkinsAndScoreLimit) {
  struct Case {
    int32_t chosen, count, pick;
    int32_t own, bot;
  };
  const Case cases[] = {{2, 4, 3, 2, 3}, {9, 4, 1, 0, 1}, {-1, 4, 0, 0, 0}, {3, 0, 5, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chosen " << c.chosen << " of " << c.count);
    LocalStart s;
    s.setup.Skin = c.chosen;
    s.setup.SkinCount = c.count;
    s.setup.BotCount = "2";
    s.random.pick = c.pick;
    ASSERT_TRUE(s.Start());
    EXPECT_EQ(s.P(0).Skin, c.own);
    EXPECT_EQ(s.P(1).Skin, c.bot);
    EXPECT_EQ(s.P(2).Skin, c.bot);
  }
  const std::pair<const char*, int32_t> limits[] = {{"", 10}, {"x", 10}, {"25", 25}, {"+7", 7}, {" 5", 10}, {"99999999999", 10}};
  for (const auto& [text, limit] : limits) EXPECT_EQ(EditInteger(text, 10), limit) << text;
}

TEST(LocalMatch, MapMusicOnlyWithSound) {
  for (bool on : {false, true}) {
    LocalStart s;
    RecordingSounds sounds;
    sounds.enabled = on;
    s.w->Services.Sound = &sounds;
    s.folder.WriteIni("DM_Hills", s.folder.Read("Maps/DM_Hills/map.ini") + "[Music]\r\nname=theme.ogg\r\n");
    ASSERT_TRUE(s.Start());
    std::vector<std::string> music;
    for (const auto& call : sounds.calls)
      if (call.starts_with("music")) music.push_back(call);
    EXPECT_EQ(music, on ? std::vector<std::string>{"music theme.ogg"} : std::vector<std::string>{});
  }
}
