#include "client/Game.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "client/FramePacer.h"
#include "client/MainForm.h"
#include "client/LobbyFront.h"
#include "client/NetFront.h"
#include "net/Lobby.h"
#include "net/NetGame.h"
#include "platform/os/IniFile.h"
#include "client/Session.h"
#include "client/Startup.h"
#include "client/WorldServices.h"

namespace {

// The refresh rate of the display the window is on; 0 when not known.
int RefreshRate(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// The hooked local match; a line on stdout either way, for the smoke test.
void StartHookedMatch(TClient& c, const std::string& text) {
  std::string map;
  int32_t bots = 0;
  if (!ParseLocalMatch(text, map, bots)) {
    std::fprintf(stderr, "kav3: KAV3_LOCAL_MATCH wants \"map bots\", not \"%s\"\n", text.c_str());
    return;
  }
  c.LocalGameWindow.SelectedMap = map;
  c.LocalGameWindow.BotCount = std::to_string(bots);
  c.LocalGameWindow.Rotation.clear();
  if (StartLocalGame(c, false, std::string(), 0))
    std::printf("kav3: local match on %s with %d bots\n", map.c_str(), int(bots));
  else
    std::printf("kav3: the local match on %s could not start\n", map.c_str());
  std::fflush(stdout);
}

}  // namespace

TRunOptions RunOptionsFromEnvironment() {
  TRunOptions o;
  if (const char* t = std::getenv("KAV3_CLOSE_AFTER_TICKS")) o.CloseAfterTicks = std::strtol(t, nullptr, 10);
  if (const char* m = std::getenv("KAV3_LOCAL_MATCH")) o.LocalMatch = m;
  return o;
}

void RunMainLoop(TApplication& app, TMainForm& form, const TRunOptions& o) {
  // Without VSync nothing else holds the loop back: it would draw as often
  // as the machine allows and keep every core busy at the menu.
  TFramePacer pacer(*o.Clock, [](int64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); });
  pacer.SetRefreshRate(RefreshRate(form.Window()));
  auto hook = form.OnTick;
  form.OnTick = [&app, &o, hook](TMainForm& f) {
    if (hook) hook(f);
    if (o.OnTick) o.OnTick(f);
    if (o.CloseAfterTicks > 0 && f.TickCount >= o.CloseAfterTicks) app.Terminated = true;
  };
  while (!app.Terminated) {
    if (o.BeforePass) o.BeforePass(form);
    if (form.Client().Net) form.Client().Net->Poll();
    if (form.Client().Lobby) form.Client().Lobby->Poll();
    if (!form.PumpEvents()) break;
    app.Idle();
    if (o.Pace && SDL_GL_GetSwapInterval() == 0) pacer.FrameDone();
  }
  form.OnTick = hook;
}

int RunGame(StartupState& st, StartupServices& svc, const TRunOptions& o) {
  TApplication app;
  app.Title = st.Title;
  TClient client;
  client.Base = st.Base;
  client.Wine = st.Wine;
  client.Config = st.Config;
  client.LangText = st.LangText;
  client.Clock = o.Clock;
  TClientServices worldServices(client);
  ConnectWorldServices(client, worldServices);

  int rc = 0;
  {
    TMainForm form(app, client, *o.Clock);
    form.Splash = svc.Splash;
    // The network client sends the world's messages and reads the server's.
    TClientNetFrontEnd netFront(form);
    TNetGame net(*client.World, netFront, *o.Clock);
    client.World->Services.Net = &net.Link();
    client.Net = &net;
    client.PumpSockets = [&net] { net.Poll(); };
    TClientLobbyFrontEnd lobbyFront(form);
    TLobbySettings lobbySettings = ReadLobbySettings(os::IniFile(client.Base + "/Config/user.ini"));
    lobbySettings.GameFolder = client.Base;  // the browser reads map folders there
    TLobby lobby(net, lobbyFront, *o.Clock, client.World->Services.Random(), std::move(lobbySettings));
    client.Lobby = &lobby;
    client.LocalIpText = GetLocalIP();
    if (!form.FormCreate()) return 1;
    client.MusicVolume = client.Config.MusicVolume;
    client.SoundVolume = client.Config.SoundVolume;
    client.Sound = audio::MakeMixerSound();
    client.SoundOn = InitSound(*client.Sound, client.Config, svc.Splash);
    svc.Splash("Initializing Direct3D...");
    form.FormShow();
    if (app.Terminated) {
      rc = 1;
    } else {
      if (!o.LocalMatch.empty()) StartHookedMatch(client, o.LocalMatch);
      RunMainLoop(app, form, o);
    }
    form.FormDestroy();
    lobby.Shutdown();
    client.Lobby = nullptr;
    client.PumpSockets = nullptr;
    client.Net = nullptr;
    client.World->Services.Net = &NullNetLink();
  }
  if (client.Sound) client.Sound->Close();
  return rc;
}
