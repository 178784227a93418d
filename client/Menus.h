#pragma once
// The client's five menu windows, built once with the main form, and the
// front-end actions of their widgets.
//
// The main form owns one TMenus and calls:
//   FormCreate, after "user.ini" [Player] is read: BuildWindows().
//   LoadGraphics, once the skins are loaded: ShowSkinInfo(); and, once the
//     bank and fonts are: Art = {&Graph, &PFont, Images[104], menu picture}.
//   LoopProcess 7 (MenuMode): after the browser's sockets, MenuTick(button 0).
//   LoopProcess 8.3 (a game runs): after GameTick, InGameMenuTick(button 0).
//   LoopRender 3: RenderMenuWindow() where the current window is drawn.
//   LoopRender 4: after RenderFrame, RenderInGameMenu() while InGameMenuOpen.
//   FormKeyPress: InGameMenuKeyPress / MenuKeyPress for the edit boxes.
// The session's LeaveGame, on every way out of a game, calls
// LeaveGameStarted() at step 3 and LeaveGameFinished() at 7 and 9.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/Gui.h"
#include "world/LocalMatch.h"

struct TClient;
namespace os {
class Clock;
}

// Widgets that other parts of the client name.
namespace menu {
// Join window
constexpr int32_t kJoinButton = 1, kJoinAddress = 2, kJoinStatus = 4, kJoinName = 6, kJoinSkinInfo = 10,
                  kJoinBrowse = 11, kJoinGamePort = 12, kJoinInfoPort = 14, kJoinTeam = 17, kJoinLobbyLines = 19,
                  kJoinLobbyEdit = 20, kJoinLobbyUsers = 21;
// Local-game window (the map widgets are the toolkit's, Gui.h)
constexpr int32_t kLocalStart = 1, kLocalBots = 2, kLocalStatus = 4, kLocalName = 6, kLocalSkinInfo = 10,
                  kLocalScoreLimit = 11, kLocalTeam = 16, kLocalStartTeams = 19;
// Server browser
constexpr int32_t kBrowserUse = 1, kBrowserBack = 2, kBrowserRows = 3, kBrowserRefresh = 4, kBrowserInfo = 5;
// In-game menu
constexpr int32_t kInGameName = 5;
}  // namespace menu

// What the menus reach in the main form: the end of the program, the shell,
// leaving and starting matches, the skin list. The main form implements it.
class TMenuHost {
 public:
  virtual ~TMenuHost() = default;
  // Closes the main window; the program ends.
  virtual void Quit() = 0;
  // os::StartProgram and os::OpenDocument, so that tests can record them.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& workingFolder) = 0;
  virtual bool OpenDocument(const std::string& target) = 0;
  // The session's LeaveGame (which calls LeaveGameStarted and LeaveGameFinished).
  virtual void LeaveGame() = 0;
  // A start button: the match with the front end's own steps around it.
  virtual void StartLocalGame(const TLocalGameSetup& setup) = 0;
  virtual int32_t SkinCount() = 0;
  // The lines of a skin's "info.txt"; none for a skin out of range.
  virtual std::vector<std::string> SkinInfo(int32_t skin) = 0;
};

// The menus' network actions: the join, the server browser and the chat
// lobby fill these in; until then they do nothing.
class TMenuNet {
 public:
  virtual ~TMenuNet() = default;
  virtual void JoinServer() = 0;    // the join button
  virtual void ShowBrowser() = 0;   // "Browse servers..."
  virtual void BrowserUseServer() = 0;
  virtual void BrowserBack() = 0;
  virtual void BrowserRefresh() = 0;
  // A row of the server list was selected: the one-server query.
  virtual void BrowserRowSelected(int32_t row) = 0;
  virtual void IrcConnect() = 0;  // the join window is shown
  // The main menu is shown again; quits when connected and joined.
  virtual void IrcQuit(const std::string& reason) = 0;
  // The join window's name box was left; the nick follows when connected.
  virtual void IrcNameChanged(const std::string& name) = 0;
  // Enter in the lobby line box.
  virtual void SendLobbyLine() = 0;
};

class TNullMenuNet final : public TMenuNet {
 public:
  void JoinServer() override {}
  void ShowBrowser() override {}
  void BrowserUseServer() override {}
  void BrowserBack() override {}
  void BrowserRefresh() override {}
  void BrowserRowSelected(int32_t) override {}
  void IrcConnect() override {}
  void IrcQuit(const std::string&) override {}
  void IrcNameChanged(const std::string&) override {}
  void SendLobbyLine() override {}
};

