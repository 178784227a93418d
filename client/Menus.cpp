#include "client/Menus.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "client/Client.h"
#include "media/BitmapFont.h"
#include "media/QuadD3D.h"
#include "platform/base/Numbers.h"
#include "platform/os/Clock.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "world/Replay.h"
#include "world/World.h"

namespace {

TMWidget Panel(int32_t left, int32_t top, int32_t width, int32_t height, std::string caption) {
  TMPanel p;
  p.Caption = std::move(caption);
  p.Left = left;
  p.Top = top;
  p.Width = width;
  p.Height = height;
  return p;
}

TMWidget Button(int32_t left, int32_t top, int32_t width, std::string caption, TWidgetAction action,
                int32_t height = 26) {
  TMButton b;
  b.Action = std::move(action);
  b.Caption = std::move(caption);
  b.Left = left;
  b.Top = top;
  b.Width = width;
  b.Height = height;
  return b;
}

TMWidget Edit(int32_t left, int32_t top, std::string text, int32_t width = 120, int32_t height = 20,
              TWidgetAction action = nullptr) {
  TMEdit e;
  e.Text = std::move(text);
  e.Left = left;
  e.Top = top;
  e.Width = width;
  e.Height = height;
  e.Action = std::move(action);
  return e;
}

TMWidget Label(int32_t left, int32_t top, std::string text) {
  TMLabel l;
  l.Text = std::move(text);
  l.Left = left;
  l.Top = top;
  return l;
}

TMWidget List(int32_t left, int32_t top, int32_t rows, bool selectable, uint8_t kind = wkList) {
  TMStrLst l;
  l.Kind = kind;
  l.Left = left;
  l.Top = top;
  l.Rows = rows;
  l.Selectable = selectable;
  return l;
}

constexpr const char* kUserIni = "/Config/user.ini";

}  // namespace

TMenus::TMenus(TClient& client, TMenuHost& host, TMenuNet& net)
    : InGameMenuOpen(client.InGameMenuOpen), c_(client), host_(host), net_(net) {}

TGuiContext TMenus::Context() const {
  TGuiContext g;
  g.ScaleX = c_.ScaleX;
  g.ScaleY = c_.ScaleY;
  g.FadeCounter = c_.FadeCounter;
  g.CursorX = c_.CursorX;
  g.CursorY = c_.CursorY;
  g.Mouse = Mouse;
  g.Font = Art.Font;
  g.Sounds = c_.World->Services.Sound;
  g.Graph = Art.Graph;
  g.ButtonImage = Art.ButtonImage;
  g.MenuImage = Art.MenuImage;
  g.Clock = Art.Clock ? Art.Clock : &os::SystemClock();
  return g;
}

TMapShow TMenus::MapShow() {
  TMapShow s;
  s.Preview = &Preview;
  s.Device = Art.Graph ? Art.Graph->Device() : nullptr;
  s.Base = c_.Base;
  s.Format = c_.SolidTextureFormat;
  return s;
}

void TMenus::BuildWindows() {
  const os::IniFile user(c_.Base + kUserIni);
  Links.MakerSite = user.ReadString("Links", "makersite", "");
  Links.PartnerSite = user.ReadString("Links", "partnersite", "");
  Links.LeagueSite = user.ReadString("Links", "leaguesite", "");
  Links.PartnerName = user.ReadString("Links", "partnername", "");
  Links.LeagueName = user.ReadString("Links", "leaguename", "");

  BuildMainMenu();
  BuildJoin();
  BuildLocalGame();
  BuildBrowser();
  BuildInGameMenu();

  // The map folders, the editor's own folder aside.
  TMStrLst& maps = *LocalGameWindow.List(kLocalMapList);
  maps.Items.clear();
  for (std::string& name : os::ListFolder(os::ResolvePath(c_.Base + "/Maps"), os::ListKind::Folders))
    if (!os::SameText(name, "EDITOR")) maps.Items.push_back(std::move(name));

  ShowTeamCaptions();
  SetNameBoxes(c_.PlayerName);
}

