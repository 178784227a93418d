#pragma once
// What the server browser, the administrator link and the chat lobby need of
// the front end: ConsoleLog, language lines, the join window's fields, the
// browser window's place, and one pass of a bounded wait. The lists they
// fill are plain state of TLobby that the windows draw. The null one is a
// front end without windows.
#include <cstdint>
#include <string>

class TLobbyFrontEnd {
 public:
  virtual ~TLobbyFrontEnd() = default;

  // A line of ConsoleLog in its colour (0x00BBGGRR).
  virtual void ConsoleLine(const std::string& text, int32_t color) = 0;
  virtual std::string LangLine(int32_t line) = 0;

  // The join window: the player-name box, the status line, and the three
  // fields a chosen server fills.
  virtual std::string NameEdit() = 0;
  virtual void SetJoinStatus(const std::string& text) = 0;
  virtual void SetJoinServer(const std::string& address, const std::string& gamePort,
                             const std::string& infoPort) = 0;
  // The server browser becomes the current window, or stops being it.
  virtual void SetBrowserShown(bool shown) = 0;

  // One pass of a bounded wait: the program's own events (a quit request
  // among them), never a tick or a frame. False ends the wait.
  virtual bool WaitPass() = 0;
};

class TNullLobbyFrontEnd final : public TLobbyFrontEnd {
 public:
  void ConsoleLine(const std::string&, int32_t) override {}
  std::string LangLine(int32_t) override { return std::string(); }
  std::string NameEdit() override { return std::string(); }
  void SetJoinStatus(const std::string&) override {}
  void SetJoinServer(const std::string&, const std::string&, const std::string&) override {}
  void SetBrowserShown(bool) override {}
  bool WaitPass() override { return true; }
};
