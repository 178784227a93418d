#pragma once
// One game controller through SDL, read in DirectInput's extended joystick
// layout (272 bytes, little-endian): axes X, Y, Z, Rx, Ry, Rz at 0..20, two
// sliders at 24 and 28, four points of view at 32..44 (hundredths of a
// degree clockwise from up, 0xFFFFFFFF centred), 128 buttons at 48..175
// (0x80 = down); the velocity, acceleration and force fields stay 0.
// Axes read -32768..32767.
#include <array>
#include <cstddef>
#include <cstdint>

struct _SDL_Joystick;

namespace input {

constexpr size_t kJoyStateSize = 272;
using JoyState = std::array<uint8_t, kJoyStateSize>;

// SDL's controller subsystem, counted: every Start needs its Stop.
bool StartJoysticks();
void StopJoysticks();
int32_t JoystickCount();  // attached controllers; 0 when the subsystem is down

class Joystick {
 public:
  Joystick() = default;
  ~Joystick() { Close(); }
  Joystick(const Joystick&) = delete;
  Joystick& operator=(const Joystick&) = delete;

  bool Open(int32_t deviceIndex);
  void Close();
  bool IsOpen() const { return joy_ != nullptr; }
  bool Attached() const;

  int32_t Axes() const;
  int32_t Buttons() const;
  int32_t Hats() const;

  // Brings SDL's view of every controller up to date.
  static void Poll();
  void Read(JoyState& out) const;

 private:
  _SDL_Joystick* joy_ = nullptr;
};

}  // namespace input