void TMenus::BuildMainMenu() {
  const TLangText& L = c_.LangText;
  auto act = [this](void (TMenus::*f)()) { return [this, f](TGuiWindow&, int32_t) { (this->*f)(); }; };
  MainMenuWindow.Widgets = {
      Panel(215, 0, 210, 480, ""),
      Button(245, 110, 150, L[26], act(&TMenus::ShowLocalGame)),
      Button(245, 140, 150, L[27], act(&TMenus::ShowJoin)),
      Button(245, 170, 150, L[28], act(&TMenus::OpenMakerSite)),
      Button(245, 270, 150, L[29], act(&TMenus::QuitGame)),
      Button(245, 420, 150, Links.PartnerName, act(&TMenus::OpenPartnerSite)),
      Button(245, 450, 150, Links.LeagueName, act(&TMenus::OpenLeagueSite)),
      Button(245, 200, 150, L[119], act(&TMenus::ShowCredits)),
      Button(245, 230, 150, L[120], act(&TMenus::RunConfiguration)),
  };
}

void TMenus::BuildJoin() {
  const TLangText& L = c_.LangText;
  auto act = [this](void (TMenus::*f)()) { return [this, f](TGuiWindow&, int32_t) { (this->*f)(); }; };
  auto net = [this](void (TMenuNet::*f)()) { return [this, f](TGuiWindow&, int32_t) { (net_.*f)(); }; };
  auto faded = [this](void (TMenuNet::*f)()) { return [this, f](TGuiWindow&, int32_t) { FadeToNet(f); }; };
  JoinWindow.Widgets = {
      Panel(0, 0, 300, 280, L[11]),
      Button(60, 30, 120, L[12], net(&TMenuNet::JoinServer)),
      Edit(160, 90, "127.0.0.1"),
      Label(60, 90, L[13]),
      Label(10, 60, ""),
      Button(60, 240, 120, L[14], act(&TMenus::ShowMainMenu)),
      Edit(160, 180, L[15]),
      Label(60, 180, L[16]),
      Panel(0, 284, 300, 196, L[17]),
      Button(138, 300, 120, L[18], act(&TMenus::NextSkin)),
      List(138, 343, 7, false),
      Button(60, 210, 200, L[19], faded(&TMenuNet::ShowBrowser)),
      Edit(160, 120, "22091"),
      Label(60, 120, L[20]),
      Edit(160, 150, "22115"),
      Label(60, 150, L[21]),
      Label(5, 438, L[22]),
      Button(45, 436, 120, L[23], act(&TMenus::CyclePreferredTeam)),
      Panel(304, 0, 336, 480, L[91]),
      List(308, 40, 16, false),
      Edit(308, 306, "", 328, 20, net(&TMenuNet::SendLobbyLine)),
      List(370, 350, 5, false, wkListTall),
  };
  JoinWindow.OnEditDone = [this](TGuiWindow& w, int32_t index) {
    if (index == menu::kJoinName)
      if (const TMEdit* e = w.Edit(index)) net_.IrcNameChanged(e->Text);
  };
}

