#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FakeServices.h"
#include "MapFixture.h"
#include "RenderFixture.h"
#include "client/Client.h"
#include "client/LobbyFront.h"
#include "client/Menus.h"
#include "media/BitmapFont.h"
#include "media/TGAReader.h"
#include "net/Lobby.h"
#include "net/NetFrontEnd.h"
#include "net/NetGame.h"
#include "platform/os/Clock.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "world/World.h"

namespace {

struct RecordingHost : TMenuHost {
  std::vector<std::string> calls;
  int32_t skins = 3;
  bool startWorks = true, openWorks = true;
  std::vector<TLocalGameSetup> setups;
  std::function<void(const TLocalGameSetup&)> onStart;

  void Quit() override { calls.push_back("quit"); }
  bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::string& folder) override {
    std::string call = "start " + program;
    for (const auto& a : args) call += " " + a;
    calls.push_back(call + " in " + folder);
    return startWorks;
  }
  bool OpenDocument(const std::string& target) override {
    calls.push_back("open " + target);
    return openWorks;
  }
  std::function<void()> onLeave;
  void LeaveGame() override {
    calls.push_back("leave");
    if (onLeave) onLeave();
  }
  void StartLocalGame(const TLocalGameSetup& s) override {
    calls.push_back(s.Teams ? "start team game" : "start game");
    setups.push_back(s);
    if (onStart) onStart(s);
  }
  int32_t SkinCount() override { return skins; }
  std::vector<std::string> SkinInfo(int32_t skin) override {
    if (skin < 0 || skin >= skins) return {};
    return {"Skin " + std::to_string(skin), "second line"};
  }
};

struct RecordingNet : TMenuNet {
  std::vector<std::string> calls;
  void JoinServer() override { calls.push_back("join"); }
  void ShowBrowser() override { calls.push_back("browser"); }
  void BrowserUseServer() override { calls.push_back("use"); }
  void BrowserBack() override { calls.push_back("back"); }
  void BrowserRefresh() override { calls.push_back("refresh"); }
  void BrowserRowSelected(int32_t row) override { calls.push_back("row " + std::to_string(row)); }
  void IrcConnect() override { calls.push_back("irc connect"); }
  void IrcQuit(const std::string& reason) override { calls.push_back("irc quit " + reason); }
  void IrcNameChanged(const std::string& name) override { calls.push_back("nick " + name); }
  void SendLobbyLine() override { calls.push_back("lobby line"); }
};

// The menus of a client whose game folder is a fresh temporary one holding
// a language file whose line n reads "line n", and a few map folders.
struct MenuRig {
  MapFixture fx;
  TClient c;
  RecordingHost host;
  RecordingNet net;
  RecordingSounds sounds;
  TMenus menus{c, host, net};

  explicit MenuRig(const std::string& userIni = "") {
    c.Base = fx.Root();
    fx.Use(*c.World);
    c.World->Services.Sound = &sounds;
    std::string lang;
    for (int i = 0; i < 130; ++i) lang += "line " + std::to_string(i) + "\r\n";
    fx.Write("Config/language.txt", lang);
    c.LangText.LoadFromFile(fx.Path("Config/language.txt"));
    if (!userIni.empty()) fx.Write("Config/user.ini", userIni);
    for (const char* map : {"DM_B", "ctf_a", "Editor", "DM_A"}) fx.Write(std::string("Maps/") + map + "/map.ini", "");
    c.PlayerName = "Stored";
    c.MenuMode = true;
    menus.BuildWindows();
  }

  // A tick of the menus with a click at (x, y) in design pixels (scale 1).
  void Click(float x, float y) {
    c.CursorX = x;
    c.CursorY = y;
    menus.MenuTick(true);
    menus.MenuTick(false);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) menus.MenuTick(false);
  }
  // Centre of a button.
  void Press(const TGuiWindow& w, int32_t index) {
    const TMButton* b = w.Button(index);
    ASSERT_NE(b, nullptr) << index;
    Click(float(b->Left) + float(b->Width) / 2, float(b->Top) + float(b->Height) / 2);
  }
};

std::string Kinds(const TGuiWindow& w) {
  std::string out;
  for (const TMWidget& widget : w.Widgets) out += "BELPlt"[WidgetKind(widget)];
  return out;
}

}  // namespace

