#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleRig.h"
#include "platform/os/IniFile.h"
#include "platform/sound/RecordingSound.h"
#include "world/Codec.h"
#include "world/Messages.h"

namespace {

using Lines = std::vector<std::pair<std::string, int32_t>>;
constexpr int32_t W = kConsoleWhite, R = kConsoleRed;

std::string ConfigBytes(const TGameConfig& c) {
  const auto b = ConfigToBytes(c);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace

// Each line on a fresh console: the lines it prints, and what the settings
// and "user.ini" hold afterwards.
TEST(ConsoleCommands, SettingsTable) {
  struct Row {
    const char* line;
    Lines lines;
    bool saved;  // "config.dat" written, holding the settings in memory
    std::function<void(ConsoleRig&)> check;
  };
  const std::vector<Row> rows = {
      {"BIND W walkforward", {{"Assigned W key to walkforward action.", W}}, true,
       [](ConsoleRig& r) { EXPECT_EQ(r.c.Config.Keys[1], 17); }},
      {"bind w WALKFORWARD", {{"Assigned w key to WALKFORWARD action.", W}}, true,
       [](ConsoleRig& r) { EXPECT_EQ(r.c.Config.Keys[1], 17); }},
      {"bind W x walkforward", {{"Assigned W key to walkforward action.", W}}, true,
       [](ConsoleRig& r) { EXPECT_EQ(r.c.Config.Keys[1], 17); }},
      {"bind Enter chat", {{"Assigned Enter key to chat action.", W}}, true,
       [](ConsoleRig& r) { EXPECT_EQ(r.c.Config.Keys[10], 13); }},
      {"bind W jump", {{"Unknown action.", R}}, false, nullptr},
      {"bind walkforward", {{"Key name expected.", R}}, false, nullptr},
      {"bind  walkforward", {{"Key name expected.", R}}, false, nullptr},
      {"bind", {}, false, nullptr},  // the action list, below
      {"SOUNDVOL 300", {{"Sound volume set to 300.", W}}, true,
       [](ConsoleRig& r) {
         EXPECT_EQ(r.c.Config.SoundVolume, 255);
         EXPECT_EQ(r.c.SoundVolume, 255);
       }},
      {"soundvol -5", {{"Sound volume set to -5.", W}}, true,
       [](ConsoleRig& r) { EXPECT_EQ(r.c.Config.SoundVolume, 0); }},
      {"soundvol abc", {{"Type mismatch.", R}}, false, nullptr},
      {"soundvol 1.5", {{"Type mismatch.", R}}, false, nullptr},
      {"soundvol 99999999999", {{"Type mismatch.", R}}, false, nullptr},
      {"musicvol 77", {{"Music volume set to 77.", W}}, true,
       [](ConsoleRig& r) { EXPECT_EQ(r.c.MusicVolume, 77); }},
      {"setmousesens 512", {{"Mouse sensitivity set to 512.", W}}, true,
       [](ConsoleRig& r) { EXPECT_FLOAT_EQ(r.c.Config.MouseSensitivity, 2.0f); }},
      {"setmousesens x", {{"Type mismatch.", R}}, false, nullptr},
      {"setwheeljump 3", {{"Wheel jump length set to 3.", W}}, true,
       [](ConsoleRig& r) { EXPECT_EQ(r.c.Config.WheelJump, 3); }},
      {"setwheeljump 0", {{"Wheel jump length must be at least 1.", R}}, false,
       [](ConsoleRig& r) { EXPECT_EQ(r.c.Config.WheelJump, 1); }},
      {"setwheeljump -4", {{"Wheel jump length must be at least 1.", R}}, false, nullptr},
      {"net_gport $50", {{"Server's game-port set to $50.", W}}, false,
       [](ConsoleRig& r) { EXPECT_EQ(r.hooks.gamePort, "80"); }},
      {"net_gport 0", {{"Invalid port number (1..65535).", R}}, false,
       [](ConsoleRig& r) { EXPECT_EQ(r.hooks.gamePort, "22091"); }},
      {"net_iport 65536", {{"Invalid port number (1..65535).", R}}, false,
       [](ConsoleRig& r) { EXPECT_EQ(r.hooks.infoPort, "22115"); }},
      {"net_iport 5000", {{"Server's info-port set to 5000.", W}}, false,
       [](ConsoleRig& r) { EXPECT_EQ(r.hooks.infoPort, "5000"); }},
      {"net_iport", {{"Server's info-port: 22115.", W}}, false, nullptr},
      {"NET_GPORT", {{"Server's game-port: 22091.", W}}, false, nullptr},
      {"net_ip example.org", {{"Server's address set to example.org.", W}}, false,
       [](ConsoleRig& r) { EXPECT_EQ(r.hooks.address, "example.org"); }},
      {"net_ip", {{"Server's address: 127.0.0.1.", W}}, false, nullptr},
      {"skintype 2", {{"Player skin set to 2.", W}}, false,
       [](ConsoleRig& r) {
         EXPECT_EQ(r.c.ChosenSkin, 2);
         EXPECT_EQ(os::IniFile(r.fx.Path("Config/user.ini")).ReadInteger("Player", "skin", -1), 2);
       }},
      {"skintype 40", {{"Player skin set to 40.", W}}, false,
       [](ConsoleRig& r) { EXPECT_EQ(r.c.ChosenSkin, 3); }},
      {"skintype x", {{"Type mismatch.", R}}, false, nullptr},
      {"rename 123456789012345678901234567890", {{"Player has been renamed.", W}}, false,
       [](ConsoleRig& r) {
         EXPECT_EQ(r.c.PlayerName, "12345678901234567890123");
         EXPECT_EQ(r.hooks.nameEdits, "12345678901234567890123");
       }},
      {"rename ", {{"Player has been renamed.", W}}, false,
       [](ConsoleRig& r) { EXPECT_EQ(r.hooks.nameEdits, "[Anonymous]"); }},
      {"say hi", {{"Could not use it offline.", R}}, false, nullptr},
      {"sayteam hi", {{"Could not use it offline.", R}}, false, nullptr},
      {"stop_replay", {{"Did nothing.", W}}, false, nullptr},
      {"rec_replay x", {{"Could not record the replay. Start the game first.", R}}, false, nullptr},
      {"play_replay missing", {{"Could not open the file.", R}}, false, nullptr},
      {"frobnicate", {{"Command not found or parameter expected.", R}}, false, nullptr},
      {"help me", {{"Command not found or parameter expected.", R}}, false, nullptr},
      {" help", {{"Command not found or parameter expected.", R}}, false, nullptr},
      {"", {{"Command not found or parameter expected.", R}}, false, nullptr},
      {"quit", {}, false, [](ConsoleRig& r) { EXPECT_EQ(r.hooks.calls, std::vector<std::string>{"quit"}); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ConsoleRig r;
    const Lines got = r.Run(row.line);
    ASSERT_EQ(r.console.Log.Lines.front(), row.line);
    EXPECT_EQ(r.console.Log.Colors.front(), kConsoleEcho);
    if (std::string(row.line) != "bind") {
      EXPECT_EQ(got, row.lines);
    }
    EXPECT_EQ(r.ConfigSaved(), row.saved);
    if (row.saved) {
      EXPECT_EQ(r.fx.Read("Config/config.dat"), ConfigBytes(r.c.Config));
    }
    if (row.check) row.check(r);
  }
}

TEST(ConsoleCommands, ActionListAndHelp) {
  ConsoleRig r;
  r.c.Config.Keys[0] = 57;   // Respawn: Space
  r.c.Config.Keys[10] = 13;  // Chat: a virtual key
  const Lines list = r.Run("BIND");
  ASSERT_EQ(list.size(), 17u);
  EXPECT_EQ(list[0], (std::pair<std::string, int32_t>{"Action list:", W}));
  EXPECT_EQ(list[1], (std::pair<std::string, int32_t>{" Respawn:  ", kConsoleYellow}));
  EXPECT_EQ(list[2].first, " WalkForward: W");
  EXPECT_EQ(list[10].first, " Chat: Enter");
  EXPECT_EQ(list[11].first, " TeamChatSwitch: F1");
  EXPECT_EQ(list[12].first, " ReloadWeapon: R");
  EXPECT_EQ(list[16].first, " NextWeapon: C");

  const Lines help = r.Run("help");
  ASSERT_EQ(help.size(), 26u);
  EXPECT_EQ(help[0], (std::pair<std::string, int32_t>{"Command list:", W}));
  EXPECT_EQ(help[2].first, " setmousesens [integer] - set mouse sensitivity. 256 is default.");
  EXPECT_EQ(help[4].first, " soundvol [byte] - change sound volume [0..255], 128 is default.");
  EXPECT_EQ(help[5].first, " musicvol [byte] - change music volume [0..255], 255 is default.");
  EXPECT_EQ(help[8].first, " bindcmd \"[command]\" [key] - assign command (quote-marks required) to the key.");
  EXPECT_EQ(help[12].first, " sayteam [string] - send a chat message to the other teammates.");
  EXPECT_EQ(help[20].first, " script - load and run command list (text file from \"..\\Scripts\" folder).");
  for (size_t i = 1; i < 23; ++i) EXPECT_EQ(help[i].second, kConsoleYellow) << i;
  for (size_t i = 23; i < 26; ++i) EXPECT_EQ(help[i].second, kConsoleAdmin) << i;
}

TEST(ConsoleCommands, CommandBindings) {
  ConsoleRig r;
  struct Row {
    const char* line;
    const char* result;
    int32_t colour;
  } syntax[] = {
      {"bindcmd say hi F5", "Syntax error.", R},
      {"bindcmd \"say hi F5", "Syntax error.", R},
      {"bindcmd \"say hi\"F5", "Syntax error.", R},
      {"bindcmd \"say hi\" ", "Key name expected.", R},
      {"bindcmd \"say hi\" F5", "Assigned F5 key to following command: say hi.", W},
      {"BINDCMD x\"say two\" f", "Assigned f key to following command: say two.", W},
      {"bindcmd \"login 80 pw\" F6", "Assigned F6 key to following command: login 80 ********.", W},
  };
  for (const Row& s : syntax) {
    SCOPED_TRACE(s.line);
    EXPECT_EQ(r.Run(s.line), (Lines{{s.result, s.colour}}));
  }
  ASSERT_EQ(r.console.Bindings.CommandBindings.size(), 3u);
  EXPECT_EQ(r.console.Bindings.CommandBindings[1].Key, 70);
  EXPECT_EQ(r.Run("listcmd"), (Lines{{"0 | F5 | say hi", W}, {"1 | F | say two", W}, {"2 | F6 | login 80 ********", W}}));
  // The password is in the binding itself, and in the file it was asked into.
  EXPECT_EQ(r.console.Bindings.CommandBindings[2].Command, "login 80 pw");

  EXPECT_EQ(r.Run("delcmd 5"), (Lines{{"Invalid command identifier.", R}}));
  EXPECT_EQ(r.Run("delcmd -1"), (Lines{{"Invalid command identifier.", R}}));
  EXPECT_EQ(r.Run("delcmd one"), (Lines{{"Type mismatch.", R}}));
  EXPECT_EQ(r.Run("delcmd 0"), Lines{});
  os::IniFile ini(r.fx.Path("Config/user.ini"));
  EXPECT_EQ(ini.ReadString("CmdBind_0", "Command", ""), "say two");
  EXPECT_EQ(ini.ReadInteger("CmdBind_0", "Key", 0), 70);
  EXPECT_EQ(ini.ReadString("CmdBind_1", "Command", ""), "login 80 pw");
  EXPECT_FALSE(ini.SectionExists("CmdBind_2"));
  ASSERT_EQ(r.console.Bindings.CommandBindings.size(), 2u);

  // Two left: index 5 names none.
  EXPECT_EQ(r.Run("delcmd 5"), (Lines{{"Invalid command identifier.", R}}));
  // A stale section past a gap goes too.
  r.fx.Write("Config/user.ini", r.UserIni() + "[CmdBind_7]\nCommand=old\nKey=1\n");
  EXPECT_EQ(r.Run("delcmd 1"), Lines{});
  os::IniFile after(r.fx.Path("Config/user.ini"));
  EXPECT_TRUE(after.SectionExists("CmdBind_0"));
  EXPECT_FALSE(after.SectionExists("CmdBind_1"));
  EXPECT_FALSE(after.SectionExists("CmdBind_7"));

  // Loaded again at the next start.
  r.console.LoadKeyBindings();
  ASSERT_EQ(r.console.Bindings.CommandBindings.size(), 1u);
  EXPECT_EQ(r.console.Bindings.CommandBindings[0].Command, "say two");
  // The program's end drops them and the administrator password.
  r.console.FreeKeyBindings();
  EXPECT_TRUE(r.console.Bindings.CommandBindings.empty());
  EXPECT_EQ(r.hooks.calls, std::vector<std::string>{"forget password"});
}

// The music plays on at the new volume; without sound nothing is played.
TEST(ConsoleCommands, MusicVolumeRestartsTheMusic) {
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn);
    ConsoleRig r;
    auto owned = std::make_unique<audio::RecordingSound>();
    audio::RecordingSound& s = *owned;
    s.Init(44100, 32, 0);
    r.c.Sound = std::move(owned);
    r.c.SoundOn = soundOn;
    r.c.MusicStream = s.Stream_Open("music.ogg", audio::kModeLoop);
    r.c.MusicChannel = s.Stream_PlayEx(audio::kFreeChannel, r.c.MusicStream, false);
    s.log.clear();
    EXPECT_EQ(r.Run("musicvol 77"), (Lines{{"Music volume set to 77.", W}}));
    EXPECT_EQ(r.c.MusicVolume, 77);
    EXPECT_EQ(r.c.Config.MusicVolume, 77);
    EXPECT_TRUE(r.ConfigSaved());
    if (!soundOn) {
      EXPECT_TRUE(s.log.empty());
      continue;
    }
    ASSERT_GE(s.log.size(), 2u);
    EXPECT_EQ(s.log[0], "Stream_Stop " + std::to_string(r.c.MusicStream));
    ASSERT_EQ(s.channels.count(r.c.MusicChannel), 1u);
    const auto& ch = s.channels.at(r.c.MusicChannel);
    EXPECT_EQ(ch.source, r.c.MusicStream);
    EXPECT_EQ(ch.volume, 77);
    EXPECT_FALSE(ch.paused);
    EXPECT_EQ(s.channels.size(), 1u);
  }
}

TEST(ConsoleCommands, ChatGoesThroughTheGameConnection) {
  ConsoleRig r;
  r.net.connected = true;
  r.c.PlayerName = "Me";
  TWorld& w = *r.c.World;
  w.Match.LocalSlot = 2;
  w.Match.Players[2].Team = 1;
  EXPECT_EQ(r.Run("SAYTEAM hello"), Lines{});
  EXPECT_EQ(r.Run("say two words"), Lines{});
  ASSERT_EQ(r.net.sentNow.size(), 2u);
  TCodeConverter c;
  c.Buffer = r.net.sentNow[0];
  EXPECT_EQ(c.ReadInt16(), msgTeamChat);
  EXPECT_EQ(c.ReadInt16(), 1);
  EXPECT_EQ(c.ReadString(), "Me");
  EXPECT_EQ(c.ReadString(), "hello");
  EXPECT_TRUE(c.AtEnd());
  c.ResetReader();
  c.Buffer = r.net.sentNow[1];
  EXPECT_EQ(c.ReadInt16(), msgChat);
  EXPECT_EQ(c.ReadString(), "Me");
  EXPECT_EQ(c.ReadString(), "two words");
}

TEST(ConsoleCommands, HooksAndSession) {
  ConsoleRig r;
  TWorld& w = *r.c.World;
  r.Run("login 8080 secret");
  r.Run("AD playerlist");
  EXPECT_EQ(r.hooks.calls, (std::vector<std::string>{"login 8080 secret", "ad playerlist"}));
  // The password appears in no line of the log.
  for (const std::string& line : r.console.Log.Lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  EXPECT_EQ(r.console.Log.Lines[0], "login 8080 ********");

  // The null hooks: no link.
  TNullConsoleHooks none;
  TConsole offline(r.c, none);
  offline.ExecuteConsoleCommand("ad update", false);
  EXPECT_EQ(offline.Log.Lines.back(), "Could not use it offline.");

  // NET_JOIN leaves a session, closes the console and joins.
  w.InGame = true;
  r.console.Open = true;
  r.c.FadeCounter = -3;
  r.hooks.calls.clear();
  r.Run("net_join");
  EXPECT_EQ(r.front.leaveGameCalls, 1);
  EXPECT_FALSE(w.InGame);
  EXPECT_EQ(r.c.FadeCounter, 15);
  EXPECT_EQ(r.hooks.calls, std::vector<std::string>{"join"});
  EXPECT_FALSE(r.console.Open);

  // The own skin in a session, only while there is an own slot.
  w.InGame = true;
  w.Match.LocalSlot = 1;
  r.Run("skintype 3");
  EXPECT_EQ(w.Match.Players[1].Skin, 3);
  w.Match.LocalSlot = -1;
  r.Run("skintype 1");
  EXPECT_EQ(r.c.ChosenSkin, 1);
  EXPECT_EQ(w.Match.Players[1].Skin, 3);
  // No skins at all: 0.
  r.hooks.skins = 0;
  r.Run("skintype 2");
  EXPECT_EQ(r.c.ChosenSkin, 0);
}

TEST(ConsoleCommands, Scripts) {
  ConsoleRig r;
  r.fx.Write("Scripts/Setup.txt", "soundvol 10\r\nscript other\nbind W walkforward\n");
  r.fx.Write("Scripts/other.txt", "soundvol 99\n");
  const Lines got = r.Run("script setup");
  const Lines want = {
      {"Executing setup.txt:", W},
      {"soundvol 10", kConsoleEcho},
      {"Sound volume set to 10.", W},
      {"script other", kConsoleEcho},
      {"Command not found or parameter expected.", R},  // no SCRIPT inside a script
      {"bind W walkforward", kConsoleEcho},
      {"Assigned W key to walkforward action.", W},
  };
  EXPECT_EQ(got, want);
  EXPECT_EQ(r.c.Config.SoundVolume, 10);
  EXPECT_EQ(r.console.Bindings.ScriptLines,
            (std::vector<std::string>{"soundvol 10", "script other", "bind W walkforward"}));

  EXPECT_EQ(r.Run("script none"), (Lines{{"Executing none.txt:", W}, {"Script file doesn't exist.", R}}));
  r.fx.Write("x.txt", "soundvol 1\n");
  for (const char* bad : {"script ..\\x", "script ../x", "script ", "script a/b"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(r.Run(bad), (Lines{{"Invalid file name.", R}}));
  }
  EXPECT_EQ(r.c.Config.SoundVolume, 10);

  // Autoexec at start, and its absence.
  ConsoleRig fresh;
  fresh.console.RunAutoexec();
  EXPECT_EQ(fresh.console.Log.Lines, std::vector<std::string>{"Autoexec.txt not found."});
  EXPECT_EQ(fresh.console.Log.Colors, std::vector<int32_t>{R});
  fresh.fx.Write("Scripts/autoexec.txt", "net_ip 10.0.0.1\n");
  fresh.console.Log.Clear();
  fresh.console.RunAutoexec();
  EXPECT_EQ(fresh.console.Log.Lines[0], "script autoexec");
  EXPECT_EQ(fresh.hooks.address, "10.0.0.1");
}
