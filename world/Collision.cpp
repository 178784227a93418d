#include "world/Collision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "world/Geometry.h"
#include "platform/base/Numbers.h"
#include "world/World.h"

namespace {

constexpr double kDirScale = 10000;  // directions in 1/10000 pixel
constexpr double kCreepCap = 65536;  // pixels; far beyond any step or triangle of a map

bool InBox(const TObstacleBounds& b, float x, float y) {
  // Without branches: the four outcomes are hard to predict object by object.
  return (b.MinX <= x) & (x <= b.MaxX) & (b.MinY <= y) & (y <= b.MaxY);
}

size_t TriangleSlots(const T3DObject& o) { return std::min(o.ObstacleBounds.size(), o.Obstacles.size() / 4); }

bool ObjectMayHold(const T3DObject& o, float x, float y) {
  if (o.ObstacleBoxCount != int32_t(o.ObstacleBounds.size())) return true;  // no gate: test each triangle
  return InBox(o.ObstacleBox, x, y);
}

CollisionTriangle TriangleOf(const T3DObject& o, size_t t) {
  const TObstaclePoint* p = &o.Obstacles[4 * t];
  return {p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y};
}

// One axis moved on by dir * amount, in the fixed point of the direction.
float Advance(float v, int64_t dir, double amount) {
  return float((double(v) * kDirScale + double(dir) * amount) / kDirScale);
}

// Distance(...) < 32 without the square root where the squared distance
// decides it: sqrt and the rounding to single keep the order, so only
// squares within a hair of 32^2 need the exact test.
bool WithinPlayerRadius(float px, float py, float x, float y) {
  const float dx = std::fabs(px - x);
  const float dy = std::fabs(py - y);
  if (!(dx < kPlayerRadius + 1 && dy < kPlayerRadius + 1)) return false;
  const double sq = double(dx) * dx + double(dy) * dy;
  if (sq < 1023) return true;
  if (sq >= 1025) return false;
  return Distance(px, py, x, y) < kPlayerRadius;
}

}  // namespace

void UpdateObstacleBox(T3DObject& o) {
  TObstacleBounds box;
  bool first = true;
  for (const auto& b : o.ObstacleBounds) {
    if (first) {
      box = b;
      first = false;
      continue;
    }
    box.MinX = std::min(box.MinX, b.MinX);
    box.MinY = std::min(box.MinY, b.MinY);
    box.MaxX = std::max(box.MaxX, b.MaxX);
    box.MaxY = std::max(box.MaxY, b.MaxY);
  }
  o.ObstacleBox = box;
  o.ObstacleBoxCount = int32_t(o.ObstacleBounds.size());
}

namespace {

bool ObjectHolds(const T3DObject& o, float x, float y) {
  if (!ObjectMayHold(o, x, y)) return false;
  float unused = 0;
  const size_t n = TriangleSlots(o);
  for (size_t t = 0; t < n; ++t)
    if (InBox(o.ObstacleBounds[t], x, y) && HitTriangle(TriangleOf(o, t), unused, x, y, 0, 0)) return true;
  return false;
}

}  // namespace

bool IsSolidAt(const TWorld& world, float x, float y) {
  for (const T3DObject& o : world.Map.WorldObjects)
    if (ObjectHolds(o, x, y)) return true;
  return false;
}

bool IsSolidOnSamples(const TWorld& world, float x0, float y0, double ux, double uy, float step, int32_t last) {
  if (last < 0) return false;
  const double far = double(last) * step;
  const float x1 = float(x0 + far * ux), y1 = float(y0 + far * uy);
  const float minX = std::min(x0, x1), maxX = std::max(x0, x1), minY = std::min(y0, y1), maxY = std::max(y0, y1);
  // Only objects whose gate box meets the samples' box can hold a sample.
  std::vector<const T3DObject*> near;
  for (const T3DObject& o : world.Map.WorldObjects) {
    const bool gated = o.ObstacleBoxCount == int32_t(o.ObstacleBounds.size());
    const TObstacleBounds& b = o.ObstacleBox;
    if (!gated || !(b.MaxX < minX - 1 || b.MinX > maxX + 1 || b.MaxY < minY - 1 || b.MinY > maxY + 1))
      near.push_back(&o);
  }
  if (near.empty()) return false;
  for (int32_t k = 0; k <= last; ++k) {
    const double along = double(k) * step;
    const float x = float(x0 + along * ux), y = float(y0 + along * uy);
    for (const T3DObject* o : near)
      if (ObjectHolds(*o, x, y)) return true;
  }
  return false;
}

