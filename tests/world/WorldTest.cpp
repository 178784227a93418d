#include <gtest/gtest.h>

#include <memory>

#include "world/Letters.h"
#include "world/World.h"

TEST(World, FreshWorldIsEmptyAndHeadless) {
  auto w = std::make_unique<TWorld>();
  for (const auto& p : w->Match.Players) EXPECT_TRUE(p.Absent);
  EXPECT_EQ(w->Match.LocalSlot, -1);
  EXPECT_EQ(w->Match.Flags[0].Team, 0);
  EXPECT_EQ(w->Match.Flags[1].Team, 1);
  EXPECT_LT(w->Services.Assets->LoadImage("x", TTextureFormat::Solid, 256), 0);
  EXPECT_FALSE(w->Services.Net->Connected());
}

TEST(World, ResetFlagDropsTheCarrierAndGoesHome) {
  auto w = std::make_unique<TWorld>();
  w->Map.FlagBases = {10, 20, 30, 40};
  w->Match.Flags[1].Carrier = 1000;
  w->Match.Flags[1].X = 5;
  ResetFlag(*w, w->Match.Flags[1]);
  EXPECT_EQ(w->Match.Flags[1].Carrier, -1);
  EXPECT_EQ(w->Match.Flags[1].X, 30);
  EXPECT_EQ(w->Match.Flags[1].Y, 40);
  TFlag odd;
  odd.Team = 7;
  odd.X = 99;
  ResetFlag(*w, odd);
  EXPECT_EQ(odd.X, 99);
}

// The world's own random source: the same seed gives the same numbers on
// every library version, in range.
TEST(World, SeededRandomRepeatsAndStaysInRange) {
  TSeededRandom a(42), b(42), c(43);
  std::vector<uint64_t> first;
  for (int i = 0; i < 4; ++i) first.push_back(a.Next());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.Next(), first[size_t(i)]);
  EXPECT_NE(c.Next(), first[0]);
  // Pinned, so a change of the generator shows.
  TSeededRandom pinned(1);
  EXPECT_EQ(pinned.Next(), 0xb3f2af6d0fc710c5ull);
  for (int i = 0; i < 10000; ++i) {
    const double u = a.Uniform();
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
    const int32_t k = a.Below(7);
    EXPECT_GE(k, 0);
    EXPECT_LT(k, 7);
  }
  EXPECT_EQ(a.Below(1), 0);
  EXPECT_EQ(a.Below(0), 0);
  EXPECT_EQ(a.Below(-5), 0);
  TWorld w;
  EXPECT_EQ(&w.Services.Random(), &w.Services.OwnRandom);
  EXPECT_EQ(w.Services.Clock->TickCount(), 0u);
}

TEST(World, PolishLettersFoldToAscii) {
  EXPECT_EQ(FoldPolishLetters("\x8F\xF3\xB3"), "Zol");
  EXPECT_EQ(FoldPolishLetters("\x8C\x8F\x9C\x9F\xA3\xA5\xAF\xB3\xB9\xBF\xC6\xCA\xD1\xD3\xE6\xEA\xF1\xF3"),
            "SZszLAZlazCENOceno");
  EXPECT_EQ(FoldPolishLetters("plain \xE9 text"), "plain \xE9 text");
}
