// kav3: the game client.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "client/FramePacer.h"
#include "client/MainForm.h"
#include "client/Startup.h"
#include "client/WorldServices.h"

namespace {

// The data paths are relative to Bin/, the folder that holds the executable.
// Started from anywhere else (a shell in another folder, a file manager, a
// symlink on the path), the game moves there first.
void EnterBinFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec || bin.empty()) return;
  const fs::path here = fs::current_path(ec);
  if (!ec && fs::equivalent(here, bin, ec)) return;
  fs::current_path(bin, ec);
  if (ec) std::fprintf(stderr, "kav3: cannot change to %s: %s\n", bin.c_str(), ec.message().c_str());
}

// The refresh rate of the display the window is on; 0 when not known.
int RefreshRate(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

}  // namespace

int main(int argc, char** argv) {
  EnterBinFolder();
  std::vector<std::string> args(argv + 1, argv + argc);
  StartupServices svc = StartupServices::System();
  StartupState st;
  if (!RunStartup(args, st, svc)) return 0;

  // Without a display SDL falls back to drawing offscreen, which nobody would
  // see; that driver is used only when asked for by name (tests).
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool headlessAsked = asked && (std::strcmp(asked, "offscreen") == 0 || std::strcmp(asked, "dummy") == 0);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 ||
      (!headlessAsked && (std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0 ||
                          std::strcmp(SDL_GetCurrentVideoDriver(), "dummy") == 0))) {
    std::fprintf(stderr, "kav3: no display to open a window on; run it on a desktop, or under xvfb-run\n");
    SDL_Quit();
    return 1;
  }

  TApplication app;
  app.Title = st.Title;
  TClient client;
  client.Base = st.Base;
  client.Wine = st.Wine;
  client.Config = st.Config;
  client.LangText = std::move(st.LangText);
  TClientServices worldServices(client);
  ConnectWorldServices(client, worldServices);

  {
    TMainForm form(app, client);
    if (!form.FormCreate()) {
      SDL_Quit();
      return 1;
    }
    client.MusicVolume = client.Config.MusicVolume;
    client.SoundVolume = client.Config.SoundVolume;
    client.Sound = audio::MakeMixerSound();
    client.SoundOn = InitSound(*client.Sound, client.Config, svc.Splash);
    svc.Splash("Initializing Direct3D...");
    form.FormShow();

    // Ticks after which the window closes by itself (smoke tests).
    long closeAfter = 0;
    if (const char* t = std::getenv("KAV3_CLOSE_AFTER_TICKS")) closeAfter = std::strtol(t, nullptr, 10);

    // Without VSync nothing else holds the loop back: it would draw as often
    // as the machine allows and keep every core busy at the menu.
    TFramePacer pacer(os::SystemClock(),
                      [](int64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); });
    pacer.SetRefreshRate(RefreshRate(form.Window()));

    while (form.PumpEvents()) {
      app.Idle();
      if (closeAfter > 0 && form.TickCount >= closeAfter) app.Terminated = true;
      if (SDL_GL_GetSwapInterval() == 0) pacer.FrameDone();
    }
    form.FormDestroy();
    if (client.Sound) client.Sound->Close();
  }
  SDL_Quit();
  return 0;
}
