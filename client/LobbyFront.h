#pragma once
// The client's side of the server browser, the administrator link and the
// chat lobby: the console log, language lines, the join window's fields, and
// copying the lobby's lists into the menu windows.
#include "net/LobbyFrontEnd.h"

struct TClient;
class TLobby;
class TMainForm;
class TMenus;

class TClientLobbyFrontEnd final : public TLobbyFrontEnd {
 public:
  explicit TClientLobbyFrontEnd(TMainForm& form);
  void ConsoleLine(const std::string& text, int32_t color) override;
  std::string LangLine(int32_t line) override;
  std::string NameEdit() override;
  void SetJoinStatus(const std::string& text) override;
  void SetJoinServer(const std::string& address, const std::string& gamePort, const std::string& infoPort) override;
  void SetBrowserShown(bool shown) override;
  bool WaitPass() override;

 private:
  TMainForm& form_;
  TClient& c_;
};

// The browser rows and info lines, the lobby's chat lines and users into
// the browser and join windows (their selection and scroll are the windows').
void ShowLobbyLists(TMenus& menus, TLobby& lobby);
