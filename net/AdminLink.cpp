// The administrator link to a game server on this machine. The password
// goes only into the requests on the loopback link, as servers expect; it is
// never printed, and kept only in AdminPassword.
#include "net/LobbyImpl.h"
#include "net/NetGame.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"

namespace {

constexpr const char* kOffline = "Could not use it offline.";
constexpr const char* kTypeMismatch = "Type mismatch.";
constexpr const char* kUnreachable = "Could not reach the server.";
constexpr const char* kLogInFirst = "Could not reach the server. Please log-in first!";
constexpr std::string_view kDenied = "!psdnd";
constexpr std::string_view kBreak = "<br/>";
// An answer with no line break at all is printed whole once it has been quiet
// this long, or its link ended.
constexpr uint32_t kAdminQuietMs = 500;

}  // namespace

void TLobby::Impl::ResetAdminAnswer() {
  AdminInbox.clear();
  AdminAnswer.clear();
  AdminAccessShown = false;
  AdminDenied = false;
  AdminBreakSeen = false;
  AdminPeerClosed = false;
  AdminFailed = false;
}

bool TLobby::Impl::OpenAdminLink() {
  // The answer on the old link ends with it.
  PollIo();
  ProcessAdmin();
  GameAdminRead(true);
  GameAdmin.Close();
  ResetAdminAnswer();
  GameAdmin.Connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), AdminPort));
  // The wait does not fail by itself; the request then finds no connection.
  WaitFor(kLobbyWaitLimit, [this] { return GameAdmin.Connected() || AdminFailed; });
  return GameAdmin.Connected();
}

void TLobby::Impl::ProcessAdmin() {
  if (!AdminInbox.empty()) {
    AdminAnswer += AdminInbox;
    AdminInbox.clear();
    GameAdminRead(false);
  }
  const bool quiet = !AdminBreakSeen && !AdminAnswer.empty() && Elapsed(AdminLastData) >= kAdminQuietMs;
  if (AdminPeerClosed || quiet) GameAdminRead(true);
}

void TLobby::Impl::GameAdminRead(bool ended) {
  if (AdminDenied) {
    AdminAnswer.clear();
    return;
  }
  if (!AdminAccessShown) {
    if (AdminAnswer.empty()) return;
    // "!psdnd" may come in pieces.
    if (!ended && AdminAnswer.size() < kDenied.size() && kDenied.substr(0, AdminAnswer.size()) == AdminAnswer)
      return;
    if (AdminAnswer.compare(0, kDenied.size(), kDenied) == 0) {
      Front.ConsoleLine("Server: access denied.", kLobbyRed);
      AdminDenied = true;
      AdminAnswer.clear();
      return;
    }
    Front.ConsoleLine("Server: access granted. Result:", kAdminCyan);
    AdminAccessShown = true;
  }
  size_t at;
  while ((at = AdminAnswer.find(kBreak)) != std::string::npos) {
    Front.ConsoleLine(" >" + AdminAnswer.substr(0, at), kAdminText);
    AdminAnswer.erase(0, at + kBreak.size());
    AdminBreakSeen = true;
  }
  // A last part without a break after it is not printed; a text without any
  // break is, once it is whole.
  if (ended) {
    if (!AdminBreakSeen && !AdminAnswer.empty()) Front.ConsoleLine(AdminAnswer, kAdminText);
    AdminAnswer.clear();
  }
}

void TLobby::Impl::Login(const std::string& args) {
  if (!Net.GameConnected()) {
    Front.ConsoleLine(kOffline, kLobbyRed);
    return;
  }
  const size_t blank = args.find(' ');
  const std::string portText = args.substr(0, blank);
  std::string password = blank == std::string::npos ? std::string() : args.substr(blank + 1);
  const size_t more = password.find(' ');
  if (more != std::string::npos) password.erase(0, more + 1);
  int32_t port = 0;
  if (!os::ParseInt32(portText, port)) {
    net::Wipe(password);
    Front.ConsoleLine(kTypeMismatch, kLobbyRed);
    return;
  }
  if (port < 1 || port > 65535) {
    net::Wipe(password);
    Front.ConsoleLine(kUnreachable, kLobbyRed);
    return;
  }
  AdminPort = uint16_t(port);
  const bool open = OpenAdminLink();
  net::Wipe(AdminPassword);
  AdminPassword = password;
  net::Wipe(password);
  if (!open) {
    Front.ConsoleLine(kUnreachable, kLobbyRed);
    return;
  }
  std::string request = "!u=" + AdminPassword + "!adevn";
  GameAdmin.Write(request);
  net::Wipe(request);
}

void TLobby::Impl::Ad(const std::string& args) {
  if (!Net.GameConnected()) {
    Front.ConsoleLine(kOffline, kLobbyRed);
    return;
  }
  if (!OpenAdminLink()) {
    Front.ConsoleLine(kLogInFirst, kLobbyRed);
    return;
  }
  std::string request = "!u=" + AdminPassword;
  if (os::SameText(args, "PLAYERLIST"))
    request += "!adplr";
  else if (os::SameText(args, "UPDATE"))
    request += "!adevn";
  else
    request += "!adexc" + args;
  GameAdmin.Write(request);
  net::Wipe(request);
}

void TLobby::ForgetAdminPassword() { net::Wipe(impl_->AdminPassword); }