void TMenus::BuildLocalGame() {
  const TLangText& L = c_.LangText;
  auto act = [this](void (TMenus::*f)()) { return [this, f](TGuiWindow&, int32_t) { (this->*f)(); }; };
  LocalGameWindow.Widgets = {
      Panel(0, 0, 640, 280, L[30]),
      Button(30, 30, 120, L[31], act(&TMenus::StartFreeLocalGame)),
      Edit(160, 90, "0"),
      Label(60, 90, L[32]),
      Label(10, 60, ""),
      Button(60, 240, 120, L[33], act(&TMenus::ShowMainMenu)),
      Edit(160, 180, "BotPlayer"),
      Label(60, 180, L[34]),
      Panel(0, 284, 300, 196, L[35]),
      Button(138, 300, 120, L[36], act(&TMenus::NextSkin)),
      List(138, 343, 7, false),
      Edit(160, 120, "20"),
      Label(60, 120, L[37]),
      Edit(160, 150, "DM_WenHut"),
      Label(60, 150, L[38]),
      Label(5, 438, L[39]),
      Button(45, 436, 120, L[23], act(&TMenus::CyclePreferredTeam)),
      List(300, 36, 8, true),
      List(430, 200, 4, true),
      Button(165, 30, 120, L[40], act(&TMenus::StartTeamLocalGame)),
      Panel(304, 284, 336, 196, L[41]),
      List(325, 324, 8, true),
      Label(304, 4, L[42]),
  };
  LocalGameWindow.OnListClick = [this](TGuiWindow& w, int32_t index, int32_t row) {
    LocalGameListClick(w, index, row, MapShow());
  };
}

void TMenus::BuildBrowser() {
  const TLangText& L = c_.LangText;
  auto net = [this](void (TMenuNet::*f)()) { return [this, f](TGuiWindow&, int32_t) { (net_.*f)(); }; };
  auto faded = [this](void (TMenuNet::*f)()) { return [this, f](TGuiWindow&, int32_t) { FadeToNet(f); }; };
  BrowserWindow.Widgets = {
      Panel(0, 0, 640, 480, L[7]),
      Button(20, 450, 120, L[8], faded(&TMenuNet::BrowserUseServer)),
      Button(160, 450, 120, L[9], faded(&TMenuNet::BrowserBack)),
      List(5, 60, 15, true, wkListTall),
      Button(300, 450, 120, L[10], net(&TMenuNet::BrowserRefresh)),
      List(430, 172, 10, false),
  };
  BrowserWindow.List(menu::kBrowserRows)->Selected = 0;
  BrowserWindow.OnListClick = [this](TGuiWindow& w, int32_t index, int32_t row) {
    if (TMStrLst* l = w.List(index)) l->Selected = row;
    if (index == menu::kBrowserRows) net_.BrowserRowSelected(row);
  };
}

void TMenus::BuildInGameMenu() {
  const TLangText& L = c_.LangText;
  auto act = [this](void (TMenus::*f)()) { return [this, f](TGuiWindow&, int32_t) { (this->*f)(); }; };
  InGameMenuWindow.Widgets = {
      Panel(220, 140, 200, 200, L[0]),
      Button(240, 160, 160, L[1], act(&TMenus::MenuResume)),
      Button(240, 190, 160, L[2], [this](TGuiWindow&, int32_t) { host_.LeaveGame(); }),
      Button(240, 220, 160, L[3], act(&TMenus::MenuJoinRed)),
      Button(240, 250, 160, L[4], act(&TMenus::MenuJoinBlue)),
      Edit(240, 310, "actnam"),
      Label(240, 280, L[5]),
      Button(360, 310, 40, L[6], act(&TMenus::MenuSetName), 20),
  };
}

void TMenus::ShowSkinInfo() {
  const std::vector<std::string> lines = host_.SkinInfo(c_.ChosenSkin);
  for (TGuiWindow* w : {&JoinWindow, &LocalGameWindow})
    if (TMStrLst* l = w->List(menu::kJoinSkinInfo)) {
      l->Items = lines;
      l->First = 0;
    }
}

void TMenus::ShowTeamCaptions() {
  const int32_t line = c_.PreferredTeam == 0 ? 24 : c_.PreferredTeam == 1 ? 25 : 23;
  if (TMButton* b = JoinWindow.Button(menu::kJoinTeam)) b->Caption = c_.LangText[line];
  if (TMButton* b = LocalGameWindow.Button(menu::kLocalTeam)) b->Caption = c_.LangText[line];
}

void TMenus::SetNameBoxes(const std::string& name) {
  if (TMEdit* e = JoinWindow.Edit(menu::kJoinName)) e->Text = name;
  if (TMEdit* e = LocalGameWindow.Edit(menu::kLocalName)) e->Text = name;
}

