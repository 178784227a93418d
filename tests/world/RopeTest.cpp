#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakeServices.h"
#include "MapFixture.h"
#include "world/Geometry.h"
#include "world/Map.h"
#include "world/Rope.h"
#include "world/World.h"

namespace {

constexpr int32_t kRopeKey = 0x13;  // the R key
constexpr float kAimUp = 180;
constexpr float kAimDown = 0;

// A map with one solid block x 1900..2100, y 900..1100; the rest is open.
class RopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fx.WriteBlockMap("block");
    fx.Use(*w);
    LoadMap(*w, "block");
    w->Services.Input = &input;
    input.keys[TAction::Rope] = kRopeKey;
    w->Match.LocalSlot = 0;
    TPlayer& p = Me();
    p.Absent = 0;
    p.Dead = 0;
    p.X = 2000;
    p.Y = 1500;  // 400 px below the block
    p.Weapon = 4;
    p.RopeReturnWeapon = 4;
    p.AimAngle = kAimUp;
  }

  TPlayer& Me() { return w->Match.Players[0]; }
  // The rope's share of one update of the local user: input, the return
  // after the move, the forces after friction.
  void Tick(bool IsBot = false) {
    RopeInput(*w, Me(), true, IsBot, 0);
    RopeRetractAndPull(*w, Me(), 0);
    RopeForces(*w, Me(), 0);
  }
  void Hold(bool key, bool fire) {
    input.down.clear();
    input.buttons.clear();
    if (key) input.down.insert(kRopeKey);
    if (fire) input.buttons.insert(0);
  }
  // One click of the fire button: pressed for a tick, released for a tick.
  void Click() {
    Hold(false, true);
    Tick();
    Hold(false, false);
    Tick();
  }
  float HookDistance() { return Distance(Me().X, Me().Y, Me().RopeAnchorX, Me().RopeAnchorY); }

  MapFixture fx;
  std::unique_ptr<TWorld> w = std::make_unique<TWorld>();
  FakeInput input;
};

TEST_F(RopeTest, KeyTakesAndPutsAwayOncePerPress) {
  Me().RopeOut = 1;  // a hook still out when the rope is put away flies back
  struct Step {
    bool key;
    uint8_t weapon;
    int32_t returnWeapon;
    uint8_t returning;
  };
  const std::vector<Step> steps = {
      {true, 0, 4, 0},   // taken
      {true, 0, 4, 0},   // held: the latch keeps it
      {false, 0, 4, 0},  // released
      {true, 4, 4, 1},   // put away: the out hook returns
      {true, 4, 4, 1},
      {false, 4, 4, 1},
      {true, 0, 4, 1},  // taken again
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    Hold(steps[i].key, false);
    RopeInput(*w, Me(), true, false, 0);
    EXPECT_EQ(Me().Weapon, steps[i].weapon) << i;
    EXPECT_EQ(Me().RopeReturnWeapon, steps[i].returnWeapon) << i;
    EXPECT_EQ(Me().RopeReturning, steps[i].returning) << i;
    EXPECT_EQ(w->Match.RopeKeyLatch, steps[i].key) << i;
  }
}

TEST_F(RopeTest, ClearedReturnWeaponTakesTheCurrentOneAndSendsTheHookBack) {
  // Cycling away from the rope leaves the return weapon cleared.
  struct Case {
    uint8_t weapon;
    uint8_t ropeOut;
    int32_t returnWeapon;
  };
  const std::vector<Case> cases = {{6, 1, 6}, {6, 0, 6}, {0, 1, 1}};
  for (const auto& c : cases) {
    Me().Weapon = c.weapon;
    Me().RopeReturnWeapon = 0;
    Me().RopeOut = c.ropeOut;
    Me().RopeReturning = 0;
    Hold(false, false);
    RopeInput(*w, Me(), true, false, 0);
    EXPECT_EQ(Me().Weapon, c.weapon) << int(c.weapon);
    EXPECT_EQ(Me().RopeReturnWeapon, c.returnWeapon) << int(c.weapon);
    EXPECT_EQ(Me().RopeReturning, c.ropeOut) << int(c.weapon);
  }
  // A rope with nothing behind it can still be put away.
  Hold(true, false);
  w->Match.RopeKeyLatch = false;
  RopeInput(*w, Me(), true, false, 0);
  EXPECT_EQ(Me().Weapon, 1);
}

