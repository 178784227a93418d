#include "world/Collision.h"

#include <algorithm>
#include <cmath>

#include "world/Geometry.h"
#include "world/Numbers.h"
#include "world/World.h"

namespace {

constexpr double kDirScale = 10000;  // directions in 1/10000 pixel
constexpr double kCreepCap = 65536;  // pixels; far beyond any step or triangle of a map

bool InBox(const TObstacleBounds& b, float x, float y) {
  return b.MinX <= x && x <= b.MaxX && b.MinY <= y && y <= b.MaxY;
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
float Advance(float v, int64_t dir, double amount) { return float((double(v) * kDirScale + double(dir) * amount) / kDirScale); }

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

bool IsSolidAt(const TWorld& world, float x, float y) {
  bool solid = false;
  float unused = 0;
  for (const T3DObject& o : world.WorldObjects) {
    if (!ObjectMayHold(o, x, y)) continue;
    const size_t n = TriangleSlots(o);
    for (size_t t = 0; t < n; ++t) {
      if (InBox(o.ObstacleBounds[t], x, y) && HitTriangle(TriangleOf(o, t), unused, x, y, 0, 0)) solid = true;
    }
  }
  return solid;
}

bool TraceSegment(const TWorld& world, int32_t ignorePlayer, TFloatPoint& hitPoint, int32_t& hitPlayer, float x0,
                  float y0, float x1, float y1, float& surfaceAngle, float step) {
  const float length = Distance(x0, y0, x1, y1);
  int64_t dirX = 0, dirY = 0;
  if (length > 0) {
    dirX = Round64(double(x1 - x0) / length * kDirScale);
    dirY = Round64(double(y1 - y0) / length * kDirScale);
  }
  const float unitX = float(double(dirX) / kDirScale), unitY = float(double(dirY) / kDirScale);
  const float stepX = float(double(dirX) * step / kDirScale), stepY = float(double(dirY) * step / kDirScale);
  // The creep towards a surface never needs more pixels than the step it
  // retraces plus the triangle's box; the bound keeps a thin sliver that the
  // 1-pixel samples jump over from creeping on for ever.
  const double creepLimit = std::min(std::fabs(double(step)), kCreepCap) + 2;

  TFloatPoint cur{x0, y0};
  float travelled = 0;
  bool hit = false;
  do {
    bool hitNow = false;
    if (ignorePlayer != kTraceNoPlayers) {
      for (int32_t i = 0; i < kMaxPlayers; ++i) {
        const TPlayer& p = world.Players[size_t(i)];
        if (p.Absent || p.Dead || i == ignorePlayer || p.SpawnProtection != 0) continue;
        if (Distance(p.X, p.Y, cur.X, cur.Y) < kPlayerRadius) {
          hitPoint = cur;
          hitPlayer = i;
          hitNow = true;
        }
      }
    }

    surfaceAngle = 180;
    for (const T3DObject& o : world.WorldObjects) {
      if (!ObjectMayHold(o, cur.X, cur.Y)) continue;
      const size_t n = TriangleSlots(o);
      for (size_t t = 0; t < n; ++t) {
        const TObstacleBounds& box = o.ObstacleBounds[t];
        if (!InBox(box, cur.X, cur.Y)) continue;
        const CollisionTriangle tri = TriangleOf(o, t);
        if (!HitTriangle(tri, surfaceAngle, cur.X, cur.Y, stepX, stepY)) continue;
        cur.X = Advance(cur.X, dirX, -double(step));
        cur.Y = Advance(cur.Y, dirY, -double(step));
        // Creep back up to the surface; stop once the creep has entered the
        // triangle's box and left it again.
        bool entered = InBox(box, cur.X, cur.Y);
        const double limit =
            std::min(creepLimit + (double(box.MaxX) - box.MinX) + (double(box.MaxY) - box.MinY), kCreepCap);
        for (double k = 0; k < limit && (dirX != 0 || dirY != 0); ++k) {
          if (HitTriangle(tri, surfaceAngle, cur.X + unitX, cur.Y + unitY, unitX, unitY)) break;
          cur.X = Advance(cur.X, dirX, 1);
          cur.Y = Advance(cur.Y, dirY, 1);
          const bool inside = InBox(box, cur.X, cur.Y);
          if (entered && !inside) break;
          entered = entered || inside;
        }
        hitPoint = cur;
        hitPlayer = -1;
        hitNow = true;
        break;  // the rest of this object's triangles are skipped
      }
    }

    const float aheadX = Advance(cur.X, dirX, 1), aheadY = Advance(cur.Y, dirY, 1);
    const bool edge[4] = {aheadX <= kWorldEdgeLow, aheadX >= kWorldEdgeHigh, aheadY <= kWorldEdgeLow,
                          aheadY >= kWorldEdgeHigh};
    const float edgeAngle[4] = {90, 270, 0, 180};
    for (int e = 0; e < 4; ++e) {
      if (!edge[e]) continue;
      surfaceAngle = edgeAngle[e];
      hitPoint = cur;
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
    cur.X = Advance(cur.X, dirX, step);
    cur.Y = Advance(cur.Y, dirY, step);
  } while (length > travelled && travelled >= 0 && step != 0);
  return hit;
}
