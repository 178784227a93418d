#include "platform/gl/HostedDriver.h"

#include <epoxy/gl.h>

#include "platform/gl/GlDevice.h"

namespace gfx {

bool HostedGlDriver::Mode(int index, DisplayMode& mode) {
  if (index < 0 || index >= int(host_.modes.size())) return false;
  mode = host_.modes[size_t(index)];
  return true;
}

bool HostedGlDriver::DesktopMode(DisplayMode& mode) {
  mode = host_.desktop;
  return true;
}

bool HostedGlDriver::ReadCaps() { return Current() && GlContextCapable(); }

bool HostedGlDriver::ReadIdentifier(std::string& name) {
  return GlRendererName(name);
}

std::unique_ptr<Device> HostedGlDriver::CreateDevice(const PresentParams& p) {
  if (!Current()) return nullptr;
  GlTarget t;
  t.framebuffer = host_.framebuffer;
  t.width = p.Width;
  t.height = p.Height;
  t.present = host_.present;
  return GlDevice::Create(t);
}

}  // namespace gfx
