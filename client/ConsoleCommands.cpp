// The console's commands.
#include <algorithm>
#include <string_view>

#include "client/Client.h"
#include "client/Console.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "world/LocalMatch.h"
#include "world/NetApply.h"
#include "world/Replay.h"
#include "world/World.h"

namespace {

constexpr const char* kTypeMismatch = "Type mismatch.";
constexpr const char* kWriteFailed = "Could not write the file.";
constexpr const char* kOffline = "Could not use it offline.";
constexpr const char* kKeyExpected = "Key name expected.";
constexpr const char* kBadPort = "Invalid port number (1..65535).";

// The action slots in the order the action list shows them.
constexpr struct {
  const char* Label;
  TAction Action;
} kActionList[] = {
    {" Respawn: ", TAction::Respawn},
    {" WalkForward: ", TAction::WalkForward},
    {" WalkBackward: ", TAction::WalkBackward},
    {" WalkLeft: ", TAction::WalkLeft},
    {" WalkRight: ", TAction::WalkRight},
    {" Nocto: ", TAction::Nocto},
    {" Grenade: ", TAction::Grenade},
    {" Suicide: ", TAction::Suicide},
    {" OpenScoreTable: ", TAction::OpenScoreTable},
    {" Chat: ", TAction::Chat},
    {" TeamChatSwitch: ", TAction::TeamChatSwitch},
    {" ReloadWeapon: ", TAction::ReloadWeapon},
    {" Rope: ", TAction::Rope},
    {" Voice: ", TAction::Voice},
    {" PrevWeapon: ", TAction::PrevWeapon},
    {" NextWeapon: ", TAction::NextWeapon},
};

constexpr const char* kHelp[] = {
    " bind [key] [action] - assign action to the key.",
    " setmousesens [integer] - set mouse sensitivity. 256 is default.",
    " setwheeljump [integer] - set mouse wheel jump length, min. 1.",
    " soundvol [byte] - change sound volume [0..255], 128 is default.",
    " musicvol [byte] - change music volume [0..255], 255 is default.",
    " skintype [integer] - change player skin.",
    " rename [string] - change player name.",
    " bindcmd \"[command]\" [key] - assign command (quote-marks required) to the key.",
    " listcmd - show a command list created using bindcmd.",
    " delcmd [integer] - delete a command added using bindcmd.",
    " say [string] - send a chat message to the other players.",
    " sayteam [string] - send a chat message to the other teammates.",
    " rec_replay [string] - record the replay to the file.",
    " play_replay [string] - play the replay from the file.",
    " stop_replay - stop recording/playing the replay.",
    " net_ip [string] - set the server's IP.",
    " net_iport [integer] - set the server's info-port.",
    " net_gport [integer] - set the server's game-port.",
    " net_join - connect to the server and close the console.",
    " script - load and run command list (text file from \"..\\Scripts\" folder).",
    " quit - disconnect from the server, quit from the IRC and shut",
    "        down the game immediately.",
};
constexpr const char* kAdminHelp[] = {
    " login [port] [password] - login to the server as an Administrator. Port equals the",
    "                           Web port configured in the server's config file.",
    " ad [string] - control the server (send a command to the server's console).",
};

}  // namespace

void TConsole::SaveSettings() {
  if (!SaveConfig(ConfigPath(), c_.Config)) Log.Add(kWriteFailed, kConsoleRed);
}

void TConsole::Say(const std::string& text, bool team) {
  TWorld& w = *c_.World;
  TNetLink& net = *w.Services.Net;
  if (!net.Connected()) {
    Log.Add(kOffline, kConsoleRed);
    return;
  }
  if (!team) {
    net.SendNow(ChatPayload(c_.PlayerName, text));
    return;
  }
  const int32_t slot = w.Match.LocalSlot;
  const int32_t own = slot >= 0 && slot < kMaxPlayers ? w.Match.Players[size_t(slot)].Team : w.OwnTeam;
  net.SendNow(TeamChatPayload(own, c_.PlayerName, text));
}

void TConsole::RunScript(const std::string& name) {
  if (!os::IsPlainName(name)) {
    Log.Add("Invalid file name.", kConsoleRed);
    return;
  }
  Log.Add("Executing " + name + ".txt:", kConsoleWhite);
  const std::string path = c_.Base + "/Scripts/" + name + ".txt";
  std::string body;
  if (!os::FileExists(path)) {
    Log.Add("Script file doesn't exist.", kConsoleRed);
    return;
  }
  if (!os::ReadFile(path, body)) {
    Log.Add("Could not read the file.", kConsoleRed);
    return;
  }
  Bindings.ScriptLines = os::SplitLines(body);
  // Lines from a script cannot start another one, so the list stays put;
  // the copy keeps the walk safe all the same.
  const std::vector<std::string> lines = Bindings.ScriptLines;
  for (const std::string& line : lines) ExecuteConsoleCommand(line, true);
}