// What the windows are drawn with; any may be null.
struct TMenuArt {
  TQuadGraph* Graph = nullptr;
  TBitmapFont* Font = nullptr;          // PFont
  TPatternImage* ButtonImage = nullptr;  // image 104
  TPatternImage* MenuImage = nullptr;    // "GUI/menu.bmp"
  os::Clock* Clock = nullptr;            // caret blink; the system clock when null
};

// The web links and their captions: "user.ini" [Links], empty by default.
struct TSiteLinks {
  std::string MakerSite, PartnerSite, LeagueSite;
  std::string PartnerName, LeagueName;
};

class TMenus {
 public:
  TMenus(TClient& client, TMenuHost& host, TMenuNet& net);

  TGuiWindow MainMenuWindow, JoinWindow, LocalGameWindow, BrowserWindow, InGameMenuWindow;
  // A one-line question ("Enter name", "x=" for a join without a server).
  TGuiWindow InputBoxWindow;
  TMouseLatch Mouse;
  bool& InGameMenuOpen;  // the client's flag
  TMapPreview Preview;
  TMenuArt Art;
  TSiteLinks Links;

  // The five windows with their captions from the language lines, the map
  // list, the links, the team captions and the name boxes.
  void BuildWindows();
  // The chosen skin's info lines into both skin lists, scrolled to the top.
  void ShowSkinInfo();
  // The player-name boxes of the join and local-game windows.
  void SetNameBoxes(const std::string& name);

  // Menu mode's tick: the fade (the pending window change runs when it
  // reaches 0), the mouse latch, the main-menu alpha and the current window.
  void MenuTick(bool mouseButtonDown);
  // A game's tick: the in-game menu while it is open.
  void InGameMenuTick(bool mouseButtonDown);
  // The current menu window with the map preview where it has one.
  void RenderMenuWindow();
  // The in-game menu (PFont at the screen's scale) while it is open.
  void RenderInGameMenu();
  // Typed characters: the in-game menu's box; the box of the window shown
  // (local game or join). True when a box took it.
  bool InGameMenuKeyPress(char key);
  bool MenuKeyPress(char key);

  // The question box: its caption, prompt and the text it starts with; the
  // box has the focus. Typing goes to it; its text is the answer.
  void OpenInputBox(const std::string& caption, const std::string& prompt, const std::string& text);
  bool InputBoxKeyPress(char key);
  void RenderInputBox();
  std::string InputBoxText() const;

  // Opens the in-game menu with the player's name in its box.
  void OpenInGameMenu();
  // LeaveGame: the join button is busy while the game is left (step 3);
  // then the latch holds a press until it is let go, the button joins
  // again, the menu font is at the screen's scale and the in-game menu
  // closes (steps 7 and 9).
  void LeaveGameStarted();
  void LeaveGameFinished();

  // The window that MenuTick processes; null for none.
  TGuiWindow* CurrentWindow();
  // An edit of the join window (address, game port, info port): what the
  // join, the console and the browser read and write.
  std::string JoinField(int32_t index) const;
  void SetJoinField(int32_t index, const std::string& text);
  // The name boxes' text, written to "user.ini" at the end.
  std::string NameBoxText() const;
  // What the start buttons hand over.
  TLocalGameSetup LocalGameSetup(bool teams);
  // The context of this tick or frame.
  TGuiContext Context() const;

  // Front-end actions.
  void ShowCredits();
  void RunConfiguration();
  void OpenLeagueSite();
  void OpenPartnerSite();
  void OpenMakerSite();
  void ShowMainMenu();
  void ShowLocalGame();
  void ShowJoin();
  void FadeTo(std::function<void()> action);
  void FadeToNet(void (TMenuNet::*action)());
  // Where the preview picture is loaded.
  TMapShow MapShow();
  void QuitGame();
  void NextSkin();
  void CyclePreferredTeam();
  void MenuResume();
  void MenuJoinRed();
  void MenuJoinBlue();
  void MenuSetName();
  void StartFreeLocalGame();
  void StartTeamLocalGame();

 private:
  void BuildMainMenu();
  void BuildJoin();
  void BuildLocalGame();
  void BuildBrowser();
  void BuildInGameMenu();
  void ShowTeamCaptions();
  void OpenSite(const std::string& address);
  void JoinTeam(int32_t team, int32_t line);

  TClient& c_;
  TMenuHost& host_;
  TMenuNet& net_;
};
