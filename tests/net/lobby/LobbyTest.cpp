// The lobby's small pieces: nicks from names, the local address, settings.
#include <gtest/gtest.h>

#include <regex>

#include "LobbyRig.h"
#include "MapFixture.h"
#include "platform/os/IniFile.h"

namespace {

TEST(Lobby, NicksFromPlayerNames) {
  struct Case {
    const char* name;
    const char* nick;  // nullptr: five random letters
  } cases[] = {
      {"^2Ab1_c", "Abc"},
      {"Nick", "Nick"},
      {"[Anonymous]", "Anonymous"},
      {"Zo\xEB\xDF-9x", "Zox"},
      {"12345", nullptr},
      {"", nullptr},
      {"^1^9", nullptr},
  };
  TSeededRandom random(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string nick = MakeIrcNick(c.name, random);
    if (c.nick) {
      EXPECT_EQ(nick, c.nick);
      continue;
    }
    ASSERT_EQ(nick.size(), 5u);
    for (char ch : nick) EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) << nick;
  }
  // Both cases come up.
  std::string letters;
  for (int i = 0; i < 20; ++i) letters += MakeIrcNick("", random);
  EXPECT_NE(letters.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
  EXPECT_NE(letters.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
}

TEST(Lobby, LocalAddressIsDotted) {
  const std::string ip = GetLocalIP();
  std::smatch m;
  ASSERT_TRUE(std::regex_match(ip, m, std::regex(R"((\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3}))"))) << ip;
  for (size_t i = 1; i <= 4; ++i) EXPECT_LE(std::stoi(m[i].str()), 255);
}

TEST(Lobby, SettingsFromUserIni) {
  struct Case {
    const char* ini;
    TLobbySettings want;
  } cases[] = {
      {"[Player]\nname=Nick\n", {"", "tx58203", "", 6667}},
      {"[Lobby]\nserver = lobby.example:8080 \ncode=abc\n[IRC]\nserver=irc.example\nport=7000\n",
       {"lobby.example:8080", "abc", "irc.example", 7000}},
      {"[IRC]\nserver=irc.example\nport=70000\n", {"", "tx58203", "irc.example", 6667}},
      {"[IRC]\nport=none\n", {"", "tx58203", "", 6667}},
  };
  MapFixture fx;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    fx.Write("Config/user.ini", c.ini);
    const TLobbySettings s = ReadLobbySettings(os::IniFile(fx.Path("Config/user.ini")));
    EXPECT_EQ(s.LobbyServer, c.want.LobbyServer);
    EXPECT_EQ(s.LobbyCode, c.want.LobbyCode);
    EXPECT_EQ(s.IrcServer, c.want.IrcServer);
    EXPECT_EQ(s.IrcPort, c.want.IrcPort);
  }
}

TEST(Lobby, RunsWithoutWindows) {
  NetRig net(false);
  TNullLobbyFrontEnd front;
  os::FakeClock clock;
  TSeededRandom random(1);
  TLobby lobby(*net.net, front, clock, random, TLobbySettings{});
  lobby.OpenBrowser();
  lobby.SelectServerRow(1);
  lobby.UseSelectedServer();
  lobby.ConnectIrc();
  EXPECT_FALSE(lobby.SendLobbyLine("hello"));
  lobby.Login("22000 pw");
  lobby.Ad("PLAYERLIST");
  lobby.Poll();
  lobby.Shutdown();
  EXPECT_FALSE(lobby.IrcConnected());
  EXPECT_EQ(lobby.ProbeCount(), 0u);
}

}  // namespace