TGuiWindow* TMenus::CurrentWindow() {
  if (c_.MainMenuShown) return &MainMenuWindow;
  if (c_.BrowserShown) return &BrowserWindow;
  if (c_.LocalGameShown) return &LocalGameWindow;
  return &JoinWindow;
}

void TMenus::MenuTick(bool mouseButtonDown) {
  if (c_.FadeCounter < 15) {
    ++c_.FadeCounter;
    if (c_.FadeCounter == 0 && c_.PendingMenuAction) {
      std::function<void()> action = std::move(c_.PendingMenuAction);
      c_.PendingMenuAction = nullptr;
      action();
    }
  }
  Mouse.Down = mouseButtonDown;
  if (c_.MainMenuShown)
    c_.MainMenuAlpha = std::min(c_.MainMenuAlpha + 6, 255);
  else
    c_.MainMenuAlpha = std::max(c_.MainMenuAlpha - 6, 0);
  TGuiWindow* w = CurrentWindow();
  ProcessWindow(*w, Context());
  // The two name boxes are one name.
  if (w == &JoinWindow || w == &LocalGameWindow) {
    TGuiWindow& other = w == &JoinWindow ? LocalGameWindow : JoinWindow;
    const TMEdit* from = w->Edit(menu::kJoinName);
    TMEdit* to = other.Edit(menu::kJoinName);
    if (from && to) to->Text = from->Text;
  }
  Mouse.WasDown = Mouse.Down;
}

void TMenus::InGameMenuTick(bool mouseButtonDown) {
  if (!InGameMenuOpen) return;
  Mouse.Down = mouseButtonDown;
  c_.CursorX = std::clamp(c_.CursorX, 0.0f, float(c_.ScreenWidth));
  c_.CursorY = std::clamp(c_.CursorY, 0.0f, float(c_.ScreenHeight));
  ProcessWindow(InGameMenuWindow, Context());
  Mouse.WasDown = Mouse.Down;
}

void TMenus::RenderMenuWindow() {
  const TGuiContext g = Context();
  if (!g.Graph) return;
  auto preview = [&](float left, float top) {
    TPatternImage* image = Preview.Image();
    if (!image) return;
    const int32_t x = Trunc(left * g.ScaleX), y = Trunc(top * g.ScaleX);
    const TRect r{x, y, x + Trunc(192 * g.ScaleX), y + Trunc(160 * g.ScaleX)};
    g.Graph->StretchPattern(image, r, FadedColor(kGuiWhite, 255, FadeAlpha(g.FadeCounter)), 0,
                            fxModulateAlpha | fxBlend);
  };
  TGuiWindow* w = CurrentWindow();
  RenderWindow(*w, g);
  if (w == &BrowserWindow) preview(430, 10);
  if (w == &LocalGameWindow) preview(430, 30);
}

void TMenus::RenderInGameMenu() {
  if (!InGameMenuOpen) return;
  if (Art.Font) Art.Font->SetScale(Trunc(c_.ScaleX * 256));
  RenderWindow(InGameMenuWindow, Context());
}

namespace {
constexpr int32_t kInputBoxEdit = 2;
}  // namespace

void TMenus::OpenInputBox(const std::string& caption, const std::string& prompt, const std::string& text) {
  InputBoxWindow.Widgets = {
      Panel(180, 190, 280, 80, caption),
      Label(200, 225, prompt),
      Edit(230, 222, text, 210),
  };
  if (TMEdit* e = InputBoxWindow.Edit(kInputBoxEdit)) e->Focused = true;
}

bool TMenus::InputBoxKeyPress(char key) {
  TGuiContext g = Context();
  g.FadeCounter = 15;  // the box is up whatever the menus' fade
  return EditKeyPress(InputBoxWindow, key, g);
}

