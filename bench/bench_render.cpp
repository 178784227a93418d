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

class NullDevice : public gfx::Device {
 public:
  NullDevice() : Device(640, 480) {}
  ~NullDevice() override { ReleaseAllTextures(); }
  bool CreateStreams(int) override { return true; }
  bool SetTexture(gfx::Texture*) override { return true; }
  bool SetBlend(bool, gfx::BlendFactor, gfx::BlendFactor) override { return true; }
  bool SetBlendEnabled(bool) override { return true; }
  bool SetAlphaOp(gfx::AlphaOp) override { return true; }
  bool SetFilter(bool) override { return true; }
  bool SetDither(bool) override { return true; }
  bool BeginScene() override { return true; }
  bool EndScene() override { return true; }
  bool Clear(uint32_t, bool) override { return true; }
  bool Draw(gfx::Primitive, const gfx::TVertex* v, int n) override {
    benchmark::DoNotOptimize(v[n - 1].X);
    ++draws;
    return true;
  }
  gfx::PresentResult Present() override { return gfx::PresentResult::Ok; }
  bool ReadBackBuffer(std::vector<uint32_t>&) override { return false; }
  int64_t draws = 0;

 protected:
  bool OnCreateTexture(gfx::Texture&) override { return true; }
  bool OnUnlock(gfx::Texture&) override { return true; }
  void OnReleaseTexture(gfx::Texture&) override {}
};

class NullDriver : public gfx::Driver {
 public:
  NullDevice* device = nullptr;
  int ModeCount() override { return 0; }
  bool Mode(int, gfx::DisplayMode&) override { return false; }
  bool DesktopMode(gfx::DisplayMode& m) override {
    m = {640, 480, 60, gfx::fmtX8R8G8B8};
    return true;
  }
  bool ReadCaps() override { return true; }
  bool ReadIdentifier(std::string& name) override {
    name = "null";
    return true;
  }
  std::unique_ptr<gfx::Device> CreateDevice(const gfx::PresentParams&) override {
    auto d = std::make_unique<NullDevice>();
    device = d.get();
    return d;
  }
};

struct Busy {
  os::FakeClock clock;
  TQuadGraph graph{clock};
  NullDriver* driver = nullptr;
  std::unique_ptr<fixture::TFixtureBank> bank;
  std::unique_ptr<TWorld> world = std::make_unique<TWorld>();
  std::unique_ptr<TRenderer> r;

  Busy() {
    graph.SetHost([this] {
      auto d = std::make_unique<NullDriver>();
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
