#include <gtest/gtest.h>

#include <memory>

#include "world/World.h"

TEST(World, FreshWorldIsEmptyAndHeadless) {
  auto w = std::make_unique<TWorld>();
  for (const auto& p : w->Players) EXPECT_TRUE(p.Absent);
  EXPECT_EQ(w->LocalSlot, -1);
  EXPECT_EQ(w->Flags[0].Team, 0);
  EXPECT_EQ(w->Flags[1].Team, 1);
  EXPECT_LT(w->Services.Assets->LoadImage("x", TTextureFormat::Solid, 256), 0);
  EXPECT_FALSE(w->Services.Net->Connected());
}

TEST(World, ResetFlagDropsTheCarrierAndGoesHome) {
  auto w = std::make_unique<TWorld>();
  w->FlagBases = {10, 20, 30, 40};
  w->Flags[1].Carrier = 1000;
  w->Flags[1].X = 5;
  ResetFlag(*w, w->Flags[1]);
  EXPECT_EQ(w->Flags[1].Carrier, -1);
  EXPECT_EQ(w->Flags[1].X, 30);
  EXPECT_EQ(w->Flags[1].Y, 40);
  TFlag odd;
  odd.Team = 7;
  odd.X = 99;
  ResetFlag(*w, odd);
  EXPECT_EQ(odd.X, 99);
}
