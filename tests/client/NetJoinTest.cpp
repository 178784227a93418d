// The game window joins a fake game server on 127.0.0.1: from the join
// window by the mouse and typed text, and from the console; then the
// server's moves, shot and chat reach the world, and the game is left.
// The whole client runs in process through RunGame, on a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FakeServer.h"
#include "GameFolder.h"
#include "Wire.h"
#include "client/Console.h"
#include "client/Game.h"
#include "client/Menus.h"
#include "net/NetGame.h"
#include "world/Map.h"

namespace {

// The loop's clock. Each pass of the loop is one tick (25 ms). Inside a pass
// the program may wait on the network (the connect, leaving); time goes on
// there too, 5 ms a reading (a wait's slice), and the server runs, so that every
// wait ends as it would against a real server.
class ServerClock final : public os::FakeClock {
 public:
  std::function<void()> onRead;
  uint32_t TickCount() override {
    if (onRead) onRead();
    return tick;
  }
};

// A scenario: steps run once a tick, each until it returns true, within a
// budget of ticks. The window closes after the last step, or at the first
// step that runs out of ticks.
class Scenario {
 public:
  void Then(std::string what, std::function<bool(TMainForm&)> run, int32_t budget = 200) {
    steps_.push_back({std::move(what), std::move(run), budget});
  }
  void Tick(TMainForm& f) {
    if (next_ >= steps_.size()) return f.Quit();
    Step& s = steps_[next_];
    if (s.run(f)) {
      spent_ = 0;
      if (++next_ == steps_.size()) f.Quit();
    } else if (++spent_ > s.budget) {
      ADD_FAILURE() << "no \"" << s.what << "\" within " << s.budget << " ticks";
      f.Quit();
    }
  }
  bool Finished() const { return next_ == steps_.size(); }

 private:
  struct Step {
    std::string what;
    std::function<bool(TMainForm&)> run;
    int32_t budget;
  };
  std::vector<Step> steps_;
  size_t next_ = 0;
  int32_t spent_ = 0;
};

// Window events as SDL delivers them.
void Push(SDL_Event e) {
  e.common.timestamp = SDL_GetTicks();
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}
void Key(TMainForm& f, SDL_Scancode sc) {
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(f.Window());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    Push(e);
  }
}
void Text(TMainForm& f, const std::string& text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(f.Window());
  text.copy(e.text.text, sizeof e.text.text - 1);
  Push(e);
}
// Moves the mouse so that the cursor lands on a point of the 640 x 480
// design, and clicks the left button there.
void ClickAt(TMainForm& f, int32_t x, int32_t y) {
  const TClient& c = f.Client();
  // The cursor moves by half the mouse's movement (sensitivity 1) times the scale.
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.windowID = SDL_GetWindowID(f.Window());
  m.motion.xrel = int32_t(std::lround((float(x) * c.ScaleX - c.CursorX) * 2 / c.ScaleX));
  m.motion.yrel = int32_t(std::lround((float(y) * c.ScaleY - c.CursorY) * 2 / c.ScaleY));
  Push(m);
  for (bool down : {true, false}) {
    SDL_Event b{};
    b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    b.button.windowID = SDL_GetWindowID(f.Window());
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(b);
  }
}
// A typed console line, closed with Enter.
void ConsoleLine(TMainForm& f, const std::string& line) {
  Text(f, line);
  Key(f, SDL_SCANCODE_RETURN);
}

// The middle of a widget, in design pixels.
struct Spot {
  int32_t x, y;
};
template <class W>
Spot Middle(const W* w) {
  EXPECT_TRUE(w);
  return w ? Spot{w->Left + w->Width / 2, w->Top + w->Height / 2} : Spot{0, 0};
}

bool Shown(const TCommunicator& feed, const std::string& line) {
  return std::find(feed.Lines.begin(), feed.Lines.end(), line) != feed.Lines.end();
}

