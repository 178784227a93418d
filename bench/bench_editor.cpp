// Saving a map of the size of a real one over itself: each file that changed
// goes through a temporary file, fsync and rename. A save must feel instant.
// Arg 0 saves without edits ("map.kav3" is written, "map.ini" holds its
// values already); arg 1 moves every entity by a pixel first, so every
// position key of "map.ini" is rewritten.
#include <benchmark/benchmark.h>

#include <memory>

#include "MapFixture.h"
#include "editor/core/MapEditor.h"

namespace {

void BM_EditorSaveMap(benchmark::State& state) {
  MapFixture fx;
  fx.WriteFullMap("full", 60, 150);
  tessel::TNullEditorUi ui;
  auto editor = std::make_unique<tessel::TMapEditor>(ui, tessel::TAssets{nullptr, fx.Root()});
  if (!editor->LoadMap("full")) {
    state.SkipWithError("the map did not load");
    return;
  }
  const bool move = state.range(0) != 0;
  tessel::TMapDocument& d = editor->Doc;
  int32_t step = 0;
  for (auto _ : state) {
    if (move) {
      step = step == 0 ? 1 : -step;
      for (auto& p : d.SpawnPoints) p.X += step;
      for (auto& p : d.WayPoints) p.Y += step;
      for (auto& o : d.WorldObjects) o->X += step;
      for (int32_t i = 0; i < d.LightCount; ++i) d.MapLights[size_t(i)].X += step;
      d.MapGrid[5][5].Color += step;
    }
    d.Modified = true;
    if (!editor->Savemap1Click()) {
      state.SkipWithError("the save failed");
      return;
    }
  }
  state.counters["objects"] = double(editor->Doc.WorldObjects.size());
  state.counters["waypoints"] = double(editor->Doc.WayPoints.size());
}
BENCHMARK(BM_EditorSaveMap)->ArgName("moved")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
