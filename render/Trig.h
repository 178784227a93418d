#pragma once
// The renderer's sine and cosine: the world's 3600-entry tables, read with
// one index for both, inline (every sprite needs them).
#include <cmath>
#include <cstdint>

#include "platform/base/Numbers.h"
#include "world/Geometry.h"

struct TSinCos {
  float Sin, Cos;
};

// The entry of angle degrees: tenths truncated, wrapped into 0..3599 (the
// same entry as FastSinDeg and FastCosDeg read).
inline int32_t TrigIndex(float angle) {
  int32_t i = Trunc(angle * 10.0f) % kTrigEntries;
  return i < 0 ? i + kTrigEntries : i;
}

inline TSinCos SinCosDeg(float angle) {
  static const float* const sines = SinTable().data();
  static const float* const cosines = CosTable().data();
  const int32_t i = TrigIndex(angle);
  return {sines[i], cosines[i]};
}

// The bearing of (x, y) from the origin, 0 <= result < 360 (90 for none),
// as PointAngle gives it, in single precision.
inline float Heading(float x, float y) {
  const float t = std::atan2(y, x);
  const float e = (1 - (t + 3.14159265f) / 6.28318531f) * 360 + 270;
  const int32_t k = Trunc(e);
  return float(k % 360) + (e - float(k));
}
