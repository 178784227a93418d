#pragma once
// The fixed-rate heartbeat: every idle pass draws one frame and runs as many
// simulation steps as the elapsed time calls for (at most 8 per pass).
#include <cstdint>
#include <functional>

#include "media/Application.h"
#include "platform/os/Clock.h"

class TFrameTimer;
using TNotifyEvent = std::function<void(TFrameTimer& Sender)>;
using TRealTimeEvent = std::function<void(TFrameTimer& Sender, double Delta)>;

class TFrameTimer {
 public:
  explicit TFrameTimer(TApplication& application, os::Clock& clock = os::SystemClock());
  ~TFrameTimer();
  TFrameTimer(const TFrameTimer&) = delete;
  TFrameTimer& operator=(const TFrameTimer&) = delete;

  int32_t FPS() const { return FPS_; }
  void SetFPS(int32_t Value);

  bool MayProcess = false;
  bool MayRender = false;
  bool MayRealTime = false;
  TNotifyEvent OnRender;
  TNotifyEvent OnProcess;
  TRealTimeEvent OnRealTime;

  int32_t FrameRate() const { return FrameRate_; }

  // The idle handler; the host calls it whenever its queue is empty.
  void ApplicationIdle(bool& Done);

 private:
  void UpdateFrameDelta();
  void MeasureFrameRate();

  TApplication& application_;
  os::Clock& clock_;
  int32_t FPS_ = 60;
  int32_t FrameRate_ = 0;
  bool highResolution_ = false;
  int64_t frequency_ = 0;
  int64_t lastCounter_ = 0;
  uint32_t lastTick_ = 0;
  uint32_t measureStart_ = 0;
  int32_t frameCount_ = 0;
  int32_t threshold_ = 30;
  int32_t rate_ = 0;
  double accumulator_ = 0.0;
};