void TMenus::RenderInputBox() {
  if (Art.Font) Art.Font->SetScale(Trunc(c_.ScaleX * 256));
  TGuiContext g = Context();
  g.FadeCounter = 15;
  RenderWindow(InputBoxWindow, g);
}

std::string TMenus::InputBoxText() const {
  const TMEdit* e = InputBoxWindow.Edit(kInputBoxEdit);
  return e ? e->Text : std::string();
}

std::string TMenus::JoinField(int32_t index) const {
  const TMEdit* e = JoinWindow.Edit(index);
  return e ? e->Text : std::string();
}

void TMenus::SetJoinField(int32_t index, const std::string& text) {
  if (TMEdit* e = JoinWindow.Edit(index)) e->Text = text;
}

bool TMenus::InGameMenuKeyPress(char key) {
  return InGameMenuOpen && EditKeyPress(InGameMenuWindow, key, Context());
}

bool TMenus::MenuKeyPress(char key) {
  // Only the window on screen takes keys: a box left focused in a hidden
  // window is not typed into.
  TGuiWindow* w = CurrentWindow();
  if (w != &LocalGameWindow && w != &JoinWindow) return false;
  // No input while the window fades, keys no more than clicks.
  if (c_.FadeCounter != 15) return false;
  return EditKeyPress(*w, key, Context());
}

void TMenus::OpenInGameMenu() {
  InGameMenuOpen = true;
  if (TMEdit* e = InGameMenuWindow.Edit(menu::kInGameName)) e->Text = c_.PlayerName;
}

void TMenus::LeaveGameStarted() {
  if (TMButton* b = JoinWindow.Button(menu::kJoinButton)) {
    b->Caption = "...disconnecting...";
    b->Action = nullptr;
  }
}

void TMenus::LeaveGameFinished() {
  // A press still held from the game (the Leave click itself, the fire
  // button when the server goes) is no click in the window that follows:
  // the latch counts the button as down until it is let go.
  Mouse.Down = Mouse.WasDown = true;
  // The game's frame leaves the font at the HUD's scale; the menus draw and
  // measure at the screen's.
  if (Art.Font) Art.Font->SetScale(Trunc(c_.ScaleX * 256));
  if (TMButton* b = JoinWindow.Button(menu::kJoinButton)) {
    b->Caption = "Join";
    b->Action = [this](TGuiWindow&, int32_t) { net_.JoinServer(); };
  }
  InGameMenuOpen = false;
}

std::string TMenus::NameBoxText() const {
  const TMEdit* e = JoinWindow.Edit(menu::kJoinName);
  return e ? e->Text : c_.PlayerName;
}

TLocalGameSetup TMenus::LocalGameSetup(bool teams) {
  TLocalGameSetup s;
  s.Teams = teams;
  const TGuiWindow& w = LocalGameWindow;
  if (const TMStrLst* r = w.List(kLocalRotation)) s.Rotation = r->Items;
  if (const TMEdit* e = w.Edit(kLocalMapName)) s.SelectedMap = e->Text;
  if (const TMEdit* e = w.Edit(menu::kLocalScoreLimit)) s.ScoreLimit = e->Text;
  if (const TMEdit* e = w.Edit(menu::kLocalBots)) s.BotCount = e->Text;
  s.PlayerName = NameBoxText();
  s.PreferredTeam = c_.PreferredTeam;
  s.Skin = c_.ChosenSkin;
  s.SkinCount = host_.SkinCount();
  return s;
}

void TMenus::ShowCredits() {
  c_.CreditsPos = 480;
  c_.CreditsOn = true;
}

void TMenus::RunConfiguration() {
  const std::string folder = os::ResolvePath(c_.Base + "/Config");
  // The game stays when the program cannot be started: closing it would
  // leave the player with nothing.
  if (host_.StartProgram(folder + "/config", {"-gamemode"}, folder))
    host_.Quit();
  else
    std::fprintf(stderr, "kav3: could not start %s/config\n", folder.c_str());
}

