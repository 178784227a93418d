#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "world/Flags.h"
#include "world/World.h"

namespace {

struct LineLanguage : TLanguage {
  std::string Line(int32_t n) override { return "L" + std::to_string(n); }
};

// A local capture-the-flag match: red base (100, 100), blue base (1000, 100);
// slot 0 "Ann" (id 1000) and slot 1 "Bob" (id 1010), both alive.
struct FlagMatch {
  std::unique_ptr<TWorld> w = std::make_unique<TWorld>();
  LineLanguage lang;
  FlagMatch() {
    w->Services.Language = &lang;
    w->LocalGame = true;
    w->GameType = 2;
    w->Map.FlagBases = {100, 100, 1000, 100};
    for (TFlag& f : w->Match.Flags) ResetFlag(*w, f);
    Join(0, 1000, "Ann", teamRed);
    Join(1, 1010, "Bob", teamBlue);
  }
  TPlayer& Join(int32_t slot, int32_t id, const std::string& name, int32_t team) {
    w->Match.PlayerList[size_t(slot)] = {id, 0, name, 0};
    TPlayer& p = w->Match.Players[size_t(slot)];
    p.Absent = 0;
    p.Dead = 0;
    p.Team = int8_t(team);
    return p;
  }
  TPlayer& P(int32_t slot) { return w->Match.Players[size_t(slot)]; }
  TFlag& Red() { return w->Match.Flags[0]; }
  TFlag& Blue() { return w->Match.Flags[1]; }
};

}  // namespace

TEST(Flags, CarriedFlagFollowsAndClothSettles) {
  FlagMatch m;
  // The padding sits outside the positional fields.
  EXPECT_EQ(TFlag{}.Padding, (std::array<uint8_t, 3>{}));
  EXPECT_EQ(TMatchState{}.Flags[1].X, 200);
  EXPECT_EQ(TMatchState{}.Flags[1].Y, 200);

  m.P(0).X = 10.7f;
  m.P(0).Y = -3.9f;
  m.P(0).VelX = 3;
  m.P(0).VelY = -6;
  m.Blue().Carrier = 1000;
  UpdateFlag(*m.w, m.Blue());
  EXPECT_EQ(m.Blue().X, 10);  // toward zero
  EXPECT_EQ(m.Blue().Y, -3);
  EXPECT_FLOAT_EQ(m.Blue().ClothX, -1.0f);  // pulled back by a third of the carrier's speed
  EXPECT_FLOAT_EQ(m.Blue().ClothVelX, -0.9f);
  EXPECT_FLOAT_EQ(m.Blue().ClothY, 2.0f);
  EXPECT_FLOAT_EQ(m.Blue().ClothVelY, 1.8f);

  // A carrier no longer in the list: the flag stays, the cloth swings home.
  TFlag lost{1, 500, 600, 4242};
  lost.ClothX = 9;
  UpdateFlag(*m.w, lost);
  EXPECT_EQ(lost.X, 500);
  EXPECT_EQ(lost.Y, 600);
  EXPECT_FLOAT_EQ(lost.ClothX, 8.0f);
  EXPECT_FLOAT_EQ(lost.ClothVelX, -0.9f);
  for (int i = 0; i < 400; ++i) UpdateFlag(*m.w, lost);
  EXPECT_NEAR(lost.ClothX, 0.0f, 1e-3f);
}

