// A local match of 31 bots, one main-loop tick at a time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "tools/sim/Sim.h"

namespace {

std::string Names() {
  std::string names;
  for (int32_t i = 0; i < 40; ++i) names += "Bot" + std::to_string(i) + "\n";
  return names;
}

// The resident set of this process in KiB.
long ResidentKiB() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const int n = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return n == 2 ? resident * 4 : 0;
}

// A game folder with a full-size free-for-all map for 31 bots.
struct TBenchFolder {
  MapFixture fx;
  TBenchFolder() {
    fx.WriteWaterFrames();
    fx.Write("Bin/botnicks.txt", Names());
    fx.WriteFullMap("DM_Full");
  }
  sim::TSimOptions Options(uint64_t seed) const {
    sim::TSimOptions o;
    o.Root = fx.Root();
    o.Map = "DM_Full";
    o.Bots = 31;
    o.Seed = seed;
    return o;
  }
};

void BM_MatchTick31Bots(benchmark::State& state) {
  TBenchFolder folder;
  sim::TSimMatch match(folder.Options(5));
  if (!match.Start()) {
    state.SkipWithError("the match did not start");
    return;
  }
  for (int32_t t = 0; t < 400; ++t) match.Tick();
  std::vector<double> us;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    match.Tick();
    const auto b = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(b - a).count());
  }
  std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
  state.counters["median_us"] = us.empty() ? 0 : us[us.size() / 2];
}
BENCHMARK(BM_MatchTick31Bots)->Iterations(4000);

// Memory over a long match: what the resident set grows by from tick 1,000
// to tick 20,000.
void BM_MatchMemory20000Ticks(benchmark::State& state) {
  TBenchFolder folder;
  for (auto _ : state) {
    sim::TSimMatch match(folder.Options(6));
    if (!match.Start()) {
      state.SkipWithError("the match did not start");
      return;
    }
    long at1000 = 0;
    for (int32_t t = 0; t < 20000; ++t) {
      match.Tick();
      if (t == 999) at1000 = ResidentKiB();
    }
    state.counters["rss_growth_kib"] = double(ResidentKiB() - at1000);
  }
}
BENCHMARK(BM_MatchMemory20000Ticks)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
