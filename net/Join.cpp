// Joining a server: the info query on its info port, the version check,
// then the match set-up and the game connection.
#include <algorithm>

#include "net/NetGameImpl.h"
#include "platform/os/Paths.h"
#include "world/LocalMatch.h"
#include "world/Match.h"
#include "world/Sound.h"
#include "world/World.h"

namespace {

constexpr const char* kJoin = "Join";
constexpr const char* kConnecting = "...connecting...";
constexpr int32_t kJoinAnnouncer = 12;

// A port edit: the whole text a decimal number in [low, 65535], else 0.
int32_t PortOf(const std::string& text, int32_t low) {
  const int32_t port = EditInteger(text, 0);
  return port >= low && port <= 65535 ? port : 0;
}

std::string Field(const std::string& text, size_t index) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    const size_t at = text.find('~', start);
    if (at == std::string::npos) return std::string();
    start = at + 1;
  }
  const size_t end = text.find('~', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

void TNetGame::Impl::InfoClientRead(const std::string& received) {
  std::string text = received;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '\0')) text.pop_back();
  if (text.empty()) return;
  JoinState.ServerVersion = Field(text, 0);
  const std::string map = Field(text, 1);
  // The name leads into the map folders; a version or word reply has none.
  if (text.find('~') != std::string::npos) {
    InfoMapRefused = !os::IsPlainName(map);
    if (!InfoMapRefused) W.Map.MapName = map;
  }
  JoinState.ServerPlayers = EditInteger(Field(text, 2), 0);
  JoinState.ServerMaxPlayers = EditInteger(Field(text, 3), 0);
  JoinState.ServerMutators = EditInteger(Field(text, 4), 0);
  InfoClient.Close();
  JoinState.InfoReplyReady = true;
}

void TNetGame::Impl::InfoClientError() {
  InfoClient.Close();
  JoinState.ServerVersion = "ERROR";
  JoinState.InfoReplyReady = true;
}

void TNetGame::JoinServer() {
  Impl& n = *impl_;
  TJoinState& j = n.JoinState;
  if (j.JoinQueryPending) return;
  n.Front.SetJoinStatus("");
  const std::string address = n.Front.ServerAddress();
  if (address.empty()) {
    ConnectToServer();
    return;
  }
  const int32_t infoPort = PortOf(n.Front.InfoPortText(), 1);
  if (!infoPort || !PortOf(n.Front.GamePortText(), 2)) {
    n.Front.SetJoinStatus(kNoResponse);
    return;
  }
  j.ServerVersion = "ERROR";
  j.JoinQueryPending = true;
  j.InfoReplyReady = false;
  n.InfoText.clear();
  n.InfoMapRefused = false;
  n.InfoStart = n.Clock.TickCount();
  n.Front.SetJoinCaption(kConnecting);
  asio::ip::address_v4 ip;
  if (!net::ResolveIPv4(address, ip)) {
    n.InfoClientError();
    return;
  }
  n.InfoClient.Connect(asio::ip::tcp::endpoint(ip, uint16_t(infoPort)));
}

void TNetGame::CheckJoinReply() {
  Impl& n = *impl_;
  TJoinState& j = n.JoinState;
  if (!j.JoinQueryPending) return;
  // A server that accepts and stays silent answers no more after this.
  if (!j.InfoReplyReady && n.Elapsed(n.InfoStart) >= kInfoQueryLimit) {
    if (n.InfoText.empty())
      n.InfoClientError();
    else
      n.InfoClientRead(n.InfoText);
  }
  if (!j.InfoReplyReady) return;
  j.JoinQueryPending = false;
  j.InfoReplyReady = false;
  n.Front.SetJoinCaption(kJoin);
  const std::string& v = j.ServerVersion;
  if (v == "ERROR")
    n.Front.SetJoinStatus(kNoResponse);
  else if (v == kOwnVersion && n.InfoMapRefused)
    n.Front.SetJoinStatus(kBadServerMap);
  else if (v == kOwnVersion)
    ConnectToServer();
  else if (v == "BANNED")
    n.Front.SetJoinStatus(kBanned);
  else if (v == "SERVFULL")
    n.Front.SetJoinStatus(kServerFull);
  else
    n.Front.SetJoinStatus(kIncompatible + v);
}

void TNetGame::ConnectToServer() {
  Impl& n = *impl_;
  TWorld& w = n.W;
  TJoinState& j = n.JoinState;
  const std::string address = n.Front.ServerAddress();
  const std::string portText = n.Front.GamePortText();
  const int32_t port = PortOf(portText, 2);
  if (!address.empty() && !port) {
    n.Front.SetJoinStatus(kNoResponse);
    return;
  }

  // One game at a time.
  n.LeaveSession();
  n.Front.PrepareConnect();
  w.MapReadyWait = true;
  j.DataMismatch = false;
  w.LocalGame = false;
  n.Front.ReleaseInput();
  const auto giveUp = [&](const char* status) {
    n.Front.SetJoinCaption(kJoin);
    if (status) n.Front.SetJoinStatus(status);
    n.Front.AcquireInput();
  };

  if (address.empty()) {
    std::string map;
    if (!n.Front.AskMapName(map)) {
      giveUp(nullptr);
      return;
    }
    if (!os::IsPlainName(map)) {
      giveUp(kBadMapName);
      return;
    }
    w.Map.MapName = map;
  }

  // A match that cannot be set up is no match to join; the set-up has told why.
  if (!InitGame(w, 0)) {
    giveUp(nullptr);
    return;
  }
  TMatchState& m = w.Match;
  m.StateSendCounter = 13;
  m.InfoSendCounter = 39;
  m.AimSendCounter = 3;
  j.ConnectFailed = false;
  n.Front.SetPlayerName(LocalPlayerName(n.Front.NameEdit()));

  if (!address.empty()) {
    w.AwaitingWelcome = true;
    asio::ip::address_v4 ip;
    bool connected = false;
    if (net::ResolveIPv4(address, ip)) {
      n.ServerUdpAddr = asio::ip::udp::endpoint(ip, uint16_t(port - 1));
      n.ServerUdpKnown = true;
      n.UDPClient.Open();
      n.Front.AnnounceJoin("joined server: " + address + ":" + portText);
      n.Scanner.Clear();
      n.Inbox.clear();
      n.DatagramInbox.clear();
      n.Client.Connect(asio::ip::tcp::endpoint(ip, uint16_t(port)));
      j.ConnectFailed = false;
      connected = n.WaitFor(kConnectLimit,
                            [&] { return n.Client.Connected() || j.ConnectFailed || j.DataMismatch; }) &&
                  n.Client.Connected();
    }
    if (j.DataMismatch) {
      n.Front.AcquireInput();
      return;
    }
    if (!connected) {
      n.Client.Close();
      j.ConnectFailed = true;
      w.AwaitingWelcome = false;
      giveUp(kNoResponse);
      return;
    }
    n.Session = true;
    n.SessionStart = n.Clock.TickCount();
    n.Front.CloseChatAndMenus();
  } else {
    // The typed map on its own, without players or a server.
    w.AwaitingWelcome = false;
    w.InGame = true;
    m.LocalSlot = -1;
    m.ActiveSlots = 0;
  }

  n.Front.SetJoinCaption(kJoin);
  n.Front.EnterGame();
  if (w.Services.Sound->Enabled()) {
    w.Services.Sound->RestartMapMusic(w.Services.DataPath("Music/" + w.Map.MapMusic));
    PlayAnnouncer(w, kJoinAnnouncer);
  }
  n.Front.AcquireInput();
}