TEST(Flags, TakeAndReturnWithinReach) {
  struct Case {
    const char* what;
    int32_t team;
    float px, py;
    int32_t redX, redY;  // where the red flag lies
    bool dead, local;
    int32_t gameType;
    int32_t redCarrier, blueCarrier, redAtX;
    const char* text;
  };
  const Case cases[] = {
      {"red takes blue at 47 px", teamRed, 1000, 147, 100, 100, false, true, 2, -1, 1000, 100, "Ann^3 L50"},
      {"48 px is out of reach", teamRed, 1000, 148, 100, 100, false, true, 2, -1, -1, 100, ""},
      {"red returns its lying flag", teamRed, 500, 510, 500, 500, false, true, 2, -1, -1, 100, "L53"},
      {"a flag off its base by 1 px", teamRed, 101, 100, 101, 100, false, true, 2, -1, -1, 100, "L53"},
      {"a flag at home stays", teamRed, 100, 110, 100, 100, false, true, 2, -1, -1, 100, ""},
      {"blue takes the lying red flag", teamBlue, 500, 510, 500, 500, false, true, 2, 1000, -1, 500, "Ann^3 L49"},
      {"blue at its own base", teamBlue, 1000, 110, 100, 100, false, true, 2, -1, -1, 100, ""},
      {"the dead take nothing", teamRed, 1000, 110, 100, 100, true, true, 2, -1, -1, 100, ""},
      {"a network game asks the server", teamRed, 1000, 110, 100, 100, false, false, 2, -1, -1, 100, ""},
      {"no flags in team deathmatch", teamRed, 1000, 110, 100, 100, false, true, 1, -1, -1, 100, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlagMatch m;
    m.w->LocalGame = c.local;
    m.w->GameType = c.gameType;
    m.P(0).Team = int8_t(c.team);
    m.P(0).X = c.px;
    m.P(0).Y = c.py;
    m.P(0).Dead = c.dead;
    m.Red().X = c.redX;
    m.Red().Y = c.redY;
    TakeOrReturnFlags(*m.w, 0);
    EXPECT_EQ(m.Red().Carrier, c.redCarrier);
    EXPECT_EQ(m.Blue().Carrier, c.blueCarrier);
    EXPECT_EQ(m.Red().X, c.redAtX);
    EXPECT_EQ(m.w->Match.CentreText, c.text);
    EXPECT_EQ(m.w->Match.CentreTicks, *c.text ? 120 : 0);
  }
  FlagMatch m;
  TakeOrReturnFlags(*m.w, -1);
  TakeOrReturnFlags(*m.w, 32);
  EXPECT_EQ(m.w->Match.CentreTicks, 0);
}

TEST(Flags, CaptureScoresOneAndTwentyBonus) {
  struct Case {
    const char* what;
    int32_t team;    // of slot 0, the carrier of the other flag
    int32_t homeDx;  // own flag off its base by this
    int32_t gap;     // carried flag to own flag, in y
    int32_t carrier;
    int32_t bonusBefore;
    bool captured;
    int32_t bonusAfter;
    const char* text;
  };
  const Case cases[] = {
      {"red brings the blue flag home", teamRed, 0, 47, 1000, 0, true, 20, "L55"},
      {"blue brings the red flag home", teamBlue, 0, 47, 1000, 90, true, 100, "L56"},
      {"own flag away from its base", teamRed, 1, 10, 1000, 0, false, 0, ""},
      {"48 px short", teamRed, 0, 48, 1000, 0, false, 0, ""},
      {"someone else carries it", teamRed, 0, 10, 1010, 0, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlagMatch m;
    m.P(0).Team = int8_t(c.team);
    m.P(0).BonusMeter = c.bonusBefore;
    m.w->Match.PlayerList[0].Score = 4;
    TFlag& home = m.w->Match.Flags[size_t(c.team)];
    TFlag& carried = m.w->Match.Flags[size_t(1 - c.team)];
    home.X += c.homeDx;
    carried.Carrier = c.carrier;
    carried.X = home.X;
    carried.Y = home.Y + c.gap;
    EXPECT_EQ(CaptureFlag(*m.w, 0), c.captured);
    EXPECT_EQ(m.w->Match.PlayerList[0].Score, c.captured ? 5 : 4);
    EXPECT_EQ(m.P(0).BonusMeter, c.bonusAfter);
    EXPECT_EQ(m.w->Match.CentreText, c.text);
    if (c.captured) {
      EXPECT_EQ(carried.Carrier, -1);
      EXPECT_EQ(carried.X, m.w->Map.FlagBases[size_t(2 * (1 - c.team))]);
      EXPECT_EQ(m.w->Match.CentreTicks, 120);
      EXPECT_EQ(c.team == teamRed ? RedTeamScore(*m.w) : BlueTeamScore(*m.w), 5);
    } else {
      EXPECT_EQ(carried.Carrier, c.carrier);
    }
  }
}

// The drop of a dying carrier clears the carrier once; what is left to this
// module is that the dead never pick it up again, so it is not dropped a
// second time, and that the flag lies where it fell until a living player
// comes.
TEST(Flags, DroppedByTheDeadItStaysDown) {
  FlagMatch m;
  TPlayer& ann = m.P(0);
  ann.X = 600;
  ann.Y = 600;
  m.Blue().Carrier = 1000;
  UpdateFlag(*m.w, m.Blue());
  ann.Dead = 1;
  m.Blue().Carrier = -1;  // the drop at the moment of death
  for (int tick = 0; tick < 100; ++tick) {
    TakeOrReturnFlags(*m.w, 0);
    UpdateFlag(*m.w, m.Blue());
  }
  EXPECT_EQ(m.Blue().Carrier, -1);
  EXPECT_EQ(m.Blue().X, 600);
  EXPECT_EQ(m.Blue().Y, 600);
  EXPECT_EQ(m.w->Match.CentreText, "");
  TPlayer& cid = m.Join(2, 1020, "Cid", teamRed);
  cid.X = 610;
  cid.Y = 600;
  TakeOrReturnFlags(*m.w, 2);
  EXPECT_EQ(m.Blue().Carrier, 1020);
  EXPECT_EQ(m.w->Match.CentreText, "Cid^3 L50");
}

TEST(Flags, TeamSumsCountUsedEntriesOfEachTeam) {
  FlagMatch m;
  m.w->Match.PlayerList[0].Score = 3;
  m.w->Match.PlayerList[1].Score = 4;
  m.Join(2, 1020, "Cid", teamRed).Team = teamRed;
  m.w->Match.PlayerList[2].Score = 5;
  m.Join(3, 1030, "Dee", teamNone);
  m.w->Match.PlayerList[3].Score = 50;
  m.P(4).Team = teamBlue;  // a free entry with a stale score
  m.w->Match.PlayerList[4].Score = 70;
  EXPECT_EQ(RedTeamScore(*m.w), 8);
  EXPECT_EQ(BlueTeamScore(*m.w), 4);
}

TEST(Flags, WinnerText) {
  struct Row {
    int32_t team;
    int32_t score;
    int32_t id = 0;  // -1 marks a free entry
  };
  struct Case {
    int32_t gameType;
    std::vector<Row> rows;
    bool reached;
    std::string text;
  };
  const Case cases[] = {
      {1, {{0, 10}, {1, 10}}, true, "Draw!"},
      {1, {{0, 6}, {0, 4}, {1, 10}}, true, "Draw!"},  // sums, not single scores
      {1, {{0, 12}, {1, 10}}, true, "Red team is the winner!"},  // both at the limit
      {2, {{0, 10}, {1, 11}}, true, "Blue team is the winner!"},
      {2, {{0, 10}, {1, 3}}, true, "Red team is the winner!"},
      {1, {{0, 2}, {1, 10}}, true, "Blue team is the winner!"},
      {1, {{0, 9}, {1, 9}}, false, "Draw!"},
      {0, {{-1, 10}, {-1, 12}}, true, "Draw!"},  // two at the limit, whatever the scores
      {0, {{-1, 3}, {-1, 10}}, true, "P1 has won the match!"},
      {0, {{-1, 9}, {-1, 9}}, false, "Draw!"},
      {0, {{-1, 20, -1}, {-1, 2}}, false, "Draw!"},
      {-1, {{0, 30}, {1, 30}}, false, "Draw!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "game type " << c.gameType << ", " << c.text);
    TWorld w;
    w.GameType = c.gameType;
    w.ScoreLimit = 10;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      w.Match.PlayerList[i] = {c.rows[i].id < 0 ? -1 : 1000 + int32_t(i), 0, "P" + std::to_string(i), c.rows[i].score};
      w.Match.Players[i].Team = int8_t(c.rows[i].team);
    }
    std::string text = "old";
    EXPECT_EQ(GetWinnerText(w, text), c.reached);
    EXPECT_EQ(text, c.text);
  }
  TWorld w;
  w.Match.PlayerList[0] = {1000, 0, std::string(31, 'x'), 10};
  std::string text;
  EXPECT_TRUE(GetWinnerText(w, text));
  EXPECT_EQ(text, std::string(31, 'x') + " has won the match!");
  EXPECT_EQ(text.size(), 50u);
}

TEST(Flags, SortScoresIsStableHighestFirst) {
  std::array<TPlayerListEntry, 5> rows{{{1, 0, "a", 3}, {2, 0, "b", 5}, {3, 0, "c", 5}, {4, 0, "d", 1}, {5, 0, "e", 9}}};
  auto names = [&] {
    std::string s;
    for (const auto& r : rows) s += r.Name;
    return s;
  };
  SortScores(rows, 3);  // the last row is not part of it
  EXPECT_EQ(names(), "bcade");
  EXPECT_EQ(rows[0].Id, 2);
  SortScores(rows, -1);
  EXPECT_EQ(names(), "bcade");
  SortScores(rows, 99);  // bounded by the rows there are
  EXPECT_EQ(names(), "ebcad");
  SortScores({}, 3);
}
