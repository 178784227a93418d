#include "client/LobbyFront.h"

#include "client/Client.h"
#include "client/MainForm.h"
#include "client/Menus.h"
#include "net/Lobby.h"

TClientLobbyFrontEnd::TClientLobbyFrontEnd(TMainForm& form) : form_(form), c_(form.Client()) {}

void TClientLobbyFrontEnd::ConsoleLine(const std::string& text, int32_t color) { c_.ConsoleLog.Add(text, color); }
std::string TClientLobbyFrontEnd::LangLine(int32_t line) { return c_.LangText[line]; }
std::string TClientLobbyFrontEnd::NameEdit() { return form_.Menus().NameBoxText(); }

void TClientLobbyFrontEnd::SetJoinStatus(const std::string& text) {
  if (TMLabel* l = form_.Menus().JoinWindow.Label(menu::kJoinStatus)) l->Text = text;
}

void TClientLobbyFrontEnd::SetJoinServer(const std::string& address, const std::string& gamePort,
                                         const std::string& infoPort) {
  TMenus& m = form_.Menus();
  m.SetJoinField(menu::kJoinAddress, address);
  m.SetJoinField(menu::kJoinGamePort, gamePort);
  m.SetJoinField(menu::kJoinInfoPort, infoPort);
}

void TClientLobbyFrontEnd::SetBrowserShown(bool shown) { c_.BrowserShown = shown; }
bool TClientLobbyFrontEnd::WaitPass() { return form_.WaitPass(); }

void ShowLobbyLists(TMenus& menus, TLobby& lobby) {
  TBrowserState& b = lobby.Browser();
  TMStrLst* rows = menus.BrowserWindow.List(menu::kBrowserRows);
  TMStrLst* info = menus.BrowserWindow.List(menu::kBrowserInfo);
  if (rows) rows->Items = b.Rows;
  if (info) info->Items = b.Info;
  if (b.ViewChanged) {
    b.ViewChanged = false;
    if (rows) {
      rows->Selected = b.Selected;
      rows->First = b.FirstVisible;
    }
    if (info) info->First = b.InfoFirstVisible;
    const TMapShow show = menus.MapShow();
    if (b.Preview.empty())
      menus.Preview.Unload();
    else
      menus.Preview.ShowFile(show.Device, b.Preview, show.Format);
  }
  const TIrcLobbyState& irc = lobby.Irc();
  if (TMStrLst* chat = menus.JoinWindow.List(menu::kJoinLobbyLines)) chat->Items = irc.Chat;
  if (TMStrLst* users = menus.JoinWindow.List(menu::kJoinLobbyUsers)) users->Items = irc.Users;
}