int32_t SlotOf(const TWorld& w, int32_t id) {
  for (size_t i = 0; i < w.Match.PlayerList.size(); ++i)
    if (w.Match.PlayerList[i].Id == id) return int32_t(i);
  return -1;
}

// A game folder with the map the server plays, a fake server, and the run
// options that step the server and the clock.
class NetJoin : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    g.WriteSampleMap("DM_Net");
    g.WriteWaterFrames();
    WriteFlatPictures(g);
    clock.tick = 1000;
    clock.onRead = [this] {
      server.Poll();
      clock.tick += 5;
    };
    o.Clock = &clock;
    o.Pace = false;
    o.CloseAfterTicks = 3000;  // a bound; the scenario closes the window long before
    o.BeforePass = [this](TMainForm&) {
      server.Step();
      clock.counter += 25000;
      clock.tick += 25;
    };
    o.OnTick = [this](TMainForm& f) { play.Tick(f); };
  }
  void TearDown() override {
    clock.onRead = nullptr;
    WindowTest::TearDown();
  }

  void Run() {
    StartupState st = g.State();
    StartupServices svc = StartupServices::System();
    EXPECT_EQ(RunGame(st, svc, o), 0);
    EXPECT_TRUE(play.Finished());
  }

  // Steps: the main menu takes input once its fade is over.
  void MenuReady() {
    play.Then("the main menu", [](TMainForm& f) { return f.Client().MainMenuShown && f.Client().FadeCounter == 15; });
  }
  // Steps: what a server does for a client that has connected: the data
  // check of the map, Bob (7) joins, then the welcome with own id 5.
  void ServerWelcomes() {
    play.Then("the game connection", [this](TMainForm& f) {
      if (!server.HasClient()) return false;
      const TWorld& w = *f.Client().World;
      server.Send(std::string(Msg(-2)
                                  .I32(FileByteSum(g.Path("Maps/DM_Net/map.kav3")))
                                  .I32(MapCollisionSum(w))
                                  .I32(FileByteSum(g.Path("Maps/DM_Net/map.ini")))) +
                  std::string(Msg(-1).I16(7).Text("Bob")) +
                  std::string(Msg(1).I16(5).I16(0).I16(0).I16(0).I16(0).I16(0).I16(0).I16(-1).I16(0).I16(0).I16(-1)));
      return true;
    });
    play.Then("the game", [](TMainForm& f) { return f.Client().World->InGame; });
    play.Then("the client in game", [this](TMainForm& f) {
      const TClient& c = f.Client();
      const TWorld& w = *c.World;
      EXPECT_FALSE(w.LocalGame);
      EXPECT_FALSE(c.MenuMode);
      EXPECT_FALSE(w.MapReadyWait);
      EXPECT_EQ(w.Map.MapName, "DM_Net");
      EXPECT_EQ(w.Match.MyId, 5);
      EXPECT_EQ(w.Services.Clock, &clock);
      EXPECT_TRUE(c.Net->GameConnected());
      EXPECT_EQ(server.infoConnections, 1);
      EXPECT_EQ(server.clientsAccepted, 1);
      return true;
    });
  }

  GameFolder g;
  FakeServer server;
  ServerClock clock;
  TRunOptions o;
  Scenario play;
};

