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
  const TBrowserState& b = lobby.Browser();
  if (TMStrLst* rows = menus.BrowserWindow.List(menu::kBrowserRows)) rows->Items = b.Rows;
  if (TMStrLst* info = menus.BrowserWindow.List(menu::kBrowserInfo)) info->Items = b.Info;
  const TIrcLobbyState& irc = lobby.Irc();
  if (TMStrLst* chat = menus.JoinWindow.List(menu::kJoinLobbyLines)) chat->Items = irc.Chat;
  if (TMStrLst* users = menus.JoinWindow.List(menu::kJoinLobbyUsers)) users->Items = irc.Users;
}
