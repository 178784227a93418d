#pragma once
// Float-to-integer conversions with the results of a 32-bit target: NaN and
// values outside int32 give INT32_MIN instead of undefined behaviour.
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
