#include "platform/gl/SdlDriver.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/gl/GlDevice.h"

namespace gfx {

uint32_t FormatOfSdl(uint32_t f) {
  switch (f) {
    case SDL_PIXELFORMAT_RGB565: return fmtR5G6B5;
    case SDL_PIXELFORMAT_RGB555: return fmtX1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555: return fmtA1R5G5B5;
    case SDL_PIXELFORMAT_RGB444: return fmtX4R4G4B4;
    case SDL_PIXELFORMAT_ARGB4444: return fmtA4R4G4B4;
    case SDL_PIXELFORMAT_RGB332: return fmtR3G3B2;
    case SDL_PIXELFORMAT_RGB24:
    case SDL_PIXELFORMAT_BGR24: return fmtR8G8B8;
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_BGR888: return fmtX8R8G8B8;
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_BGRA8888: return fmtA8R8G8B8;
    default: return fmtUnknown;
  }
}

SdlDriver::SdlDriver(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}

SdlDriver::~SdlDriver() {
  if (madeFullScreen_ && window_) SDL_SetWindowFullscreen(window_, 0);
}

int SdlDriver::Display() const {
  int i = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  return i < 0 ? 0 : i;
}

int SdlDriver::ModeCount() {
  int n = SDL_GetNumDisplayModes(Display());
  return n < 0 ? 0 : n;
}

static void FromSdl(const SDL_DisplayMode& m, DisplayMode& mode) {
  mode.Width = m.w;
  mode.Height = m.h;
  mode.RefreshRate = m.refresh_rate;
  mode.Format = FormatOfSdl(m.format);
}

bool SdlDriver::Mode(int index, DisplayMode& mode) {
  SDL_DisplayMode m{};
  if (SDL_GetDisplayMode(Display(), index, &m) != 0) return false;
  FromSdl(m, mode);
  return true;
}

bool SdlDriver::DesktopMode(DisplayMode& mode) {
  SDL_DisplayMode m{};
  if (SDL_GetDesktopDisplayMode(Display(), &m) != 0) return false;
  FromSdl(m, mode);
  return true;
}

bool SdlDriver::ReadCaps() {
  if (!window_ || !context_ || SDL_GL_MakeCurrent(window_, context_) != 0) return false;
  return GlContextCapable();
}

bool SdlDriver::ReadIdentifier(std::string& name) {
  return GlRendererName(name);
}

std::unique_ptr<Device> SdlDriver::CreateDevice(const PresentParams& p) {
  if (!window_ || SDL_GL_MakeCurrent(window_, context_) != 0) return nullptr;
  if (!p.Windowed) {
    SDL_DisplayMode want{}, got{};
    want.w = p.Width;
    want.h = p.Height;
    want.refresh_rate = p.RefreshRate;
    if (!SDL_GetClosestDisplayMode(Display(), &want, &got)) return nullptr;
    if (SDL_SetWindowDisplayMode(window_, &got) != 0) return nullptr;
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) return nullptr;
    madeFullScreen_ = true;
  }
  // The retrace wait only matters in full screen, as on the original device.
  SDL_GL_SetSwapInterval(!p.Windowed && p.VSync ? 1 : 0);
  SDL_Window* w = window_;
  GlTarget t;
  t.framebuffer = 0;
  t.width = p.Width;
  t.height = p.Height;
  t.present = [w] { SDL_GL_SwapWindow(w); };
  auto dev = GlDevice::Create(t);
  if (!dev) return nullptr;
  return dev;
}

SdlGlWindow::SdlGlWindow(int width, int height, bool hidden) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  window = SDL_CreateWindow("kav", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                            SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : 0));
  if (!window) {
    error = SDL_GetError();
    return;
  }
  context = SDL_GL_CreateContext(window);
  if (!context) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    window = nullptr;
    return;
  }
  SDL_GL_MakeCurrent(window, context);
}

SdlGlWindow::~SdlGlWindow() {
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
}

}  // namespace gfx
