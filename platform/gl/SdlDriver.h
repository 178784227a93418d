#pragma once
// The driver for a host that draws into an SDL window with an OpenGL 3.3 core
// context. The host creates both and keeps them; the driver lists the
// display's modes, switches to a full-screen mode when the device asks for one
// (and back when it is destroyed), and presents by swapping the window.
#include <string>

#include "platform/gl/Device.h"

// Declared here so that users of the driver need not see SDL's headers.
struct SDL_Window;
typedef void* SDL_GLContext;

namespace gfx {

// The device format of an SDL pixel format; fmtUnknown for the others.
uint32_t FormatOfSdl(uint32_t sdlFormat);

class SdlDriver : public Driver {
 public:
  SdlDriver(SDL_Window* window, SDL_GLContext context);
  ~SdlDriver() override;

  int ModeCount() override;
  bool Mode(int index, DisplayMode& mode) override;
  bool DesktopMode(DisplayMode& mode) override;
  bool ReadCaps() override;
  bool ReadIdentifier(std::string& name) override;
  std::unique_ptr<Device> CreateDevice(const PresentParams& params) override;

 private:
  int Display() const;
  SDL_Window* window_;
  SDL_GLContext context_;
  bool madeFullScreen_ = false;
};

// A hidden window and GL 3.3 core context for tools and tests (on the
// offscreen video driver with no display). Empty when it cannot be made;
// `error` says why.
struct SdlGlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string error;
  SdlGlWindow(int width, int height, bool hidden = true);
  ~SdlGlWindow();
  SdlGlWindow(const SdlGlWindow&) = delete;
  SdlGlWindow& operator=(const SdlGlWindow&) = delete;
  explicit operator bool() const { return context != nullptr; }
};

}  // namespace gfx
