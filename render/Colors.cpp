#include "render/Colors.h"

#include <algorithm>

#include "platform/base/Numbers.h"

namespace {
uint32_t Byte(uint32_t c, int k) { return (c >> (8 * k)) & 0xFFu; }
}  // namespace

uint32_t GreyColor(float Level) {
  if (!(Level > 0)) return 0;
  const float l = std::min(Level, 1.0f);
  const uint32_t g = uint32_t(Trunc(double(l) * 255));
  return g | g << 8 | g << 16;
}

uint32_t ColorAdd(uint32_t A, uint32_t B) {
  uint32_t r = 0;
  for (int k = 0; k < 4; ++k) r |= std::min(255u, Byte(A, k) + Byte(B, k)) << (8 * k);
  return r;
}

uint32_t ColorSub(uint32_t A, uint32_t B) {
  uint32_t r = 0;
  for (int k = 0; k < 4; ++k) {
    const uint32_t a = Byte(A, k), b = Byte(B, k);
    r |= (a > b ? a - b : 0) << (8 * k);
  }
  return r;
}

uint32_t ColorMix(uint32_t A, uint32_t B) {
  uint32_t r = 0;
  for (int k = 0; k < 4; ++k) {
    const uint32_t a = Byte(A, k), b = Byte(B, k);
    const uint32_t m = k == 1 ? (6 * a + 94 * b) / 100 : (a + 9 * b) / 10;
    r |= m << (8 * k);
  }
  return r;
}

uint32_t ColorAddRGB(uint32_t Color, int32_t V0, int32_t V1, int32_t V2) {
  const int32_t v[3] = {V0, V1, V2};
  uint32_t r = 0xFF000000u;
  for (int k = 0; k < 3; ++k) r |= uint32_t(std::clamp<int64_t>(int64_t(Byte(Color, k)) + v[k], 0, 255)) << (8 * k);
  return r;
}

float ColorBrightness(uint32_t Color) {
  return float(Byte(Color, 0) + Byte(Color, 1) + Byte(Color, 2)) / 3.0f / 255.0f;
}