void TConsole::Help() {
  Log.Add("Command list:", kConsoleWhite);
  for (const char* line : kHelp) Log.Add(line, kConsoleYellow);
  for (const char* line : kAdminHelp) Log.Add(line, kConsoleAdmin);
}

void TConsole::ExecuteConsoleCommand(const std::string& line, bool fromScript) {
  Log.Add(MaskSecrets(line), kConsoleEcho);
  const std::string up = os::UpperCase(line);
  std::string text;  // the rest of the line after a keyword with a blank, as typed
  // A keyword with a trailing blank begins the line; one without is the line.
  auto is = [&](std::string_view keyword) {
    if (keyword.back() != ' ') return up == keyword;
    if (up.compare(0, keyword.size(), keyword) != 0) return false;
    text = line.substr(keyword.size());
    return true;
  };
  auto integer = [&](int32_t& v) {
    if (os::ParseInt32(text, v)) return true;
    Log.Add(kTypeMismatch, kConsoleRed);
    return false;
  };
  auto port = [&](int32_t& v) {
    if (!integer(v)) return false;
    if (v >= 1 && v <= 65535) return true;
    Log.Add(kBadPort, kConsoleRed);
    return false;
  };
  TWorld& w = *c_.World;
  TGameConfig& config = c_.Config;
  int32_t v = 0;

  if (is("BIND ")) {
    // "key action": the key up to the first blank; of the rest, everything
    // up to one more blank goes when there is one.
    const size_t blank = text.find(' ');
    const std::string key = blank == std::string::npos ? std::string() : text.substr(0, blank);
    std::string action = blank == std::string::npos ? text : text.substr(blank + 1);
    if (const size_t more = action.find(' '); more != std::string::npos) action = action.substr(more + 1);
    if (key.empty()) {
      Log.Add(kKeyExpected, kConsoleRed);
      return;
    }
    const TBindResult r = BindAction(config, action, key);
    if (!r.Ok) {
      Log.Add(r.Message, kConsoleRed);
      return;
    }
    Log.Add(r.Message, kConsoleWhite);
    SaveSettings();
  } else if (is("BIND")) {
    Log.Add("Action list:", kConsoleWhite);
    for (const auto& a : kActionList) {
      const int32_t key = config.Keys[size_t(a.Action)];
      const bool virtualKey = a.Action == TAction::Chat || a.Action == TAction::TeamChatSwitch;
      Log.Add(a.Label + (virtualKey ? VirtualKeyToKeyName(key) : ScanCodeToKeyName(key)), kConsoleYellow);
    }
  } else if (is("BINDCMD ")) {
    // "\"command\" key"
    const size_t open = text.find('"');
    const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    const size_t blank = close == std::string::npos ? close : text.find(' ', close + 1);
    if (blank == std::string::npos) {
      Log.Add("Syntax error.", kConsoleRed);
      return;
    }
    const std::string command = text.substr(open + 1, close - open - 1);
    const std::string key = text.substr(blank + 1);
    if (key.empty()) {
      Log.Add(kKeyExpected, kConsoleRed);
      return;
    }
    const TBindResult r = Bindings.Add(UserIniPath(), command, key);
    Log.Add(r.Message, r.Ok ? kConsoleWhite : kConsoleRed);
  } else if (is("LISTCMD")) {
    const auto& list = Bindings.CommandBindings;
    for (size_t i = 0; i < list.size(); ++i)
      Log.Add(std::to_string(i) + " | " + VirtualKeyToKeyName(list[i].Key) + " | " + MaskSecrets(list[i].Command),
              kConsoleWhite);
  } else if (is("DELCMD ")) {
    if (!integer(v)) return;
    if (v < 0 || size_t(v) >= Bindings.CommandBindings.size()) {
      Log.Add("Invalid command identifier.", kConsoleRed);
      return;
    }
    if (!Bindings.Delete(UserIniPath(), v)) Log.Add(kWriteFailed, kConsoleRed);
  } else if (is("SETMOUSESENS ")) {
    if (!integer(v)) return;
    config.MouseSensitivity = float(v) / 256.0f;
    Log.Add("Mouse sensitivity set to " + text + ".", kConsoleWhite);
    SaveSettings();
  } else if (is("SOUNDVOL ")) {
    if (!integer(v)) return;
    config.SoundVolume = std::clamp(v, 0, 255);
    c_.SoundVolume = config.SoundVolume;
    Log.Add("Sound volume set to " + text + ".", kConsoleWhite);
    SaveSettings();
  } else if (is("MUSICVOL ")) {
    if (!integer(v)) return;
    config.MusicVolume = std::clamp(v, 0, 255);
    c_.MusicVolume = config.MusicVolume;
    Log.Add("Music volume set to " + text + ".", kConsoleWhite);
    if (c_.SoundOn && c_.Sound && c_.MusicStream) {
      c_.Sound->Stream_Stop(c_.MusicStream);
      c_.MusicChannel = c_.Sound->Stream_PlayEx(audio::kFreeChannel, c_.MusicStream, true);
      c_.Sound->SetVolume(c_.MusicChannel, c_.MusicVolume);
      c_.Sound->SetPaused(c_.MusicChannel, false);
    }
    SaveSettings();
  } else if (is("SAY ")) {
    Say(text, false);
  } else if (is("SAYTEAM ")) {
    Say(text, true);
  } else if (is("NET_IP ")) {
    hooks_.SetServerAddress(text);
    Log.Add("Server's address set to " + text + ".", kConsoleWhite);
  } else if (is("NET_GPORT ")) {
    if (!port(v)) return;
    hooks_.SetGamePort(std::to_string(v));
    Log.Add("Server's game-port set to " + text + ".", kConsoleWhite);
  } else if (is("NET_IPORT ")) {
    if (!port(v)) return;
    hooks_.SetInfoPort(std::to_string(v));
    Log.Add("Server's info-port set to " + text + ".", kConsoleWhite);
  } else if (is("NET_IP")) {
    Log.Add("Server's address: " + hooks_.ServerAddress() + ".", kConsoleWhite);
  } else if (is("NET_GPORT")) {
    Log.Add("Server's game-port: " + hooks_.GamePort() + ".", kConsoleWhite);
  } else if (is("NET_IPORT")) {
    Log.Add("Server's info-port: " + hooks_.InfoPort() + ".", kConsoleWhite);
  } else if (is("NET_JOIN")) {
    if (w.InGame) w.Services.FrontEnd->LeaveGame();
    c_.FadeCounter = 15;
    hooks_.JoinServer();
    // The game gets its input back with the console closed.
    SetOpen(false);
  } else if (is("QUIT")) {
    hooks_.Quit();
  } else if (is("SETWHEELJUMP ")) {
    if (!integer(v)) return;
    // Below 1 the wheel would switch weapons on every tick.
    if (v < 1) {
      Log.Add("Wheel jump length must be at least 1.", kConsoleRed);
      return;
    }
    config.WheelJump = v;
    Log.Add("Wheel jump length set to " + text + ".", kConsoleWhite);
    SaveSettings();
  } else if (is("SKINTYPE ")) {
    if (!integer(v)) return;
    const int32_t skins = hooks_.SkinCount();
    const int32_t skin = skins > 0 ? std::clamp(v, 0, skins - 1) : 0;
    c_.ChosenSkin = skin;
    const int32_t slot = w.Match.LocalSlot;
    if (w.InGame && slot >= 0 && slot < kMaxPlayers) w.Match.Players[size_t(slot)].Skin = uint8_t(std::min(skin, 255));
    os::IniFile user(UserIniPath());
    const bool ok = user.WriteInteger("Player", "skin", skin);
    Log.Add("Player skin set to " + text + ".", kConsoleWhite);
    if (!ok) Log.Add(kWriteFailed, kConsoleRed);
  } else if (is("RENAME ")) {
    c_.PlayerName = LocalPlayerName(text);
    os::IniFile user(UserIniPath());
    const bool ok = user.WriteString("Player", "name", c_.PlayerName);
    hooks_.SetNameEdits(user.ReadString("Player", "name", "Nick"));
    Log.Add("Player has been renamed.", kConsoleWhite);
    if (!ok) Log.Add(kWriteFailed, kConsoleRed);
  } else if (!fromScript && is("SCRIPT ")) {
    // Inside a script the line goes on to the later keywords and is no command.
    RunScript(text);
  } else if (is("LOGIN ")) {
    hooks_.Login(text, Log);
  } else if (is("REC_REPLAY ")) {
    const TReplayLine r = RecReplay(w, text);
    Log.Add(r.Text, r.Color);
  } else if (is("PLAY_REPLAY ")) {
    const bool wasInGame = w.InGame;
    const std::vector<TReplayLine> lines = PlayReplay(w, text);
    // The session was left for the replay: the HUD font goes back to its scale.
    if (wasInGame && (w.PlayingBack || !w.InGame)) hooks_.SetFontScale(256);
    for (const TReplayLine& r : lines) Log.Add(r.Text, r.Color);
  } else if (is("STOP_REPLAY")) {
    const TReplayLine r = StopReplay(w);
    Log.Add(r.Text, r.Color);
  } else if (is("AD ")) {
    hooks_.AdminCommand(text, Log);
  } else if (is("HELP")) {
    Help();
  } else {
    Log.Add("Command not found or parameter expected.", kConsoleRed);
  }
}
