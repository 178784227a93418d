// One frame of the editor's view of a map the size of a real one, on the
// recording device (the renderer's own cost: the card's raster work on a
// real device comes on top). Billows on the shores, every switch of the
// Tools window on, the camera at (0, 0): the tree layers then run over the
// whole map. A frame must leave the 25 ms of a tick to the rest.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "MapFixture.h"
#include "editor/core/EditorView.h"
#include "media/TGAReader.h"
#include "platform/gl/RecordingDevice.h"
#include "platform/os/Paths.h"

namespace {

// A picture of side x side, half transparent where the view blends it.
std::string PictureBytes(int32_t side, bool tga) {
  TBitmapEx b;
  b.SetSize(side, side, 32);
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) {
      uint8_t* p = b.ScanLine(y) + x * 4;
      p[0] = uint8_t(x * 3);
      p[1] = uint8_t(120 + y);
      p[2] = uint8_t(x ^ y);
      p[3] = uint8_t((x + y) % 2 ? 255 : 128);
    }
  return tga ? b.SaveTGA() : b.SaveBMP();
}

// The view's start-up pictures, the lights' shape and the game's font
// (from the release build's game folder beside this program, when there).
void WritePictures(const MapFixture& fx) {
  const struct {
    const char* name;
    int32_t side;
  } files[] = {{"terrain/grass.bmp", 512},   {"waves.tga", 64},        {"palm_a.tga", 128},
               {"palm_b.tga", 128},          {"tree_a.tga", 64},       {"tree_b.tga", 256},
               {"palm_shadow.bmp", 128},     {"tree_shadow.bmp", 256}, {"3dgrass.tga", 64},
               {"Skies/sky_cloudy.bmp", 256}};
  for (const auto& f : files) {
    const std::string name = f.name;
    fx.Write("Texture/" + name, PictureBytes(f.side, name.substr(name.size() - 3) == "tga"));
  }
  for (const char* light : {"norm.bmp", "nocto.bmp"})
    fx.Write(std::string("Texture/Light/Custom/lamp/") + light, PictureBytes(20, false));
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string font;
  if (!ec && os::ReadFile((exe.parent_path().parent_path() / "game/Fonts/Standard/font.fnt").string(), font))
    fx.Write("Fonts/Standard/font.fnt", font);
}

void BM_EditorRedrawFullMap(benchmark::State& state) {
  MapFixture fx;
  fx.WriteFullMap("Editor/Template", 60, 150);
  WritePictures(fx);
  tessel::TNullEditorUi ui;
  tessel::TMapEditor editor(ui, tessel::TAssets{nullptr, fx.Root()});
  os::FakeClock clock;
  TQuadGraph graph(clock);
  gfx::RecordingDriver* driver = nullptr;
  graph.SetHost([&] {
    auto d = std::make_unique<gfx::RecordingDriver>();
    driver = d.get();
    return d;
  });
  tessel::TEditorView view(editor, graph, clock);
  view.OnWarning = [](const std::string&) {};
  if (view.FormShow() != 0 || editor.Doc.SpawnPoints.empty()) {
    state.SkipWithError("the view did not start on the map");
    return;
  }
  // Billows along every shore of the pond, and a light in view.
  tessel::TMapGrid& grid = editor.Doc.MapGrid;
  int32_t billows = 0;
  for (int32_t x = 1; x < 127; ++x)
    for (int32_t y = 1; y < 127; ++y) {
      const bool wet = grid[size_t(x)][size_t(y)].Water != 0;
      const bool shore = wet && (!grid[size_t(x - 1)][size_t(y)].Water || !grid[size_t(x)][size_t(y - 1)].Water ||
                                 !grid[size_t(x + 1)][size_t(y)].Water || !grid[size_t(x)][size_t(y + 1)].Water);
      const bool near = x < 24 && y < 20 && (x + y) % 3 == 0;
      if (shore || near) {
        grid[size_t(x)][size_t(y)].WaveAngle = int16_t((x * 37 + y * 11) % 360);
        ++billows;
      }
    }
  view.Tools = {true, true, true, true};
  view.CameraX = view.CameraY = 0;
  view.LoopProcess(40);
  for (auto _ : state) {
    clock.tick += 25;
    view.LoopRender();
    benchmark::DoNotOptimize(driver->log.data());
    state.counters["draws"] = double(driver->log.size());
    driver->log.clear();
  }
  state.counters["billows"] = billows;
  state.counters["font"] = view.PFont.Loaded() ? 1 : 0;
  state.counters["objects"] = double(editor.Doc.WorldObjects.size());
}
BENCHMARK(BM_EditorRedrawFullMap)->Unit(benchmark::kMillisecond);

}  // namespace