void TMenus::OpenSite(const std::string& address) {
  if (address.empty()) return;
  if (host_.OpenDocument(address))
    host_.Quit();
  else
    std::fprintf(stderr, "kav3: could not open %s\n", address.c_str());
}

void TMenus::OpenLeagueSite() { OpenSite(Links.LeagueSite); }
void TMenus::OpenPartnerSite() { OpenSite(Links.PartnerSite); }
void TMenus::OpenMakerSite() { OpenSite(Links.MakerSite); }

// A window change: the action runs when the fade-out passes 0.
void TMenus::FadeTo(std::function<void()> action) {
  c_.FadeCounter = -15;
  c_.PendingMenuAction = std::move(action);
}

// The browser's window changes.
void TMenus::FadeToNet(void (TMenuNet::*action)()) {
  FadeTo([this, action] { (net_.*action)(); });
}

void TMenus::ShowMainMenu() {
  FadeTo([this] {
    c_.MainMenuShown = true;
    c_.LocalGameShown = false;
    // The browser is left too, so that no later window change finds it set.
    c_.BrowserShown = false;
    Preview.Unload();
    net_.IrcQuit("Closed multiplayer menu");
  });
}

void TMenus::ShowLocalGame() {
  FadeTo([this] {
    c_.MainMenuShown = false;
    c_.LocalGameShown = true;
    Preview.Unload();
  });
}

void TMenus::ShowJoin() {
  FadeTo([this] {
    c_.MainMenuShown = false;
    c_.LocalGameShown = false;
    c_.BrowserShown = false;
    net_.IrcConnect();
  });
}

void TMenus::QuitGame() { host_.Quit(); }

void TMenus::NextSkin() {
  const int32_t skins = host_.SkinCount();
  if (skins <= 0) return;
  c_.ChosenSkin = c_.ChosenSkin < 0 || c_.ChosenSkin >= skins - 1 ? 0 : c_.ChosenSkin + 1;
  ShowSkinInfo();
}

void TMenus::CyclePreferredTeam() {
  c_.PreferredTeam = c_.PreferredTeam == -1 ? 0 : c_.PreferredTeam == 0 ? 1 : -1;
  ShowTeamCaptions();
}

void TMenus::MenuResume() {
  InGameMenuOpen = false;
  c_.World->Match.MenuCloseDelay = 10;
}

void TMenus::JoinTeam(int32_t team, int32_t line) {
  TWorld& w = *c_.World;
  const int32_t slot = w.Match.LocalSlot;
  if (slot >= 0 && slot < kMaxPlayers) {
    TPlayer& p = w.Match.Players[size_t(slot)];
    // Anything but red or blue is no team, however it is stored.
    const int32_t own = p.Team == teamRed || p.Team == teamBlue ? int32_t(p.Team) : teamNone;
    if (own != teamNone && own != team) {
      w.OwnTeam = team;
      p.Dead = 1;
      w.Match.CentreText = c_.LangText[line];
      w.Match.CentreTicks = 120;
      if (w.Recording) RecordCentreMessage(w);
    }
  }
  MenuResume();
}

void TMenus::MenuJoinRed() { JoinTeam(teamRed, 74); }
void TMenus::MenuJoinBlue() { JoinTeam(teamBlue, 75); }

void TMenus::MenuSetName() {
  const TMEdit* box = InGameMenuWindow.Edit(menu::kInGameName);
  c_.PlayerName = LocalPlayerName(box ? box->Text : std::string());
  os::IniFile user(c_.Base + kUserIni);
  if (!user.WriteString("Player", "name", c_.PlayerName))
    std::fprintf(stderr, "kav3: could not write %s\n", user.FileName().c_str());
  SetNameBoxes(user.ReadString("Player", "name", "Nick"));
  MenuResume();
}

void TMenus::StartFreeLocalGame() { host_.StartLocalGame(LocalGameSetup(false)); }
void TMenus::StartTeamLocalGame() { host_.StartLocalGame(LocalGameSetup(true)); }
