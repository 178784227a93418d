#pragma once
// The client's side of the network client: what a join and the server's
// messages need of the windows and the player's settings. The join window's
// edits hold the server's address and ports (the console's NET_IP,
// NET_GPORT and NET_IPORT write them too).
#include "net/NetFrontEnd.h"

struct TClient;
class TMainForm;

class TClientNetFrontEnd final : public TNetFrontEnd {
 public:
  explicit TClientNetFrontEnd(TMainForm& form);
  std::string ServerAddress() override;
  std::string GamePortText() override;
  std::string InfoPortText() override;
  std::string NameEdit() override;
  void SetJoinCaption(const std::string& caption) override;
  void SetJoinStatus(const std::string& text) override;
  void SetPlayerName(const std::string& name) override;
  int32_t PreferredTeam() override;
  int32_t ChosenSkin() override;
  int32_t SkinCount() override;
  std::string PlayRadioMessage(const std::string& voice, int32_t group, int32_t item) override;
  void ResetFontScale() override;
  void ReleaseInput() override;
  void AcquireInput() override;
  void PrepareConnect() override;
  bool AskMapName(std::string& name) override;
  void AnnounceJoin(const std::string& text) override;
  void CloseChatAndMenus() override;
  void EnterGame() override;
  bool TakeChatLine(std::string& text, bool& team) override;
  bool WaitPass() override;

 private:
  TMainForm& form_;
  TClient& c_;
};
