#pragma once
// The program after its start-up checks, as one function for main and the
// end-to-end tests: the window, the assets, sound, the run loop, shutdown.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/os/Clock.h"

struct StartupServices;
struct StartupState;
class TMainForm;
struct TApplication;

struct TRunOptions {
  // Ticks after which the window closes by itself; 0 never.
  int64_t CloseAfterTicks = 0;
  // "map bots": a local match started once the window is shown.
  std::string LocalMatch;
  // Called after every tick, and before every pass of the loop.
  std::function<void(TMainForm&)> OnTick;
  std::function<void(TMainForm&)> BeforePass;
  // The loop's clock; with Pace the loop rests between frames (a real
  // display), without it every pass follows at once.
  os::Clock* Clock = &os::SystemClock();
  bool Pace = true;
};

// KAV3_CLOSE_AFTER_TICKS and KAV3_LOCAL_MATCH from the environment.
TRunOptions RunOptionsFromEnvironment();

// Pumps the window's events and runs the frame timer until the window is
// closed (or the options close it).
void RunMainLoop(TApplication& app, TMainForm& form, const TRunOptions& options);

// Runs the game on the settings of the start-up; SDL's video must be up.
// 0 after a normal end, 1 when there is no window or drawing device.
int RunGame(StartupState& state, StartupServices& services, const TRunOptions& options);