TEST_F(RopeTest, ThrowIntoOpenSpaceShowsTheHookAtFullReachAndReelsItIn) {
  Me().Weapon = 0;
  Me().AimAngle = kAimDown;
  Hold(false, true);
  Tick();
  EXPECT_EQ(Me().RopeOut, 1);
  EXPECT_EQ(Me().RopeReturning, 1);
  EXPECT_EQ(Me().RopeShots, 1);
  EXPECT_EQ(Me().RopeCooldown, 20);
  EXPECT_EQ(Me().Sliding, 0);  // a miss gives no jerk
  EXPECT_FLOAT_EQ(Me().RopeAnchorX, 2000);
  // At 800 px it came 120 x (1 - 800/1200) = 40 px nearer in the same tick.
  EXPECT_NEAR(HookDistance(), 760, 0.01);

  float last = HookDistance();
  int32_t ticks = 1;
  while (Me().RopeOut && ticks < 100) {
    Hold(false, false);
    Tick();
    ++ticks;
    const float d = HookDistance();
    EXPECT_LT(d, last);
    if (Me().RopeOut) EXPECT_GE(d, 130) << ticks;
    else EXPECT_LT(d, 130) << ticks;
    last = d;
  }
  EXPECT_EQ(Me().RopeOut, 0);
  EXPECT_LT(ticks, 20);
}

TEST_F(RopeTest, HookedRopeJerksOnlyAPlayerNotYetSliding) {
  struct Case {
    uint8_t sliding;
    float velY;
  };
  for (const Case c : {Case{0, -6.0f}, Case{1, 0.0f}}) {
    Me().Weapon = 0;
    Me().RopeOut = 0;
    Me().RopeShots = 0;
    Me().RopeCooldown = 0;
    Me().VelX = Me().VelY = 0;
    Me().Sliding = c.sliding;
    w->Match.RopeFireLatch = 0;
    Hold(false, true);
    RopeInput(*w, Me(), true, false, 0);
    EXPECT_EQ(Me().RopeOut, 1);
    EXPECT_EQ(Me().RopeReturning, 0);
    EXPECT_EQ(Me().Sliding, 1);
    EXPECT_NEAR(Me().RopeAnchorX, 2000, 0.01);
    EXPECT_NEAR(Me().RopeAnchorY, 1100, 2);  // just below the block
    EXPECT_NEAR(Me().VelX, 0, 1e-5);
    EXPECT_NEAR(Me().VelY, c.velY, 1e-5) << int(c.sliding);
  }
}

TEST_F(RopeTest, ClickWhileHookedReleasesAndClickWhileReturningThrowsAgain) {
  Me().Weapon = 0;
  Click();
  Hold(false, false);
  for (int i = 0; i < 20; ++i) Tick();  // the throttle runs out
  ASSERT_EQ(Me().RopeShots, 0);
  ASSERT_EQ(Me().RopeOut, 1);
  ASSERT_EQ(Me().RopeReturning, 0);

  Me().Y = 1900;  // far enough that the released hook takes a while
  Hold(false, true);
  RopeInput(*w, Me(), true, false, 0);
  EXPECT_EQ(Me().RopeOut, 1);
  EXPECT_EQ(Me().RopeReturning, 1);
  RopeRetractAndPull(*w, Me(), 0);
  EXPECT_LT(HookDistance(), 800);
  Hold(false, false);
  Tick();
  ASSERT_EQ(Me().RopeOut, 1);
  ASSERT_EQ(Me().RopeReturning, 1);

  Me().Y = 1500;
  Hold(false, true);
  RopeInput(*w, Me(), true, false, 0);
  EXPECT_EQ(Me().RopeOut, 1);
  EXPECT_EQ(Me().RopeReturning, 0);  // hooked anew
  EXPECT_NEAR(Me().RopeAnchorY, 1100, 2);
  EXPECT_EQ(Me().RopeShots, 2);
}

TEST_F(RopeTest, ThirdClickWaitsTwentyTicksAfterTheSecond) {
  struct Case {
    int32_t gap;  // ticks from the second click's press to the third's
    bool acts;
  };
  for (const Case c : {Case{5, false}, Case{19, false}, Case{20, true}, Case{25, true}}) {
    Me().Weapon = 0;
    Me().RopeOut = Me().RopeReturning = 0;
    Me().RopeShots = Me().RopeCooldown = 0;
    Me().Sliding = 0;
    w->Match.RopeFireLatch = 0;
    Click();  // hooked
    Hold(false, true);
    Tick();  // released
    Hold(false, false);
    for (int32_t t = 1; t < c.gap; ++t) Tick();
    ASSERT_EQ(Me().RopeOut, 0) << c.gap;  // the hook is back in
    Hold(false, true);
    Tick();
    EXPECT_EQ(Me().RopeOut == 1 && Me().RopeReturning == 0, c.acts) << c.gap;
    EXPECT_EQ(Me().RopeShots, c.acts ? 1 : 2) << c.gap;
    Hold(false, false);
    Tick();
  }
}

