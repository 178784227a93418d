#include "client/FramePacer.h"

#include <utility>

TFramePacer::TFramePacer(os::Clock& clock, std::function<void(int64_t micros)> sleep)
    : clock_(clock), sleep_(std::move(sleep)) {
  if (!clock_.PerformanceFrequency(frequency_) || frequency_ <= 0) frequency_ = 0;
  SetRefreshRate(0);
}

void TFramePacer::SetRefreshRate(int32_t hz) {
  hz_ = hz > 0 ? hz : 60;
  period_ = frequency_ / hz_;
}

void TFramePacer::FrameDone() {
  if (frequency_ == 0 || !sleep_) return;  // no clock to pace by: run free
  const int64_t now = clock_.PerformanceCounter();
  if (started_ && now >= due_ && now < due_ + period_) {
    due_ += period_;
    sleep_((due_ - now) * 1000000 / frequency_);
    return;
  }
  due_ = now;
  started_ = true;
}
