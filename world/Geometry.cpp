#include "world/Geometry.h"

#include <cmath>
#include <numbers>

#include "platform/base/Numbers.h"

namespace {

struct TTrigTables {
  std::array<float, kTrigEntries> Sin{};
  std::array<float, kTrigEntries> Cos{};
  TTrigTables() {
    for (int32_t i = 0; i < kTrigEntries; ++i) {
      const double a = i / 10.0;
      Sin[size_t(i)] = float(SinDeg(a));
      Cos[size_t(i)] = float(CosDeg(a));
    }
  }
};

// Built once, thread-safe, read-only afterwards.
const TTrigTables& Tables() {
  static const TTrigTables tables;
  return tables;
}

int32_t TableIndex(float angle) {
  // The product stays single precision: 725.3 must read entry 53.
  const float tenths = angle * 10.0f;
  int32_t i = Trunc(tenths) % kTrigEntries;
  if (i < 0) i += kTrigEntries;
  return i;
}

}  // namespace

const std::array<float, kTrigEntries>& SinTable() { return Tables().Sin; }
const std::array<float, kTrigEntries>& CosTable() { return Tables().Cos; }
void BuildTrigTables() { (void)Tables(); }

double SinDeg(double angle) { return std::sin(angle * std::numbers::pi / 180); }
double CosDeg(double angle) { return std::cos(angle * std::numbers::pi / 180); }

float FastSinDeg(float angle) { return SinTable()[size_t(TableIndex(angle))]; }
float FastCosDeg(float angle) { return CosTable()[size_t(TableIndex(angle))]; }

float Distance(float x1, float y1, float x2, float y2) {
  const float dx = std::fabs(x1 - x2);
  const float dy = std::fabs(y1 - y2);
  return float(std::sqrt(double(dx) * dx + double(dy) * dy));
}

float PointAngle(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  const double pi = std::numbers::pi;
  const double t = std::atan2(double(dy), double(dx));
  const float e = float((1 - (t + pi) / (2 * pi)) * 360 + 270);
  const int32_t k = Trunc(e);
  return float(k % 360) + (e - float(k));
}

float AngleDiff(float a, float b) {
  const float d1 = std::fabs(a - b);
  const float d2 = std::fabs(a - b + 360.0f);
  const float d3 = std::fabs(b - a + 360.0f);
  float d = d1;
  if (d2 < d) d = d2;
  if (d3 < d) d = d3;
  return d;
}

bool AngleIsAhead(int64_t from, int64_t to) {
  constexpr int64_t kTurn = 3600000;
  if (from == to) return false;
  const float d = AngleDiff(float(double(from) / 10000), float(double(to) / 10000));
  const int64_t step = Round64(double(d) * 10000);
  // Reduce in one go: a far-out angle must not loop for long.
  int64_t r = (from % kTurn) + (step % kTurn);
  r %= kTurn;
  if (r < 0) r += kTurn;
  return r == to;
}

TCell WorldToCell(float x, float y) {
  auto cell = [](float v) {
    int32_t c = Trunc(v) / 32;
    if (c < 0) c = 0;
    if (c > 127) c = 127;
    return c;
  };
  return {cell(x), cell(y)};
}

float PointSide(float px, float py, float ax, float ay, float bx, float by) {
  return float((double(py) - ay) * (double(bx) - ax) - (double(px) - ax) * (double(by) - ay));
}

int32_t SignOf(float v) { return v >= 0 ? 1 : -1; }

bool SegmentCrossesLine(float px, float py, float qx, float qy, float ax, float ay, float bx, float by) {
  // The product in double keeps its sign where a single would underflow to 0.
  return double(PointSide(px, py, ax, ay, bx, by)) * PointSide(qx, qy, ax, ay, bx, by) < 0;
}

bool HitTriangle(const CollisionTriangle& t, float& surfaceAngle, float x, float y, float dx, float dy) {
  const float x1 = float(t.x1), y1 = float(t.y1);
  const float x2 = float(t.x2), y2 = float(t.y2);
  const float x3 = float(t.x3), y3 = float(t.y3);
  // Strictly inside: each vertex and P on the same side of the opposite edge.
  if (!(double(PointSide(x1, y1, x2, y2, x3, y3)) * PointSide(x, y, x2, y2, x3, y3) > 0)) return false;
  if (!(double(PointSide(x2, y2, x1, y1, x3, y3)) * PointSide(x, y, x1, y1, x3, y3) > 0)) return false;
  if (!(double(PointSide(x3, y3, x1, y1, x2, y2)) * PointSide(x, y, x1, y1, x2, y2) > 0)) return false;

  const float qx = x - 10.0f * dx;
  const float qy = y - 10.0f * dy;
  const float edges[3][4] = {{x1, y1, x2, y2}, {x2, y2, x3, y3}, {x3, y3, x1, y1}};
  for (const auto& e : edges) {
    if (SegmentCrossesLine(qx, qy, x, y, e[0], e[1], e[2], e[3])) {
      const float side = PointSide(x, y, e[0], e[1], e[2], e[3]);
      surfaceAngle = PointAngle(e[0], e[1], e[2], e[3]) - 90.0f * float(SignOf(side)) - 180.0f;
      return true;
    }
  }
  surfaceAngle = 90;
  return true;
}
