#pragma once
// A console on a client whose game folder is a fresh temporary one, with
// hooks and a game connection that record what they are asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "FakeServices.h"
#include "MapFixture.h"
#include "client/Client.h"
#include "client/Console.h"
#include "world/World.h"

struct RecordingConsoleHooks : TConsoleHooks {
  std::string address = "127.0.0.1", gamePort = "22091", infoPort = "22115";
  std::string nameEdits;
  int32_t skins = 4;
  int32_t fontScale = -1;
  std::vector<std::string> calls;

  std::string ServerAddress() override { return address; }
  void SetServerAddress(const std::string& t) override { address = t; }
  std::string GamePort() override { return gamePort; }
  void SetGamePort(const std::string& t) override { gamePort = t; }
  std::string InfoPort() override { return infoPort; }
  void SetInfoPort(const std::string& t) override { infoPort = t; }
  void SetNameEdits(const std::string& name) override { nameEdits = name; }
  int32_t SkinCount() override { return skins; }
  void SetFontScale(int32_t scale) override { fontScale = scale; }
  void JoinServer() override { calls.push_back("join"); }
  void Quit() override { calls.push_back("quit"); }
  void Login(const std::string& text, TCommunicator&) override { calls.push_back("login " + text); }
  void AdminCommand(const std::string& text, TCommunicator&) override { calls.push_back("ad " + text); }
  void ForgetAdminPassword() override { calls.push_back("forget password"); }
};

// Leaving the game as the main form does: back to the menu, a recording
// stopped.
struct MenuFrontEnd : FakeFrontEnd {
  TWorld* world = nullptr;
  void LeaveGame() override {
    FakeFrontEnd::LeaveGame();
    if (world->Recording) StopReplay(*world);
    world->InGame = false;
  }
};

struct ConsoleRig {
  MapFixture fx;
  TClient c;
  RecordingConsoleHooks hooks;
  FakeNet net;
  MenuFrontEnd front;
  RecordingSounds sounds;
  TConsole console{c, hooks};

  ConsoleRig() {
    c.Base = fx.Root();
    fx.Use(*c.World);
    std::filesystem::create_directories(fx.Path("Config"));
    std::filesystem::create_directories(fx.Path("Scripts"));
    net.connected = false;
    front.world = c.World.get();
    TServices& s = c.World->Services;
    s.Net = &net;
    s.FrontEnd = &front;
    s.Sound = &sounds;
    SetDefaultConfig(c.Config);
  }

  // Runs a line and gives the log lines it added after its echo.
  std::vector<std::pair<std::string, int32_t>> Run(const std::string& line, bool fromScript = false) {
    const size_t before = console.Log.Lines.size();
    console.ExecuteConsoleCommand(line, fromScript);
    return LinesFrom(before + 1);
  }
  std::vector<std::pair<std::string, int32_t>> LinesFrom(size_t first) const {
    std::vector<std::pair<std::string, int32_t>> out;
    for (size_t i = first; i < console.Log.Lines.size(); ++i)
      out.emplace_back(console.Log.Lines[i], console.Log.Colors[i]);
    return out;
  }
  std::string UserIni() const { return fx.Read("Config/user.ini"); }
  bool ConfigSaved() const { return std::filesystem::exists(fx.Path("Config/config.dat")); }
};
