#include "render/Renderer.h"

#include <cmath>

#include "platform/base/Numbers.h"

void TRenderer::UpdateCameraCells() {
  const TMatchState& m = World.Match;
  // div 32 of a Trunc: toward zero, as the integer division does.
  CameraCellX = Trunc(m.CameraX / m.ZoomX) / 32;
  CameraCellY = Trunc(m.CameraY / m.ZoomY) / 32;
}

const TRenderer::TClockAngles& TRenderer::ClockAngles() {
  const uint32_t t = GetTickCount();
  if (!clockAnglesSet_ || clockAngles_.Tick != t) {
    auto wrap = [t](double per) { return float(std::fmod(double(t) / per, 360.0)); };
    clockAngles_ = {t, wrap(1), wrap(2), wrap(50), wrap(2000)};
    clockAnglesSet_ = true;
  }
  return clockAngles_;
}
