#include "net/NetGame.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "net/NetGameImpl.h"
#include "world/Messages.h"
#include "world/NetApply.h"
#include "world/World.h"

namespace net {

void TRefusalLog::Note(TNetStats& stats, const char* transport, int32_t code, const std::string& why) {
  ++stats.Refused;
  stats.LastRefusal = why;
  const uint32_t now = clock_.TickCount();
  if (any_ && now - last_ < 1000) {
    ++held_;
    return;
  }
  if (held_)
    std::fprintf(stderr, "kav3: refused %s message %d: %s (and %llu more)\n", transport, int(code), why.c_str(),
                 static_cast<unsigned long long>(held_));
  else
    std::fprintf(stderr, "kav3: refused %s message %d: %s\n", transport, int(code), why.c_str());
  any_ = true;
  last_ = now;
  held_ = 0;
}

bool TGameLink::Connected() { return net_.Client.Connected(); }

void TGameLink::SendMapLoaded(int32_t id) {
  if (Connected()) SendNow(MapLoadedPayload(id));
}

void TGameLink::Queue(const std::string& payload) {
  const std::string f = Frame(payload);
  if (f.empty()) {
    net_.Refuse("outgoing", payload.size() >= 2 ? int32_t(int16_t(uint8_t(payload[0]) | uint8_t(payload[1]) << 8)) : 0,
                "the payload does not fit a frame");
    return;
  }
  SendQueue += f;
}

void TGameLink::SendNow(const std::string& payload) {
  if (!Connected()) return;
  const std::string f = Frame(payload);
  // Behind whatever was written before, never inside a queue being written.
  if (!f.empty()) net_.Client.Write(f);
}

void TGameLink::SendDatagram(const std::string& payload) {
  if (!Connected() || !net_.ServerUdpKnown || !net_.UDPClient.IsOpen()) return;
  const std::string f = Frame(payload);
  if (!f.empty()) net_.UDPClient.SendTo(net_.ServerUdpAddr, f);
}

void TGameLink::FlushQueue() {
  if (SendQueue.empty()) return;
  net_.Client.Write(SendQueue);
  SendQueue.clear();
}

}  // namespace net

TNetGame::Impl::Impl(TWorld& world, TNetFrontEnd& front, os::Clock& clock) : W(world), Front(front), Clock(clock) {
  Client.OnData = [this](std::string_view bytes) { Inbox.append(bytes); };
  Client.OnError = [this](const std::error_code&) { ClientError(); };
  UDPClient.OnDatagram = [this](const asio::ip::udp::endpoint& from, std::string_view bytes) {
    // Only the server of the session speaks for the game, from any of its ports.
    if (!Session || !ServerUdpKnown || from.address() != ServerUdpAddr.address()) {
      ++Stats.ForeignDatagrams;
      return;
    }
    DatagramInbox.emplace_back(bytes);
  };
  InfoClient.OnData = [this](std::string_view bytes) {
    if (!JoinState.JoinQueryPending || JoinState.InfoReplyReady) return;
    InfoText.append(bytes.substr(0, std::min<size_t>(bytes.size(), 4096)));
    // A reply is whole with its five fields or as one of the two words.
    size_t fields = 1;
    for (char c : InfoText) fields += c == '~';
    std::string word = InfoText;
    while (!word.empty() && (word.back() == '\n' || word.back() == '\r')) word.pop_back();
    if (fields >= 5 || word == "BANNED" || word == "SERVFULL" || InfoText.size() >= 4096) InfoClientRead(InfoText);
  };
  InfoClient.OnClosed = [this] {
    if (!JoinState.JoinQueryPending || JoinState.InfoReplyReady) return;
    if (InfoText.empty())
      InfoClientError();
    else
      InfoClientRead(InfoText);
  };
  InfoClient.OnError = [this](const std::error_code&) {
    if (JoinState.JoinQueryPending && !JoinState.InfoReplyReady) InfoClientError();
  };
}

void TNetGame::Impl::Refuse(const char* transport, int32_t code, const char* why) {
  Refusals.Note(Stats, transport, code, why);
}

void TNetGame::Impl::PollOnce() {
  if (Io.stopped()) Io.restart();
  Io.poll();
}

