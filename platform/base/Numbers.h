#pragma once
// Float-to-integer conversions with the results of a 32-bit x87 target: NaN
// and values outside the integer range give the lowest integer (the
// "integer indefinite") instead of undefined behaviour. Every conversion of
// the world from floating point to integer goes through these.
#include <cmath>
#include <cstdint>

// Toward zero.
inline int32_t Trunc(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
  return int32_t(v);
}

// To the nearest integer, halves to even.
inline int32_t Round(double v) {
  double r = std::nearbyint(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return INT32_MIN;
  return int32_t(r);
}

// The same into 64 bits (fixed-point directions and angles).
inline int64_t Trunc64(double v) {
  if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0)) return INT64_MIN;
  return int64_t(v);
}

inline int64_t Round64(double v) {
  double r = std::nearbyint(v);
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return INT64_MIN;
  return int64_t(r);
}
