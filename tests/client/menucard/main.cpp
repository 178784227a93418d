// menucard OUT.tga [OUT.jpg]
// Draws the five menu windows on the GL device (a hidden window on the
// offscreen video driver when no other is asked for) with the game folder's
// pictures, fonts, language lines, maps and skins, one 640 x 480 panel each,
// and writes them as one sheet of 2 x 3 panels: the main menu with a hovered
// button, the join window with a focused box and lobby lines, the local-game
// window with a chosen map and a rotation, the server browser with long
// rows, the in-game menu, and the local-game window half faded under the
// one-line question box.
// Exit code 2 when something cannot be done.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "client/Client.h"
#include "client/Menus.h"
#include "media/TGAReader.h"
#include "platform/gl/SdlDriver.h"
#include "platform/os/Paths.h"

namespace {

constexpr int kW = 640, kH = 480, kColumns = 2, kRows = 3;

// The skins of the game folder; no program to end, nothing to start.
struct CardHost : TMenuHost {
  std::vector<std::string> skins;
  std::string base;
  void Quit() override {}
  bool StartProgram(const std::string&, const std::vector<std::string>&, const std::string&) override { return false; }
  bool OpenDocument(const std::string&) override { return false; }
  void LeaveGame() override {}
  void StartLocalGame(const TLocalGameSetup&) override {}
  int32_t SkinCount() override { return int32_t(skins.size()); }
  std::vector<std::string> SkinInfo(int32_t skin) override {
    std::string text;
    if (skin < 0 || size_t(skin) >= skins.size() ||
        !os::ReadFile(os::ResolvePath(base + "/Characters/" + skins[size_t(skin)] + "/info.txt"), text))
      return {};
    return os::SplitLines(text);
  }
};

struct Card {
  os::FakeClock clock;
  TQuadGraph graph{clock};
  std::unique_ptr<fixture::TFixtureBank> bank;
  TClient c;
  CardHost host;
  TNullMenuNet net;
  std::unique_ptr<TMenus> menus;
  TBitmapEx sheet;

  void Setup() {
    c.Base = KAV_GAME_DIR;
    c.World->Services.DataRoot = KAV_GAME_DIR;
    c.LangText.LoadFromFile(os::ResolvePath(c.Base + "/Config/Languages/English/language.txt"));
    std::string text;
    if (os::ReadFile(os::ResolvePath(c.Base + "/Characters/skins.txt"), text)) host.skins = os::SplitLines(text);
    host.base = c.Base;
    c.PlayerName = "Player";
    c.ScreenWidth = kW;
    c.ScreenHeight = kH;
    menus = std::make_unique<TMenus>(c, host, net);
    menus->BuildWindows();
    menus->ShowSkinInfo();
    menus->Art = {&graph, bank->PFont.get(), bank->Assets.Image(104), bank->Assets.Menu(), &clock};
  }

  bool Panel(int index, void (Card::*draw)()) {
    graph.BeginScene();
    graph.Clear(0xFF203040);
    c.FadeCounter = 15;
    (this->*draw)();
    graph.EndScene();
    TBitmap shot;
    if (!graph.CaptureBackBuffer(shot) || shot.Width() != kW || shot.Height() != kH) return false;
    graph.Present();
    const int ox = (index % kColumns) * kW, oy = (index / kColumns) * kH;
    for (int y = 0; y < kH; ++y) std::copy_n(shot.ScanLine(y), kW * 3, sheet.ScanLine(oy + y) + ox * 3);
    return true;
  }

  void Show(bool main, bool local, bool browser) {
    c.MainMenuShown = main;
    c.LocalGameShown = local;
    c.BrowserShown = browser;
  }
  // A tick with the cursor over a point, to show the hover.
  void Hover(float x, float y) {
    c.CursorX = x;
    c.CursorY = y;
    menus->MenuTick(false);
  }