TEST(Menus, TheFiveWindowsAndTheirWidgets) {
  MenuRig r("[Links]\nmakersite=https://maker.example/\npartnername=Partner\nleaguename=League\n");
  TMenus& m = r.menus;
  EXPECT_EQ(Kinds(m.MainMenuWindow), "PBBBBBBBB");
  EXPECT_EQ(Kinds(m.JoinWindow), "PBELLBELPBlBELELLBPlEt");
  EXPECT_EQ(Kinds(m.LocalGameWindow), "PBELLBELPBlELELLBllBPlL");
  EXPECT_EQ(Kinds(m.BrowserWindow), "PBBtBl");
  EXPECT_EQ(Kinds(m.InGameMenuWindow), "PBBBBELB");

  // Captions come from the language lines, the link captions from "user.ini".
  const struct {
    const TGuiWindow& w;
    int32_t index;
    const char* caption;
    int32_t left, top, width, height;
  } buttons[] = {
      {m.MainMenuWindow, 1, "line 26", 245, 110, 150, 26}, {m.MainMenuWindow, 5, "Partner", 245, 420, 150, 26},
      {m.MainMenuWindow, 6, "League", 245, 450, 150, 26},  {m.MainMenuWindow, 8, "line 120", 245, 230, 150, 26},
      {m.JoinWindow, 11, "line 19", 60, 210, 200, 26},     {m.JoinWindow, 17, "line 23", 45, 436, 120, 26},
      {m.LocalGameWindow, 19, "line 40", 165, 30, 120, 26}, {m.BrowserWindow, 4, "line 10", 300, 450, 120, 26},
      {m.InGameMenuWindow, 7, "line 6", 360, 310, 40, 20},
  };
  for (const auto& b : buttons) {
    const TMButton* w = b.w.Button(b.index);
    ASSERT_NE(w, nullptr) << b.caption;
    EXPECT_EQ(w->Caption, b.caption);
    EXPECT_EQ(w->Left, b.left) << b.caption;
    EXPECT_EQ(w->Top, b.top) << b.caption;
    EXPECT_EQ(w->Width, b.width) << b.caption;
    EXPECT_EQ(w->Height, b.height) << b.caption;
  }
  EXPECT_EQ(m.JoinWindow.Panel(18)->Caption, "line 91");
  EXPECT_EQ(m.JoinWindow.Edit(20)->Width, 328);
  EXPECT_EQ(m.JoinWindow.Edit(2)->Text, "127.0.0.1");
  EXPECT_EQ(m.JoinWindow.Edit(12)->Text, "22091");
  EXPECT_EQ(m.JoinWindow.Edit(14)->Text, "22115");
  EXPECT_EQ(m.LocalGameWindow.Edit(2)->Text, "0");
  EXPECT_EQ(m.LocalGameWindow.Edit(11)->Text, "20");
  EXPECT_EQ(m.LocalGameWindow.Edit(13)->Text, "DM_WenHut");
  EXPECT_EQ(m.InGameMenuWindow.Edit(5)->Text, "actnam");
  EXPECT_EQ(m.BrowserWindow.List(3)->Selected, 0);
  EXPECT_EQ(m.BrowserWindow.List(3)->Rows, 15);
  EXPECT_TRUE(m.BrowserWindow.List(3)->Selectable);
  EXPECT_FALSE(m.JoinWindow.List(10)->Selectable);
  EXPECT_TRUE(m.LocalGameWindow.List(21)->Selectable);

  // The map folders but the editor's, sorted; the stored name in both boxes.
  EXPECT_EQ(m.LocalGameWindow.List(17)->Items, (std::vector<std::string>{"ctf_a", "DM_A", "DM_B"}));
  EXPECT_EQ(m.JoinWindow.Edit(6)->Text, "Stored");
  EXPECT_EQ(m.LocalGameWindow.Edit(6)->Text, "Stored");

  // The skin lists once the skins are loaded.
  r.c.ChosenSkin = 2;
  m.ShowSkinInfo();
  EXPECT_EQ(m.JoinWindow.List(10)->Items, (std::vector<std::string>{"Skin 2", "second line"}));
  EXPECT_EQ(m.LocalGameWindow.List(10)->Items, m.JoinWindow.List(10)->Items);
}