namespace {

// One walk's fixed values and its moving point.
struct TWalk {
  int64_t DirX = 0, DirY = 0;  // unit direction in 1/10000
  float Step = 0;
  float UnitX = 0, UnitY = 0;  // the direction as a 1-pixel move
  float StepX = 0, StepY = 0;  // the direction times the step
  double CreepLimit = 0;
  TFloatPoint Cur;
};

// Meets the first triangle of the object that holds the walk's point: steps
// back and creeps up to its surface. False when no triangle holds it.
bool MeetObject(const T3DObject& o, TWalk& w, float& surfaceAngle) {
  if (!ObjectMayHold(o, w.Cur.X, w.Cur.Y)) return false;
  const size_t n = TriangleSlots(o);
  for (size_t t = 0; t < n; ++t) {
    const TObstacleBounds& box = o.ObstacleBounds[t];
    if (!InBox(box, w.Cur.X, w.Cur.Y)) continue;
    const CollisionTriangle tri = TriangleOf(o, t);
    if (!HitTriangle(tri, surfaceAngle, w.Cur.X, w.Cur.Y, w.StepX, w.StepY)) continue;
    w.Cur.X = Advance(w.Cur.X, w.DirX, -double(w.Step));
    w.Cur.Y = Advance(w.Cur.Y, w.DirY, -double(w.Step));
    // Creep back up to the surface; stop once the creep has entered the
    // triangle's box and left it again.
    bool entered = InBox(box, w.Cur.X, w.Cur.Y);
    const double limit =
        std::min(w.CreepLimit + (double(box.MaxX) - box.MinX) + (double(box.MaxY) - box.MinY), kCreepCap);
    for (double k = 0; k < limit && (w.DirX != 0 || w.DirY != 0); ++k) {
      if (HitTriangle(tri, surfaceAngle, w.Cur.X + w.UnitX, w.Cur.Y + w.UnitY, w.UnitX, w.UnitY)) break;
      w.Cur.X = Advance(w.Cur.X, w.DirX, 1);
      w.Cur.Y = Advance(w.Cur.Y, w.DirY, 1);
      const bool inside = InBox(box, w.Cur.X, w.Cur.Y);
      if (entered && !inside) break;
      entered = entered || inside;
    }
    return true;  // the rest of this object's triangles are skipped
  }
  return false;
}

// The box that holds every step point of a walk, so that players and objects
// far from it need no test at each step. None for a walk of non-finite
// values or absurd size: then everything is tested.
struct TReach {
  bool Bounded = false;
  float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;

  bool Touches(float minX, float minY, float maxX, float maxY) const {
    return !Bounded || ((minX <= MaxX) & (MinX <= maxX) & (minY <= MaxY) & (MinY <= maxY));
  }
};

TReach WalkReach(float x0, float y0, float x1, float y1, float length, float step) {
  TReach r;
  // The fixed-point direction drifts below a pixel per thousand.
  const double margin = std::fabs(double(step)) + 2 + double(length) / 1000;
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) && margin < 1e6)) return r;
  r.Bounded = true;
  r.MinX = float(std::min(x0, x1) - margin);
  r.MinY = float(std::min(y0, y1) - margin);
  r.MaxX = float(std::max(x0, x1) + margin);
  r.MaxY = float(std::max(y0, y1) + margin);
  return r;
}

constexpr size_t kMaxListedObjects = 128;  // beyond that every object is walked

}  // namespace

