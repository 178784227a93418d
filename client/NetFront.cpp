#include "client/NetFront.h"

#include "client/Client.h"
#include "client/Hotkeys.h"
#include "client/MainForm.h"
#include "client/Menus.h"
#include "net/Lobby.h"
#include "platform/base/Numbers.h"

TClientNetFrontEnd::TClientNetFrontEnd(TMainForm& form) : form_(form), c_(form.Client()) {}

std::string TClientNetFrontEnd::ServerAddress() { return form_.Menus().JoinField(menu::kJoinAddress); }
std::string TClientNetFrontEnd::GamePortText() { return form_.Menus().JoinField(menu::kJoinGamePort); }
std::string TClientNetFrontEnd::InfoPortText() { return form_.Menus().JoinField(menu::kJoinInfoPort); }
std::string TClientNetFrontEnd::NameEdit() { return form_.Menus().NameBoxText(); }
void TClientNetFrontEnd::SetJoinCaption(const std::string& caption) {
  if (TMButton* b = form_.Menus().JoinWindow.Button(menu::kJoinButton)) b->Caption = caption;
}
// The join window's status line, and the console for a join typed there.
void TClientNetFrontEnd::SetJoinStatus(const std::string& text) {
  if (TMLabel* l = form_.Menus().JoinWindow.Label(menu::kJoinStatus)) l->Text = text;
  if (!text.empty()) c_.ConsoleLog.Add(text, 0xFFFFFF);
}
void TClientNetFrontEnd::SetPlayerName(const std::string& name) { c_.PlayerName = name; }
int32_t TClientNetFrontEnd::PreferredTeam() { return c_.PreferredTeam; }
int32_t TClientNetFrontEnd::ChosenSkin() { return c_.ChosenSkin; }
int32_t TClientNetFrontEnd::SkinCount() { return int32_t(c_.Assets.SkinNames.size()); }
std::string TClientNetFrontEnd::PlayRadioMessage(const std::string& voice, int32_t group, int32_t item) {
  return ::PlayRadioMessage(c_, voice, group, item);
}
void TClientNetFrontEnd::ResetFontScale() { form_.PFont.SetScale(Trunc(c_.ScaleX * 256)); }
void TClientNetFrontEnd::ReleaseInput() { form_.Input.Finalize(); }
// The whole-map view shows a joined map at a tenth of the screen's scale.
void TClientNetFrontEnd::PrepareConnect() {
  if (c_.Overview) c_.ScaleX = c_.ScaleY = 0.1f;
}
void TClientNetFrontEnd::AcquireInput() {
  if (!form_.Input.Initialized()) form_.Input.Initialize();
}
bool TClientNetFrontEnd::AskMapName(std::string& name) { return form_.AskText("Enter name", "x=", name); }
void TClientNetFrontEnd::AnnounceJoin(const std::string& text) {
  if (c_.Lobby) c_.Lobby->AnnounceJoin(text);
}
void TClientNetFrontEnd::CloseChatAndMenus() {
  c_.ChatOpen = false;
  c_.ChatLine.clear();
  c_.InGameMenuOpen = false;
}
bool TClientNetFrontEnd::TakeChatLine(std::string& text, bool& team) { return ::TakeChatLine(c_, text, team); }
void TClientNetFrontEnd::EnterGame() { c_.MenuMode = false; }
bool TClientNetFrontEnd::WaitPass() { return form_.WaitPass(); }
