#include <gtest/gtest.h>

#include <vector>

#include "client/FramePacer.h"

namespace {

// A pacer on a fake microsecond clock; a sleep moves the clock on by what was
// asked plus `oversleep`, as a real sleep may overshoot.
struct Rig {
  os::FakeClock clock;
  std::vector<int64_t> sleeps;
  int64_t oversleep = 0;
  TFramePacer pacer{clock, [this](int64_t us) {
                      sleeps.push_back(us);
                      clock.counter += us + oversleep;
                    }};
  Rig() { clock.frequency = 1000000; }
  // A frame that takes `us` to draw, then the pacer's turn.
  void Frame(int64_t us) {
    clock.counter += us;
    pacer.FrameDone();
  }
};

}  // namespace

TEST(FramePacer, SleepsWhatIsLeftOfOneRefreshPeriod) {
  struct Case {
    int32_t hz;
    int32_t used;  // the rate the pacer keeps to
    int64_t frameUs, sleepUs;
  } cases[] = {{60, 60, 4000, 16666 - 4000},
               {0, 60, 4000, 16666 - 4000},
               {-1, 60, 0, 16666},
               {144, 144, 1000, 6944 - 1000},
               {30, 30, 33332, 1}};
  for (const Case& c : cases) {
    Rig r;
    r.pacer.SetRefreshRate(c.hz);
    EXPECT_EQ(r.pacer.RefreshRate(), c.used) << c.hz;
    r.Frame(c.frameUs);  // the first frame has nothing to keep to
    EXPECT_TRUE(r.sleeps.empty()) << c.hz;
    for (int i = 0; i < 3; ++i) r.Frame(c.frameUs);
    EXPECT_EQ(r.sleeps, std::vector<int64_t>(3, c.sleepUs)) << c.hz;
  }
}

TEST(FramePacer, OversleepShortensTheNextPause) {
  Rig r;
  r.oversleep = 700;
  r.Frame(2000);
  r.Frame(2000);
  r.Frame(2000);
  EXPECT_EQ(r.sleeps, (std::vector<int64_t>{16666 - 2000, 16666 - 2000 - 700}));
}

TEST(FramePacer, ALateFrameIsNotMadeUpByFramesWithoutAPause) {
  Rig r;
  r.Frame(1000);
  r.Frame(1000);   // sleeps 15666
  r.Frame(40000);  // late: no sleep, the count starts again here
  r.Frame(1000);   // one period after the late frame
  EXPECT_EQ(r.sleeps, (std::vector<int64_t>{15666, 15666}));
}

TEST(FramePacer, WithoutAHighResolutionCounterItNeverSleeps) {
  os::FakeClock clock;
  clock.highResolution = false;
  int sleeps = 0;
  TFramePacer pacer(clock, [&](int64_t) { ++sleeps; });
  for (int i = 0; i < 3; ++i) {
    clock.counter += 1000;
    pacer.FrameDone();
  }
  EXPECT_EQ(sleeps, 0);
}
