#include "media/FrameTiming.h"

#include <cstdlib>
#include <limits>

#include "platform/base/Numbers.h"

namespace {

// Half to even; a rate too high to count (or NaN) reads as the largest.
int32_t RoundRate(double v) { return v < 2147483647.0 ? Round(v) : std::numeric_limits<int32_t>::max(); }

}  // namespace

TFrameTimer::TFrameTimer(TApplication& application, os::Clock& clock) : application_(application), clock_(clock) {
  highResolution_ = clock_.PerformanceFrequency(frequency_) && frequency_ > 0;
  if (highResolution_)
    lastCounter_ = clock_.PerformanceCounter();
  else
    lastTick_ = clock_.TickCount();
  measureStart_ = clock_.TickCount();
  application_.OnIdle = [this](bool& done) { ApplicationIdle(done); };
}

TFrameTimer::~TFrameTimer() { application_.OnIdle = nullptr; }

void TFrameTimer::SetFPS(int32_t Value) {
  if (Value >= 1 && Value <= 240) FPS_ = Value;
}

void TFrameTimer::UpdateFrameDelta() {
  if (highResolution_) {
    int64_t now = clock_.PerformanceCounter();
    int64_t delta = std::llabs(now - lastCounter_);
    lastCounter_ = now;
    rate_ = delta > 0 ? RoundRate(double(frequency_) / double(delta)) : std::numeric_limits<int32_t>::max();
  } else {
    uint32_t now = clock_.TickCount();
    int64_t delta = std::llabs(int64_t(now) - int64_t(lastTick_));
    lastTick_ = now;
    rate_ = delta > 0 ? RoundRate(1000.0 / double(delta)) : std::numeric_limits<int32_t>::max();
  }
}

void TFrameTimer::MeasureFrameRate() {
  uint32_t now = clock_.TickCount();
  uint32_t elapsed = now - measureStart_;
  measureStart_ = now;
  FrameRate_ = elapsed == 0 ? 0 : RoundRate(double(frameCount_) * 1000.0 / double(elapsed));
  frameCount_ = 0;
  threshold_ = 19;
  if (FrameRate_ > 20) threshold_ = 29;
  if (FrameRate_ > 44) threshold_ = 59;
  if (FrameRate_ > 65) threshold_ = 74;
}

void TFrameTimer::ApplicationIdle(bool& Done) {
  Done = false;
  if (!MayRender && !MayProcess && !MayRealTime) return;
  UpdateFrameDelta();
  if (++frameCount_ > threshold_) MeasureFrameRate();

  if (rate_ != 0)
    accumulator_ += double(FPS_) / double(rate_);
  else
    accumulator_ = 1.0;  // a stall of over two seconds runs one step, not a burst
  if (accumulator_ > 8.0) accumulator_ = 8.0;

  if (MayRender && OnRender) OnRender(*this);
  if (MayRealTime && rate_ != 0 && OnRealTime) OnRealTime(*this, double(FPS_) / double(rate_));
  const int32_t steps = int32_t(accumulator_);
  if (MayProcess && OnProcess)
    for (int32_t i = 0; i < steps; ++i) OnProcess(*this);
  accumulator_ -= steps;
}
