#pragma once
// A driver for any host that owns a GL 3.3 core context: a Qt view, an
// offscreen framebuffer in a tool. The host says how to make its context
// current, which framebuffer to draw into and what presenting means; it has
// no full-screen modes unless it lists some.
#include <functional>
#include <string>
#include <vector>

#include "platform/gl/Device.h"

namespace gfx {

struct GlHost {
  std::function<bool()> makeCurrent;  // empty: the context is always current
  uint32_t framebuffer = 0;
  std::function<void()> present;
  DisplayMode desktop{1024, 768, 60, fmtX8R8G8B8};
  std::vector<DisplayMode> modes;
};

class HostedGlDriver : public Driver {
 public:
  explicit HostedGlDriver(GlHost host) : host_(std::move(host)) {}
  int ModeCount() override { return int(host_.modes.size()); }
  bool Mode(int index, DisplayMode& mode) override;
  bool DesktopMode(DisplayMode& mode) override;
  bool ReadCaps() override;
  bool ReadIdentifier(std::string& name) override;
  std::unique_ptr<Device> CreateDevice(const PresentParams& params) override;

 private:
  bool Current() { return !host_.makeCurrent || host_.makeCurrent(); }
  GlHost host_;
};

}  // namespace gfx
