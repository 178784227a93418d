// The chat lobby against a small scripted IRC server: registration, lines cut
// anywhere, multi-line NAMES, nick limits, an oversized line, and what the
// client may send.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LobbyRig.h"
#include "Peers.h"

namespace {

struct PeerRig {
  PeerRig(const std::string& name) : rig(Settings(server.Port())) { rig.front.nameEdit = name; }
  static TLobbySettings Settings(uint16_t port) {
    TLobbySettings s;
    s.IrcServer = "127.0.0.1";
    s.IrcPort = port;
    return s;
  }
  bool Until(const std::function<bool()>& done) { return rig.Until(done, [this] { server.Step(); }); }
  bool Sent(const std::string& line) {
    return Until([&] { return server.Count() && server.Received(0).find(line + "\r\n") != std::string::npos; });
  }
  size_t Count(const std::string& what) const {
    size_t n = 0;
    for (size_t at = 0; (at = server.Received(0).find(what, at)) != std::string::npos; ++at) ++n;
    return n;
  }
  void Say(const std::string& bytes) { server.Send(0, bytes); }
  void Settle() {
    for (int i = 0; i < 50; ++i) {
      server.Step();
      rig.lobby.Poll();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  // Registered and in the channel as `nick`.
  void Join(const std::string& nick) {
    rig.lobby.ConnectIrc();
    ASSERT_TRUE(Sent("USER Player 0 * :Player"));
    Say(":s 001 " + nick + " :Welcome\r\n");
    ASSERT_TRUE(Sent("JOIN #vexmoor"));
    Say(":" + nick + "!u@h JOIN :#vexmoor\r\n");
    ASSERT_TRUE(Until([&] { return rig.lobby.Irc().IrcJoined; }));
  }
  const TIrcLobbyState& Irc() const { return rig.lobby.Irc(); }

  Peer server;
  LobbyRig rig;
};

TEST(IrcPeer, RegistersJoinsOnceAndKeepsTheLists) {
  PeerRig t("^3Abc");
  TLobby& l = t.rig.lobby;
  l.ConnectIrc();
  ASSERT_TRUE(t.Sent("USER Player 0 * :Player"));
  EXPECT_EQ(t.server.Received(0), "NICK Abc\r\nUSER Player 0 * :Player\r\n");
  EXPECT_EQ(t.Irc().Chat, (std::vector<std::string>{"Connected to 127.0.0.1.", "Please wait..."}));

  // The welcome cut at every byte; the channel is joined after it, once.
  for (char ch : std::string(":s 001 Abc :Welcome\r\n:s 005 Abc CHANTYPES=# NICKLEN=5 :are supported\r\n")) {
    t.Say(std::string(1, ch));
    t.Settle();
  }
  ASSERT_TRUE(t.Sent("JOIN #vexmoor"));
  t.Say(":s 001 Abc :Welcome again\r\n");
  t.Settle();
  EXPECT_EQ(t.Count("JOIN"), 1u);
  EXPECT_FALSE(l.Irc().IrcJoined);
  EXPECT_FALSE(l.SendLobbyLine("too early"));

  // The greeting goes once the channel takes us.
  t.Say(":Abc!u@h JOIN :#vexmoor\r\n");
  ASSERT_TRUE(t.Sent("PRIVMSG #vexmoor :kavnet: asd"));
  EXPECT_TRUE(t.Irc().IrcJoined);

  // NAMES over two lines, mode prefixes dropped.
  t.Say(":s 353 Abc = #vexmoor :@Op +Voice\r\n");
  t.Settle();
  EXPECT_TRUE(t.Irc().Users.empty());
  t.Say(":s 353 Abc = #vexmoor :%Half &Adm ~Own @+Both Abc\r\n:s 366 Abc #vexmoor :End of NAMES list\r\n");
  ASSERT_TRUE(t.Until([&] { return !t.Irc().Users.empty(); }));
  EXPECT_EQ(t.Irc().Users, (std::vector<std::string>{"|Users joined", "|Op", "|Voice", "|Half", "|Adm", "|Own",
                                                     "|Both", "|Abc"}));

  // A line over 8 KiB is dropped up to its end; the next one is read.
  for (int i = 0; i < 9; ++i) t.Say(std::string(1000, 'x'));
  t.Say("\r\n:Bob!u@h PRIVMSG #vexmoor :after\r\n");
  ASSERT_TRUE(t.Until([&] { return !t.Irc().Chat.empty() && t.Irc().Chat.back() == "~Bob: after"; }));
  for (const auto& [line, colour] : t.rig.front.console) EXPECT_EQ(line.find("xxxxxxxx"), std::string::npos);

  t.Say(":s PING :tok123\r\n");
  EXPECT_TRUE(t.Sent("PONG :tok123"));

  // The server's NICKLEN cuts the nick; a 432 cuts it further.
  l.NameChanged("Abcdefgh");
  ASSERT_TRUE(t.Sent("NICK Abcde"));
  t.Say(":s 432 Abc Abcde :Erroneous Nickname\r\n");
  ASSERT_TRUE(t.Sent("NICK Abcd"));
  t.Say(":Abc!u@h NICK :Abcd\r\n");
  ASSERT_TRUE(t.Until([&] { return t.Irc().Nick == "Abcd"; }));
  EXPECT_TRUE(Has(t.Irc().Users, "|Abcd"));
  EXPECT_FALSE(Has(t.Irc().Users, "|Abc"));
  EXPECT_EQ(t.Irc().Chat.back(), "You are known as Abcd");
  // At the limit "_" replaces the last letter.
  l.NameChanged("Xyzvwq");
  ASSERT_TRUE(t.Sent("NICK Xyzvw"));
  t.Say(":s 433 Abcd Xyzvw :Nickname already in use\r\n");
  ASSERT_TRUE(t.Sent("NICK Xyzv_"));

  // Others: nick change (any case), quit, part; a quit of a stranger removes nothing.
  t.Say(":OP!u@h NICK :Boss\r\n:Voice!u@h QUIT :gone home\r\n:Half!u@h PART #vexmoor\r\n:Ghost!u@h QUIT :boo\r\n");
  ASSERT_TRUE(t.Until([&] { return t.Irc().Chat.back() == "Ghost quit (boo)."; }));
  EXPECT_EQ(t.Irc().Users,
            (std::vector<std::string>{"|Users joined", "|Boss", "|Adm", "|Own", "|Both", "|Abcd"}));
  const std::vector<std::string> tail(t.Irc().Chat.end() - 3, t.Irc().Chat.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"OP is known as Boss.", "Voice quit (gone home).", "Ghost quit (boo)."}));

