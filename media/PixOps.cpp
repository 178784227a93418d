#include "media/PixOps.h"

namespace {

// The state of a process-wide library binding.
struct Binding {
  bool loaded = false;
  bool available = true;
};

Binding& State() {
  static Binding b;
  return b;
}

}  // namespace

bool LoadPixOps() {
  Binding& b = State();
  if (b.loaded) return true;
  b.loaded = b.available;
  return b.loaded;
}

bool PixOpsLoaded() { return State().loaded; }

void FreePixOps() { State().loaded = false; }

void SetPixOpsAvailable(bool available) {
  State().available = available;
  if (!available) State().loaded = false;
}
