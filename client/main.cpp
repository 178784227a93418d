// kav3: the game client.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/MainForm.h"
#include "client/Startup.h"
#include "client/WorldServices.h"

int main(int argc, char** argv) {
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

    while (form.PumpEvents()) {
      app.Idle();
      if (closeAfter > 0 && form.TickCount >= closeAfter) app.Terminated = true;
    }
    form.FormDestroy();
    if (client.Sound) client.Sound->Close();
  }
  SDL_Quit();
  return 0;
}