  void MainMenu() {
    Show(true, false, false);
    Hover(300, 150);
    menus->RenderMenuWindow();
  }
  void Join() {
    Show(false, false, false);
    TGuiWindow& w = menus->JoinWindow;
    w.Edit(menu::kJoinName)->Focused = true;
    w.Label(menu::kJoinStatus)->Text = "Invalid IP address or server is not responding.";
    for (const char* line : {"* Now talking in #kavnet", "<Raider> anyone for ctf?", "<Scout> soon"})
      w.List(menu::kJoinLobbyLines)->Items.push_back(line);
    w.List(menu::kJoinLobbyUsers)->Items = {"|Users", "|Raider", "|Scout"};
    clock.tick = 300;  // the caret on
    Hover(200, 250);
    menus->RenderMenuWindow();
  }
  void LocalGame() {
    Show(false, true, false);
    TGuiWindow& w = menus->LocalGameWindow;
    TMapShow show{&menus->Preview, graph.Device(), c.Base, D3DFMT_X8R8G8B8};
    LocalGameListClick(w, kLocalMapList, 2, show);
    LocalGameListClick(w, kLocalMapList, 2, show);
    LocalGameListClick(w, kLocalMapList, 1, show);
    LocalGameListClick(w, kLocalMapList, 1, show);
    LocalGameListClick(w, kLocalRotation, 1, show);
    w.Edit(menu::kLocalBots)->Text = "3";
    Hover(80, 40);
    menus->RenderMenuWindow();
  }
  void Browser() {
    Show(false, false, true);
    TGuiWindow& w = menus->BrowserWindow;
    auto& rows = w.List(menu::kBrowserRows)->Items;
    rows = {"|Server name|Map|Players|Ping|Ver"};
    for (int i = 0; i < 20; ++i)
      rows.push_back("|" + std::string(i % 3 == 0 ? 200 : 12, char('a' + i)) + " server|DM_WenHut|" +
                     std::to_string(i) + "/16|" + std::to_string(20 + i) + "|1.7.6");
    rows.push_back("|10.0.0.9|ERROR|ERROR|ERROR|ERROR");
    w.List(menu::kBrowserRows)->Selected = 2;
    w.List(menu::kBrowserInfo)->Items = {"DM_WenHut", "", "Players: [3/16]", "", "Ping: [21 ms]"};
    menus->Preview.ShowMap(graph.Device(), c.Base, "DM_WenHut", D3DFMT_X8R8G8B8);
    menus->RenderMenuWindow();
  }
  void InGame() {
    menus->OpenInGameMenu();
    c.CursorX = 300;
    c.CursorY = 230;
    menus->InGameMenuTick(false);
    menus->RenderInGameMenu();
  }
  void Faded() {
    Show(false, true, false);
    c.FadeCounter = -7;
    menus->RenderMenuWindow();
    menus->OpenInputBox("Enter name", "x=", "DM_Arena");
    menus->RenderInputBox();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: menucard OUT.tga [OUT.jpg]\n");
    return 2;
  }
  gfx::SdlGlWindow window(kW, kH);
  if (!window) {
    std::fprintf(stderr, "menucard: no GL context: %s\n", window.error.c_str());
    return 2;
  }
  int rc = 0;
  {
    Card card;
    card.graph.SetHost([&window] { return std::make_unique<gfx::SdlDriver>(window.window, window.context); });
    card.graph.SetWidth(kW);
    card.graph.SetHeight(kH);
    if (card.graph.Initialize() != 0) {
      std::fprintf(stderr, "menucard: the GL device could not be made\n");
      return 2;
    }
    card.bank = std::make_unique<fixture::TFixtureBank>(card.graph, KAV_GAME_DIR, KAV_GAME_DIR "/Fonts");
    card.sheet.SetSize(kW * kColumns, kH * kRows, 24);
    card.Setup();
    void (Card::*panels[])() = {&Card::MainMenu, &Card::Join,   &Card::LocalGame,
                                &Card::Browser,  &Card::InGame, &Card::Faded};
    int index = 0;
    for (auto panel : panels)
      if (!card.Panel(index++, panel)) {
        std::fprintf(stderr, "menucard: cannot read the back buffer\n");
        rc = 2;
        break;
      }
    if (rc == 0) {
      try {
        card.sheet.SaveToFile(argv[1]);
        if (argc > 2) {
          const std::string jpg = card.sheet.SaveJPEG(90);
          std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
          out.write(jpg.data(), std::streamsize(jpg.size()));
          if (!out) throw EImageError(std::string("cannot write ") + argv[2]);
        }
        std::printf("menucard: %d pictures from the game folder, sheet %s\n", card.bank->FromFiles, argv[1]);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "menucard: %s\n", e.what());
        rc = 2;
      }
    }
    card.menus.reset();
    card.bank.reset();
    card.graph.Finalize();
  }
  return rc;
}
