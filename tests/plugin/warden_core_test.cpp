// The plug-in's logic on a fresh state with a fixed seed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "warden_core.h"
#include "warden_texts.h"

using namespace warden_texts;

namespace {

TEST(WardenCore, SwearCreditIsByteArithmetic) {
  struct Row {
    std::uint8_t credit;
    std::vector<int> after;  // credit after each swear line
    int kickedOn;            // 1-based line of the kick, 0 for none
  };
  const Row rows[] = {{4, {2, 0, 254}, 2}, {5, {3, 1, 255}, 0}, {0, {254}, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.credit));
    warden::State s{1};
    warden::ResetStatus(s, 9, 0, r.credit);
    for (std::size_t i = 0; i < r.after.size(); ++i) {
      const auto out = warden::Answer(s, "kurwa", 9);
      EXPECT_EQ(int(s.Status[0][9]), r.after[i]);
      EXPECT_EQ(out.Command, int(i) + 1 == r.kickedOn ? "kick 9" : "");
    }
  }
}

TEST(WardenCore, OutOfRangeNumbersLeaveTheTablesAlone) {
  warden::State s{1};
  warden::UpdatePlayerCount(s, 0);
  std::uint8_t before[2][32];
  std::memcpy(before, s.Status, sizeof before);
  for (const auto& [index, kind] : {std::pair{32, 0}, {0, 2}, {-1, 0}, {0, -1}, {255, 255}})
    warden::ResetStatus(s, index, kind, 7);
  for (const int player : {32, -1, 1000})
    for (const char* line : {"kurwa", "admin, zmien mape"}) {
      const auto out = warden::Answer(s, line, player);
      EXPECT_EQ(out.Command, "");
      EXPECT_EQ(out.Reply, "");
    }
  EXPECT_EQ(std::memcmp(before, s.Status, sizeof before), 0);
}

TEST(WardenCore, RandomAnswersCoverExactlyTheirTable) {
  struct Row {
    const char* line;
    Texts table;
  };
  const Row rows[] = {
      {"kurwa", kWarning},        {"admin, ?", kPuzzled},      {"admin, milo", kPleased},
      {"admin, hej", kGreeting},  {"admin, czemu?", kWhy},     {"admin, wywal go", kKick},
      {"admin, lubisz?", kLike},  {"admin, lubisz kav?", kLikeSubject},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    warden::State s{20240601};
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) seen.insert(warden::Answer(s, r.line, 0).Reply);
    EXPECT_EQ(seen, std::set<std::string>(r.table.begin(), r.table.end()));
  }
}

TEST(WardenCore, SameSeedSameAnswers) {
  warden::State a{77}, b{77};
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(warden::Answer(a, "admin, milo, hej", 0).Reply,
              warden::Answer(b, "admin, milo, hej", 0).Reply);
}

TEST(WardenCore, CountedStringsHoldAtMost255Characters) {
  unsigned char buf[256];
  warden::PutCounted(buf, std::string(300, 'x'));
  EXPECT_EQ(buf[0], 255);
  EXPECT_EQ(warden::GetCounted(buf), std::string(255, 'x'));
  warden::PutCounted(buf, "");
  EXPECT_EQ(warden::GetCounted(buf), "");
}

}  // namespace