bool TNetGame::Impl::WaitFor(uint32_t limitMs, const std::function<bool()>& done) {
  const uint32_t start = Clock.TickCount();
  while (!done()) {
    if (Elapsed(start) >= limitMs || !Front.WaitPass()) return done();
    if (Io.stopped()) Io.restart();
    // Nothing to wait for on the sockets: do not spin through the time.
    if (Io.run_one_for(std::chrono::milliseconds(5)) == 0 && Io.stopped())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PollOnce();
  }
  return true;
}

void TNetGame::Impl::ClientError() { JoinState.ConnectFailed = true; }

void TNetGame::Impl::EndSession() {
  ReadEnded = true;
  W.Services.FrontEnd->LeaveGame();
  // The front end's LeaveGame calls LeaveSession; a front end that does not
  // still leaves the connection behind.
  LeaveSession();
}

void TNetGame::Impl::LeaveSession() {
  ReadEnded = true;
  Scanner.Clear();
  Inbox.clear();
  DatagramInbox.clear();
  if (!Session && !Client.Active()) return;
  Session = false;
  ServerUdpKnown = false;
  if (Client.Connected()) {
    LinkImpl.SendNow(PlayerLeftPayload(W.Match.MyId));
    WaitFor(kLeaveLimit, [this] { return !Client.Connected(); });
  }
  Client.Close();
  LinkImpl.ClearQueue();
  Scanner.Clear();
  Inbox.clear();
  DatagramInbox.clear();
}

TNetGame::TNetGame(TWorld& world, TNetFrontEnd& front, os::Clock& clock)
    : impl_(std::make_unique<Impl>(world, front, clock)) {}

TNetGame::~TNetGame() = default;

TNetLink& TNetGame::Link() { return impl_->LinkImpl; }
TJoinState& TNetGame::Join() { return impl_->JoinState; }
const TNetStats& TNetGame::Stats() const { return impl_->Stats; }
bool TNetGame::GameConnected() const { return impl_->Client.Connected(); }
bool TNetGame::SessionOpen() const { return impl_->Session || impl_->Client.Active(); }
uint16_t TNetGame::UdpLocalPort() const { return impl_->UDPClient.LocalPort(); }
asio::io_context& TNetGame::IoContext() { return impl_->Io; }
void TNetGame::LeaveSession() { impl_->LeaveSession(); }

void TNetGame::Poll() {
  Impl& n = *impl_;
  n.PollOnce();
  if (!n.Inbox.empty()) {
    std::string bytes;
    bytes.swap(n.Inbox);
    n.ReadStream(bytes);
  }
  if (!n.DatagramInbox.empty()) {
    std::vector<std::string> datagrams;
    datagrams.swap(n.DatagramInbox);
    for (const std::string& d : datagrams) UDPClientData(d);
  }
}

void TNetGame::ClientRead(std::string_view bytes) { impl_->ReadStream(bytes); }

void TNetGame::SessionTick() {
  Impl& n = *impl_;
  TWorld& w = n.W;
  if (!n.Session || w.LocalGame) return;
  if (!n.Client.Connected()) {
    n.Front.SetJoinStatus(kServerOffline);
    n.Front.ResetFontScale();
    n.EndSession();
    return;
  }
  if (!w.InGame) {
    if (w.AwaitingWelcome && n.Elapsed(n.SessionStart) >= kWelcomeLimit) {
      n.Front.SetJoinStatus(kNoResponse);
      n.EndSession();
    }
    return;
  }

  n.LinkImpl.FlushQueue();
  RefreshLocalEntry(w, n.Front.ChosenSkin());
  TMatchState& m = w.Match;
  if (m.InfoSendCounter == 80 && n.UDPClient.IsOpen()) {
    const bool typing = w.Services.FrontEnd->ChatOpen() || w.Services.FrontEnd->InGameMenuOpen();
    const std::string p = PlayerInfoPayload(w, typing);
    if (!p.empty()) n.LinkImpl.SendDatagram(p);
  }
  if (m.StateSendCounter == 14) {
    const std::string p = PlayerStatePayload(w);
    if (!p.empty()) n.LinkImpl.SendDatagram(p);
  }
  if (m.AimSendCounter == 4) {
    const std::string p = AimPayload(w);
    if (!p.empty()) n.LinkImpl.SendDatagram(p);
  }

  std::string text;
  bool team = false;
  if (n.Client.Connected() && n.Front.TakeChatLine(text, team) && !text.empty()) {
    const std::string name = w.Services.FrontEnd->PlayerName();
    n.LinkImpl.SendNow(team ? TeamChatPayload(w.OwnTeam, name, text) : ChatPayload(name, text));
  }
}
