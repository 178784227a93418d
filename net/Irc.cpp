// The chat lobby: our own IRC client on the network client's io_context.
// Bytes arrive in the socket's handlers and become events; Poll runs them.
#include <algorithm>

#include "net/LobbyImpl.h"
#include "net/NetGame.h"
#include "net/Sockets.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "world/Services.h"

namespace {

constexpr size_t kLineCap = 8192;       // a longer server line is dropped
constexpr size_t kSendCap = 510;        // 512 with the CR LF
constexpr size_t kRelayReserve = 96;    // the prefix the server puts before a relayed line
constexpr size_t kEventCap = 4096;      // received lines not yet run
constexpr size_t kNamesCap = 4096;
constexpr int32_t kNickTriesCap = 16;
constexpr uint32_t kQuitLinger = 2000;  // ms the server has to close after QUIT
constexpr uint32_t kCtcpInterval = 1000;
constexpr const char* kUsersHeader = "|Users joined";
constexpr const char* kVersionReply = "VERSION 1.7";
constexpr const char* kClientInfoReply = "CLIENTINFO KAV Net 2007 IRC built-in client";

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The colour codes "^0".."^9" taken out.
std::string WithoutColourCodes(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '^' && i + 1 < name.size() && name[i + 1] >= '0' && name[i + 1] <= '9') {
      ++i;
      continue;
    }
    out += name[i];
  }
  return out;
}

std::string Letters(std::string_view name) {
  std::string out;
  for (char c : WithoutColourCodes(name))
    if (IsLetter(c)) out += c;
  return out;
}

std::string RandomLetters(TRandom& random) {
  std::string out;
  for (int i = 0; i < 5; ++i) {
    const char base = random.Below(2) ? 'A' : 'a';
    out += char(base + random.Below(26));
  }
  return out;
}

bool SameNick(std::string_view a, std::string_view b) { return !a.empty() && os::SameText(a, b); }

// A line for the lobby lists: control bytes (IRC colours, CTCP marks) dropped.
std::string Shown(std::string_view text) {
  std::string out;
  for (char c : text)
    if (uint8_t(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

// The nick without its channel mode prefixes.
std::string WithoutModes(std::string_view nick) {
  size_t i = 0;
  while (i < nick.size() && std::string_view("@+%&~").find(nick[i]) != std::string_view::npos) ++i;
  return std::string(nick.substr(i));
}

}  // namespace

std::string MakeIrcNick(std::string_view name, TRandom& random) {
  std::string nick = Letters(name);
  return nick.empty() ? RandomLetters(random) : nick;
}

namespace net {

std::string IrcClean(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n' && c != '\0') out += c;
  return out;
}

bool ParseIrcLine(const std::string& line, TIrcMessage& out) {
  size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < line.size() && line[i] == ' ') ++i;
  };
  const auto word = [&] {
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    return line.substr(start, i - start);
  };
  TIrcMessage m;
  if (i < line.size() && line[i] == '@') {  // message tags
    word();
    skipBlanks();
  }
  if (i < line.size() && line[i] == ':') {
    ++i;
    const std::string prefix = word();
    m.Nick = prefix.substr(0, prefix.find_first_of("!@"));
    skipBlanks();
  }
  m.Command = os::UpperCase(word());
  if (m.Command.empty()) return false;
  while (true) {
    skipBlanks();
    if (i >= line.size()) break;
    if (line[i] == ':' || m.Params.size() == 14) {
      m.Params.push_back(line.substr(i + (line[i] == ':')));
      break;
    }
    m.Params.push_back(word());
  }
  out = std::move(m);
  return true;
}

}  // namespace net

void TLobby::Impl::IrcReceive(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t lf = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, lf);
    if (!IrcDropping) {
      if (IrcPartial.size() + piece.size() > kLineCap) {
        // Too long for a line of any server: skip to its end.
        IrcDropping = true;
        IrcPartial.clear();
      } else {
        IrcPartial.append(piece);
      }
    }
    if (lf == std::string_view::npos) break;
    bytes.remove_prefix(lf + 1);
    if (IrcDropping) {
      IrcDropping = false;
      continue;
    }
    if (!IrcPartial.empty() && IrcPartial.back() == '\r') IrcPartial.pop_back();
    if (!IrcPartial.empty() && IrcEvents.size() < kEventCap)
      IrcEvents.push_back({net::TIrcEvent::Kind::Line, IrcPartial});
    IrcPartial.clear();
  }
}

void TLobby::Impl::ChatLine(const std::string& text) {
  IrcState.Chat.push_back(Shown(text));
  while (IrcState.Chat.size() > size_t(kLobbyChatLines)) IrcState.Chat.erase(IrcState.Chat.begin());
}

