#pragma once
// The two clocks of the system: the millisecond tick count since start and the
// high-resolution performance counter. Tests replace them with a fake.
#include <cstdint>

namespace os {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t TickCount() = 0;  // milliseconds, wraps at 2^32
  // False when the machine has no high-resolution counter.
  virtual bool PerformanceFrequency(int64_t& countsPerSecond) = 0;
  virtual int64_t PerformanceCounter() = 0;
};

// The steady clock of the machine.
Clock& SystemClock();

// A clock the caller sets by hand.
class FakeClock : public Clock {
 public:
  uint32_t tick = 0;
  int64_t counter = 0;
  int64_t frequency = 1000000;
  bool highResolution = true;
  uint32_t TickCount() override { return tick; }
  bool PerformanceFrequency(int64_t& f) override {
    f = frequency;
    return highResolution;
  }
  int64_t PerformanceCounter() override { return counter; }
};

}  // namespace os
