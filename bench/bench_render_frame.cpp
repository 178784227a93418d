// One composed frame of a crowded match: the full fixture map at detail 2
// with water, plants and 60 objects, capture the flag, a storm with rain,
// ambient 0x404040 with 32 lights, full feeds and the score table open,
// with night vision off and on.
//
// BM_ComposeFrameBusy: RenderFrame on a device that draws nothing (the
// renderer and the batch alone; a 144 Hz frame is 6.9 ms and the driver
// needs most of it). BM_DrawFrameBusyGL: the same frame on GL (llvmpipe,
// 640 x 480, offscreen) up to Finish. BM_DrawFrameBusyFloorGL: a bare GL
// loop drawing the quads of that frame (captured from the recording
// device) in its order, with one texture and one draw per run of equal
// blend state: no implementation can use fewer draws, since the order of
// the layers is fixed and they interleave the blend effects.
// BM_DrawFrameBusyOneCallGL: all those quads in one draw, the cost of the
// order itself.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <memory>

#include "RenderFixture.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/SdlDriver.h"
#include "render/Frame.h"
#include "render/Renderer.h"
#include "world/World.h"

namespace {

constexpr uint32_t kTick = 123456;

// The baked fonts of the build's game folder, next to the bench folder.
std::string FontDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const auto fonts = exe.parent_path().parent_path() / "game" / "Fonts";
  return !ec && std::filesystem::exists(fonts, ec) ? fonts.string() : std::string();
}

// A renderer on some device with the busy frame in its world.
struct Scene {
  os::FakeClock clock;
  TQuadGraph graph{clock};
  std::unique_ptr<fixture::TFixtureBank> bank;
  std::unique_ptr<TWorld> world = std::make_unique<TWorld>();
  fixture::TBusyFrame busy;
  std::unique_ptr<TRenderer> r;

  bool Make(bool nocto) {
    clock.tick = kTick;
    if (graph.Initialize() != 0) return false;
    bank = std::make_unique<fixture::TFixtureBank>(graph, "", FontDir());
    fixture::MakeBusyFrame(*world, *bank, busy, nocto);
    r = std::make_unique<TRenderer>(graph, *world, bank->Assets, clock);
    return true;
  }
};

// The frame's quads as the device received them, four corners each in the
// order of the two triangles (0, 1, 2), (2, 1, 3), and the runs of equal
// blend state.
struct Captured {
  struct Vertex {
    float x, y;
    uint32_t color;
    float u, v;
  };
  struct Run {
    bool blend;
    gfx::BlendFactor source, dest;
    size_t first, quads;
  };
  std::vector<Vertex> vertices;
  std::vector<Run> runs;
  size_t Quads() const { return vertices.size() / 4; }
};

Captured Capture(bool nocto) {
  fixture::RecordingRig rig(640, 480, FontDir());
  rig.clock.tick = kTick;
  auto world = std::make_unique<TWorld>();
  fixture::TBusyFrame busy;
  fixture::MakeBusyFrame(*world, *rig.bank, busy, nocto);
  TRenderer r(rig.graph, *world, rig.bank->Assets, rig.clock);
  rig.ClearLog();
  RenderFrame(r, busy.Input);
  rig.graph.FlushBatch();
  Captured c;
  bool blend = false;
  gfx::BlendFactor source = gfx::BlendFactor::One, dest = gfx::BlendFactor::Zero;
  auto add = [&](const gfx::TVertex& v) { c.vertices.push_back({v.X, v.Y, v.Color, v.U, v.V}); };
  for (const gfx::Call& call : rig.Log()) {
    if (call.kind == gfx::Call::SetBlend) {
      blend = call.on;
      source = call.source;
      dest = call.dest;
    } else if (call.kind == gfx::Call::SetBlendEnabled) {
      blend = call.on;
    }
    if (call.kind != gfx::Call::Draw || call.primitive == gfx::Primitive::PointList) continue;
    const size_t before = c.Quads();
    const auto& v = call.vertices;
    if (call.primitive == gfx::Primitive::TriangleStrip && v.size() == 4) {
      for (const auto& x : v) add(x);
    } else {
      for (size_t i = 0; i + 6 <= v.size(); i += 6) {
        add(v[i]);
        add(v[i + 1]);
        add(v[i + 2]);
        add(v[i + 5]);
      }
    }
    const size_t added = c.Quads() - before;
    const bool same = !c.runs.empty() && c.runs.back().blend == blend &&
                      (!blend || (c.runs.back().source == source && c.runs.back().dest == dest));
    if (!same) c.runs.push_back({blend, source, dest, before, 0});
    c.runs.back().quads += added;
  }
  return c;
}

Scene& NullScene(bool nocto) {
  static Scene* scenes[2] = {};
  Scene*& s = scenes[nocto];
  if (!s) {
    s = new Scene;
    s->graph.SetHost([] { return std::make_unique<fixture::NullDriver>(); });
    s->Make(nocto);
  }
  return *s;
}

void BM_ComposeFrameBusy(benchmark::State& state) {
  Scene& s = NullScene(state.range(0) != 0);
  auto* device = static_cast<fixture::NullDevice*>(s.graph.Device());
  const int64_t draws = device->draws, vertices = device->vertices;
  for (auto _ : state) {
    s.graph.BeginScene();
    benchmark::DoNotOptimize(RenderFrame(*s.r, s.busy.Input));
    s.graph.EndScene();
  }
  const double n = double(state.iterations());
  state.counters["draws"] = double(device->draws - draws) / n;
  state.counters["vertices"] = double(device->vertices - vertices) / n;
}
BENCHMARK(BM_ComposeFrameBusy)->ArgName("nocto")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

