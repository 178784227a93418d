#pragma once
// The main window: owns the loop and the client state, runs one tick per
// LoopProcess and one frame per LoopRender.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/Client.h"
#include "media/Application.h"
#include "media/BitmapFont.h"
#include "media/FrameTiming.h"
#include "media/MediaInput.h"
#include "media/QuadD3D.h"
#include "platform/input/SystemInput.h"
#include "platform/os/Clock.h"

struct TRenderer;
class TConsole;
class TFormConsoleHooks;
class TFormMenuHost;
class TFormMenuNet;
class TMenus;

// SDL's, declared here so that users of the form need not see SDL's headers.
struct SDL_Window;
typedef void* SDL_GLContext;

// The input step of the tick: this tick's mouse movement times the
// sensitivity, and the wheel sum, which starts again once it has gone past
// the wheel-jump setting. All three are 0 without input devices.
void ReadTickInput(TClient& c, TInputDevices& in);

class TMainForm {
 public:
  // The loop runs on the given clock (the machine's; tests pass their own).
  TMainForm(TApplication& app, TClient& client, os::Clock& clock = os::SystemClock());
  ~TMainForm();

  // Creates the window and its drawing context; false when that is impossible.
  bool FormCreate();
  // Creates the drawing device and loads every picture and font; false when
  // there is no device.
  bool LoadGraphics();
  void FormShow();
  void FormDestroy();

  void LoopProcess(TFrameTimer& Sender);
  void LoopRender(TFrameTimer& Sender);

  // Drains the window's events, handing each to the input layer and the key
  // handlers; false once the window was closed.
  bool PumpEvents();
  // One pass of a bounded network wait: only a quit request is taken from
  // the window's events (the rest wait for the loop, so no key handler runs
  // inside the wait); false once the window was closed.
  bool WaitPass();

  // The window's key events: virtual keys, typed characters in the game's
  // code page. A handler may consume the key by setting it to 0.
  void FormKeyDown(int32_t& Key, uint8_t Shift);
  void FormKeyPress(char& Key);
  void FormKeyUp(int32_t& Key, uint8_t Shift);

  // A modal one-line question over the screen: Enter gives the typed text,
  // Esc or closing the window cancels (false). Only the window's own events
  // run meanwhile.
  bool AskText(const std::string& caption, const std::string& prompt, std::string& text);

  SDL_Window* Window() const { return window_; }
  TFrameTimer Loop;
  TQuadGraph Graph;
  // The window's keyboard and mouse, and the devices that poll them.
  input::SystemInput InputEvents;
  TInputDevices Input{&InputEvents};
  TBitmapFont PFont{&Graph}, BigFont{&Graph}, Counter{&Graph}, Counter2{&Graph}, ScoreFont{&Graph};
  // Ticks run so far, for the smoke test's timed close.
  int64_t TickCount = 0;
  // Called at the end of every tick (the run loop's hooks, tests).
  std::function<void(TMainForm&)> OnTick;
  // Progress texts of the start (the splash lines).
  std::function<void(const std::string&)> Splash;

  TClient& Client() { return c_; }
  TConsole& Console() { return *console_; }
  TMenus& Menus() { return *menus_; }
  // Ends the program's loop (the window closes).
  void Quit() { app_.Terminated = true; }

 private:
  void GraphDeviceLost();
  void DrawCredits();
  void DrawMenus();
  void DrawCursor();
  void HoldCursor();
  void PlayCdOrMapMusic();

  TApplication& app_;
  TClient& c_;
  os::Clock& clock_;
  std::unique_ptr<TRenderer> renderer_;
  std::unique_ptr<TFormConsoleHooks> consoleHooks_;
  std::unique_ptr<TConsole> console_;
  std::unique_ptr<TFormMenuHost> menuHost_;
  std::unique_ptr<TFormMenuNet> menuNet_;
  std::unique_ptr<TMenus> menus_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  bool destroyed_ = false;
  enum class Ask { None, Asking, Given, Cancelled } ask_ = Ask::None;
};