  // Numeric errors go to the console in red, raw lines in green.
  const size_t mark = t.rig.front.console.size();
  t.Say(":s 482 Abcd #vexmoor :You're not channel operator\r\n");
  ASSERT_TRUE(t.Until([&] { return !t.rig.front.Lines(mark).empty(); }));
  EXPECT_EQ(t.rig.front.console.back(), std::make_pair(std::string("IRC Error: 482 You're not channel operator"),
                                                       kLobbyRed));
  EXPECT_EQ(t.rig.front.console.front().second, kLobbyGreen);

  // The last 15 of 20 lines stay.
  for (int i = 1; i <= 20; ++i) t.Say(":Bob!u@h PRIVMSG #vexmoor :line " + std::to_string(i) + "\r\n");
  ASSERT_TRUE(t.Until([&] { return t.Irc().Chat.back() == "~Bob: line 20"; }));
  EXPECT_EQ(t.Irc().Chat.size(), 15u);
  EXPECT_EQ(t.Irc().Chat.front(), "~Bob: line 6");

  // Own lines: no CR, LF or NUL, never past 512 bytes, nothing when empty.
  EXPECT_FALSE(l.SendLobbyLine(""));
  EXPECT_FALSE(l.SendLobbyLine("\r\n"));
  ASSERT_TRUE(l.SendLobbyLine(std::string("hi\r\nQUIT :x\0y", 13)));
  ASSERT_TRUE(t.Sent("PRIVMSG #vexmoor :hiQUIT :xy"));
  EXPECT_EQ(t.Irc().Chat.back(), ">Abcd: hiQUIT :xy");
  ASSERT_TRUE(l.SendLobbyLine(std::string(600, 'w')));
  l.AnnounceJoin("joined server: 10.0.0.1\r\nQUIT :x\x01:22091");
  ASSERT_TRUE(t.Sent("PRIVMSG #vexmoor :\x01" "ACTION joined server: 10.0.0.1QUIT :x:22091\x01"));

  // An own kick empties the list; nothing more is said in the channel.
  t.Say(":Boss!u@h KICK #vexmoor Abcd :bye\r\n");
  ASSERT_TRUE(t.Until([&] { return !t.Irc().IrcJoined; }));
  EXPECT_TRUE(t.Irc().Users.empty());
  EXPECT_FALSE(l.SendLobbyLine("still here?"));
  const size_t before = t.server.Received(0).size();
  l.AnnounceJoin("joined server: 10.0.0.1:22091");
  t.Settle();
  EXPECT_EQ(t.server.Received(0).size(), before);

