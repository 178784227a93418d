// The idle pass of the frame timer: it runs once per frame, so it must cost
// next to nothing beside the frame it drives.
#include <benchmark/benchmark.h>

#include "media/FrameTiming.h"

static void BM_FrameTimerPass(benchmark::State& state) {
  TApplication app;
  os::FakeClock clock;
  TFrameTimer timer(app, clock);
  timer.SetFPS(40);
  int steps = 0;
  timer.OnProcess = [&](TFrameTimer&) { ++steps; };
  timer.OnRender = [](TFrameTimer&) {};
  timer.MayProcess = timer.MayRender = true;
  for (auto _ : state) {
    clock.counter += 16667;
    clock.tick += 17;
    app.Idle();
  }
  benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_FrameTimerPass);