TEST(Menus, AWindowChangeActsOnTheFifteenthTick) {
  const struct {
    const char* name;
    int32_t button;
    bool main, local, browser;
    std::vector<std::string> net;
  } cases[] = {
      {"local game", 1, false, true, false, {}},
      {"join", 2, false, false, false, {"irc connect"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    MenuRig r;
    r.Press(r.menus.MainMenuWindow, k.button);
    EXPECT_EQ(r.c.FadeCounter, -14);  // the click's tick, then one more
    r.Ticks(13);
    EXPECT_TRUE(r.c.MainMenuShown);
    r.Ticks(1);
    EXPECT_EQ(r.c.FadeCounter, 0);
    EXPECT_EQ(r.c.MainMenuShown, k.main);
    EXPECT_EQ(r.c.LocalGameShown, k.local);
    EXPECT_EQ(r.c.BrowserShown, k.browser);
    EXPECT_EQ(r.net.calls, k.net);
    // No input while it fades in.
    r.Press(*r.menus.CurrentWindow(), 5);
    EXPECT_EQ(r.c.FadeCounter, 2);
    EXPECT_EQ(r.net.calls, k.net);
    r.Ticks(13);
    EXPECT_EQ(r.c.FadeCounter, 15);

    // Back: the main menu, the preview gone, the lobby told.
    r.Press(*r.menus.CurrentWindow(), 5);
    r.Ticks(14);
    EXPECT_TRUE(r.c.MainMenuShown);
    EXPECT_FALSE(r.c.LocalGameShown);
    EXPECT_EQ(r.net.calls.back(), "irc quit Closed multiplayer menu");
    EXPECT_EQ(r.menus.Preview.Image(), nullptr);
  }
}

TEST(Menus, MainMenuAlphaFollowsTheMainMenu) {
  MenuRig r;
  r.c.MainMenuAlpha = 250;
  r.Ticks(1);
  EXPECT_EQ(r.c.MainMenuAlpha, 255);
  r.c.MainMenuShown = false;
  r.Ticks(43);
  EXPECT_EQ(r.c.MainMenuAlpha, 0);
}

TEST(Menus, SkinAndTeamChoice) {
  MenuRig r;
  r.c.MainMenuShown = false;  // the join window
  r.c.ChosenSkin = 1;
  r.Press(r.menus.JoinWindow, 9);
  EXPECT_EQ(r.c.ChosenSkin, 2);
  r.menus.NextSkin();
  EXPECT_EQ(r.c.ChosenSkin, 0);
  EXPECT_EQ(r.menus.LocalGameWindow.List(10)->Items.front(), "Skin 0");
  EXPECT_EQ(r.menus.JoinWindow.List(10)->First, 0);
  // With no skins it does nothing.
  r.host.skins = 0;
  r.menus.NextSkin();
  EXPECT_EQ(r.c.ChosenSkin, 0);
  EXPECT_EQ(r.menus.JoinWindow.List(10)->Items.front(), "Skin 0");

  // Three presses of the team button come back to none; both buttons follow.
  const char* captions[] = {"line 24", "line 25", "line 23"};
  const int32_t teams[] = {0, 1, -1};
  for (int i = 0; i < 3; ++i) {
    r.Press(r.menus.JoinWindow, menu::kJoinTeam);
    EXPECT_EQ(r.c.PreferredTeam, teams[i]);
    EXPECT_EQ(r.menus.JoinWindow.Button(menu::kJoinTeam)->Caption, captions[i]);
    EXPECT_EQ(r.menus.LocalGameWindow.Button(menu::kLocalTeam)->Caption, captions[i]);
  }
}

TEST(Menus, NameBoxesAreOneName) {
  MenuRig r;
  r.c.MainMenuShown = false;
  TMEdit& join = *r.menus.JoinWindow.Edit(6);
  r.Click(float(join.Left + 5), float(join.Top + 5));
  ASSERT_TRUE(join.Focused);
  EXPECT_TRUE(r.menus.MenuKeyPress('X'));
  r.Ticks(1);
  EXPECT_EQ(r.menus.LocalGameWindow.Edit(6)->Text, "StoredX");
  // Leaving the box tells the lobby.
  r.Click(600, 470);
  EXPECT_EQ(r.net.calls.back(), "nick StoredX");
  EXPECT_EQ(r.menus.NameBoxText(), "StoredX");

  // Keys go to the window on screen only.
  join.Focused = true;
  r.c.MainMenuShown = true;
  EXPECT_FALSE(r.menus.MenuKeyPress('Y'));
  r.c.MainMenuShown = false;
  r.c.BrowserShown = true;
  EXPECT_FALSE(r.menus.MenuKeyPress('Y'));
  EXPECT_EQ(join.Text, "StoredX");
}

TEST(Menus, SettingTheName) {
  const struct {
    std::string typed, stored;
  } cases[] = {
      {std::string(30, 'n'), std::string(23, 'n')},
      {"", "[Anonymous]"},
      {"Neo", "Neo"},
  };
  for (const auto& k : cases) {
    MenuRig r;
    r.menus.OpenInGameMenu();
    EXPECT_EQ(r.menus.InGameMenuWindow.Edit(5)->Text, "Stored");
    r.menus.InGameMenuWindow.Edit(5)->Text = k.typed;
    r.menus.MenuSetName();
    EXPECT_EQ(r.c.PlayerName, k.stored);
    EXPECT_EQ(os::IniFile(r.fx.Path("Config/user.ini")).ReadString("Player", "name", ""), k.stored);
    EXPECT_EQ(r.menus.JoinWindow.Edit(6)->Text, k.stored);
    EXPECT_EQ(r.menus.LocalGameWindow.Edit(6)->Text, k.stored);
    EXPECT_FALSE(r.menus.InGameMenuOpen);
    EXPECT_EQ(r.c.World->Match.MenuCloseDelay, 10);
  }
}

TEST(Menus, ChangingTeamInTheGame) {
  const struct {
    int32_t team;  // of the local player; 255 is what a byte store makes of none
    bool red;
    bool changes;
  } cases[] = {
      {-1, true, false}, {255, true, false}, {7, false, false}, {0, true, false},
      {1, false, false}, {1, true, true},    {0, false, true},
  };
  for (const auto& k : cases) {
    for (bool recording : {false, true}) {
      SCOPED_TRACE(std::to_string(k.team) + (k.red ? " red" : " blue") + (recording ? " recording" : ""));
      MenuRig r;
      TWorld& w = *r.c.World;
      w.InGame = true;
      w.Match.LocalSlot = 0;
      w.Match.Players[0].Team = int8_t(uint8_t(k.team));
      w.Match.Players[0].Dead = 0;
      w.OwnTeam = 5;
      w.Recording = recording;
      r.menus.OpenInGameMenu();
      if (k.red)
        r.menus.MenuJoinRed();
      else
        r.menus.MenuJoinBlue();
      EXPECT_FALSE(r.menus.InGameMenuOpen);
      EXPECT_EQ(w.Match.MenuCloseDelay, 10);
      if (!k.changes) {
        EXPECT_EQ(w.OwnTeam, 5);
        EXPECT_EQ(w.Match.Players[0].Dead, 0);
        EXPECT_EQ(w.Match.CentreTicks, 0);
        EXPECT_TRUE(w.Replay.DemoStream.empty());
        continue;
      }
      EXPECT_EQ(w.OwnTeam, k.red ? 0 : 1);
      EXPECT_EQ(w.Match.Players[0].Dead, 1);
      EXPECT_EQ(w.Match.CentreText, k.red ? "line 74" : "line 75");
      EXPECT_EQ(w.Match.CentreTicks, 120);
      if (recording) {
        ASSERT_FALSE(w.Replay.DemoStream.empty());
        EXPECT_EQ(w.Replay.DemoStream[0], recCentreMessage);
      } else {
        EXPECT_TRUE(w.Replay.DemoStream.empty());
      }
    }
  }
  // Without a local player only the menu closes.
  MenuRig r;
  r.c.World->Match.LocalSlot = -1;
  r.c.World->OwnTeam = 1;
  r.menus.MenuJoinRed();
  EXPECT_EQ(r.c.World->OwnTeam, 1);
}

TEST(Menus, TheInGameMenuTakesTheMouse) {
  MenuRig r;
  r.c.MenuMode = false;
  r.menus.InGameMenuTick(true);  // closed: nothing
  r.menus.OpenInGameMenu();
  r.c.CursorX = -40;
  r.c.CursorY = 900;
  r.menus.InGameMenuTick(false);
  EXPECT_EQ(r.c.CursorX, 0);
  EXPECT_EQ(r.c.CursorY, 480);
  // "Leave game", then "Resume".
  r.c.CursorX = 300;
  r.c.CursorY = 200;
  r.menus.InGameMenuTick(true);
  r.menus.InGameMenuTick(false);
  EXPECT_EQ(r.host.calls, std::vector<std::string>{"leave"});
  r.c.CursorY = 170;
  r.menus.InGameMenuTick(true);
  EXPECT_FALSE(r.menus.InGameMenuOpen);
  EXPECT_EQ(r.c.World->Match.MenuCloseDelay, 10);
  // The name box takes keys while the menu is open.
  r.menus.OpenInGameMenu();
  r.menus.InGameMenuWindow.Edit(5)->Focused = true;
  EXPECT_TRUE(r.menus.InGameMenuKeyPress('z'));
  EXPECT_EQ(r.menus.InGameMenuWindow.Edit(5)->Text, "Storedz");
  r.menus.MenuResume();
  EXPECT_FALSE(r.menus.InGameMenuKeyPress('z'));
}

TEST(Menus, LeavingTheGameFreesTheJoinButtonAgain) {
  MenuRig r;
  r.c.MainMenuShown = false;
  r.menus.OpenInGameMenu();
  r.menus.LeaveGameStarted();
  EXPECT_EQ(r.menus.JoinWindow.Button(1)->Caption, "...disconnecting...");
  r.Press(r.menus.JoinWindow, 1);
  EXPECT_TRUE(r.net.calls.empty());
  // The game's frame left the font at the HUD's scale.
  TBitmapFont font;
  r.menus.Art.Font = &font;
  r.c.ScaleX = 2;
  r.menus.LeaveGameFinished();
  EXPECT_EQ(font.Scale(), 512);
  r.c.ScaleX = 1;
  EXPECT_FALSE(r.menus.InGameMenuOpen);
  EXPECT_EQ(r.menus.JoinWindow.Button(1)->Caption, "Join");
  r.Ticks(1);  // the button let go since
  r.Press(r.menus.JoinWindow, 1);
  EXPECT_EQ(r.net.calls, std::vector<std::string>{"join"});
}

// The main menu's "Credits" button lies under the in-game menu's "Leave
// game": a press that leaves the game, or a fire button held while the game
// ends, is no click in the menus until it is let go.
TEST(Menus, APressHeldOutOfTheGameIsNoClickInTheMenus) {
  const struct {
    const char* name;
    bool leaveButton;  // else the game ends by itself
  } cases[] = {{"the Leave button", true}, {"a held fire button", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    MenuRig r;
    r.host.onLeave = [&] {
      r.c.MenuMode = true;
      r.menus.LeaveGameFinished();
    };
    r.c.MenuMode = false;
    r.c.CursorX = 320;
    r.c.CursorY = 205;
    if (k.leaveButton) {
      r.menus.OpenInGameMenu();
      r.menus.InGameMenuTick(true);
      ASSERT_EQ(r.host.calls, std::vector<std::string>{"leave"});
    } else {
      r.host.LeaveGame();
    }
    r.menus.MenuTick(true);  // still held
    EXPECT_FALSE(r.c.CreditsOn);
    r.menus.MenuTick(false);
    r.menus.MenuTick(true);  // a new press
    EXPECT_TRUE(r.c.CreditsOn);
  }
}

TEST(Menus, NoKeyReachesAWindowWhileItFades) {
  MenuRig r;
  r.c.MainMenuShown = false;
  r.c.LocalGameShown = true;
  TMEdit& bots = *r.menus.LocalGameWindow.Edit(menu::kLocalBots);
  bots.Focused = true;
  for (int32_t fade : {-15, -1, 0, 14}) {
    r.c.FadeCounter = fade;
    EXPECT_FALSE(r.menus.MenuKeyPress('5')) << fade;
  }
  EXPECT_EQ(bots.Text, "0");
  r.c.FadeCounter = 15;
  EXPECT_TRUE(r.menus.MenuKeyPress('5'));
  EXPECT_EQ(bots.Text, "05");
}

TEST(Menus, NetworkButtonsReachTheirHooks) {
  MenuRig r;
  r.c.MainMenuShown = false;
  r.Press(r.menus.JoinWindow, 11);
  r.Ticks(29);  // the fade out, its action, the fade in
  TMEdit& line = *r.menus.JoinWindow.Edit(20);
  line.Focused = true;
  r.menus.MenuKeyPress('\r');
  r.c.BrowserShown = true;
  for (int32_t b : {1, 2, 4}) {
    r.Press(r.menus.BrowserWindow, b);
    r.Ticks(29);
  }
  r.menus.BrowserWindow.List(3)->Items = {"|Name|Map", "|A|DM_A", "|B|DM_B"};
  r.menus.BrowserWindow.OnListClick(r.menus.BrowserWindow, 3, 2);
  EXPECT_EQ(r.menus.BrowserWindow.List(3)->Selected, 2);
  EXPECT_EQ(r.net.calls, (std::vector<std::string>{"browser", "lobby line", "use", "back", "refresh", "row 2"}));
}

// The browser's open, use and back run when the fade passes 0; its refresh at once.
TEST(Menus, BrowserWindowChangesFade) {
  const struct {
    const char* call;
    bool fromBrowser;
    int32_t button;
  } cases[] = {{"browser", false, 11}, {"use", true, 1}, {"back", true, 2}, {"refresh", true, 4}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.call);
    MenuRig r;
    r.c.MainMenuShown = false;
    r.c.BrowserShown = k.fromBrowser;
    r.Press(k.fromBrowser ? r.menus.BrowserWindow : r.menus.JoinWindow, k.button);
    const bool fades = std::string(k.call) != "refresh";
    if (!fades) {
      EXPECT_EQ(r.c.FadeCounter, 15);
      EXPECT_EQ(r.net.calls, std::vector<std::string>{k.call});
      continue;
    }
    EXPECT_EQ(r.c.FadeCounter, -14);
    r.Ticks(13);
    EXPECT_TRUE(r.net.calls.empty());
    r.Ticks(1);
    EXPECT_EQ(r.c.FadeCounter, 0);
    EXPECT_EQ(r.net.calls, std::vector<std::string>{k.call});
  }
}

TEST(Menus, ShellCallsOfTheMainMenu) {
  const std::string links = "[Links]\nmakersite=https://maker.example/\nleaguesite=https://league.example/\n";
  const struct {
    const char* name;
    int32_t button;
    bool works;
    std::vector<std::string> calls;  // "$" stands for the game folder
  } cases[] = {
      {"configuration", 8, true, {"start $/Config/config -gamemode in $/Config", "quit"}},
      {"configuration fails", 8, false, {"start $/Config/config -gamemode in $/Config"}},
      {"maker", 3, true, {"open https://maker.example/", "quit"}},
      {"maker fails", 3, false, {"open https://maker.example/"}},
      {"league", 6, true, {"open https://league.example/", "quit"}},
      {"partner: no address", 5, true, {}},
      {"quit", 4, true, {"quit"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    MenuRig r(links);
    r.host.startWorks = r.host.openWorks = k.works;
    r.Press(r.menus.MainMenuWindow, k.button);
    std::vector<std::string> expected;
    for (std::string call : k.calls) {
      for (size_t at; (at = call.find('$')) != std::string::npos;) call.replace(at, 1, r.fx.Root());
      expected.push_back(call);
    }
    EXPECT_EQ(r.host.calls, expected);
  }
  // The credits.
  MenuRig r;
  r.c.CreditsPos = 3;
  r.Press(r.menus.MainMenuWindow, 7);
  EXPECT_TRUE(r.c.CreditsOn);
  EXPECT_EQ(r.c.CreditsPos, 480);
}

TEST(Menus, StartButtonsHandOverTheWindowsValues) {
  MenuRig r;
  r.c.MainMenuShown = false;
  r.c.LocalGameShown = true;
  r.c.PreferredTeam = 1;
  r.c.ChosenSkin = 2;
  TGuiWindow& w = r.menus.LocalGameWindow;
  w.Edit(menu::kLocalBots)->Text = "3";
  w.Edit(menu::kLocalScoreLimit)->Text = "7";
  w.Edit(kLocalMapName)->Text = "DM_A";
  w.List(kLocalRotation)->Items = {"DM_A", "DM_B"};
  r.menus.JoinWindow.Edit(6)->Text = "Joiner";
  r.Press(w, menu::kLocalStart);
  r.Press(w, menu::kLocalStartTeams);
  ASSERT_EQ(r.host.setups.size(), 2u);
  const TLocalGameSetup& s = r.host.setups[0];
  EXPECT_FALSE(s.Teams);
  EXPECT_TRUE(r.host.setups[1].Teams);
  EXPECT_EQ(s.Map, "");
  EXPECT_EQ(s.BotCount, "3");
  EXPECT_EQ(s.ScoreLimit, "7");
  EXPECT_EQ(s.SelectedMap, "DM_A");
  EXPECT_EQ(s.Rotation, (std::vector<std::string>{"DM_A", "DM_B"}));
  EXPECT_EQ(s.PlayerName, "Joiner");
  EXPECT_EQ(s.PreferredTeam, 1);
  EXPECT_EQ(s.Skin, 2);
  EXPECT_EQ(s.SkinCount, 3);
}

TEST(Menus, TheBotCountIsBoundedThroughTheWindow) {
  const struct {
    const char* bots;
    int32_t names;
    int32_t slots;
  } cases[] = {{"3", 10, 4}, {"99", 40, 32}, {"99", 5, 6}, {"-4", 10, 1}, {"many", 10, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.bots) + " bots, " + std::to_string(k.names) + " names");
    MenuRig r;
    std::string names;
    for (int32_t i = 0; i < k.names; ++i) names += "Bot" + std::to_string(i) + "\n";
    r.fx.Write("Bin/botnicks.txt", names);
    r.fx.WriteWaterFrames();
    r.fx.WriteSampleMap("DM_Test");
    TWorld& world = *r.c.World;
    r.host.onStart = [&](const TLocalGameSetup& s) { StartLocalGame(world, s); };
    r.c.MainMenuShown = false;
    r.c.LocalGameShown = true;
    TGuiWindow& w = r.menus.LocalGameWindow;
    w.Edit(menu::kLocalBots)->Text = k.bots;
    w.Edit(kLocalMapName)->Text = "DM_Test";
    r.c.PreferredTeam = 0;
    r.Press(w, menu::kLocalStartTeams);
    ASSERT_TRUE(world.InGame);
    EXPECT_EQ(world.Match.ActiveSlots, k.slots);
    // The teams alternate from the preferred one.
    for (int32_t i = 0; i < world.Match.ActiveSlots; ++i) EXPECT_EQ(world.Match.Players[size_t(i)].Team, i % 2);
  }
}

TEST(Menus, TheCurrentWindowAndTheInGameMenuAreDrawn) {
  fixture::RecordingRig rig(1280, 960, KAV_GAME_DIR "/Fonts");
  MenuRig r;
  r.c.ScaleX = r.c.ScaleY = 2;
  TBitmapFont& font = *rig.bank->PFont;
  r.menus.Art = {&rig.graph, &font, rig.bank->Assets.Image(104), rig.bank->Assets.Menu(), nullptr};
  TBitmapEx picture;
  picture.SetSize(192, 160, 24);
  r.fx.Write("Maps/DM_A/image.bmp", picture.SaveBMP());
  auto draw = [&](void (TMenus::*render)()) {
    rig.ClearLog();
    (r.menus.*render)();
    return rig.Quads();
  };
  auto count = [](const std::vector<fixture::TQuad>& quads, const std::string& image) {
    return std::count_if(quads.begin(), quads.end(), [&](const fixture::TQuad& q) { return q.Image == image; });
  };

  // The main menu: its panel and eight buttons.
  auto quads = draw(&TMenus::RenderMenuWindow);
  EXPECT_EQ(count(quads, "menu"), 1);
  EXPECT_EQ(count(quads, "bank 104"), 8);

  // The local-game window with the chosen map's preview at (430, 30), its
  // size and place scaled by the screen's width.
  r.c.MainMenuShown = false;
  r.c.LocalGameShown = true;
  TGuiWindow& w = r.menus.LocalGameWindow;
  const int32_t row = 1;  // "DM_A"
  ASSERT_EQ(w.List(kLocalMapList)->Items[row], "DM_A");
  r.c.CursorX = 2 * (300 + 2.0f);
  r.c.CursorY = 2 * 36.0f + float(font.TextHeight("Wy")) * 1.5f;
  r.menus.MenuTick(true);
  r.menus.MenuTick(false);
  ASSERT_EQ(w.List(kLocalMapList)->Selected, row);
  ASSERT_NE(r.menus.Preview.Image(), nullptr);
  quads = draw(&TMenus::RenderMenuWindow);
  EXPECT_EQ(count(quads, "menu"), 3);
  const fixture::TQuad& preview = quads.back();
  EXPECT_EQ(preview.Image, "?");
  EXPECT_FLOAT_EQ(preview.Corners[0].X, 860 - 0.5f);
  EXPECT_FLOAT_EQ(preview.Corners[0].Y, 60 - 0.5f);
  EXPECT_FLOAT_EQ(preview.Corners[2].X, 860 + 384 - 0.5f);
  EXPECT_FLOAT_EQ(preview.Corners[2].Y, 60 + 320 - 0.5f);
  // Back to the main menu: the preview goes.
  r.menus.ShowMainMenu();
  r.Ticks(15);
  EXPECT_EQ(r.menus.Preview.Image(), nullptr);

  // The in-game menu only while it is open, with the font at the screen's scale.
  font.SetScale(100);
  EXPECT_TRUE(draw(&TMenus::RenderInGameMenu).empty());
  EXPECT_EQ(font.Scale(), 100);
  r.menus.OpenInGameMenu();
  quads = draw(&TMenus::RenderInGameMenu);
  EXPECT_EQ(count(quads, "bank 104"), 5);
  EXPECT_EQ(font.Scale(), 512);
}

// The lobby's lists reach the browser and join windows.
TEST(Menus, TheLobbysListsShowInTheWindows) {
  MenuRig r;
  TNullNetFrontEnd netFront;
  TNetGame game(*r.c.World, netFront, os::SystemClock());
  TNullLobbyFrontEnd lobbyFront;
  TLobby lobby(game, lobbyFront, os::SystemClock(), r.c.World->Services.Random(), TLobbySettings{});
  lobby.Browser().Rows = {"|Server name|Map|Player|Ping|Ver", "|one|DM_A|1|20|4"};
  lobby.Browser().Info = {"info"};
  ShowLobbyLists(r.menus, lobby);
  ASSERT_NE(r.menus.BrowserWindow.List(menu::kBrowserRows), nullptr);
  EXPECT_EQ(r.menus.BrowserWindow.List(menu::kBrowserRows)->Items, lobby.Browser().Rows);
  EXPECT_EQ(r.menus.BrowserWindow.List(menu::kBrowserInfo)->Items, std::vector<std::string>{"info"});
  ASSERT_NE(r.menus.JoinWindow.List(menu::kJoinLobbyUsers), nullptr);
  EXPECT_EQ(r.menus.JoinWindow.List(menu::kJoinLobbyUsers)->Items, lobby.Irc().Users);

  // The window's own selection and scrolls stand until the lobby moves them:
  // the server's picture comes, a refresh puts them back and takes it away.
  fixture::RecordingRig rig(640, 480, KAV_GAME_DIR "/Fonts");
  r.menus.Art.Graph = &rig.graph;
  TBitmapEx picture;
  picture.SetSize(192, 160, 24);
  r.fx.Write("Texture/offline.bmp", picture.SaveBMP());
  TMStrLst& rows = *r.menus.BrowserWindow.List(menu::kBrowserRows);
  TMStrLst& info = *r.menus.BrowserWindow.List(menu::kBrowserInfo);
  rows.Selected = 1;
  rows.First = 1;
  info.First = 1;
  ShowLobbyLists(r.menus, lobby);
  EXPECT_EQ(rows.Selected, 1);
  EXPECT_EQ(rows.First, 1);
  lobby.Browser().Selected = 1;
  lobby.Browser().Preview = r.fx.Path("Texture/offline.bmp");
  lobby.Browser().ViewChanged = true;
  ShowLobbyLists(r.menus, lobby);
  ASSERT_NE(r.menus.Preview.Image(), nullptr);
  EXPECT_EQ(r.menus.Preview.Source(), os::ResolvePath(r.fx.Path("Texture/offline.bmp")));
  lobby.RefreshBrowser();  // no lobby server: the list stays
  ShowLobbyLists(r.menus, lobby);
  EXPECT_EQ(rows.Items, lobby.Browser().Rows);
  EXPECT_EQ(rows.Selected, -1);
  EXPECT_EQ(rows.First, 0);
  EXPECT_EQ(info.First, 0);
  EXPECT_TRUE(info.Items.empty());
  EXPECT_EQ(r.menus.Preview.Image(), nullptr);
}