  // Quit whenever connected.
  l.QuitIrc();
  ASSERT_TRUE(t.Sent("QUIT :Closed multiplayer menu"));
  t.server.Close(0);
  ASSERT_TRUE(t.Until([&] { return !l.IrcConnected(); }));

  const std::string& sent = t.server.Received(0);
  size_t start = 0;
  for (size_t end; (end = sent.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = sent.substr(start, end - start);
    EXPECT_LE(line.size() + 2, 512u);
    EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)), std::string::npos) << line;
  }
  EXPECT_EQ(start, sent.size());
}

TEST(IrcPeer, ANameWithoutLettersKeepsItsRandomNick) {
  PeerRig t("1234");
  TLobby& l = t.rig.lobby;
  l.ConnectIrc();
  ASSERT_TRUE(t.Until([&] { return t.server.Count() && t.Count("USER") == 1; }));
  const std::string nick = t.Irc().Nick;
  ASSERT_EQ(nick.size(), 5u);
  EXPECT_TRUE(t.Sent("NICK " + nick));
  t.Say(":s 001 " + nick + " :Welcome\r\n:" + nick + "!u@h JOIN #vexmoor\r\n");
  ASSERT_TRUE(t.Until([&] { return t.Irc().IrcJoined; }));
  l.NameChanged("5678");
  t.Settle();
  EXPECT_EQ(t.Count("NICK"), 1u);
  EXPECT_EQ(t.Irc().Nick, nick);
}

TEST(IrcPeer, CtcpRepliesAndAFloodOfThem) {
  PeerRig t("Abc");
  t.Join("Abc");
  t.Say(":Bob!u@h PRIVMSG Abc :\x01VERSION\x01\r\n");
  EXPECT_TRUE(t.Sent("NOTICE Bob :\x01VERSION 1.7\x01"));
  // Within the second after a reply, requests go unanswered.
  t.Say(":Bob!u@h PRIVMSG Abc :\x01VERSION\x01\r\n:Bob!u@h PRIVMSG Abc :\x01VERSION\x01\r\n");
  t.Settle();
  EXPECT_EQ(t.Count("NOTICE"), 1u);
  t.rig.clock.tick += 1000;
  t.Say(":Bob!u@h PRIVMSG #vexmoor :\x01" "CLIENTINFO\x01\r\n:Bob!u@h PRIVMSG #vexmoor :\x01" "ACTION waves\x01\r\n");
  EXPECT_TRUE(t.Sent("NOTICE Bob :\x01" "CLIENTINFO KAV Net 2007 IRC built-in client\x01"));
  ASSERT_TRUE(t.Until([&] { return t.Irc().Chat.back() == "Bob waves"; }));
}

TEST(IrcPeer, AFailedConnectShowsAsAnError) {
  TLobbySettings s;
  s.IrcServer = "127.0.0.1";
  s.IrcPort = ClosedPort();
  LobbyRig rig(s);
  rig.lobby.ConnectIrc();
  ASSERT_TRUE(rig.Until([&] { return !rig.front.Lines().empty(); }));
  EXPECT_EQ(rig.front.console.back().first.rfind("IRC Error: 0 Could not connect to 127.0.0.1: ", 0), 0u)
      << rig.front.console.back().first;
  EXPECT_EQ(rig.front.console.back().second, kLobbyRed);
  EXPECT_FALSE(rig.lobby.IrcConnected());

  // No server set: no chat lobby at all.
  LobbyRig none;
  none.lobby.ConnectIrc();
  none.lobby.Poll();
  EXPECT_TRUE(none.front.console.empty());
  EXPECT_TRUE(none.lobby.Irc().Chat.empty());
}

TEST(IrcPeer, AConnectThatHangsEndsAfterFiveSeconds) {
  // A listener that never accepts: once its queue is full, the kernel drops
  // further connection requests and a connect hangs.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    const int f = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(f);
  }
  usleep(50000);
  TLobbySettings s;
  s.IrcServer = "127.0.0.1";
  s.IrcPort = ntohs(a.sin_port);
  LobbyRig rig(s);
  rig.lobby.ConnectIrc();
  for (int i = 0; i < 20; ++i) rig.lobby.Poll();
  EXPECT_TRUE(rig.front.Lines().empty());
  rig.clock.tick += kLobbyWaitLimit;
  rig.lobby.Poll();
  EXPECT_EQ(rig.front.Lines(), std::vector<std::string>{"IRC Error: 0 Could not connect to 127.0.0.1: Timed out."});
  EXPECT_FALSE(rig.lobby.IrcConnected());
  for (int f : fillers) close(f);
  close(listener);
}

}  // namespace
