#pragma once
// The editor's view on the recording device with a fake clock, over a
// fixture game folder, and the frame it drew read back as quads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GraphRig.h"
#include "MapFixture.h"
#include "ScriptedUi.h"
#include "ViewPictures.h"
#include "editor/core/EditorView.h"

// One draw call with the device state it was made in.
struct Drawn {
  int texture = 0;
  bool blend = false;
  gfx::BlendFactor source = gfx::BlendFactor::One, dest = gfx::BlendFactor::Zero;
  gfx::AlphaOp alphaOp = gfx::AlphaOp::SelectArg1;
  gfx::Primitive primitive = gfx::Primitive::TriangleList;
  std::vector<TVertex> vertices;
};

// A quad's corners in point order: top left, top right, bottom right, bottom left.
struct Quad {
  int texture = 0;
  TVertex v[4];
};

struct ViewRig {
  MapFixture fx;
  ScriptedUi ui;
  GraphRig rig;
  std::unique_ptr<tessel::TMapEditor> editor;
  std::unique_ptr<tessel::TEditorView> view;
  std::vector<std::string> warnings;

  explicit ViewRig(bool pictures = true) {
    if (pictures) WriteViewPictures(fx);
    editor = std::make_unique<tessel::TMapEditor>(ui, tessel::TAssets{nullptr, fx.Root()});
    view = std::make_unique<tessel::TEditorView>(*editor, rig.graph, rig.clock);
    view->OnWarning = [this](const std::string& w) { warnings.push_back(w); };
  }
  // The show handler; without a template the map is empty.
  void Start() { ASSERT_EQ(view->FormShow(), 0); }
  tessel::TMapDocument& Doc() { return editor->Doc; }
  gfx::Device* Device() { return rig.graph.Device(); }
  static int Id(const TPatternImage* image) { return image && image->Loaded() ? image->Texture(0)->Id() : -1; }

  // One frame, its draws with their state.
  std::vector<Drawn> Render() {
    rig.ClearLog();
    view->LoopRender();
    std::vector<Drawn> out;
    Drawn& state = state_;
    for (const gfx::Call& c : rig.Log()) {
      switch (c.kind) {
        case gfx::Call::SetTexture: state.texture = c.texture; break;
        case gfx::Call::SetBlend:
          state.blend = c.on;
          state.source = c.source;
          state.dest = c.dest;
          break;
        case gfx::Call::SetBlendEnabled: state.blend = c.on; break;
        case gfx::Call::SetAlphaOp: state.alphaOp = c.alphaOp; break;
        case gfx::Call::Draw:
          state.primitive = c.primitive;
          state.vertices = c.vertices;
          out.push_back(state);
          break;
        default: break;
      }
    }
    return out;
  }

  // The device's state carries over from frame to frame.
  Drawn state_;

  // The quads of a frame, optionally of one texture.
  static std::vector<Quad> Quads(const std::vector<Drawn>& frame, int texture = -1) {
    std::vector<Quad> out;
    for (const Drawn& d : frame) {
      if (texture >= 0 && d.texture != texture) continue;
      const auto& v = d.vertices;
      if (d.primitive == gfx::Primitive::TriangleStrip && v.size() == 4) {
        out.push_back({d.texture, {v[0], v[1], v[3], v[2]}});
      } else if (d.primitive == gfx::Primitive::TriangleList) {
        // Each quad is (first, second, fourth) and (fourth, second, third).
        for (size_t i = 0; i + 6 <= v.size(); i += 6) out.push_back({d.texture, {v[i], v[i + 1], v[i + 5], v[i + 2]}});
      }
    }
    return out;
  }
};
