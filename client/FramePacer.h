#pragma once
// Keeps a loop that VSync does not hold back from drawing faster than the
// display shows: after each frame the host sleeps for what is left of one
// refresh period. The frame timer still decides how many ticks a frame runs,
// so the tick rate does not depend on the frame rate.
#include <cstdint>
#include <functional>

#include "platform/os/Clock.h"

class TFramePacer {
 public:
  // sleep waits the given number of microseconds.
  TFramePacer(os::Clock& clock, std::function<void(int64_t micros)> sleep);

  // The display's refresh rate in Hz; 0 or less (not known) counts as 60.
  void SetRefreshRate(int32_t hz);
  int32_t RefreshRate() const { return hz_; }

  // Called once per frame, after it was presented: sleeps until one period
  // after the previous frame was due. A frame that ran late starts the count
  // again instead of being made up by frames with no pause.
  void FrameDone();

 private:
  os::Clock& clock_;
  std::function<void(int64_t)> sleep_;
  int64_t frequency_ = 0;  // counts per second; 0 when the clock has no counter
  int32_t hz_ = 60;
  int64_t period_ = 0;  // counts
  int64_t due_ = 0;     // when the previous frame was due
  bool started_ = false;
};
