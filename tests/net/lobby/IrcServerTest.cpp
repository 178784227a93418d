// The chat lobby on a real IRC server: an ngircd the test starts on a free
// loopback port, with a raw client as the other user.
#include <gtest/gtest.h>

#include <algorithm>

#include "LobbyRig.h"
#include "Peers.h"

namespace {

class IrcServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!irc.Running()) GTEST_SKIP() << irc.Why();
  }

  LobbyRig& Lobby(const std::string& name) {
    TLobbySettings s;
    s.IrcServer = "127.0.0.1";
    s.IrcPort = irc.Port();
    lobbies.push_back(std::make_unique<LobbyRig>(s));
    lobbies.back()->front.nameEdit = name;
    return *lobbies.back();
  }
  // A user of the server, registered; `channel` joins #vexmoor first.
  RawIrc& User(const std::string& nick, bool channel) {
    users.push_back(std::make_unique<RawIrc>(irc.Port(), nick));
    RawIrc& u = *users.back();
    EXPECT_TRUE(Until([&] { return u.Find({" 001 "}) >= 0; }));
    if (channel) {
      u.Send("JOIN #vexmoor");
      EXPECT_TRUE(Until([&] { return u.Find({" 366 "}) >= 0; }));
    }
    return u;
  }
  bool Until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return done();
      for (auto& u : users) u->Step();
      for (auto& l : lobbies) {
        l->lobby.Poll();
        l->clock.tick += 1;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  bool Joined(LobbyRig& l) {
    return Until([&] { return l.lobby.Irc().IrcJoined && !l.lobby.Irc().Users.empty(); });
  }
  bool ChatHas(LobbyRig& l, const std::string& line) { return Until([&] { return Has(l.lobby.Irc().Chat, line); }); }
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  Ngircd irc;
  std::vector<std::unique_ptr<LobbyRig>> lobbies;
  std::vector<std::unique_ptr<RawIrc>> users;
};

TEST_F(IrcServer, ChatsWithAnotherUser) {
  RawIrc& bob = User("Bob", true);
  bob.Send("TOPIC #vexmoor :Be nice");
  LobbyRig& me = Lobby("^2Ab1_c");
  TLobby& l = me.lobby;
  l.ConnectIrc();
  ASSERT_TRUE(Joined(me));
  const auto& irc = l.Irc();
  EXPECT_EQ(irc.Nick, "Abc");
  EXPECT_EQ(Sorted(irc.Users), (std::vector<std::string>{"|Abc", "|Bob", "|Users joined"}));
  for (const char* line : {"Connected to 127.0.0.1.", "Please wait...", "Joined to #vexmoor.", "Live!",
                           "Topic: Be nice."})
    EXPECT_TRUE(Has(irc.Chat, line)) << line;
  // The greeting comes after the join, so a +n channel takes it.
  ASSERT_TRUE(Until([&] { return bob.Find({":Abc!", "PRIVMSG #vexmoor :kavnet: asd"}) >= 0; }));
  EXPECT_LT(bob.Find({":Abc!", "JOIN"}), bob.Find({":Abc!", "kavnet: asd"}));

  bob.Send("PRIVMSG #vexmoor :hello");
  bob.Send("PRIVMSG #vexmoor :\x01" "ACTION waves\x01");
  EXPECT_TRUE(ChatHas(me, "~Bob: hello"));
  EXPECT_TRUE(ChatHas(me, "Bob waves"));

  ASSERT_TRUE(l.SendLobbyLine("hi there"));
  EXPECT_EQ(irc.Chat.back(), ">Abc: hi there");
  EXPECT_TRUE(Until([&] { return bob.Find({":Abc!", "PRIVMSG #vexmoor :hi there"}) >= 0; }));
  // An address from a lobby record carries no second command.
  l.AnnounceJoin("joined server: 10.0.0.1\r\nPART #vexmoor\r\n:22091");
  EXPECT_TRUE(Until([&] {
    return bob.Find({":Abc!", "PRIVMSG #vexmoor :\x01" "ACTION joined server: 10.0.0.1PART #vexmoor:22091\x01"}) >= 0;
  }));

  bob.Send("PRIVMSG Abc :\x01VERSION\x01");
  EXPECT_TRUE(Until([&] { return bob.Find({":Abc!", "NOTICE Bob :\x01VERSION 1.7\x01"}) >= 0; }));
  me.clock.tick += 1000;
  bob.Send("PRIVMSG Abc :\x01" "CLIENTINFO\x01");
  EXPECT_TRUE(Until([&] {
    return bob.Find({":Abc!", "NOTICE Bob :\x01" "CLIENTINFO KAV Net 2007 IRC built-in client\x01"}) >= 0;
  }));

  bob.Send("NICK Bobby");
  EXPECT_TRUE(ChatHas(me, "Bob is known as Bobby."));
  EXPECT_TRUE(Has(irc.Users, "|Bobby"));
  EXPECT_FALSE(Has(irc.Users, "|Bob"));
  l.NameChanged("Carl");
  EXPECT_TRUE(ChatHas(me, "You are known as Carl"));
  EXPECT_TRUE(Has(irc.Users, "|Carl"));
  EXPECT_TRUE(Until([&] { return bob.Find({":Abc!", "NICK", "Carl"}) >= 0; }));

  bob.Send("PART #vexmoor");
  EXPECT_TRUE(Until([&] { return !Has(irc.Users, "|Bobby"); }));
  bob.Send("JOIN #vexmoor");
  EXPECT_TRUE(ChatHas(me, "Bobby has joined #vexmoor"));
  EXPECT_TRUE(Has(irc.Users, "|Bobby"));
  bob.Send("QUIT :bye");
  // ngircd quotes a user's reason.
  EXPECT_TRUE(ChatHas(me, "Bobby quit (\"bye\").")) << ::testing::PrintToString(irc.Chat);
  EXPECT_EQ(Sorted(irc.Users), (std::vector<std::string>{"|Carl", "|Users joined"}));
}

