#pragma once
// The text console: its log and input line, the commands typed into it, run
// from scripts or from keys bound to them, and its overlay.
//
// The main form owns one TConsole and hands it its key events:
//   FormKeyDown: ConsoleKeyDown(key) first (after the radio menu); true means
//                the key was the console key and is consumed.
//   FormKeyPress: ConsoleKeyPress(ch) first; true means consumed.
//   FormKeyUp:   OnKeyUp(key, chat line open).
//   LoopProcess: Trim(ConsoleLinesThatFit(screen height, "Wy" in ScoreFont)).
//   LoopRender:  DrawConsole(...) while Open.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/ConsoleIO.h"
#include "world/Feeds.h"

struct TClient;
class TQuadGraph;
class TBitmapFont;
namespace os {
class Clock;
}

// Line colours (0x00BBGGRR).
constexpr int32_t kConsoleEcho = 0xB4B4FF;  // RGB(255, 180, 180)
constexpr int32_t kConsoleWhite = 0xFFFFFF;
constexpr int32_t kConsoleRed = 0x0000FF;
constexpr int32_t kConsoleYellow = 0x00FFFF;
constexpr int32_t kConsoleAdmin = 0x8282FF;  // RGB(255, 130, 130)

// The virtual key left of "1", whatever the layout.
constexpr int32_t kConsoleKey = 192;

// What the console reaches outside the client's state and the world: the
// join window's fields, the server browser's administrator link, the network
// client's join, the main form. The main form implements it.
class TConsoleHooks {
 public:
  virtual ~TConsoleHooks() = default;
  // The join window's edits.
  virtual std::string ServerAddress() = 0;
  virtual void SetServerAddress(const std::string& text) = 0;
  virtual std::string GamePort() = 0;
  virtual void SetGamePort(const std::string& text) = 0;
  virtual std::string InfoPort() = 0;
  virtual void SetInfoPort(const std::string& text) = 0;
  // The player-name edits of the join and local-game windows.
  virtual void SetNameEdits(const std::string& name) = 0;
  // Entries of the skin list.
  virtual int32_t SkinCount() = 0;
  // The general HUD font's scale (PFont).
  virtual void SetFontScale(int32_t scale) = 0;
  // The join button's action: the info query of the join window's server.
  virtual void JoinServer() = 0;
  // Closes the main window; the program ends.
  virtual void Quit() = 0;
  // The administrator link: "LOGIN port password" and "AD text" (the text
  // after the keyword). Results and answers go into the log.
  virtual void Login(const std::string& text, TCommunicator& log) = 0;
  virtual void AdminCommand(const std::string& text, TCommunicator& log) = 0;
  // Empties the administrator password (program end).
  virtual void ForgetAdminPassword() = 0;
};

// No windows, no link: the administrator commands are offline.
class TNullConsoleHooks final : public TConsoleHooks {
 public:
  std::string ServerAddress() override { return std::string(); }
  void SetServerAddress(const std::string&) override {}
  std::string GamePort() override { return std::string(); }
  void SetGamePort(const std::string&) override {}
  std::string InfoPort() override { return std::string(); }
  void SetInfoPort(const std::string&) override {}
  void SetNameEdits(const std::string&) override {}
  int32_t SkinCount() override { return 0; }
  void SetFontScale(int32_t) override {}
  void JoinServer() override {}
  void Quit() override {}
  void Login(const std::string&, TCommunicator& log) override { log.Add("Could not use it offline.", kConsoleRed); }
  void AdminCommand(const std::string&, TCommunicator& log) override {
    log.Add("Could not use it offline.", kConsoleRed);
  }
  void ForgetAdminPassword() override {}
};

// Lines of the log the overlay shows: screen height / 1.5 / text height. A
// missing font (height 0 or less) counts as 1 pixel a line.
int32_t ConsoleLinesThatFit(int32_t screenHeight, int32_t textHeight);

class TConsole {
 public:
  TConsole(TClient& client, TConsoleHooks& hooks);

  TCommunicator& Log;  // the client's ConsoleLog
  std::string Input;  // the line being typed
  bool Open = false;  // shown; the input devices are released meanwhile
  TKeyBindings Bindings;

  // The program's start: the command bindings from "user.ini"; its end:
  // they are dropped with the administrator password.
  void LoadKeyBindings();
  void FreeKeyBindings();
  // The four lines the console starts with.
  void AddOpeningLines();
  // "script autoexec" when the script exists; else a red line.
  void RunAutoexec();

  // Interprets one console line; every result is a line of the log.
  void ExecuteConsoleCommand(const std::string& line, bool fromScript);
  // The first command bound to the virtual key; nothing when none is.
  void RunBoundCommand(int32_t virtualKey);

  // Opening releases the input devices, closing initialises them again, so
  // they are initialised exactly while the console is closed.
  void SetOpen(bool open);

  // Key events of the window. ConsoleKeyDown toggles on the console key and
  // then drops the character that key types (any layout); true: consumed.
  bool ConsoleKeyDown(int32_t virtualKey);
  // Typing while open: Esc closes, Enter runs the line, Backspace, text.
  // True when the character was the console's (open, or the console key's).
  bool ConsoleKeyPress(char& key);
  // Bound commands run on release while neither the console nor the chat
  // line is open.
  void OnKeyUp(int32_t virtualKey, bool chatOpen);

  // Drops the oldest lines beyond the number that fit.
  void Trim(int32_t linesThatFit);

  // Paths of the files the console writes.
  std::string ConfigPath() const;
  std::string UserIniPath() const;

 private:
  void Say(const std::string& text, bool team);
  void RunScript(const std::string& name);
  void SaveSettings();
  void Help();

  TClient& c_;
  TConsoleHooks& hooks_;
  bool dropConsoleChar_ = false;
};

// The overlay: a blue-tinted box over the top two thirds, the lines that fit,
// the input line and a caret blinking every 500 ms of the clock.
void DrawConsole(const TConsole& console, TQuadGraph& graph, TBitmapFont& font, os::Clock& clock);
