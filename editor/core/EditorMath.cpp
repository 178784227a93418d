#include "editor/core/EditorMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/base/Numbers.h"
#include "platform/os/IniFile.h"

namespace tessel {

int64_t ParseFixed4(std::string_view text) {
  double v = 0;
  if (!os::ParseFloat(text, v)) throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  const double scaled = v * 10000.0;
  // The fixed-point field is 64 bits wide.
  if (!(std::fabs(scaled) < 9.2e18)) throw EConvertError("'" + std::string(text) + "' is out of range");
  return Round64(scaled);
}

std::string FormatFixed4(int64_t value) {
  const bool negative = value < 0;
  // In unsigned arithmetic so that the lowest value has a magnitude too.
  uint64_t m = negative ? 0 - uint64_t(value) : uint64_t(value);
  int digits = 1;
  for (uint64_t t = m; t >= 10; t /= 10) ++digits;
  // Up to 10 integer digits print in fixed notation, rounded to 10
  // significant digits (half away from zero, as a decimal printer does).
  constexpr int kPrecision = 10;
  constexpr int kDecimals = 4;
  if (digits - kDecimals <= kPrecision) {
    const int drop = std::max(0, digits - kPrecision);
    uint64_t unit = 1;
    for (int i = 0; i < drop; ++i) unit *= 10;
    if (drop > 0) m = (m + unit / 2) / unit * unit;
    const uint64_t whole = m / 10000, frac = m % 10000;
    std::string out = negative && m != 0 ? "-" : "";
    out += std::to_string(whole);
    if (frac != 0) {
      std::string f = std::to_string(frac);
      f.insert(0, size_t(kDecimals) - f.size(), '0');
      while (!f.empty() && f.back() == '0') f.pop_back();
      out += "." + f;
    }
    return out;
  }
  // Larger values: a mantissa of 10 significant digits and a decimal exponent.
  const int exponent = digits - 1 - kDecimals;
  uint64_t unit = 1;
  for (int i = 0; i < digits - kPrecision; ++i) unit *= 10;
  uint64_t mant = (m + unit / 2) / unit;  // 10 digits, or 11 after a carry
  int exp = exponent;
  if (mant >= 10000000000ull) {
    mant /= 10;
    ++exp;
  }
  std::string d = std::to_string(mant);
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  std::string out = negative ? "-" : "";
  out += d.substr(0, 1);
  if (d.size() > 1) out += "." + d.substr(1);
  return out + "E" + std::to_string(exp);
}

uint32_t DepthGrey(double t) {
  const double c = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
  const uint32_t g = uint32_t(Round(c * 255));
  return g | g << 8 | g << 16;
}

double SinDeg(double a) { return std::sin(a * std::numbers::pi / 180); }
double CosDeg(double a) { return std::cos(a * std::numbers::pi / 180); }

float PointDistance(double x1, double y1, double x2, double y2) {
  return float(std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)));
}

double PointAngle(double x1, double y1, double x2, double y2) {
  const double pi = std::numbers::pi;
  const double e = (1 - (std::atan2(y2 - y1, x2 - x1) + pi) / (2 * pi)) * 360 + 270;
  const int32_t k = Trunc(e);
  return double(k % 360) + (e - double(k));
}

namespace {

struct TTrigTables {
  std::array<float, 3600> Sin, Cos;
  TTrigTables() {
    for (size_t i = 0; i < 3600; ++i) {
      Sin[i] = float(SinDeg(double(i) / 10));
      Cos[i] = float(CosDeg(double(i) / 10));
    }
  }
};

const TTrigTables& Tables() {
  static const TTrigTables tables;
  return tables;
}

// The remainder at once: raising a large negative index by 3600 at a time
// would take as many steps as it is large.
size_t TableIndex(double a) {
  const int32_t i = Trunc(a * 10) % 3600;
  return size_t(i < 0 ? i + 3600 : i);
}

}  // namespace

float FastSin(double a) { return Tables().Sin[TableIndex(a)]; }
float FastCos(double a) { return Tables().Cos[TableIndex(a)]; }

uint32_t AddSaturated(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t s = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
    out |= std::min<uint32_t>(s, 255) << shift;
  }
  return out;
}

uint32_t SubtractSaturated(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    out |= (x > y ? x - y : 0) << shift;
  }
  return out;
}

int32_t TruncScaled(double value, double factor) {
  const double p = value * factor;
  const double r = std::nearbyint(p);
  if (std::fabs(p - r) <= 1e-9 * std::max(1.0, std::fabs(p))) return Round(r);
  return Trunc(p);
}

}  // namespace tessel
