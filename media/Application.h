#pragma once
// The host program's application object: its title and the idle handler that
// its message loop calls whenever no message is waiting.
#include <functional>
#include <string>

struct TApplication {
  std::string Title;
  // Done = false asks the host to call again at once instead of waiting.
  std::function<void(bool& Done)> OnIdle;
  bool Terminated = false;

  // One idle call, as the host's loop makes it; returns the handler's Done.
  bool Idle() {
    bool done = true;
    if (OnIdle) OnIdle(done);
    return done;
  }
};