void TLobby::Impl::IrcErrorLine(const std::string& numeric, const std::string& text) {
  Front.ConsoleLine("IRC Error: " + numeric + " " + text, kLobbyRed);
}

void TLobby::Impl::IrcSend(const std::string& line) {
  if (!IrcSocket.Connected()) return;
  std::string clean = net::IrcClean(line);
  if (clean.size() > kSendCap) clean.resize(kSendCap);
  IrcSocket.Write(clean + "\r\n");
}

std::string TLobby::Impl::NickFor(const std::string& name) {
  std::string nick = Letters(name);
  if (nick.empty()) {
    // One random nick per connection, however often the name is looked at.
    if (RandomNick.empty()) RandomNick = RandomLetters(Random);
    nick = RandomNick;
  }
  if (nick.size() > size_t(IrcState.NickLength)) nick.resize(size_t(IrcState.NickLength));
  return nick;
}

void TLobby::Impl::SendNick(const std::string& nick) {
  if (nick.empty()) return;
  if (IrcPhase == net::TIrcPhase::Registering) IrcState.Nick = nick;
  IrcSend("NICK " + nick);
}

void TLobby::Impl::AddUser(const std::string& nick) {
  for (const std::string& row : IrcState.Users)
    if (SameNick(std::string_view(row).substr(1), nick)) return;
  IrcState.Users.push_back("|" + nick);
}

void TLobby::Impl::RemoveUser(const std::string& nick) {
  auto& users = IrcState.Users;
  for (size_t i = 1; i < users.size(); ++i)
    if (SameNick(std::string_view(users[i]).substr(1), nick)) {
      users.erase(users.begin() + long(i));
      return;
    }
}

void TLobby::Impl::ReplaceUser(const std::string& from, const std::string& to) {
  auto& users = IrcState.Users;
  for (size_t i = 1; i < users.size(); ++i)
    if (SameNick(std::string_view(users[i]).substr(1), from)) {
      users[i] = "|" + to;
      return;
    }
}

void TLobby::Impl::CtcpReply(const std::string& to, const std::string& body) {
  // A flood of requests gets few answers, so the server keeps us.
  const uint32_t now = Clock.TickCount();
  if (to.empty() || (CtcpReplied && now - LastCtcpReply < kCtcpInterval)) return;
  CtcpReplied = true;
  LastCtcpReply = now;
  IrcSend("NOTICE " + to + " :\x01" + body + "\x01");
}

void TLobby::Impl::ConnectIrc() {
  if (Settings.IrcServer.empty()) return;
  IrcSocket.Close();
  IrcEvents.clear();
  IrcPartial.clear();
  IrcDropping = false;
  JoinSent = false;
  RandomNick.clear();
  NamesPending.clear();
  NickTries = 0;
  IrcState.Users.clear();
  IrcState.IrcJoined = false;
  IrcState.NickLength = 9;
  IrcState.Nick = NickFor(Front.NameEdit());
  asio::ip::address_v4 ip;
  if (!net::ResolveIPv4(Settings.IrcServer, ip)) {
    IrcPhase = net::TIrcPhase::Idle;
    IrcErrorLine("0", "Could not resolve " + Settings.IrcServer + ".");
    return;
  }
  IrcPhase = net::TIrcPhase::Connecting;
  IrcStart = Clock.TickCount();
  IrcSocket.Connect(asio::ip::tcp::endpoint(ip, Settings.IrcPort));
}

void TLobby::Impl::IrcGone(const std::string& error) {
  const bool connecting = IrcPhase == net::TIrcPhase::Connecting;
  IrcSocket.Close();
  IrcPhase = net::TIrcPhase::Idle;
  IrcState.IrcJoined = false;
  IrcState.Users.clear();
  NamesPending.clear();
  JoinSent = false;
  // Nothing after the end of a connection belongs to it.
  IrcEvents.clear();
  if (!error.empty())
    IrcErrorLine("0", (connecting ? "Could not connect to " + Settings.IrcServer + ": " : std::string()) + error);
}