TEST_F(RopeTest, PullAndOverLongDragByDistance) {
  struct Case {
    float distance;
    uint8_t sliding, returning;
    float pull;  // gained towards the anchor
    int32_t slideTimer;
  };
  const std::vector<Case> cases = {
      {1100, 0, 0, 10, 0},    {1000, 0, 0, 0, 0},      {1100, 1, 0, 10.6f, 40}, {1000, 1, 0, 0.6f, 40},
      {121, 1, 0, 0.6f, 40},  {120, 1, 0, 0, 40},      {500, 0, 0, 0, 0},       {500, 1, 1, 0.6f, 0},
      {1200, 0, 1, 20, 0},
  };
  for (const auto& c : cases) {
    TPlayer& p = Me();
    p.RopeOut = 1;
    p.RopeReturning = c.returning;
    p.Sliding = c.sliding;
    p.SlideTimer = 0;
    p.VelX = p.VelY = 0;
    // The anchor to the upper left, off the axes.
    p.RopeAnchorX = float(p.X - c.distance * 0.6);
    p.RopeAnchorY = float(p.Y - c.distance * 0.8);
    RopeForces(*w, p, 0);
    EXPECT_NEAR(p.VelX, -0.6 * c.pull, 1e-3) << c.distance << " " << int(c.sliding);
    EXPECT_NEAR(p.VelY, -0.8 * c.pull, 1e-3) << c.distance << " " << int(c.sliding);
    EXPECT_EQ(p.SlideTimer, c.slideTimer) << c.distance;
  }
  // A rope that is in pulls nothing.
  Me().RopeOut = 0;
  Me().Sliding = 1;
  Me().VelX = Me().VelY = 0;
  RopeForces(*w, Me(), 0);
  EXPECT_EQ(Me().VelX, 0);
  EXPECT_EQ(Me().VelY, 0);
}

TEST_F(RopeTest, NoRopeModeIgnoresKeyAndFireButLetsAReturningHookComeBack) {
  w->Match.MutatorFlags = mutNoRope;
  Me().RopeOut = 1;
  Me().RopeReturning = 1;
  Me().RopeAnchorX = 2000;
  Me().RopeAnchorY = 1300;  // 200 px away
  Hold(true, true);
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(Me().Weapon, 4);
  EXPECT_EQ(Me().RopeShots, 0);
  EXPECT_FALSE(w->Match.RopeKeyLatch);
  EXPECT_EQ(w->Match.RopeFireLatch, 0);
  EXPECT_EQ(Me().RopeOut, 0);  // came back all the same

  Me().Weapon = 0;  // even with the rope in hand nothing is thrown
  Tick();
  EXPECT_EQ(Me().RopeOut, 0);
  EXPECT_EQ(Me().RopeShots, 0);
}

TEST_F(RopeTest, OnlyTheLocalUserReadsTheKeyAndTheButton) {
  struct Case {
    const char* who;
    bool controlled, bot, playback;
    int32_t key;
    bool acts;
  };
  const std::vector<Case> cases = {
      {"user", true, false, false, kRopeKey, true},
      {"mouse button binding", true, false, false, -2, true},
      {"bot", true, true, false, kRopeKey, false},
      {"remote", false, false, false, kRopeKey, false},
      {"playback", true, false, true, kRopeKey, false},
      {"unbound", true, false, false, 0, false},
      {"out of range", true, false, false, 300, false},
  };
  for (const auto& c : cases) {
    input.keys[TAction::Rope] = c.key;
    w->PlayingBack = c.playback;
    w->Match.RopeKeyLatch = false;
    w->Match.RopeFireLatch = 0;
    Me().Weapon = 4;
    Me().RopeReturnWeapon = 4;
    Me().RopeOut = Me().RopeShots = Me().RopeCooldown = 0;
    input.down = {c.key};
    input.buttons = {0};
    RopeInput(*w, Me(), c.controlled, c.bot, 0);
    EXPECT_EQ(Me().Weapon == 0, c.acts) << c.who;
    EXPECT_EQ(Me().RopeOut == 1, c.acts) << c.who;  // taken and thrown in one tick
    EXPECT_EQ(w->Match.RopeKeyLatch, c.acts) << c.who;
  }
  // A bot updated after the user neither takes the rope nor clears the
  // latches the user's held key and button set.
  input.keys[TAction::Rope] = kRopeKey;
  w->PlayingBack = false;
  w->Match.RopeKeyLatch = true;
  w->Match.RopeFireLatch = 1;
  TPlayer& bot = w->Match.Players[1];
  bot.Absent = bot.Dead = 0;
  bot.Weapon = 2;
  bot.RopeReturnWeapon = 2;
  Hold(false, false);
  RopeInput(*w, bot, true, true, 1);
  EXPECT_EQ(bot.Weapon, 2);
  EXPECT_TRUE(w->Match.RopeKeyLatch);
  EXPECT_EQ(w->Match.RopeFireLatch, 1);
}

}  // namespace
