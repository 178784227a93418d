#pragma once
// The two queries through which movement meets the world: is a point inside
// an obstacle triangle, and what does a segment walked in fixed steps meet
// first (a player, an obstacle or the world's edge)?
#include <cstdint>

struct TWorld;
struct T3DObject;

constexpr float kPlayerRadius = 32;
constexpr float kWorldEdgeLow = 32;
constexpr float kWorldEdgeHigh = 4064;
constexpr int32_t kTraceNoPlayers = -2;  // ignorePlayer: test no players

struct TFloatPoint {
  float X = 0;
  float Y = 0;
};

// Fills the object's gate box from its triangle boxes; the object loader
// calls it once the obstacles are placed.
void UpdateObstacleBox(T3DObject& object);

// The point lies strictly inside an obstacle triangle of a map object.
// Every triangle counts, also one outside the mesh and one of an object
// without a mesh.
bool IsSolidAt(const TWorld& world, float x, float y);
// IsSolidAt of the points (x0 + k * step * ux, y0 + k * step * uy), k = 0..last,
// each computed in double and rounded to float; the objects out of their
// reach are left out once for all points.
bool IsSolidOnSamples(const TWorld& world, float x0, float y0, double ux, double uy, float step, int32_t last);

// Walks from (x0, y0) towards (x1, y1) in steps of `step` pixels (at least
// one step) and reports whether something was hit. hitPoint and hitPlayer
// (the slot, or -1 for an obstacle or the edge) are written only on a hit;
// surfaceAngle is always written. The highest slot within reach of a step
// point wins; ignorePlayer is skipped, and kTraceNoPlayers skips them all.
bool TraceSegment(const TWorld& world, int32_t ignorePlayer, TFloatPoint& hitPoint, int32_t& hitPlayer, float x0,
                  float y0, float x1, float y1, float& surfaceAngle, float step);