gfx::SdlGlWindow& Window() {
  static gfx::SdlGlWindow* window = new gfx::SdlGlWindow(640, 480);
  return *window;
}

Scene* GlScene(bool nocto) {
  static Scene* scenes[2] = {};
  Scene*& s = scenes[nocto];
  gfx::SdlGlWindow& window = Window();
  if (!window) return nullptr;
  if (!s) {
    s = new Scene;
    s->graph.SetHost([&window] { return std::make_unique<gfx::SdlDriver>(window.window, window.context); });
    if (!s->Make(nocto)) return nullptr;
  }
  return s;
}

void BM_DrawFrameBusyGL(benchmark::State& state) {
  Scene* s = GlScene(state.range(0) != 0);
  if (!s) {
    state.SkipWithError("no GL context");
    return;
  }
  auto* device = dynamic_cast<gfx::GlDevice*>(s->graph.Device());
  if (!device) {
    state.SkipWithError("not a GL device");
    return;
  }
  const double quads = double(Capture(state.range(0) != 0).Quads());
  SDL_GL_MakeCurrent(Window().window, Window().context);
  const int64_t calls = device->DrawCalls();
  for (auto _ : state) {
    s->graph.BeginScene();
    s->graph.Clear(0xFF000000);
    RenderFrame(*s->r, s->busy.Input);
    s->graph.EndScene();
    device->Finish();
  }
  state.counters["gl_draws"] = double(device->DrawCalls() - calls) / double(state.iterations());
  state.counters["quads"] = quads;
}
BENCHMARK(BM_DrawFrameBusyGL)->ArgName("nocto")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

GLenum Factor(gfx::BlendFactor f) {
  switch (f) {
    case gfx::BlendFactor::Zero: return GL_ZERO;
    case gfx::BlendFactor::One: return GL_ONE;
    case gfx::BlendFactor::SrcColor: return GL_SRC_COLOR;
    case gfx::BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case gfx::BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case gfx::BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

// The bare loop: one program, one texture, one vertex buffer filled per
// frame, a fixed index buffer.
struct Floor {
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0, texture = 0;
  Captured quads;

  bool Make(bool nocto) {
    quads = Capture(nocto);
    const char* vs = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
out vec4 vColor;
out vec2 vUv;
void main() {
  vec2 p = (position + 0.5) / vec2(640.0, 480.0);
  gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
  vColor = color;
  vUv = uv;
})";
    const char* fs = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D tex;
out vec4 result;
void main() { result = texture(tex, vUv) * vColor; })";
    auto compile = [](GLenum kind, const char* src) {
      GLuint s = glCreateShader(kind);
      glShaderSource(s, 1, &src, nullptr);
      glCompileShader(s);
      return s;
    };
    program = glCreateProgram();
    const GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) return false;

    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<uint32_t> texels(256 * 256, 0xC0FFFFFFu);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    std::vector<uint32_t> indices;
    for (uint32_t q = 0; q < uint32_t(quads.Quads()); ++q)
      for (uint32_t k : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(q * 4 + k);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    using V = Captured::Vertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, u)));
    glBindVertexArray(0);
    return glGetError() == GL_NO_ERROR;
  }

  // One frame: clear, upload, then `draw`.
  template <class Draw>
  void Frame(Draw draw) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 640, 480);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glBindVertexArray(vao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.vertices.size() * sizeof(Captured::Vertex)), quads.vertices.data(),
                 GL_STREAM_DRAW);
    draw();
    glFinish();
  }
};

Floor* TheFloor(bool nocto) {
  static Floor* floors[2] = {};
  Floor*& f = floors[nocto];
  gfx::SdlGlWindow& window = Window();
  if (!window) return nullptr;
  if (!f) {
    SDL_GL_MakeCurrent(window.window, window.context);
    f = new Floor;
    if (!f->Make(nocto)) return nullptr;
  }
  return f;
}

void DrawQuads(GLsizei first, GLsizei quads) {
  glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(first) * 6 * 4));
}

void BM_DrawFrameBusyFloorGL(benchmark::State& state) {
  Floor* f = TheFloor(state.range(0) != 0);
  if (!f) {
    state.SkipWithError("no GL context");
    return;
  }
  for (auto _ : state)
    f->Frame([&] {
      for (const Captured::Run& run : f->quads.runs) {
        if (run.blend) {
          glEnable(GL_BLEND);
          glBlendFunc(Factor(run.source), Factor(run.dest));
        } else {
          glDisable(GL_BLEND);
        }
        DrawQuads(GLsizei(run.first), GLsizei(run.quads));
      }
    });
  state.counters["gl_draws"] = double(f->quads.runs.size());
  state.counters["quads"] = double(f->quads.Quads());
}
BENCHMARK(BM_DrawFrameBusyFloorGL)->ArgName("nocto")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DrawFrameBusyOneCallGL(benchmark::State& state) {
  Floor* f = TheFloor(state.range(0) != 0);
  if (!f) {
    state.SkipWithError("no GL context");
    return;
  }
  for (auto _ : state)
    f->Frame([&] {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      DrawQuads(0, GLsizei(f->quads.Quads()));
    });
  state.counters["gl_draws"] = 1;
  state.counters["quads"] = double(f->quads.Quads());
}
BENCHMARK(BM_DrawFrameBusyOneCallGL)->ArgName("nocto")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
