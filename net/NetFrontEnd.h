#pragma once
// What the network client needs of the front end: the join window's fields,
// the player's settings, and the effects of the join and of the server's
// messages outside the world. The client implements it; the null one is a
// front end without windows.
#include <cstdint>
#include <string>

class TNetFrontEnd {
 public:
  virtual ~TNetFrontEnd() = default;

  // The join window.
  virtual std::string ServerAddress() = 0;
  virtual std::string GamePortText() = 0;  // "22091" by default
  virtual std::string InfoPortText() = 0;  // "22115" by default
  virtual std::string NameEdit() = 0;
  virtual void SetJoinCaption(const std::string& caption) = 0;
  virtual void SetJoinStatus(const std::string& text) = 0;

  // The player's settings. The name is read through the world's front end.
  virtual void SetPlayerName(const std::string& name) = 0;
  virtual int32_t PreferredTeam() = 0;  // -1 none, 0 red, 1 blue
  virtual int32_t ChosenSkin() = 0;
  virtual int32_t SkinCount() = 0;

  // Plays a radio voice (a plain name) and gives the message's caption.
  virtual std::string PlayRadioMessage(const std::string& voice, int32_t group, int32_t item) = 0;
  // The HUD font back to the screen's scale.
  virtual void ResetFontScale() = 0;
  // The input devices, let go while the join waits.
  virtual void ReleaseInput() = 0;
  virtual void AcquireInput() = 0;
  // The scales of the whole-map view, before a join sets up its match.
  virtual void PrepareConnect() = 0;
  // "Enter name", "x=": the map to look at without a server; false when cancelled.
  virtual bool AskMapName(std::string& name) = 0;
  // The chat lobby's note that this player joined a server.
  virtual void AnnounceJoin(const std::string& text) = 0;
  // The chat line closed and emptied, the menus closed.
  virtual void CloseChatAndMenus() = 0;
  // From the menus into the game.
  virtual void EnterGame() = 0;
  // A chat line the user closed with text in it: taken (and emptied) once.
  virtual bool TakeChatLine(std::string& text, bool& team) = 0;
  // One pass of a bounded wait: the program's own events (a quit request
  // among them). False ends the wait.
  virtual bool WaitPass() = 0;
};

class TNullNetFrontEnd final : public TNetFrontEnd {
 public:
  std::string ServerAddress() override { return std::string(); }
  std::string GamePortText() override { return "22091"; }
  std::string InfoPortText() override { return "22115"; }
  std::string NameEdit() override { return std::string(); }
  void SetJoinCaption(const std::string&) override {}
  void SetJoinStatus(const std::string&) override {}
  void SetPlayerName(const std::string&) override {}
  int32_t PreferredTeam() override { return -1; }
  int32_t ChosenSkin() override { return 0; }
  int32_t SkinCount() override { return 0; }
  std::string PlayRadioMessage(const std::string&, int32_t, int32_t) override { return std::string(); }
  void ResetFontScale() override {}
  void ReleaseInput() override {}
  void AcquireInput() override {}
  void PrepareConnect() override {}
  bool AskMapName(std::string&) override { return false; }
  void AnnounceJoin(const std::string&) override {}
  void CloseChatAndMenus() override {}
  void EnterGame() override {}
  bool TakeChatLine(std::string&, bool&) override { return false; }
  bool WaitPass() override { return true; }
};
