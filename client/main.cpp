// kav3: the game client.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/Game.h"
#include "client/Startup.h"
#include "platform/os/Paths.h"

int main(int argc, char** argv) {
  os::EnterExecutableFolder("kav3");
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

  const int rc = RunGame(st, svc, RunOptionsFromEnvironment());
  SDL_Quit();
  return rc;
}
