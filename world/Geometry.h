#pragma once
// Angles, distances, map cells and the triangle test under every collision
// query. Angles are degrees; a direction of angle a is (sin a, cos a) with y
// pointing down: 0 is down, 90 right, 180 up, 270 left.
#include <array>
#include <cstdint>

constexpr int32_t kTrigEntries = 3600;  // 0.1-degree steps

// The renderer's sine and cosine tables, built once on first use and never
// written afterwards; entry i holds the value of i / 10 degrees.
const std::array<float, kTrigEntries>& SinTable();
const std::array<float, kTrigEntries>& CosTable();
// Builds both tables now (program start), so the first frame pays nothing.
void BuildTrigTables();

// Exact sine and cosine of degrees: the simulation uses only these, so every
// client computes the same motion.
double SinDeg(double angle);
double CosDeg(double angle);

// Table values for the renderer.
float FastSinDeg(float angle);
float FastCosDeg(float angle);

float Distance(float x1, float y1, float x2, float y2);
// Bearing from point 1 to point 2, 0 <= result < 360; 90 for equal points.
float PointAngle(float x1, float y1, float x2, float y2);
// The short way round for angles in 0..360; others are not wrapped further.
float AngleDiff(float a, float b);
// Angles in 1/10000 degree: is `to` reached from `from` by turning the short
// way in the increasing direction? Misses when the rounding of the
// difference misses, as peers compute it.
bool AngleIsAhead(int64_t from, int64_t to);

struct TCell {
  int32_t Col = 0;
  int32_t Row = 0;
};
// The map cell (0..127 each) of a world pixel, clamped at the map's edge.
TCell WorldToCell(float x, float y);

// > 0 and < 0 tell the side of the directed line A to B; 0 on the line.
float PointSide(float px, float py, float ax, float ay, float bx, float by);
int32_t SignOf(float v);  // 0 counts as +1
// P and Q strictly on opposite sides of the infinite line through A and B.
bool SegmentCrossesLine(float px, float py, float qx, float qy, float ax, float ay, float bx, float by);

struct CollisionTriangle {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

// Is (x, y) strictly inside the triangle? On a hit surfaceAngle becomes the
// angle of the surface of the edge crossed coming from ten steps of (dx, dy)
// back (90 when none is crossed); on a miss it is left alone.
bool HitTriangle(const CollisionTriangle& t, float& surfaceAngle, float x, float y, float dx, float dy);
