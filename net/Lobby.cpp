#include "net/Lobby.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <chrono>
#include <thread>

#include "net/LobbyImpl.h"
#include "net/NetGame.h"
#include "platform/os/IniFile.h"

namespace {

std::string Trimmed(std::string s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return s.substr(i);
}

}  // namespace

namespace net {

void Wipe(std::string& secret) {
  volatile char* p = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

}  // namespace net

TLobbySettings ReadLobbySettings(const os::IniFile& ini) {
  TLobbySettings s;
  s.LobbyServer = Trimmed(ini.ReadString("Lobby", "server", ""));
  s.LobbyCode = ini.ReadString("Lobby", "code", s.LobbyCode);
  s.IrcServer = Trimmed(ini.ReadString("IRC", "server", ""));
  const int32_t port = ini.ReadInteger("IRC", "port", 6667);
  s.IrcPort = port >= 1 && port <= 65535 ? uint16_t(port) : uint16_t(6667);
  return s;
}

std::string GetLocalIP() {
  std::string found = "127.0.0.1";
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) {
      found = text;
      break;
    }
  }
  freeifaddrs(list);
  return found;
}

TLobby::Impl::Impl(TNetGame& net, TLobbyFrontEnd& front, os::Clock& clock, TRandom& random,
                   TLobbySettings settings)
    : Net(net), Front(front), Clock(clock), Random(random), Settings(std::move(settings)), Io(net.IoContext()) {
  GameAdmin.OnData = [this](std::string_view bytes) {
    // An answer is a few lines; a flood is cut, never kept whole.
    if (AdminInbox.size() + AdminAnswer.size() < (1u << 20)) AdminInbox.append(bytes);
    AdminLastData = Clock.TickCount();
  };
  GameAdmin.OnClosed = [this] { AdminPeerClosed = true; };
  GameAdmin.OnError = [this](const std::error_code&) {
    AdminFailed = true;
    AdminPeerClosed = true;
  };
  IrcSocket.OnConnected = [this] { IrcEvents.push_back({net::TIrcEvent::Kind::Connected, {}}); };
  IrcSocket.OnData = [this](std::string_view bytes) { IrcReceive(bytes); };
  IrcSocket.OnClosed = [this] { IrcEvents.push_back({net::TIrcEvent::Kind::Closed, {}}); };
  IrcSocket.OnError = [this](const std::error_code& ec) {
    IrcEvents.push_back({net::TIrcEvent::Kind::Failed, ec.message()});
  };
}

TLobby::Impl::~Impl() {
  net::Wipe(AdminPassword);
  ClearProbes();
}

void TLobby::Impl::PollIo() {
  if (Io.stopped()) Io.restart();
  Io.poll();
}

void TLobby::Impl::ProcessInputs() {
  ProcessIrc();
  ProcessAdmin();
}

bool TLobby::Impl::WaitFor(uint32_t limitMs, const std::function<bool()>& done) {
  if (Waiting) return done();
  Waiting = true;
  const uint32_t start = Clock.TickCount();
  bool result = true;
  while (!done()) {
    if (Elapsed(start) >= limitMs || !Front.WaitPass()) {
      result = done();
      break;
    }
    if (Io.stopped()) Io.restart();
    // Nothing to wait for on the sockets: do not spin through the time.
    if (Io.run_one_for(std::chrono::milliseconds(5)) == 0 && Io.stopped())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PollIo();
    ProcessInputs();
  }
  Waiting = false;
  return result;
}

TLobby::TLobby(TNetGame& net, TLobbyFrontEnd& front, os::Clock& clock, TRandom& random, TLobbySettings settings)
    : impl_(std::make_unique<Impl>(net, front, clock, random, std::move(settings))) {}

TLobby::~TLobby() = default;

void TLobby::Poll() {
  impl_->PollIo();
  impl_->ProcessInputs();
}

bool TLobby::RefreshServerList() { return impl_->RefreshServerList(); }
TBrowserState& TLobby::Browser() { return impl_->BrowserState; }
size_t TLobby::ProbeCount() const { return impl_->ServerProbes.size(); }
void TLobby::SelectServerRow(int32_t row) { impl_->SelectServerRow(row); }
void TLobby::Login(const std::string& args) { impl_->Login(args); }
void TLobby::Ad(const std::string& args) { impl_->Ad(args); }
void TLobby::ConnectIrc() { impl_->ConnectIrc(); }
bool TLobby::SendLobbyLine(const std::string& text) { return impl_->SendLobbyLine(text); }
void TLobby::AnnounceJoin(const std::string& text) { impl_->AnnounceJoin(text); }
void TLobby::NameChanged(const std::string& name) { impl_->NameChanged(name); }
void TLobby::QuitIrc(const std::string& reason) { impl_->QuitIrc(reason); }
bool TLobby::IrcConnected() const { return impl_->IrcSocket.Connected(); }
const TIrcLobbyState& TLobby::Irc() const { return impl_->IrcState; }

void TLobby::Shutdown() {
  impl_->DisconnectIrc();
  impl_->ClearProbes();
  impl_->GameAdmin.Close();
  ForgetAdminPassword();
}
