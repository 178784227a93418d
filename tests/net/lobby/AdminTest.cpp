// The administrator link against a scripted administrator service, from a
// client in a session with the fake game server.
#include <gtest/gtest.h>

#include "LobbyRig.h"
#include "Peers.h"
#include "ServerRig.h"

namespace {

constexpr const char* kGranted = "Server: access granted. Result:";

struct AdminRig {
  AdminRig() : lobby(TLobbySettings{}, &session.rig) {
    lobby.untilStep = 0;
    lobby.front.onWait = [this] { StepPeers(); };
    session.Join();
  }
  void StepPeers() {
    session.server.Step();
    admin.Step();
    lobby.clock.tick += 10;
  }
  std::string Port() const { return std::to_string(admin.Port()); }
  // The request on the newest link, once it is all there.
  std::string Request(size_t bytes) {
    EXPECT_TRUE(lobby.Until([&] { return admin.Count() > 0 && admin.Received(admin.Count() - 1).size() >= bytes; },
                            [this] { admin.Step(); }));
    return admin.Count() ? admin.Received(admin.Count() - 1) : std::string();
  }
  void Settle() {
    for (int i = 0; i < 50; ++i) {
      admin.Step();
      lobby.lobby.Poll();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  bool PasswordShown(const std::string& password) const {
    for (const auto& [line, colour] : lobby.front.console)
      if (line.find(password) != std::string::npos) return true;
    return false;
  }

  ServerRig session;
  Peer admin;
  LobbyRig lobby;
};

TEST(AdminLink, PrintsTheAnswerLineByLine) {
  struct Case {
    const char* what;
    std::string answer;
    enum { Open, Close, Quiet } end;
    std::vector<std::string> lines;
  } cases[] = {
      {"denied", "!psdnd", Case::Open, {"Server: access denied."}},
      {"two lines", "one<br/>two<br/>", Case::Open, {kGranted, " >one", " >two"}},
      {"last part without a break", "one<br/>two", Case::Close, {kGranted, " >one"}},
      {"no break, then closed", "plain text", Case::Close, {kGranted, "plain text"}},
      {"no break, then quiet", "quiet text", Case::Quiet, {kGranted, "quiet text"}},
  };
  AdminRig t;
  for (const Case& c : cases)
    for (bool split : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (split ? ", split at every byte" : ""));
      const size_t mark = t.lobby.front.console.size();
      t.lobby.lobby.Login(t.Port() + " secret");
      ASSERT_EQ(t.Request(15), "!u=secret!adevn");
      const size_t link = t.admin.Count() - 1;
      if (split) {
        for (char ch : c.answer) {
          t.admin.Send(link, std::string(1, ch));
          t.Settle();
        }
      } else {
        t.admin.Send(link, c.answer);
      }
      t.Settle();
      if (c.end == Case::Close) t.admin.Close(link);
      if (c.end == Case::Quiet) t.lobby.clock.tick += 500;
      t.lobby.Until([&] { return t.lobby.front.Lines(mark).size() >= c.lines.size(); }, [&] { t.admin.Step(); });
      t.Settle();
      EXPECT_EQ(t.lobby.front.Lines(mark), c.lines);
    }
  // The colours of the three kinds of line.
  const auto& console = t.lobby.front.console;
  const auto colourOf = [&](const std::string& line) {
    for (const auto& [text, colour] : console)
      if (text == line) return colour;
    return -1;
  };
  EXPECT_EQ(colourOf("Server: access denied."), kLobbyRed);
  EXPECT_EQ(colourOf(kGranted), kAdminCyan);
  EXPECT_EQ(colourOf(" >one"), kAdminText);
  EXPECT_FALSE(t.PasswordShown("secret"));
}

TEST(AdminLink, TheServerJudgesThePassword) {
  AdminRig t;
  for (const char* password : {"wrong", "secret"}) {
    SCOPED_TRACE(password);
    const size_t mark = t.lobby.front.console.size();
    t.lobby.lobby.Login(t.Port() + " " + password);
    const std::string request = t.Request(9 + std::string(password).size());
    t.admin.Send(t.admin.Count() - 1, request == "!u=secret!adevn" ? "Welcome<br/>" : "!psdnd");
    t.lobby.Until([&] { return !t.lobby.front.Lines(mark).empty(); }, [&] { t.admin.Step(); });
    t.Settle();
    if (std::string(password) == "secret")
      EXPECT_EQ(t.lobby.front.Lines(mark), (std::vector<std::string>{kGranted, " >Welcome"}));
    else
      EXPECT_EQ(t.lobby.front.Lines(mark), std::vector<std::string>{"Server: access denied."});
  }
  EXPECT_FALSE(t.PasswordShown("secret"));
  EXPECT_FALSE(t.PasswordShown("wrong"));
}

TEST(AdminLink, RequestsOfTheAdCommand) {
  struct Case {
    const char* typed;
    const char* request;
  } cases[] = {
      {"PLAYERLIST", "!u=pw!adplr"},
      {"PlayerList", "!u=pw!adplr"},
      {"update", "!u=pw!adevn"},
      {"kick Bob", "!u=pw!adexckick Bob"},
      {"Say Hello World", "!u=pw!adexcSay Hello World"},
  };
  AdminRig t;
  // Everything after a second blank is the password.
  t.lobby.lobby.Login(t.Port() + " not pw");
  ASSERT_EQ(t.Request(11), "!u=pw!adevn");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const size_t links = t.admin.Count();
    t.lobby.lobby.Ad(c.typed);
    const std::string expected = c.request;
    EXPECT_EQ(t.Request(expected.size()), expected);
    EXPECT_EQ(t.admin.Count(), links + 1);  // one link per request
  }
  EXPECT_FALSE(t.PasswordShown("pw"));
  // At program end the password is gone.
  t.lobby.lobby.ForgetAdminPassword();
  t.lobby.lobby.Ad("PLAYERLIST");
  EXPECT_EQ(t.Request(9), "!u=!adplr");
}

TEST(AdminLink, Failures) {
  struct Case {
    const char* what;
    bool session;
    std::string command;  // "LOGIN ..." or "AD ..."
    const char* line;
  };
  const std::string closed = std::to_string(ClosedPort());
  const Case cases[] = {
      {"login offline", false, "LOGIN 22000 pw", "Could not use it offline."},
      {"ad offline", false, "AD PLAYERLIST", "Could not use it offline."},
      {"port no number", true, "LOGIN port pw", "Type mismatch."},
      {"login, nothing listening", true, "LOGIN " + closed + " pw", "Could not reach the server."},
      // The port of the last login, where nothing listens.
      {"ad, nothing listening", true, "AD PLAYERLIST", "Could not reach the server. Please log-in first!"},
  };
  AdminRig session;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LobbyRig offline;
    LobbyRig& rig = c.session ? session.lobby : offline;
    const size_t mark = rig.front.console.size();
    if (c.command.rfind("LOGIN ", 0) == 0)
      rig.lobby.Login(c.command.substr(6));
    else
      rig.lobby.Ad(c.command.substr(3));
    ASSERT_EQ(rig.front.console.size(), mark + 1);
    EXPECT_EQ(rig.front.console.back(), std::make_pair(std::string(c.line), kLobbyRed));
  }
}

}  // namespace
