// Loading a map of the size of a real one, headless (no images, no sound).
#include <benchmark/benchmark.h>

#include <memory>

#include "FakeServices.h"
#include "MapFixture.h"
#include "world/World.h"

namespace {


void LoadFullMap(benchmark::State& state) {
  MapFixture fx;
  fx.WriteFullMap("full", int32_t(state.range(0)));
  auto world = std::make_unique<TWorld>();
  fx.Use(*world);
  FakeFrontEnd detail;
  detail.detail = int32_t(state.range(1));  // below 2 the ground is baked
  world->Services.FrontEnd = &detail;
  for (auto _ : state) {
    LoadMap(*world, "full");
    benchmark::DoNotOptimize(world->Map.WorldObjects.data());
  }
  state.counters["objects"] = double(world->Map.WorldObjects.size());
  state.counters["waypoints"] = double(world->Map.WayPoints.size());
}
BENCHMARK(LoadFullMap)->Args({60, 2})->Args({60, 0})->Args({0, 2})->Unit(benchmark::kMillisecond);

void MapCollisionSumOfFullMap(benchmark::State& state) {
  MapFixture fx;
  fx.WriteFullMap("full");
  auto world = std::make_unique<TWorld>();
  fx.Use(*world);
  world->Map.MapName = "full";
  for (auto _ : state) benchmark::DoNotOptimize(MapCollisionSum(*world));
}
BENCHMARK(MapCollisionSumOfFullMap)->Unit(benchmark::kMillisecond);

}  // namespace