TEST_F(NetJoin, FromTheJoinWindowByMouseAndKeysAndOutByTheInGameMenu) {
  const std::string gamePort = std::to_string(server.GamePort()), infoPort = std::to_string(server.InfoPort());
  MenuReady();
  play.Then("the join window", [](TMainForm& f) {
    ClickAt(f, 320, 153);  // the main menu's second button
    return true;
  });
  play.Then("the join window shown", [](TMainForm& f) {
    return !f.Client().MainMenuShown && f.Menus().CurrentWindow() == &f.Menus().JoinWindow &&
           f.Client().FadeCounter == 15;
  });
  // Each edit: a click into it, its text rubbed out, the new text typed, Enter.
  const std::pair<int32_t, std::string> edits[] = {
      {menu::kJoinAddress, "127.0.0.1"}, {menu::kJoinGamePort, gamePort}, {menu::kJoinInfoPort, infoPort}};
  for (const auto& [index, text] : edits) {
    play.Then("a click into edit " + std::to_string(index), [index](TMainForm& f) {
      const Spot s = Middle(f.Menus().JoinWindow.Edit(index));
      ClickAt(f, s.x, s.y);
      return true;
    });
    play.Then("edit " + std::to_string(index) + " focused", [index, text](TMainForm& f) {
      const TMEdit* e = f.Menus().JoinWindow.Edit(index);
      if (!e->Focused) return false;
      for (size_t i = 0; i < e->Text.size(); ++i) Key(f, SDL_SCANCODE_BACKSPACE);
      Text(f, text);
      Key(f, SDL_SCANCODE_RETURN);
      return true;
    });
    play.Then("edit " + std::to_string(index) + " typed", [index, text](TMainForm& f) {
      const TMEdit* e = f.Menus().JoinWindow.Edit(index);
      return !e->Focused && e->Text == text;
    });
  }
  play.Then("the join button", [&](TMainForm& f) {
    EXPECT_EQ(server.infoConnections, 0);
    const Spot s = Middle(f.Menus().JoinWindow.Button(menu::kJoinButton));
    ClickAt(f, s.x, s.y);
    return true;
  });
  play.Then("the info query", [this](TMainForm&) { return server.infoConnections == 1; });
  ServerWelcomes();
  // Esc is not asked for here: the menu is opened as Esc would, and its
  // leave button is clicked.
  play.Then("the in-game menu", [](TMainForm& f) {
    f.Menus().OpenInGameMenu();
    return true;
  });
  auto before = std::make_shared<uint32_t>(0);
  play.Then("the leave button", [this, before](TMainForm& f) {
    const Spot s = Middle(f.Menus().InGameMenuWindow.Button(2));
    ClickAt(f, s.x, s.y);
    *before = clock.tick;
    return true;
  });
  play.Then("the menus again", [](TMainForm& f) { return f.Client().MenuMode; });
  play.Then("the game left", [this, before](TMainForm& f) {
    // The server closed at once: the wait for it did not run out.
    EXPECT_LT(clock.tick - *before, kLeaveLimit);
    const TClient& c = f.Client();
    EXPECT_FALSE(c.World->InGame);
    EXPECT_FALSE(c.InGameMenuOpen);
    EXPECT_FALSE(c.Net->SessionOpen());
    EXPECT_FALSE(c.Net->GameConnected());
    EXPECT_EQ(f.Menus().JoinWindow.Button(menu::kJoinButton)->Caption, "Join");
    // The server heard the leave and closed.
    EXPECT_NE(server.received.find(Hex("ce 04 00 02 00 05 00")), std::string::npos);
    EXPECT_FALSE(server.HasClient());
    return true;
  });
  Run();
}

