#include "platform/input/Joystick.h"

#include <SDL.h>

namespace input {
namespace {

void Put32(JoyState& s, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) s[at + i] = uint8_t(v >> (8 * i));
}

// A hat as a point of view: hundredths of a degree clockwise from up.
uint32_t PovOfHat(uint8_t hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return 0xFFFFFFFFu;
  }
}

}  // namespace

bool StartJoysticks() { return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0; }
void StopJoysticks() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }

int32_t JoystickCount() {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return 0;
  const int n = SDL_NumJoysticks();
  return n < 0 ? 0 : n;
}

bool Joystick::Open(int32_t deviceIndex) {
  Close();
  joy_ = SDL_JoystickOpen(deviceIndex);
  return joy_ != nullptr;
}

void Joystick::Close() {
  if (joy_) SDL_JoystickClose(joy_);
  joy_ = nullptr;
}

bool Joystick::Attached() const { return joy_ && SDL_JoystickGetAttached(joy_); }
int32_t Joystick::Axes() const { return joy_ ? SDL_JoystickNumAxes(joy_) : -1; }
int32_t Joystick::Buttons() const { return joy_ ? SDL_JoystickNumButtons(joy_) : -1; }
int32_t Joystick::Hats() const { return joy_ ? SDL_JoystickNumHats(joy_) : -1; }

void Joystick::Poll() {
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickUpdate();
}

void Joystick::Read(JoyState& out) const {
  out.fill(0);
  for (size_t p = 0; p < 4; ++p) Put32(out, 32 + 4 * p, 0xFFFFFFFFu);
  if (!joy_) return;
  // Six axes, then the two sliders.
  const int axes = SDL_JoystickNumAxes(joy_);
  for (int a = 0; a < axes && a < 8; ++a) Put32(out, size_t(4 * a), uint32_t(int32_t(SDL_JoystickGetAxis(joy_, a))));
  const int hats = SDL_JoystickNumHats(joy_);
  for (int h = 0; h < hats && h < 4; ++h) Put32(out, size_t(32 + 4 * h), PovOfHat(SDL_JoystickGetHat(joy_, h)));
  const int buttons = SDL_JoystickNumButtons(joy_);
  for (int b = 0; b < buttons && b < 128; ++b) out[size_t(48 + b)] = SDL_JoystickGetButton(joy_, b) ? 0x80 : 0;
}

}  // namespace input
