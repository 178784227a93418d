#include "client/Session.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "client/Client.h"
#include "client/Menus.h"
#include "client/WorldServices.h"
#include "media/MediaInput.h"
#include "net/NetGame.h"
#include "world/LocalMatch.h"
#include "world/Map.h"
#include "world/MapObjects.h"
#include "world/NetApply.h"
#include "world/Replay.h"

bool StartLocalGame(TClient& c, bool teams, const std::string& map, uint8_t mutators) {
  const TLocalGameWindow& win = c.LocalGameWindow;
  TLocalGameSetup s;
  s.Teams = teams;
  s.Map = map;
  s.Mutators = mutators;
  s.Rotation = win.Rotation;
  s.SelectedMap = win.SelectedMap;
  s.ScoreLimit = win.ScoreLimit;
  s.BotCount = win.BotCount;
  s.PlayerName = c.PlayerName;
  s.PreferredTeam = c.PreferredTeam;
  s.Skin = c.ChosenSkin;
  s.SkinCount = int32_t(c.Assets.SkinNames.size());
  return StartLocalGame(c, s);
}

bool StartLocalGame(TClient& c, const TLocalGameSetup& s) {
  TWorld& w = *c.World;
  // The menus' start buttons come here too; the set-up takes its zoom from these.
  if (c.Overview) c.ScaleX = c.ScaleY = 0.1f;
  // What the window chose; the match end falls back to its selected map.
  c.LocalGameWindow.Rotation = s.Rotation;
  c.LocalGameWindow.SelectedMap = s.SelectedMap;
  c.LocalGameWindow.ScoreLimit = s.ScoreLimit;
  c.LocalGameWindow.BotCount = s.BotCount;
  // The devices are let go while the map loads and taken again after.
  TInputDevices* in = c.Input && c.Input->Initialized() ? c.Input : nullptr;
  if (in) in->Finalize();
  const bool started = ::StartLocalGame(w, s);
  if (in) in->Initialize();
  // A set-up that failed has left the game already: the menus stay.
  if (!started || !w.InGame) return false;

  c.PlayerName = w.Match.PlayerList[0].Name;
  c.ChatOpen = c.ChatTeam = false;
  c.ChatLine.clear();
  c.InGameMenuOpen = false;
  c.MenuMode = false;
  return true;
}

void StopAllSounds(TClient& c) {
  if (!c.SoundOn || !c.Sound) return;
  for (TLoopSound& l : c.World->Match.LoopSounds) {
    if (l.Channel >= 0 && c.Sound->IsPlaying(l.Channel)) c.Sound->StopSound(l.Channel);
    l.Channel = -1;
  }
  c.Sound->StopSound(audio::kAllChannels);
}

namespace {

// Leaving runs inside the world's own calls (a failed set-up, the end of a
// replay) and stopping a replay leaves again: one pass at a time.
struct TLeaving {
  explicit TLeaving(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
  ~TLeaving() {
    if (entered_) flag_ = false;
  }
  bool Entered() const { return entered_; }

 private:
  bool& flag_;
  bool entered_;
};
}  // namespace

void LeaveGame(TClient& c) {
  TLeaving guard(c.Leaving);
  if (!guard.Entered()) return;
  TWorld& w = *c.World;
  TServices& s = w.Services;
  TMatchState& m = w.Match;

  if (c.Overview) {
    // The whole-map view shrank the scales at the start; the menus need them whole.
    c.ScaleX = float(c.ScreenWidth) / 640.0f;
    c.ScaleY = float(c.ScreenHeight) / 480.0f;
    m.ZoomX = c.ScaleX;
    m.ZoomY = c.ScaleY;
  }
  w.InGame = false;
  c.MenuMode = true;
  // A recording made while a replay plays: both end.
  if (w.Recording || w.Replay.DemoFile) StopReplay(w);
  if (w.PlayingBack) StopReplay(w);
  // Whoever leaves (the in-game menu, the console, a lost server, a replay's
  // end), the join button is busy until the game is let go.
  if (c.Menus) c.Menus->LeaveGameStarted();

  if (c.SoundOn && w.Map.AmbientStream != 0) {
    s.Sound->StopStream(w.Map.AmbientStream);
    s.Sound->CloseStream(w.Map.AmbientStream);
    w.Map.AmbientStream = 0;
  }

  s.Render->ClearFrameLights();
  w.Map.SpawnPoints.clear();
  w.Map.WayPoints.clear();
  w.Map.WorldObjects.clear();
  w.Map.BackObjects.clear();
  w.Map.MidObjects.clear();
  w.Map.FrontObjects.clear();
  FreeObjectTextures(w);
  m.Particles.clear();
  for (int32_t i = 0; i < w.Map.MapLightCount && i < kMaxMapLights; ++i) {
    TMapLight& l = w.Map.MapLights[size_t(i)];
    if (l.Normal >= 0) s.Render->FreeLightBitmap(l.Normal);
    if (l.Nocto >= 0) s.Render->FreeLightBitmap(l.Nocto);
    l.Normal = l.Nocto = -1;
  }
  for (TLoopSound& l : m.LoopSounds) {
    if (l.Channel >= 0) s.Sound->StopChannel(l.Channel);
    l.Channel = -1;
  }

  // Tell the server and give it a while to close; only the connection's own
  // socket events run meanwhile, so nothing else of the program re-enters.
  TNetLink& link = *s.Net;
  if (c.Net) {
    c.Net->LeaveSession();
  } else if (link.Connected()) {
    link.SendNow(PlayerLeftPayload(m.MyId));
    const uint32_t start = c.Clock->TickCount();
    while (c.PumpSockets && link.Connected() && c.Clock->TickCount() - start < kLeaveWaitMs) c.PumpSockets();
  }

  StopAllSounds(c);
  // Every channel is stopped; kept in the positional list, their numbers
  // would reach the next game, whose music may play on one of them and be
  // turned down with the old sound's distance.
  w.SoundChannels.clear();
  if (c.CdTrack >= 0 && c.Sound && c.Sound->CD_GetTrack(0) > 0) c.Sound->CD_Stop(0);
  c.CdTrack = -1;
  c.Mp3Index = -1;
  PlayMusic(c, c.Base + "/Music/menu.ogg");
  c.InGameMenuOpen = false;
  if (c.Menus) c.Menus->LeaveGameFinished();
}

bool ParseLocalMatch(std::string_view text, std::string& map, int32_t& bots) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : text) {
    if (std::isspace(static_cast<unsigned char>(ch))) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += ch;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  if (words.empty() || words.size() > 2) return false;
  map = words[0];
  bots = 0;
  if (words.size() == 2) {
    char* end = nullptr;
    const long n = std::strtol(words[1].c_str(), &end, 10);
    if (end == words[1].c_str()) return false;
    bots = n < 0 ? 0 : n > 31 ? 31 : int32_t(n);
  }
  return true;
}