TEST_F(NetJoin, FromTheConsoleThenTheServersMovesShotAndChatThenOut) {
  // This server never closes: the client's wait ends on the clock and it
  // closes the connection itself.
  server.closeOnLeave = false;
  const std::string gamePort = std::to_string(server.GamePort()), infoPort = std::to_string(server.InfoPort());
  MenuReady();
  play.Then("the console", [](TMainForm& f) {
    Key(f, SDL_SCANCODE_GRAVE);
    Text(f, "`");  // what the key types, dropped by the console
    return true;
  });
  struct Line {
    std::string typed, answer;
    int32_t edit;  // the join window's edit the value belongs in
    std::string value;
  };
  const Line lines[] = {
      {"net_ip 127.0.0.1", "Server's address set to 127.0.0.1.", menu::kJoinAddress, "127.0.0.1"},
      {"net_gport " + gamePort, "Server's game-port set to " + gamePort + ".", menu::kJoinGamePort, gamePort},
      {"net_iport " + infoPort, "Server's info-port set to " + infoPort + ".", menu::kJoinInfoPort, infoPort},
  };
  for (const Line& l : lines) {
    play.Then(l.typed, [l](TMainForm& f) {
      EXPECT_TRUE(f.Console().Open);
      ConsoleLine(f, l.typed);
      return true;
    });
    play.Then(l.answer, [l](TMainForm& f) {
      if (f.Client().ConsoleLog.Lines.back() != l.answer) return false;
      // The console writes the join window's own edits.
      EXPECT_EQ(f.Menus().JoinWindow.Edit(l.edit)->Text, l.value);
      return true;
    });
  }
  play.Then("net_join", [](TMainForm& f) {
    ConsoleLine(f, "net_join");
    return true;
  });
  play.Then("the console closed", [this](TMainForm& f) {
    EXPECT_FALSE(f.Console().Open);
    return server.infoConnections == 1;
  });
  ServerWelcomes();

  // Bob moves twice, shoots, and says hello.
  auto bob = std::make_shared<int32_t>(-1);  // his slot
  for (float x : {700.0f, 760.0f}) {
    play.Then("Bob at " + std::to_string(int(x)), [this, bob, x](TMainForm& f) {
      const TWorld& w = *f.Client().World;
      *bob = SlotOf(w, 7);
      if (*bob < 0) return false;
      const TPlayer& p = w.Match.Players[size_t(*bob)];
      // One tick of the game runs between the datagram and this look.
      if (std::abs(p.X - x) < 8 && std::abs(p.Y - 450) < 16 && !p.Dead) return true;
      server.SendDatagram(Msg(4).I16(7).F32(x).F32(450).Bool(true).Fx(1).Fx(0).Bool(false).I16(90).I16(0),
                          f.Client().Net->UdpLocalPort());
      return false;
    });
  }
  play.Then("Bob's shot sent", [this](TMainForm& f) {
    // Shot 3 of the heavy machine gun, to the right.
    server.SendDatagram(Msg(6).I16(7).F32(760).F32(450).I16(3).I16(8).F32(90).F32(0.5), f.Client().Net->UdpLocalPort());
    return true;
  });
  play.Then("Bob's shot in flight", [bob](TMainForm& f) {
    const TWorld& w = *f.Client().World;
    if (w.Match.Players[size_t(*bob)].Weapon != 8) return false;
    for (const TProjectile& s : w.Match.Projectiles[size_t(*bob)])
      if (!s.Free && s.ShotId == 3 && s.Weapon == 8) {
        EXPECT_GT(s.X, s.OriginX);
        return true;
      }
    return false;
  });
  play.Then("Bob's chat sent", [this](TMainForm&) {
    server.Send(Msg(5).Text("Bob").Text("hello"));
    return true;
  });
  play.Then("Bob's chat", [](TMainForm& f) { return Shown(f.Client().World->ChatFeed, "~Bob^3: hello"); });

  // Out through the in-game menu's leave action.
  play.Then("the leave", [this](TMainForm& f) {
    f.Menus().OpenInGameMenu();
    TMButton* leave = f.Menus().InGameMenuWindow.Button(2);
    const uint32_t before = clock.tick;
    leave->Action(f.Menus().InGameMenuWindow, 2);
    // The wait for the server's close ran out on the clock.
    EXPECT_GE(clock.tick - before, kLeaveLimit);
    EXPECT_LT(clock.tick - before, 2 * kLeaveLimit);
    const TClient& c = f.Client();
    EXPECT_TRUE(c.MenuMode);
    EXPECT_FALSE(c.World->InGame);
    EXPECT_FALSE(c.Net->SessionOpen());
    return true;
  });
  play.Then("the server sees the connection closed", [this](TMainForm&) {
    EXPECT_NE(server.received.find(Hex("ce 04 00 02 00 05 00")), std::string::npos);
    return server.clientGone;
  });
  Run();
}

}  // namespace
