// 20,000 textured 16 x 16 quads per frame through TQuadGraph at 640 x 480 on
// the GL device: all from one texture, and alternating between two textures
// every quad. Time is the whole frame up to the card's finish; CPU is this
// thread's share of it (on llvmpipe that includes the card's vertex work).
// The Submit benchmarks run the same frame into a device that discards
// everything: the cost of the renderer itself.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "RenderFixture.h"
#include "media/PatternUnit.h"
#include "media/QuadD3D.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/RecordingDevice.h"
#include "platform/gl/SdlDriver.h"

namespace {

constexpr int kQuads = 20000;

struct Scene {
  gfx::SdlGlWindow window{640, 480};
  TQuadGraph graph;
  TPatternImage a, b;
  bool ok = false;

  Scene() {
    if (!window) {
      std::fprintf(stderr, "no GL context: %s\n", window.error.c_str());
      return;
    }
    graph.SetHost([this] { return std::make_unique<gfx::SdlDriver>(window.window, window.context); });
    if (graph.Initialize() != 0) return;
    for (TPatternImage* img : {&a, &b}) {
      if (img->AllocateTextures(graph.Device(), 64, 64, 1, 16, 16, D3DFMT_A8R8G8B8) != 0) return;
      TLockedRect r;
      img->LockTexture(0, r);
      auto* p = static_cast<uint32_t*>(r.Bits);
      for (int i = 0; i < 64 * 64; ++i) p[i] = 0x80000000u | uint32_t(i * 2654435761u >> 8);
      img->UnlockTexture(0);
    }
    ok = true;
  }
};

Scene& TheScene() {
  static Scene* scene = new Scene;
  return *scene;
}

// A device that takes everything and draws nothing.
using fixture::NullDevice;

class NullDriver : public gfx::RecordingDriver {
 public:
  std::unique_ptr<gfx::Device> CreateDevice(const gfx::PresentParams&) override {
    return std::make_unique<NullDevice>();
  }
};

struct NullScene {
  TQuadGraph graph;
  TPatternImage a, b;
  NullScene() {
    graph.SetHost([] { return std::make_unique<NullDriver>(); });
    graph.Initialize();
    a.AllocateTextures(graph.Device(), 64, 64, 1, 16, 16, D3DFMT_A8R8G8B8);
    b.AllocateTextures(graph.Device(), 64, 64, 1, 16, 16, D3DFMT_A8R8G8B8);
  }
};

template <class S>
void Frame(benchmark::State& state, S& s, bool alternate) {
  for (auto _ : state) {
    s.graph.BeginScene();
    s.graph.Clear(0xFF000000);
    uint32_t seed = 1;
    for (int i = 0; i < kQuads; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const int x = int(seed >> 8) % 624, y = int(seed >> 20) % 464;
      TPatternImage* img = alternate && (i & 1) ? &s.b : &s.a;
      s.graph.DrawPattern(img, x, y, 0xFFFFFFFF, i & 15, fxBlend | fxModulateAlpha);
    }
    s.graph.EndScene();
    s.graph.Present();
    s.graph.Device()->Finish();
  }
  state.SetItemsProcessed(state.iterations() * kQuads);
}

void GlFrame(benchmark::State& state, bool alternate) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("the GL device could not be made");
    return;
  }
  Frame(state, s, alternate);
}

void BM_QuadsOneTexture(benchmark::State& state) { GlFrame(state, false); }
void BM_QuadsAlternatingTextures(benchmark::State& state) { GlFrame(state, true); }
void BM_SubmitOneTexture(benchmark::State& state) {
  NullScene s;
  Frame(state, s, false);
}
void BM_SubmitAlternatingTextures(benchmark::State& state) {
  NullScene s;
  Frame(state, s, true);
}

}  // namespace

BENCHMARK(BM_QuadsOneTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadsAlternatingTextures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubmitOneTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubmitAlternatingTextures)->Unit(benchmark::kMillisecond);
