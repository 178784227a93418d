#pragma once
// A world with recording services and a network client on it, for the
// tests, the fuzz entry points and the benchmarks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeServices.h"
#include "net/NetFrontEnd.h"
#include "net/NetGame.h"
#include "platform/os/Clock.h"
#include "world/World.h"

// Language lines as "L<n>"; the obituary lines are formats.
struct NumberedLines : TLanguage {
  std::string Line(int32_t n) override {
    if (n >= 81 && n <= 84) return "%s L" + std::to_string(n) + " %s";
    return "L" + std::to_string(n);
  }
};

struct RecordingNetFront : TNetFrontEnd {
  std::string address, gamePort = "22091", infoPort = "22115", nameEdit = "Tester";
  std::string caption = "Join", status;
  std::vector<std::string> statuses;
  int32_t preferredTeam = -1, chosenSkin = 2, skinCount = 8;
  std::vector<std::string> radio;  // "voice group item"
  std::string radioCaption = "Go go go";
  int32_t fontResets = 0, releases = 0, acquires = 0, prepares = 0, menusClosed = 0, gameEntered = 0;
  bool mapAnswer = true;
  std::string typedMap;
  int32_t mapAsks = 0;
  std::vector<std::string> announcements;
  std::string chatLine;
  bool chatTeam = false;
  std::function<void(const std::string&)> onSetName;
  std::function<void()> onWait;  // one pass of a bounded wait
  int32_t waitPasses = 0;

  std::string ServerAddress() override { return address; }
  std::string GamePortText() override { return gamePort; }
  std::string InfoPortText() override { return infoPort; }
  std::string NameEdit() override { return nameEdit; }
  void SetJoinCaption(const std::string& c) override { caption = c; }
  void SetJoinStatus(const std::string& s) override {
    status = s;
    statuses.push_back(s);
  }
  void SetPlayerName(const std::string& n) override {
    if (onSetName) onSetName(n);
  }
  int32_t PreferredTeam() override { return preferredTeam; }
  int32_t ChosenSkin() override { return chosenSkin; }
  int32_t SkinCount() override { return skinCount; }
  std::string PlayRadioMessage(const std::string& v, int32_t g, int32_t i) override {
    radio.push_back(v + " " + std::to_string(g) + " " + std::to_string(i));
    return radioCaption;
  }
  void ResetFontScale() override { ++fontResets; }
  void ReleaseInput() override { ++releases; }
  void AcquireInput() override { ++acquires; }
  void PrepareConnect() override { ++prepares; }
  bool AskMapName(std::string& name) override {
    ++mapAsks;
    name = typedMap;
    return mapAnswer;
  }
  void AnnounceJoin(const std::string& t) override { announcements.push_back(t); }
  void CloseChatAndMenus() override { ++menusClosed; }
  void EnterGame() override { ++gameEntered; }
  bool TakeChatLine(std::string& text, bool& team) override {
    if (chatLine.empty()) return false;
    text.swap(chatLine);
    chatLine.clear();
    team = chatTeam;
    return true;
  }
  bool WaitPass() override {
    ++waitPasses;
    if (onWait) onWait();
    return true;
  }
};

// The world's front end: LeaveGame leaves the session as the client's does.
struct SessionFrontEnd : TFrontEnd {
  std::string name = "Tester";
  bool chatOpen = false, menuOpen = false;
  bool serverAddress = true;
  int32_t leaves = 0;
  std::function<void()> onLeave;
  int32_t DetailLevel() override { return 2; }
  bool LowObjectTextures() override { return true; }
  bool Overview() override { return false; }
  int32_t EffectsLevel() override { return 2; }
  bool InGameMenuOpen() override { return menuOpen; }
  bool ChatOpen() override { return chatOpen; }
  int32_t ScreenWidth() override { return 640; }
  int32_t ScreenHeight() override { return 480; }
  float ScaleX() override { return 1; }
  float ScaleY() override { return 1; }
  std::string PlayerName() override { return name; }
  bool ServerAddressGiven() override { return serverAddress; }
  void LeaveGame() override {
    ++leaves;
    if (onLeave) onLeave();
  }
  void CloseChatLine() override { chatOpen = false; }
  std::string SelectedLocalMap() override { return std::string(); }
};

struct NetRig {
  // recordSends: the world's sends go to a recording link instead of the
  // network client's own (tests of the handlers without sockets).
  explicit NetRig(bool recordSends = true);
  ~NetRig();

  // A session as the welcome leaves it: own id 5 in slot 0 named
  // "> Tester", player 7 "Bob" in slot 1 and 9 "Cat" in slot 2, all alive.
  void StartSession(int32_t gameType = 0);
  void Read(const std::string& bytes) { net->ClientRead(bytes); }
  void Datagram(const std::string& bytes) { net->UDPClientData(bytes); }

  os::FakeClock clock;
  std::unique_ptr<TWorld> w;
  RecordingSounds sound;
  NumberedLines lines;
  SessionFrontEnd front;
  FakeInput input;
  FakeNet sends;  // used when recordSends
  TSeededRandom random{7};
  RecordingNetFront netFront;
  std::unique_ptr<TNetGame> net;
};

// Everything a message can change, as text: equal texts, equal worlds.
std::string WorldDigest(const NetRig& rig);