void TLobby::Impl::ProcessIrc() {
  while (!IrcEvents.empty()) {
    net::TIrcEvent e = std::move(IrcEvents.front());
    IrcEvents.pop_front();
    switch (e.kind) {
      case net::TIrcEvent::Kind::Connected:
        IrcPhase = net::TIrcPhase::Registering;
        ChatLine("Connected to " + Settings.IrcServer + ".");
        ChatLine("Please wait...");
        IrcSend("NICK " + IrcState.Nick);
        IrcSend("USER Player 0 * :Player");
        break;
      case net::TIrcEvent::Kind::Line:
        IrcLine(e.text);
        break;
      case net::TIrcEvent::Kind::Closed:
        IrcGone(IrcPhase == net::TIrcPhase::Connecting ? "Connection closed." : "");
        break;
      case net::TIrcEvent::Kind::Failed:
        IrcGone(IrcPhase == net::TIrcPhase::Quitting ? "" : e.text);
        break;
    }
  }
  if (IrcPhase == net::TIrcPhase::Connecting && Elapsed(IrcStart) >= kLobbyWaitLimit) IrcGone("Timed out.");
  if (IrcPhase == net::TIrcPhase::Quitting && Elapsed(IrcStart) >= kQuitLinger) IrcGone("");
}

void TLobby::Impl::IrcLine(const std::string& line) {
  Front.ConsoleLine(line, kLobbyGreen);
  net::TIrcMessage m;
  if (!net::ParseIrcLine(line, m) || IrcPhase == net::TIrcPhase::Quitting || IrcPhase == net::TIrcPhase::Idle)
    return;
  const std::string& cmd = m.Command;
  const auto& p = m.Params;
  const auto param = [&](size_t i) { return i < p.size() ? p[i] : std::string(); };
  const auto ourChannel = [&](const std::string& c) { return os::SameText(c, kIrcChannel); };
  TIrcLobbyState& s = IrcState;

  if (cmd.size() == 3 && std::all_of(cmd.begin(), cmd.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int32_t numeric = std::stoi(cmd);
    if (numeric >= 400 && numeric <= 599) IrcErrorLine(cmd, p.size() >= 2 ? p.back() : std::string());
    switch (numeric) {
      case 1:  // welcome
        IrcPhase = net::TIrcPhase::Registered;
        if (!param(0).empty()) s.Nick = param(0);
        NickTries = 0;
        if (!JoinSent) {
          JoinSent = true;
          IrcSend(std::string("JOIN ") + kIrcChannel);
        }
        break;
      case 5:  // what the server supports
        for (size_t i = 1; i < p.size(); ++i)
          if (p[i].rfind("NICKLEN=", 0) == 0) {
            int32_t n = 0;
            if (os::ParseInt32(std::string_view(p[i]).substr(8), n) && n >= 1) s.NickLength = std::min(n, 64);
          }
        break;
      case 332:  // topic
        if (ourChannel(param(1))) ChatLine("Topic: " + param(2) + ".");
        break;
      case 353:  // names, possibly over several lines
        if (p.size() >= 3 && ourChannel(p[p.size() - 2])) {
          const std::string& names = p.back();
          size_t i = 0;
          while (i < names.size() && NamesPending.size() < kNamesCap) {
            const size_t end = std::min(names.find(' ', i), names.size());
            const std::string nick = WithoutModes(std::string_view(names).substr(i, end - i));
            if (!nick.empty()) NamesPending.push_back(nick);
            i = end + 1;
          }
        }
        break;
      case 366:  // end of names
        if (ourChannel(param(1))) {
          s.Users.assign(1, kUsersHeader);
          for (const std::string& nick : NamesPending) AddUser(nick);
          NamesPending.clear();
        }
        break;
      case 432:    // erroneous nick: the server's limit may be shorter
      case 433: {  // in use
        if (++NickTries > kNickTriesCap) break;
        std::string next = param(1).empty() ? s.Nick : param(1);
        if (next.size() > size_t(s.NickLength)) next.resize(size_t(s.NickLength));
        if (numeric == 432) {
          if (next.size() <= 1) break;
          next.pop_back();
        } else if (next.size() < size_t(s.NickLength)) {
          next += '_';
        } else {
          // At the limit "_" takes the place of the last letter.
          const size_t last = next.find_last_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
          if (last == std::string::npos) break;
          next[last] = '_';
        }
        // After registration the current nick stands; asking for it again ends the tries.
        if (IrcPhase == net::TIrcPhase::Registered && next == s.Nick) break;
        SendNick(next);
        break;
      }
      default:
        break;
    }
    return;
  }

  if (cmd == "PING") {
    IrcSend(p.empty() ? std::string("PONG") : "PONG :" + p[0]);
  } else if (cmd == "JOIN") {
    if (!ourChannel(param(0))) return;
    if (SameNick(m.Nick, s.Nick)) {
      ChatLine(std::string("Joined to ") + kIrcChannel + ".");
      ChatLine("Live!");
      s.IrcJoined = true;
      // Only a member may speak in a +n channel.
      IrcSend(std::string("PRIVMSG ") + kIrcChannel + " :kavnet: asd");
      const std::string wanted = NickFor(Front.NameEdit());
      if (wanted != s.Nick) SendNick(wanted);
    } else {
      ChatLine(m.Nick + " has joined " + param(0));
      AddUser(m.Nick);
    }
  } else if (cmd == "PRIVMSG") {
    const std::string target = param(0), text = param(1);
    if (!ourChannel(target) && !SameNick(target, s.Nick)) return;
    if (!text.empty() && text[0] == '\x01') {
      std::string body = text.substr(1);
      if (!body.empty() && body.back() == '\x01') body.pop_back();
      const size_t blank = body.find(' ');
      const std::string what = os::UpperCase(body.substr(0, blank));
      const std::string rest = blank == std::string::npos ? std::string() : body.substr(blank + 1);
      if (what == "ACTION")
        ChatLine(m.Nick + " " + rest);
      else if (what == "VERSION")
        CtcpReply(m.Nick, kVersionReply);
      else if (what == "CLIENTINFO")
        CtcpReply(m.Nick, kClientInfoReply);
    } else {
      ChatLine("~" + m.Nick + ": " + text);
    }
  } else if (cmd == "QUIT") {
    ChatLine(m.Nick + " quit (" + param(0) + ").");
    RemoveUser(m.Nick);
  } else if (cmd == "NICK") {
    const std::string to = param(0);
    if (to.empty()) return;
    if (SameNick(m.Nick, s.Nick)) {
      s.Nick = to;
      NickTries = 0;
      ReplaceUser(m.Nick, to);
      ChatLine("You are known as " + to);
    } else {
      ChatLine(m.Nick + " is known as " + to + ".");
      ReplaceUser(m.Nick, to);
    }
  } else if (cmd == "PART") {
    if (!ourChannel(param(0))) return;
    if (SameNick(m.Nick, s.Nick)) {
      s.Users.clear();
      s.IrcJoined = false;
    } else {
      RemoveUser(m.Nick);
    }
  } else if (cmd == "KICK") {
    if (!ourChannel(param(0))) return;
    if (SameNick(param(1), s.Nick)) {
      s.Users.clear();
      s.IrcJoined = false;
    } else {
      RemoveUser(param(1));
    }
  } else if (cmd == "TOPIC") {
    if (ourChannel(param(0))) ChatLine("Topic: " + param(1) + ".");
  }
}

bool TLobby::Impl::SendLobbyLine(const std::string& typed) {
  if (!IrcState.IrcJoined || IrcPhase != net::TIrcPhase::Registered) return false;
  std::string text = net::IrcClean(typed);
  const std::string head = std::string("PRIVMSG ") + kIrcChannel + " :";
  const size_t room = kSendCap - kRelayReserve - head.size();
  if (text.size() > room) text.resize(room);
  if (text.empty()) return false;
  IrcSend(head + text);
  ChatLine(">" + IrcState.Nick + ": " + text);
  return true;
}

void TLobby::Impl::AnnounceJoin(const std::string& note) {
  if (!IrcState.IrcJoined || IrcPhase != net::TIrcPhase::Registered) return;
  std::string text = net::IrcClean(note);
  text.erase(std::remove(text.begin(), text.end(), '\x01'), text.end());
  const std::string head = std::string("PRIVMSG ") + kIrcChannel + " :\x01" + "ACTION ";
  const size_t room = kSendCap - kRelayReserve - head.size() - 1;
  if (text.size() > room) text.resize(room);
  IrcSend(head + text + "\x01");
}

void TLobby::Impl::NameChanged(const std::string& name) {
  if (IrcPhase != net::TIrcPhase::Registered) return;
  const std::string wanted = NickFor(name);
  if (wanted != IrcState.Nick) {
    NickTries = 0;
    SendNick(wanted);
  }
}

void TLobby::Impl::QuitIrc(const std::string& reason) {
  if (IrcPhase == net::TIrcPhase::Connecting) {
    IrcGone("");
    return;
  }
  if (!IrcSocket.Connected() || IrcPhase == net::TIrcPhase::Quitting) return;
  const std::string clean = net::IrcClean(reason);
  IrcSend(clean.empty() ? std::string("QUIT") : "QUIT :" + clean);
  IrcPhase = net::TIrcPhase::Quitting;
  IrcStart = Clock.TickCount();
  IrcState.IrcJoined = false;
}

void TLobby::Impl::DisconnectIrc() {
  QuitIrc("");
  WaitFor(kIrcDisconnectLimit, [this] { return IrcPhase == net::TIrcPhase::Idle; });
  IrcGone("");
}
