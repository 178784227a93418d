#include <gtest/gtest.h>

#include <vector>

#include "media/FrameTiming.h"

namespace {

// A timer on a fake clock; Pass(us) advances the counter and runs one idle pass,
// returning the number of steps that pass ran.
struct Rig {
  TApplication app;
  os::FakeClock clock;
  TFrameTimer timer{app, clock};
  int steps = 0, renders = 0;
  Rig() {
    clock.frequency = 1000000;  // microseconds
    timer.SetFPS(40);
    timer.OnProcess = [this](TFrameTimer&) { ++steps; };
    timer.OnRender = [this](TFrameTimer&) { ++renders; };
    timer.MayProcess = timer.MayRender = true;
  }
  int Pass(int64_t micros, uint32_t millis = 0) {
    clock.counter += micros;
    clock.tick += millis ? millis : uint32_t(micros / 1000);
    int before = steps;
    app.Idle();
    return steps - before;
  }
};

}  // namespace

TEST(FrameTimer, FpsAcceptsOnly1To240) {
  TApplication app;
  os::FakeClock clock;
  TFrameTimer t(app, clock);
  EXPECT_EQ(t.FPS(), 60);
  for (int bad : {0, -5, 241}) {
    t.SetFPS(bad);
    EXPECT_EQ(t.FPS(), 60);
  }
  t.SetFPS(1);
  EXPECT_EQ(t.FPS(), 1);
  t.SetFPS(240);
  EXPECT_EQ(t.FPS(), 240);
}

TEST(FrameTimer, HooksTheIdleHandlerAndNeverLetsTheHostWait) {
  TApplication app;
  os::FakeClock clock;
  {
    TFrameTimer t(app, clock);
    ASSERT_TRUE(app.OnIdle);
    EXPECT_FALSE(app.Idle());  // Done stays False even with nothing enabled
  }
  EXPECT_FALSE(app.OnIdle);
}

TEST(FrameTimer, PassScheduleOnAFakeClock) {
  // 30 passes a second at FPS 40: each pass adds 40 / 30 to the accumulator.
  // The same doubles give the sums 1.33, 2.67 -> 1 (0.67 carried), 2.0 - 1e-16 -> 1, ...
  {
    Rig r;
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(r.Pass(33333));
    std::vector<int> want;
    double acc = 0;
    for (int i = 0; i < 6; ++i) {
      acc += 40.0 / 30.0;  // Round(1e6 / 33333) = 30
      int n = int(acc);
      want.push_back(n);
      acc -= n;
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ((std::vector<int>(want.begin(), want.begin() + 3)), (std::vector<int>{1, 1, 1}));
  }
  {
    // Two passes within one counter reading: rate 2147483647, no step.
    Rig r;
    EXPECT_EQ(r.Pass(0), 0);
    EXPECT_EQ(r.renders, 1);
  }
  {
    // A stall of several seconds gives exactly one step, not a burst.
    Rig r;
    r.Pass(12500);
    EXPECT_EQ(r.Pass(5000000), 1);
  }
  {
    // Between one and two seconds the accumulator is capped at 8 steps.
    Rig r;
    EXPECT_EQ(r.Pass(1500000), 8);
  }
  {
    // With MayProcess off the whole steps are dropped, only the fraction is carried.
    Rig r;
    r.timer.MayProcess = false;
    r.Pass(100000);  // +4.0
    r.timer.MayProcess = true;
    EXPECT_EQ(r.Pass(25000), 1);  // nothing carried, + 1.0
  }
}

TEST(FrameTimer, AllFlagsOffChangesNothing) {
  Rig r;
  r.timer.MayProcess = r.timer.MayRender = false;
  r.Pass(100000);
  r.Pass(100000);
  EXPECT_EQ(r.steps + r.renders, 0);
  r.timer.MayProcess = true;
  // The first enabled pass measures from the last reading, taken at creation.
  EXPECT_EQ(r.Pass(25000), 8);
}

TEST(FrameTimer, RealTimeGetsTheStepFraction) {
  Rig r;
  std::vector<double> deltas;
  r.timer.MayRealTime = true;
  r.timer.OnRealTime = [&](TFrameTimer&, double d) { deltas.push_back(d); };
  r.Pass(0);       // rate 2147483647: delta is tiny but the call is made
  r.Pass(50000);   // rate 20
  ASSERT_EQ(deltas.size(), 2u);
  EXPECT_EQ(deltas[1], 2.0);
  r.Pass(3000000);  // rate 0: no call
  EXPECT_EQ(deltas.size(), 2u);
}

TEST(FrameTimer, FrameRateMeasurementSchedule) {
  Rig r;
  EXPECT_EQ(r.timer.FrameRate(), 0);
  // 31 passes of 10 ms: the 31st exceeds the threshold of 30.
  for (int i = 0; i < 30; ++i) r.Pass(10000);
  EXPECT_EQ(r.timer.FrameRate(), 0);
  r.Pass(10000);
  EXPECT_EQ(r.timer.FrameRate(), 100);  // 31 frames in 310 ms
  // Above 65 fps the next measurement covers 75 frames.
  for (int i = 0; i < 74; ++i) r.Pass(20000);
  EXPECT_EQ(r.timer.FrameRate(), 100);
  r.Pass(20000);
  EXPECT_EQ(r.timer.FrameRate(), 50);
  // A measurement over zero elapsed milliseconds reads 0: the next covers 60 frames.
  for (int i = 0; i < 60; ++i) r.Pass(10, 0);
  EXPECT_EQ(r.timer.FrameRate(), 0);
}

TEST(FrameTimer, FallsBackToTheTickCount) {
  TApplication app;
  os::FakeClock clock;
  clock.highResolution = false;
  TFrameTimer t(app, clock);
  int steps = 0;
  t.SetFPS(40);
  t.OnProcess = [&](TFrameTimer&) { ++steps; };
  t.MayProcess = true;
  clock.tick += 50;  // rate 20: two steps
  app.Idle();
  EXPECT_EQ(steps, 2);
}
