// TraceSegment on a full-size map: 60 objects, 32 players, 800 px at step 8.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "MapFixture.h"
#include "world/Collision.h"
#include "world/Geometry.h"
#include "world/Map.h"
#include "world/World.h"

namespace {

struct TSegment {
  float X0, Y0, X1, Y1;
};

struct TScene {
  MapFixture Fixture;
  std::unique_ptr<TWorld> World = std::make_unique<TWorld>();
  std::vector<TSegment> Mixed;  // segments across the map, most meet something
  TSegment Clear{};             // one that walks its whole length

  TScene() {
    Fixture.WriteFullMap("bench", 60);
    Fixture.Use(*World);
    LoadMap(*World, "bench");
    for (int32_t i = 0; i < kMaxPlayers; ++i) {
      TPlayer& p = World->Match.Players[size_t(i)];
      p.Absent = 0;
      p.Dead = 0;
      p.X = float(150 + (i * 733) % 3800);
      p.Y = float(150 + (i * 1291) % 3800);
    }
    for (int32_t i = 0; i < 64; ++i) {
      const float x = float(300 + (i * 397) % 3500), y = float(300 + (i * 851) % 3500);
      const float a = float((i * 47) % 360);
      Mixed.push_back({x, y, x + 800 * float(SinDeg(a)), y + 800 * float(CosDeg(a))});
    }
    bool found = false;
    for (int32_t i = 0; i < 4000 && !found; ++i) {
      const float x = float(100 + (i * 37) % 3100), y = float(100 + (i * 53) % 3900);
      TFloatPoint hit;
      int32_t player = 0;
      float angle = 0;
      Clear = {x, y, x + 800, y};
      found = !TraceSegment(*World, -1, hit, player, x, y, x + 800, y, angle, 8);
    }
    if (!found) std::fprintf(stderr, "bench_trace: no clear segment found\n");
  }
};

TScene& Scene() {
  static TScene scene;
  return scene;
}

void BM_TraceSegmentFullLength(benchmark::State& state) {
  const TScene& s = Scene();
  TFloatPoint hit;
  int32_t player = 0;
  float angle = 0;
  for (auto _ : state) {
    bool r = TraceSegment(*s.World, -1, hit, player, s.Clear.X0, s.Clear.Y0, s.Clear.X1, s.Clear.Y1, angle, 8);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_TraceSegmentFullLength);

void BM_TraceSegmentAcrossTheMap(benchmark::State& state) {
  const TScene& s = Scene();
  TFloatPoint hit;
  int32_t player = 0;
  float angle = 0;
  size_t i = 0;
  for (auto _ : state) {
    const TSegment& g = s.Mixed[i++ % s.Mixed.size()];
    bool r = TraceSegment(*s.World, -1, hit, player, g.X0, g.Y0, g.X1, g.Y1, angle, 8);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_TraceSegmentAcrossTheMap);

void BM_IsSolidAt(benchmark::State& state) {
  const TScene& s = Scene();
  int32_t i = 0;
  for (auto _ : state) {
    bool r = IsSolidAt(*s.World, float(100 + (i * 37) % 3900), float(100 + (i * 53) % 3900));
    benchmark::DoNotOptimize(r);
    ++i;
  }
}
BENCHMARK(BM_IsSolidAt);

}  // namespace
