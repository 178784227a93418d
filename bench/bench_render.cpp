// The renderer's per-frame work on a device that takes everything and draws
// nothing (the cost of the renderer and the quad batch, not of the card):
// the 20,000 particles of a crowded match, and the light map rebuilt from
// 256 lights as every tick does.
#include <benchmark/benchmark.h>

#include <memory>

#include "RenderFixture.h"
#include "render/LightMap.h"
#include "render/ObjectDraw.h"
#include "render/PlayerDraw.h"
#include "render/Renderer.h"
#include "render/Sprites.h"
#include "world/World.h"

namespace {

struct Busy {
  os::FakeClock clock;
  TQuadGraph graph{clock};
  fixture::NullDriver* driver = nullptr;
  std::unique_ptr<fixture::TFixtureBank> bank;
  std::unique_ptr<TWorld> world = std::make_unique<TWorld>();
  std::unique_ptr<TRenderer> r;

  Busy() {
    graph.SetHost([this] {
      auto d = std::make_unique<fixture::NullDriver>();
      driver = d.get();
      return d;
    });
    graph.Initialize();
    bank = std::make_unique<fixture::TFixtureBank>(graph);
    fixture::MakeBusyWorld(*world, 2024);
    r = std::make_unique<TRenderer>(graph, *world, bank->Assets, clock);
  }
};

Busy& TheBusy() {
  static Busy* busy = new Busy;
  return *busy;
}

void BM_DrawParticlesBusy(benchmark::State& state) {
  Busy& b = TheBusy();
  const auto& particles = b.world->Match.Particles;
  const int64_t before = b.driver->device->draws;
  for (auto _ : state) {
    b.clock.tick += 25;
    b.graph.BeginScene();
    for (const TParticle& p : particles)
      if (!p.Late) DrawParticle(*b.r, p);
    for (const TParticle& p : particles)
      if (p.Late) DrawParticle(*b.r, p);
    b.graph.EndScene();
  }
  state.counters["particles"] = double(particles.size());
  state.counters["draws/frame"] =
      benchmark::Counter(double(b.driver->device->draws - before) / double(state.iterations()));
}
BENCHMARK(BM_DrawParticlesBusy)->Unit(benchmark::kMillisecond);

// The rest of the crowd for scale: 32 players and 768 shots.
void BM_DrawPlayersAndShotsBusy(benchmark::State& state) {
  Busy& b = TheBusy();
  const TMatchState& m = b.world->Match;
  for (auto _ : state) {
    b.graph.BeginScene();
    for (int32_t i = 0; i < 32; ++i) DrawPlayer(*b.r, m.Players[size_t(i)], i == 0);
    for (const auto& shots : m.Projectiles)
      for (const TProjectile& p : shots) DrawProjectile(*b.r, p);
    b.graph.EndScene();
  }
}
BENCHMARK(BM_DrawPlayersAndShotsBusy)->Unit(benchmark::kMillisecond);

void BM_RenderLightMap256(benchmark::State& state) {
  Busy& b = TheBusy();
  TLightMap lights(*b.world, b.bank->LightMap.get());
  const TLightBitmap light = fixture::RadialLight(16, 200);
  b.world->Match.NoctoOn = false;
  for (auto _ : state) {
    for (int32_t n = 0; n < 256; ++n) lights.AddLight(light, float(n % 16 * 40 + 20), float(n / 16 * 30 + 15), 0.8f);
    lights.RenderLightMap(false, false);
  }
}
BENCHMARK(BM_RenderLightMap256)->Unit(benchmark::kMicrosecond);

}  // namespace
