#include "client/NetFront.h"

#include "client/Client.h"
#include "client/Hotkeys.h"
#include "client/MainForm.h"
#include "net/Lobby.h"
#include "platform/base/Numbers.h"

TClientNetFrontEnd::TClientNetFrontEnd(TMainForm& form) : form_(form), c_(form.Client()) {}

std::string TClientNetFrontEnd::ServerAddress() { return c_.JoinAddress; }
std::string TClientNetFrontEnd::GamePortText() { return c_.JoinGamePort; }
std::string TClientNetFrontEnd::InfoPortText() { return c_.JoinInfoPort; }
std::string TClientNetFrontEnd::NameEdit() { return c_.PlayerName; }
void TClientNetFrontEnd::SetJoinCaption(const std::string&) {}
void TClientNetFrontEnd::SetJoinStatus(const std::string& text) {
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
bool TClientNetFrontEnd::WaitPass() { return form_.PumpEvents(); }