TEST_F(IrcServer, AKickEmptiesTheList) {
  RawIrc& op = User("Op", true);
  LobbyRig& me = Lobby("Abc");
  me.lobby.ConnectIrc();
  ASSERT_TRUE(Joined(me));
  op.Send("KICK #vexmoor Abc :out");
  ASSERT_TRUE(Until([&] { return !me.lobby.Irc().IrcJoined; }));
  EXPECT_TRUE(me.lobby.Irc().Users.empty());
  EXPECT_FALSE(me.lobby.SendLobbyLine("let me back"));
  // Still connected: leaving the window quits.
  me.lobby.QuitIrc();
  EXPECT_TRUE(Until([&] { return op.Find({"Closed multiplayer menu"}) >= 0 || !me.lobby.IrcConnected(); }));
  EXPECT_TRUE(Until([&] { return !me.lobby.IrcConnected(); }));
}

TEST_F(IrcServer, NicksTakenOrTooLong) {
  struct Case {
    const char* taken;
    const char* name;
    const char* nick;
  } cases[] = {
      {"Abc", "Abc", "Abc_"},
      {"Zed", "Abcdefghij", "Abcdefghi"},
      {"Abcdefghi", "Abcdefghij", "Abcdefgh_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawIrc& other = User(c.taken, false);
    LobbyRig& me = Lobby(c.name);
    me.lobby.ConnectIrc();
    ASSERT_TRUE(Joined(me));
    EXPECT_EQ(me.lobby.Irc().Nick, c.nick);
    EXPECT_TRUE(Has(me.lobby.Irc().Users, std::string("|") + c.nick));
    me.lobby.Shutdown();
    other.Send("QUIT");
    EXPECT_FALSE(me.lobby.IrcConnected());
  }
}

TEST_F(IrcServer, TwoLobbiesTalkAndLeave) {
  LobbyRig& ann = Lobby("Ann");
  LobbyRig& ben = Lobby("Ben");
  ann.lobby.ConnectIrc();
  ASSERT_TRUE(Joined(ann));
  ben.lobby.ConnectIrc();
  ASSERT_TRUE(Joined(ben));
  EXPECT_TRUE(ChatHas(ann, "Ben has joined #vexmoor"));
  EXPECT_TRUE(Until([&] { return Has(ann.lobby.Irc().Users, "|Ben"); }));
  ASSERT_TRUE(ann.lobby.SendLobbyLine("hello Ben"));
  EXPECT_TRUE(ChatHas(ben, "~Ann: hello Ben"));
  ben.lobby.AnnounceJoin("joined server: 127.0.0.1:22091");
  EXPECT_TRUE(ChatHas(ann, "Ben joined server: 127.0.0.1:22091"));

  // Program end: the disconnect is bounded and done.
  ben.front.onWait = [&] {
    ann.lobby.Poll();
    ben.clock.tick += 5;
  };
  ben.lobby.Shutdown();
  EXPECT_FALSE(ben.lobby.IrcConnected());
  EXPECT_TRUE(Until([&] { return !Has(ann.lobby.Irc().Users, "|Ben"); }));
  EXPECT_EQ(ann.lobby.Irc().Chat.back().rfind("Ben quit (", 0), 0u);
  ann.lobby.QuitIrc();
  EXPECT_TRUE(Until([&] { return !ann.lobby.IrcConnected(); }));
}

}  // namespace
