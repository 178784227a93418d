// The server browser drawn as every frame draws it while it is shown, on
// the recording device: 15 rows of 5 columns of 200 characters, as long as
// lobby texts come. Each column's text is cut to its column.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "client/Gui.h"
#include "media/BitmapFont.h"
#include "media/QuadD3D.h"
#include "platform/gl/RecordingDevice.h"
#include "platform/os/Clock.h"

namespace {

void BM_RenderWindowBrowserLongRows(benchmark::State& state) {
  os::FakeClock clock;
  TQuadGraph graph(clock);
  gfx::RecordingDriver* driver = nullptr;
  graph.SetHost([&] {
    auto d = std::make_unique<gfx::RecordingDriver>();
    driver = d.get();
    return d;
  });
  graph.SetWidth(1024);
  graph.SetHeight(768);
  if (graph.Initialize() != 0) {
    state.SkipWithError("no recording device");
    return;
  }
  TBitmapFont font(&graph);
  if (!font.LoadFromFile(KAV_GAME_DIR "/Fonts/Standard/font.fnt", D3DFMT_A4R4G4B4)) {
    state.SkipWithError("the baked fonts are missing");
    return;
  }
  TGuiContext g;
  g.ScaleX = 1024.0f / 640;
  g.ScaleY = 768.0f / 480;
  font.SetScale(int32_t(g.ScaleX * 256));
  g.Font = &font;
  g.Graph = &graph;
  g.Clock = &clock;

  TGuiWindow browser;
  TMPanel panel;
  panel.Width = 640;
  panel.Height = 480;
  browser.Widgets.push_back(panel);
  TMStrLst rows;
  rows.Kind = wkListTall;
  rows.Left = 5;
  rows.Top = 60;
  rows.Rows = 15;
  rows.Selectable = true;
  rows.Selected = 3;
  for (int r = 0; r < 15; ++r) {
    std::string row;
    for (int c = 0; c < 5; ++c) row += "|" + std::string(200, char('a' + (r + c) % 26));
    rows.Items.push_back(row);
  }
  browser.Widgets.push_back(rows);

  graph.BeginScene();
  for (auto _ : state) {
    RenderWindow(browser, g);
    graph.FlushBatch();
    // The log would grow without end: what a frame costs is the drawing.
    driver->log.clear();
  }
}
BENCHMARK(BM_RenderWindowBrowserLongRows)->Unit(benchmark::kMicrosecond);

}  // namespace
