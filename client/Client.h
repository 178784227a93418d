#pragma once
// The client's globals: front-end state that is not the world's.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/Assets.h"
#include "client/GameConfig.h"
#include "client/Language.h"
#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"
#include "render/LightMap.h"
#include "world/World.h"

class TInputDevices;
class TQuadGraph;

// What the local-game window chose for the match that runs (the widgets are
// the menus'; the start records their values here).
struct TLocalGameWindow {
  std::vector<std::string> Rotation;  // entries of the rotation list
  std::string SelectedMap;
  std::string ScoreLimit = "10";
  std::string BotCount = "0";
};

struct TClient {
  std::string Base = "..";  // the game folder, seen from Bin
  bool Wine = false;
  bool Overview = false;  // the whole-map view
  TGameConfig Config;
  TLangText LangText;

  // Sound.
  std::unique_ptr<audio::FSound> Sound;
  bool SoundOn = false;
  int32_t SoundVolume = 0, MusicVolume = 0;
  int MusicStream = 0;
  int MusicChannel = -1;

  std::string LocalIpText;    // filled by the network layer
  std::string SystemVersion;  // major.minor.build of the running system

  // Player settings from "user.ini".
  int32_t ChosenSkin = 0;
  int32_t PreferredTeam = -1;
  std::string PlayerName = "Nick";

  // Texture formats chosen at graphics start.
  uint32_t AlphaTextureFormat = 21, SolidTextureFormat = 22;

  // Screen.
  int32_t ScreenWidth = 640, ScreenHeight = 480;
  float ScaleX = 1, ScaleY = 1, UiScale = 1;

  // The main form's input devices and drawing device while the form exists.
  TInputDevices* Input = nullptr;
  TQuadGraph* Graph = nullptr;
  // The clock of the bounded waits.
  os::Clock* Clock = &os::SystemClock();

  // Pictures and sounds, loaded when the form is first shown.
  TAssetStore Assets;
  TCommunicator ConsoleLog;
  std::vector<std::string> Mp3List;  // Music files of MP3/
  TLocalGameWindow LocalGameWindow;

  // Hooks of the parts that plug in later: a pass over the game connection's
  // socket events (the waits of leaving), and a console line to run.
  std::function<void()> PumpSockets;
  // The network client (none in tests without one).
  class TNetGame* Net = nullptr;
  // The server browser, administrator link and chat lobby (none in tests).
  class TLobby* Lobby = nullptr;
  // The menus while the main form exists; the join window's edits are the
  // one place of the server's address and ports.
  class TMenus* Menus = nullptr;
  std::function<void(const std::string& line)> RunConsoleLine;

  // Loop state.
  bool MenuMode = false;
  int32_t MouseDX = 0, MouseDY = 0, WheelAccum = 0;
  float CursorX = 0, CursorY = 0;
  bool CreditsOn = false;
  int32_t CreditsPos = 480;
  int32_t FadeCounter = 15;
  std::function<void()> PendingMenuAction;
  bool MainMenuShown = true, LocalGameShown = false, BrowserShown = false;
  int32_t MainMenuAlpha = 255;
  bool InGameMenuOpen = false;
  bool Leaving = false;  // LeaveGame runs
  bool ChatOpen = false, ChatTeam = false;
  std::string ChatLine;
  uint32_t ChatOpenedAt = 0;  // ms of the clock when the chat line opened
  int32_t CdTrack = -1;
  int32_t Mp3Index = -1;  // in Mp3List; -1 while the MP3 player is off
  int RadioStream = 0;    // the last radio voice
  bool ScreenshotPending = false;  // F12: the next finished frame is saved

  // The one world of the program; its state is read from here, never copied.
  std::unique_ptr<TWorld> World = std::make_unique<TWorld>();
  // The world's light map, drawn into the light-map atlas.
  std::unique_ptr<TLightMap> LightMap = std::make_unique<TLightMap>(*World, &Assets.LightMapImage);
};
