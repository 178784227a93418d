#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "MapFixture.h"
#include "world/Collision.h"
#include "world/Geometry.h"
#include "world/Map.h"
#include "world/World.h"

namespace {

// An object holding the given world-pixel triangles; no mesh unless given.
T3DObject Obstacle(const std::vector<CollisionTriangle>& tris, bool gate = true) {
  T3DObject o;
  for (const auto& t : tris) {
    o.Obstacles.push_back({t.x1, t.y1});
    o.Obstacles.push_back({t.x2, t.y2});
    o.Obstacles.push_back({t.x3, t.y3});
    o.Obstacles.push_back({t.x3, t.y3});
    TObstacleBounds b;
    b.MaxX = float(std::max({t.x1, t.x2, t.x3}));
    b.MaxY = float(std::max({t.y1, t.y2, t.y3}));
    b.MinX = float(std::min({t.x1, t.x2, t.x3}));
    b.MinY = float(std::min({t.y1, t.y2, t.y3}));
    o.ObstacleBounds.push_back(b);
  }
  if (gate) UpdateObstacleBox(o);
  return o;
}

// A solid block x 200..300, y 50..150 from two triangles.
T3DObject Block() { return Obstacle({{200, 50, 300, 50, 200, 150}, {300, 50, 300, 150, 200, 150}}); }

void Place(TWorld& w, int32_t slot, float x, float y) {
  w.Match.Players[size_t(slot)].Absent = 0;
  w.Match.Players[size_t(slot)].Dead = 0;
  w.Match.Players[size_t(slot)].X = x;
  w.Match.Players[size_t(slot)].Y = y;
}

struct Trace {
  bool hit;
  TFloatPoint point{-1, -1};
  int32_t player = -99;
  float angle = -99;
};

Trace Walk(const TWorld& w, int32_t ignore, float x0, float y0, float x1, float y1, float step) {
  Trace t;
  t.hit = TraceSegment(w, ignore, t.point, t.player, x0, y0, x1, y1, t.angle, step);
  return t;
}

TEST(Collision, EveryObstacleTriangleIsSolidButNotItsEdges) {
  auto w = std::make_unique<TWorld>();
  w->Map.WorldObjects.push_back(Block());
  // The mesh box covers only part of the second object's triangle: the rest
  // is solid all the same.
  T3DObject meshed = Obstacle({{1000, 1000, 1100, 1000, 1000, 1100}});
  meshed.MinX = meshed.MinY = 0;
  meshed.MaxX = meshed.MaxY = 1;
  meshed.Scale = 10;
  meshed.PosX = meshed.PosY = 1000;
  w->Map.WorldObjects.push_back(meshed);
  w->Map.WorldObjects.push_back(Obstacle({{2000, 2000, 2100, 2000, 2000, 2100}}, false));  // no gate box

  struct Case {
    float x, y;
    bool solid;
  };
  const std::vector<Case> cases = {
      {240, 100, true},    {201, 148, true},   {299, 52, true},    {250, 50, false},  {200, 100, false},
      {250, 100, false},  // on the seam between the two triangles
      {300, 150, false},   {199, 100, false},  {1005, 1005, true}, {1050, 1040, true}, {1060, 1060, false},
      {2010, 2080, true},  {2000, 2050, false}, {100, 100, false},
  };
  for (const auto& k : cases) EXPECT_EQ(IsSolidAt(*w, k.x, k.y), k.solid) << k.x << "," << k.y;
}

TEST(Collision, TraceStopsAtTheWorldEdge) {
  auto w = std::make_unique<TWorld>();
  struct Case {
    float x0, y0, x1, y1, step;
    float hitX, hitY, angle;
  };
  const std::vector<Case> cases = {
      {100, 100, 10, 100, 8, 28, 100, 90},
      {4000, 500, 4090, 500, 8, 4064, 500, 270},
      {500, 100, 500, 0, 10, 500, 30, 0},
      {500, 4000, 500, 5000, 16, 500, 4064, 180},
  };
  for (const auto& k : cases) {
    const Trace t = Walk(*w, kTraceNoPlayers, k.x0, k.y0, k.x1, k.y1, k.step);
    EXPECT_TRUE(t.hit) << k.x1;
    EXPECT_EQ(t.point.X, k.hitX) << k.x1;
    EXPECT_EQ(t.point.Y, k.hitY) << k.x1;
    EXPECT_EQ(t.player, -1) << k.x1;
    EXPECT_EQ(t.angle, k.angle) << k.x1;
  }
  // Short of the edge: no hit, and hit point and player stay as they were.
  const Trace t = Walk(*w, kTraceNoPlayers, 100, 100, 60, 100, 8);
  EXPECT_FALSE(t.hit);
  EXPECT_EQ(t.point.X, -1);
  EXPECT_EQ(t.player, -99);
  EXPECT_EQ(t.angle, 180);
}

TEST(Collision, TraceRunsAtLeastOneStep) {
  auto w = std::make_unique<TWorld>();
  Place(*w, 0, 120, 100);  // within reach of the start only
  // Zero length: one step at the start point.
  Trace t = Walk(*w, -1, 100, 100, 100, 100, 8);
  EXPECT_TRUE(t.hit);
  EXPECT_EQ(t.player, 0);
  EXPECT_EQ(t.point.X, 100);
  EXPECT_EQ(t.angle, 180);
  // Step 0: one step at the start, the far player is never reached.
  w->Match.Players[0].X = 160;
  EXPECT_FALSE(Walk(*w, -1, 100, 100, 500, 100, 0).hit);
  EXPECT_TRUE(Walk(*w, -1, 100, 100, 500, 100, 8).hit);
  // A negative step after a hit at the start still ends the walk.
  t = Walk(*w, kTraceNoPlayers, 20, 100, 500, 100, -8);
  EXPECT_TRUE(t.hit);
  EXPECT_EQ(t.point.X, 20);
}

TEST(Collision, TraceMeetsPlayers) {
  auto w = std::make_unique<TWorld>();
  Place(*w, 3, 300, 110);
  Place(*w, 7, 300, 90);
  Place(*w, 5, 200, 100);
  w->Match.Players[5].SpawnProtection = 40;
  Place(*w, 6, 250, 100);
  w->Match.Players[6].Dead = 1;
  w->Match.Players[9].X = 230;  // free slot
  w->Match.Players[9].Y = 100;

  Trace t = Walk(*w, -1, 100, 100, 600, 100, 8);
  EXPECT_TRUE(t.hit);
  EXPECT_EQ(t.player, 7);  // both in reach: the higher slot
  EXPECT_EQ(t.point.X, 276);
  EXPECT_EQ(t.point.Y, 100);
  EXPECT_EQ(t.angle, 180);

  EXPECT_EQ(Walk(*w, 7, 100, 100, 600, 100, 8).player, 3);
  EXPECT_FALSE(Walk(*w, kTraceNoPlayers, 100, 100, 600, 100, 8).hit);
  w->Match.Players[5].SpawnProtection = 0;
  EXPECT_EQ(Walk(*w, -1, 100, 100, 600, 100, 8).player, 5);
}

TEST(Collision, TraceStopsAtTheSurfaceOfAnObstacle) {
  auto w = std::make_unique<TWorld>();
  w->Map.WorldObjects.push_back(Block());
  Place(*w, 2, 260, 100);  // behind the wall

  // Towards the block's left face: back to the surface, outward normal left.
  Trace t = Walk(*w, -1, 100, 100, 500, 100, 8);
  EXPECT_TRUE(t.hit);
  EXPECT_EQ(t.player, -1);
  EXPECT_EQ(t.point.X, 200);
  EXPECT_EQ(t.point.Y, 100);
  EXPECT_EQ(t.angle, -90);

  // Down onto the top face.
  t = Walk(*w, kTraceNoPlayers, 250, 40, 250, 400, 16);
  EXPECT_TRUE(t.hit);
  EXPECT_EQ(t.point.X, 250);
  EXPECT_EQ(t.point.Y, 50);
  EXPECT_FLOAT_EQ(t.angle, PointAngle(200, 50, 300, 50) - 90 - 180);

  // The same wall without a mesh box or a gate is met the same way.
  w->Map.WorldObjects[0].ObstacleBoxCount = -1;
  t = Walk(*w, -1, 100, 100, 500, 100, 8);
  EXPECT_EQ(t.point.X, 200);
  EXPECT_EQ(t.angle, -90);
}

TEST(Collision, LoadedObjectsAreSolidBeyondTheirMesh) {
  MapFixture fx;
  fx.WriteSampleMap("sample");
  auto w = std::make_unique<TWorld>();
  fx.Use(*w);
  LoadMap(*w, "sample");
  ASSERT_EQ(w->Map.WorldObjects.size(), 1u);
  const T3DObject& crate = w->Map.WorldObjects[0];
  // The crate's mesh spans y 500..600, its first triangle y 450..550.
  EXPECT_EQ(crate.ObstacleBoxCount, 2);
  EXPECT_EQ(crate.MinY * crate.Scale + crate.PosY, 500);
  EXPECT_TRUE(IsSolidAt(*w, 1040, 460));
  EXPECT_TRUE(IsSolidAt(*w, 1000, 520));
  EXPECT_FALSE(IsSolidAt(*w, 1000, 580));

  Trace t = Walk(*w, kTraceNoPlayers, 1040, 300, 1040, 700, 8);
  EXPECT_TRUE(t.hit);
  EXPECT_EQ(t.point.X, 1040);
  EXPECT_EQ(t.point.Y, 450);
  EXPECT_EQ(t.angle, -180);  // the top face: facing up, not wrapped
}

TEST(Collision, ManyObjectsAndMissingGatesGiveTheSameTraces) {
  MapFixture fx;
  fx.WriteFullMap("full", 60, 4);
  auto gated = std::make_unique<TWorld>();
  fx.Use(*gated);
  LoadMap(*gated, "full");
  ASSERT_EQ(gated->Map.WorldObjects.size(), 60u);
  auto plain = std::make_unique<TWorld>(*gated);
  for (auto& o : plain->Map.WorldObjects) o.ObstacleBoxCount = -1;
  // More objects near every walk than a walk lists: boxes over the whole map
  // whose triangles lie in corners no walk reaches.
  auto crowded = std::make_unique<TWorld>(*gated);
  const T3DObject corners = Obstacle({{0, 0, 8, 0, 0, 8}, {4096, 4096, 4088, 4096, 4096, 4088}});
  crowded->Map.WorldObjects.insert(crowded->Map.WorldObjects.begin() + 30, 300, corners);

  int hits = 0;
  for (int i = 0; i < 100; ++i) {
    const float x = float(100 + (i * 397) % 3800), y = float(100 + (i * 851) % 3800);
    const float a = float((i * 47) % 360);
    const float x1 = x + 900 * float(SinDeg(a)), y1 = y + 900 * float(CosDeg(a));
    const Trace g = Walk(*gated, -1, x, y, x1, y1, 8);
    for (const TWorld* other : {plain.get(), crowded.get()}) {
      SCOPED_TRACE(other == plain.get() ? "without gates" : "crowded");
      const Trace t = Walk(*other, -1, x, y, x1, y1, 8);
      EXPECT_EQ(t.hit, g.hit) << i;
      EXPECT_EQ(t.point.X, g.point.X) << i;
      EXPECT_EQ(t.point.Y, g.point.Y) << i;
      EXPECT_EQ(t.angle, g.angle) << i;
    }
    hits += g.hit && g.player == -1 && g.angle != 90 && g.angle != 270 && g.angle != 0 && g.angle != 180;
  }
  EXPECT_GT(hits, 30) << hits;  // many of them end on an object
}

}  // namespace

// Samples along a line give what IsSolidAt gives for each of them.
TEST(Collision, SamplesAlongALineAgreeWithPointTests) {
  MapFixture fx;
  fx.WriteFullMap("full");
  auto w = std::make_unique<TWorld>();
  fx.Use(*w);
  LoadMap(*w, "full");
  uint64_t seed = 99;
  auto next = [&] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return double(seed >> 11) * 0x1.0p-53;
  };
  for (int32_t i = 0; i < 400; ++i) {
    const float x0 = float(next() * 4096), y0 = float(next() * 4096);
    const float a = float(next() * 360);
    const double ux = SinDeg(a), uy = CosDeg(a);
    const int32_t last = int32_t(next() * 40);
    bool any = false;
    for (int32_t k = 0; k <= last; ++k) {
      const double along = double(k) * 16.0f;
      any = any || IsSolidAt(*w, float(x0 + along * ux), float(y0 + along * uy));
    }
    ASSERT_EQ(IsSolidOnSamples(*w, x0, y0, ux, uy, 16, last), any) << i;
  }
}