bool TraceSegment(const TWorld& world, int32_t ignorePlayer, TFloatPoint& hitPoint, int32_t& hitPlayer, float x0,
                  float y0, float x1, float y1, float& surfaceAngle, float step) {
  const float length = Distance(x0, y0, x1, y1);
  TWalk w;
  if (length > 0) {
    w.DirX = Round64(double(x1 - x0) / length * kDirScale);
    w.DirY = Round64(double(y1 - y0) / length * kDirScale);
  }
  w.Step = step;
  w.UnitX = float(double(w.DirX) / kDirScale);
  w.UnitY = float(double(w.DirY) / kDirScale);
  w.StepX = float(double(w.DirX) * step / kDirScale);
  w.StepY = float(double(w.DirY) * step / kDirScale);
  // The creep towards a surface never needs more pixels than the step it
  // retraces plus the triangle's box; the bound keeps a thin sliver that the
  // 1-pixel samples jump over from creeping on for ever.
  w.CreepLimit = std::min(std::fabs(double(step)), kCreepCap) + 2;
  w.Cur = {x0, y0};

  // Who can be met at all, in slot and object order.
  const TReach reach = WalkReach(x0, y0, x1, y1, length, step);
  std::array<int32_t, kMaxPlayers> slots{};
  size_t slotCount = 0;
  if (ignorePlayer != kTraceNoPlayers) {
    for (int32_t i = 0; i < kMaxPlayers; ++i) {
      const TPlayer& p = world.Match.Players[size_t(i)];
      if (p.Absent || p.Dead || i == ignorePlayer || p.SpawnProtection != 0) continue;
      const float r = kPlayerRadius + 1;
      if (reach.Touches(p.X - r, p.Y - r, p.X + r, p.Y + r)) slots[slotCount++] = i;
    }
  }
  const std::vector<T3DObject>& objects = world.Map.WorldObjects;
  std::array<uint32_t, kMaxListedObjects> listed{};
  size_t listedCount = 0;
  bool listAll = !reach.Bounded;
  for (size_t i = 0; i < objects.size() && !listAll; ++i) {
    const T3DObject& o = objects[i];
    const bool gated = o.ObstacleBoxCount == int32_t(o.ObstacleBounds.size());
    if (gated && !reach.Touches(o.ObstacleBox.MinX, o.ObstacleBox.MinY, o.ObstacleBox.MaxX, o.ObstacleBox.MaxY))
      continue;
    if (listedCount == kMaxListedObjects || i > UINT32_MAX) listAll = true;
    else listed[listedCount++] = uint32_t(i);
  }

  float travelled = 0;
  bool hit = false;
  do {
    bool hitNow = false;
    for (size_t k = 0; k < slotCount; ++k) {
      const TPlayer& p = world.Match.Players[size_t(slots[k])];
      if (WithinPlayerRadius(p.X, p.Y, w.Cur.X, w.Cur.Y)) {
        hitPoint = w.Cur;
        hitPlayer = slots[k];
        hitNow = true;
      }
    }

    surfaceAngle = 180;
    // Once a surface has moved the point, the objects after it are walked in
    // full: the point may have left the reach.
    size_t walkFrom = listAll ? 0 : objects.size();
    for (size_t k = 0; k < listedCount && !listAll; ++k) {
      if (MeetObject(objects[listed[k]], w, surfaceAngle)) {
        hitPoint = w.Cur;
        hitPlayer = -1;
        hitNow = true;
        walkFrom = size_t(listed[k]) + 1;
        break;
      }
    }
    for (size_t i = walkFrom; i < objects.size(); ++i) {
      if (MeetObject(objects[i], w, surfaceAngle)) {
        hitPoint = w.Cur;
        hitPlayer = -1;
        hitNow = true;
      }
    }

    const float aheadX = Advance(w.Cur.X, w.DirX, 1), aheadY = Advance(w.Cur.Y, w.DirY, 1);
    const bool edge[4] = {aheadX <= kWorldEdgeLow, aheadX >= kWorldEdgeHigh, aheadY <= kWorldEdgeLow,
                          aheadY >= kWorldEdgeHigh};
    const float edgeAngle[4] = {90, 270, 0, 180};
    for (int e = 0; e < 4; ++e) {
      if (!edge[e]) continue;
      surfaceAngle = edgeAngle[e];
      hitPoint = w.Cur;
      hitPlayer = -1;
      hitNow = true;
    }

    // A hit ends the walk whatever the sign of the step, and a step too
    // small to add to the distance walked would never end it.
    if (hitNow) {
      hit = true;
      break;
    }
    const float next = travelled + step;
    if (next == travelled) break;
    travelled = next;
    w.Cur.X = Advance(w.Cur.X, w.DirX, step);
    w.Cur.Y = Advance(w.Cur.Y, w.DirY, step);
  } while (length > travelled && travelled >= 0 && step != 0);
  return hit;
}
