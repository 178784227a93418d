#pragma once
#include <string>
// The drawing device on an OpenGL 3.3 core context that the host made current.
// It draws into the framebuffer the host names (0 for a window's own) and
// never touches the window; presenting calls the host's hook (a buffer swap).
//
// Consecutive triangle draws with the same blend, filter and dither state are
// merged into one GL draw call, across up to eight textures (each vertex names
// its texture unit); the order of drawing is kept. Vertex positions follow the original
// device's pixel-centre rule: a vertex at (x, y) lies at GL window position
// (x + 0.5, y + 0.5) counted from the top left. A gamma ramp other than the
// identity is applied by a final pass over the back buffer at Present.
#include <functional>
#include <memory>

#include "platform/gl/Device.h"

namespace gfx {

struct GlTarget {
  uint32_t framebuffer = 0;
  int width = 640, height = 480;
  std::function<void()> present;  // the host's swap
};

class GlDevice : public Device {
 public:
  // Null when the current context cannot serve (no 3.3 core, shader failure).
  static std::unique_ptr<GlDevice> Create(const GlTarget& target);
  ~GlDevice() override;

  // The host's framebuffer or size changed (a resized widget).
  void SetTarget(uint32_t framebuffer, int width, int height);

  bool CreateStreams(int vertices) override;
  bool SetTexture(Texture* texture) override;
  bool SetBlend(bool enabled, BlendFactor source, BlendFactor dest) override;
  bool SetBlendEnabled(bool enabled) override;
  bool SetAlphaOp(AlphaOp op) override;
  bool SetFilter(bool linear) override;
  bool SetDither(bool on) override;
  bool BeginScene() override;
  bool EndScene() override;
  bool Clear(uint32_t argb, bool depth) override;
  bool Draw(Primitive primitive, const TVertex* vertices, int count) override;
  PresentResult Present() override;
  void SetGammaRamp(const GammaRamp& ramp) override;
  bool ReadBackBuffer(std::vector<uint32_t>& pixels) override;
  void Finish() override;

  // GL draw calls issued so far (for benchmarks).
  int64_t DrawCalls() const { return drawCalls_; }

 protected:
  bool OnCreateTexture(Texture& texture) override;
  bool OnUnlock(Texture& texture) override;
  void OnReleaseTexture(Texture& texture) override;

 private:
  struct Impl;
  explicit GlDevice(const GlTarget& target);
  void FlushPending();
  void ApplyState();
  uint32_t ModeForNextVertices();
  bool Upload(Texture& texture);
  void GammaPass();

  std::unique_ptr<Impl> d_;
  int64_t drawCalls_ = 0;
};

// The checks every GL host's driver makes of the current context: a desktop
// GL of 3.3 or later, and the renderer's name.
bool GlContextCapable();
bool GlRendererName(std::string& name);

}  // namespace gfx
