#pragma once
// A lobby on a network client, with a front end that records what it is
// told, and the bounded loops the tests step it with.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "NetRig.h"
#include "net/Lobby.h"
#include "net/LobbyFrontEnd.h"

struct RecordingLobbyFront : TLobbyFrontEnd {
  std::vector<std::pair<std::string, int32_t>> console;
  std::string nameEdit = "Tester";
  std::string status;
  std::vector<std::string> joinServer;  // address, game port, info port
  int32_t joinServerCalls = 0;
  bool browserShown = false;
  std::function<void()> onWait;
  int32_t waitPasses = 0;

  void ConsoleLine(const std::string& text, int32_t color) override { console.emplace_back(text, color); }
  std::string LangLine(int32_t line) override { return "L" + std::to_string(line); }
  std::string NameEdit() override { return nameEdit; }
  void SetJoinStatus(const std::string& text) override { status = text; }
  void SetJoinServer(const std::string& a, const std::string& g, const std::string& i) override {
    joinServer = {a, g, i};
    ++joinServerCalls;
  }
  void SetBrowserShown(bool shown) override { browserShown = shown; }
  bool WaitPass() override {
    ++waitPasses;
    if (onWait) onWait();
    return true;
  }

  // The console's lines from `from` on, without the IRC server's raw lines.
  std::vector<std::string> Lines(size_t from = 0) const {
    std::vector<std::string> out;
    for (size_t i = from; i < console.size(); ++i)
      if (console[i].second != kLobbyGreen) out.push_back(console[i].first);
    return out;
  }
};

struct LobbyRig {
  explicit LobbyRig(TLobbySettings settings = {}, NetRig* shared = nullptr)
      : own(shared ? nullptr : std::make_unique<NetRig>(false)),
        net(shared ? *shared : *own),
        lobby(*net.net, front, clock, random, std::move(settings)) {
    clock.tick = 5000;
  }

  // Steps the lobby and `step` until done() holds; at most ten seconds.
  bool Until(const std::function<bool()>& done, const std::function<void()>& step = {}) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return done();
      if (step) step();
      lobby.Poll();
      clock.tick += untilStep;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  uint32_t untilStep = 1;  // fake milliseconds per step of Until
  std::unique_ptr<NetRig> own;
  NetRig& net;
  os::FakeClock clock;
  TSeededRandom random{11};
  RecordingLobbyFront front;
  TLobby lobby;
};

inline bool Has(const std::vector<std::string>& list, const std::string& item) {
  for (const std::string& s : list)
    if (s == item) return true;
  return false;
}
