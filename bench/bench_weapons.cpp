// The worst tick of weapons: every player's 24 shots in flight and the
// particle list at its cap, on a dark map with all effects on.
#include <benchmark/benchmark.h>

#include <memory>

#include "FakeServices.h"
#include "MapFixture.h"
#include "world/Map.h"
#include "world/Particles.h"
#include "world/Projectiles.h"
#include "world/Shots.h"
#include "world/World.h"

namespace {

// What the game tick does to the particle list: spent particles go first
// (the rest keep their order, which is the draw order), every other one is
// updated. Smoke added during the walk lands behind it and waits a tick.
void ParticleTick(TWorld& w) {
  auto& list = w.Match.Particles;
  const size_t n = list.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    if (list[i].Life == 0) continue;
    if (kept != i) list[kept] = list[i];
    UpdateParticle(w, list[kept]);  // room for the cap is reserved: no reallocation
    ++kept;
  }
  list.erase(list.begin() + ptrdiff_t(kept), list.begin() + ptrdiff_t(n));
}

void BM_WorstCaseProjectilesParticles(benchmark::State& state) {
  MapFixture fx;
  fx.WriteFullMap("full");
  auto w = std::make_unique<TWorld>();
  fx.Use(*w);
  FakeFrontEnd frontEnd;  // effects level 3
  w->Services.FrontEnd = &frontEnd;
  LoadMap(*w, "full");
  w->Map.AmbientColor = 0x202020;  // dark: particles light the map
  w->InGame = true;
  w->LocalGame = true;
  w->Match.LocalSlot = 0;
  w->Match.MyId = 1000;

  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    TPlayer& p = w->Match.Players[size_t(i)];
    const TSpawnPoint& s = w->Map.SpawnPoints[size_t(i) % w->Map.SpawnPoints.size()];
    p.Absent = 0;
    p.Dead = 0;
    p.Spawned = 1;
    p.X = float(s.X);
    p.Y = float(s.Y);
    p.Team = int8_t(i % 2);
    w->Match.PlayerList[size_t(i)].Id = 1000 + 10 * i;
    w->Match.PlayerSoundOwner[size_t(i)] = 1001 + i;
  }
  // Bullets, rockets, grenades and gauss shots in every slot.
  const int32_t weapons[] = {6, 2, 3, 20, 9, 8, 1, 4, 7, 3, 20, 9};
  for (int32_t i = 0; i < kMaxPlayers; ++i)
    for (int32_t k = 0; k < kShotsPerPlayer; ++k) {
      int32_t id = 0;
      FireWeapon(*w, weapons[size_t(k) % std::size(weapons)], i, id, float(k * 15 + i), float(k) / 10, -1,
                 -2147483648.0f, -2147483648.0f, 2);
    }
  int32_t inFlight = 0;
  for (const auto& shots : w->Match.Projectiles)
    for (const auto& p : shots) inFlight += p.Free == 0;

  auto& particles = w->Match.Particles;
  particles.clear();
  particles.reserve(size_t(ParticleCap));
  TSeededRandom random(7);
  for (int32_t i = 0; i < ParticleCap; ++i) {
    TParticle p;
    p.X = float(64 + random.Uniform() * 3968);
    p.Y = float(64 + random.Uniform() * 3968);
    p.VX = float(random.Uniform() * 6 - 3);
    p.VY = float(random.Uniform() * 6 - 3);
    p.Kind = i % 27;
    p.Life = (i * 37) % 600;  // a few spent ones
    p.Late = 1;
    particles.push_back(p);
  }

  const TMatchState start = w->Match;
  for (auto _ : state) {
    state.PauseTiming();
    w->Match = start;
    w->Match.Particles.reserve(size_t(ParticleCap));
    state.ResumeTiming();
    for (auto& shots : w->Match.Projectiles)
      for (auto& p : shots) UpdateProjectile(*w, p);
    ParticleTick(*w);
    benchmark::DoNotOptimize(w->Match.Particles.data());
  }
  state.counters["shots"] = double(inFlight);
  state.counters["particles"] = double(start.Particles.size());
}
BENCHMARK(BM_WorstCaseProjectilesParticles)->Unit(benchmark::kMicrosecond);

}  // namespace
