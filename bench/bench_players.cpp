// One tick of 32 players on a map of the size of a real one, headless: every
// slot walks under scripted keys that turn every 20 ticks and holds fire.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "MapFixture.h"
#include "world/World.h"

namespace {

constexpr int32_t kWalkKeys[4] = {17, 32, 31, 30};  // forward, right, backward, left

// Walk keys turning every 20 ticks, a double tap now and then, fire held.
struct ScriptedInput final : TInput {
  int32_t tick = 0;
  int32_t Held() const { return kWalkKeys[(tick / 20) % 4]; }
  bool KeyDown(int32_t key) override { return key == Held(); }
  bool KeyPressed(int32_t key) override { return key == Held() && (tick % 20 == 0 || tick % 20 == 5); }
  bool MouseButton(int32_t button) override { return button == 0; }
  int32_t ActionKey(TAction action) override {
    switch (action) {
      case TAction::WalkForward: return kWalkKeys[0];
      case TAction::WalkRight: return kWalkKeys[1];
      case TAction::WalkBackward: return kWalkKeys[2];
      case TAction::WalkLeft: return kWalkKeys[3];
      default: return 0;
    }
  }
  int32_t WheelJump() override { return 0; }
  int32_t WheelAccum() override { return 0; }
  int32_t MouseDX() override { return 0; }
  int32_t MouseDY() override { return 0; }
  float CursorX() override { return 400; }
  float CursorY() override { return 150; }
  void SetCursor(float, float) override {}
};

void BM_UpdatePlayers32(benchmark::State& state) {
  MapFixture fx;
  fx.WriteFullMap("full");
  auto w = std::make_unique<TWorld>();
  fx.Use(*w);
  LoadMap(*w, "full");
  ScriptedInput input;
  w->Services.Input = &input;
  w->InGame = true;
  w->LocalGame = true;
  w->Match.MyId = 1000;
  w->Match.LocalSlot = 0;
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    TPlayer& p = w->Match.Players[size_t(i)];
    const TSpawnPoint& s = w->Map.SpawnPoints[size_t(i) % w->Map.SpawnPoints.size()];
    w->Match.PlayerList[size_t(i)].Id = i == 0 ? 1000 : 1000 + 10 * i;
    p.Absent = 0;
    p.Dead = 0;
    p.X = float(s.X);
    p.Y = float(s.Y);
    p.AimX = p.X;
    p.AimY = p.Y - 80;
    p.Weapon = uint8_t(1 + i % 9);
    p.RopeReturnWeapon = p.Weapon;
    p.WeaponSlots[0] = {1, 0, 1, 0, 0};
    p.WeaponSlots[p.Weapon] = {1, 0, 1 << 30, 0, 0};
    p.SpawnProtection = 0;
  }
  for (auto _ : state) {
    for (int32_t i = 0; i < kMaxPlayers; ++i) UpdatePlayer(*w, w->Match.Players[size_t(i)], true, false, i);
    ++input.tick;
    AdvanceGameClock(*w);
    benchmark::DoNotOptimize(w->Match.Players.data());
  }
  // How the field ended up: players against a wall, mean speed.
  int32_t touching = 0;
  double speed = 0;
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    TPlayer& p = w->Match.Players[size_t(i)];
    UpdatePlayer(*w, p, true, false, i);
    touching += CountProbeHits(*w) > 0;
    speed += std::hypot(double(p.VelX), double(p.VelY)) / kMaxPlayers;
  }
  state.counters["touching"] = touching;
  state.counters["speed"] = speed;
}
BENCHMARK(BM_UpdatePlayers32)->Unit(benchmark::kMicrosecond);

}  // namespace
