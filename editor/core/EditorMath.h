#pragma once
// The editor's small numeric routines: fixed-point angles as "map.ini"
// stores them, depth shading, and angles in the convention where direction a
// is the vector (sin a, cos a) on a screen whose y axis points down.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessel {

// A text that is not a number, or a number out of range.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// '.' as the decimal separator whatever the locale -> value x 10000, rounded
// half to even. Throws EConvertError.
int64_t ParseFixed4(std::string_view text);
// Value x 10000 -> text with '.', at most 10 significant digits and 4
// decimals, no trailing zeros ("90.25", "-0.0005", "12").
std::string FormatFixed4(int64_t value);

// Grey 0x00GGGGGG of Round(clamp(t, 0, 1) x 255).
uint32_t DepthGrey(double t);

double SinDeg(double a);
double CosDeg(double a);
float PointDistance(double x1, double y1, double x2, double y2);
// Direction from point 1 to point 2 in degrees, in [0, 360): (0, r) lies at
// 0 degrees, (r, 0) at 90.
double PointAngle(double x1, double y1, double x2, double y2);

// The view's sine and cosine of a degrees from tables at 0.1-degree steps
// (the index truncated toward zero, taken modulo 3600).
float FastSin(double a);
float FastCos(double a);

// Per byte of two colours: min(a + b, 255) and max(a - b, 0).
uint32_t AddSaturated(uint32_t a, uint32_t b);
uint32_t SubtractSaturated(uint32_t a, uint32_t b);

// Trunc(value x factor) for values that stand for integers in the file:
// a product within rounding noise of a whole number is taken as that number,
// so 1001 / 1000 x 1000 is written back as 1001, not 1000.
int32_t TruncScaled(double value, double factor);

}  // namespace tessel
