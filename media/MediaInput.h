#pragma once
// Keyboard, mouse and game controllers, polled: once per simulation step the
// host calls Update and then asks for key states, edges, mouse buttons and
// the mouse movement summed since the previous update. Keys are DirectInput
// key codes 1..255; -1, -2 and -3 name the mouse buttons 0, 2 and 1 (left,
// middle, right), so that key bindings may name either.
//
// The devices read the window's events through the owner (input::SystemInput,
// fed by the window's event pump); without an owner nothing initialises.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input/Joystick.h"
#include "platform/input/SystemInput.h"

// One game controller; its axes read -32768..32767.
class TJoystick {
 public:
  TJoystick() = default;
  ~TJoystick() { Finalize(); }
  TJoystick(const TJoystick&) = delete;
  TJoystick& operator=(const TJoystick&) = delete;

  // 0, -12 the controller cannot be opened, -20 its capabilities cannot be read.
  int32_t Initialize(int32_t DeviceIndex);
  // 0, -22 the controller is gone (it cannot be acquired again).
  int32_t Update();
  void Finalize();

  int32_t ButtonCount() const { return buttons_; }
  int32_t AxisCount() const { return axes_; }
  int32_t PovCount() const { return povs_; }
  // The last state in DirectInput's extended joystick layout.
  const input::JoyState& State() const { return state_; }

 private:
  input::Joystick device_;
  int32_t buttons_ = 0, axes_ = 0, povs_ = 0;
  input::JoyState state_{};
};

class TInputDevices {
 public:
  explicit TInputDevices(input::SystemInput* Owner);
  ~TInputDevices();
  TInputDevices(const TInputDevices&) = delete;
  TInputDevices& operator=(const TInputDevices&) = delete;

  bool DoKeyboard = true;
  bool DoMouse = false;
  bool DoJoystick = false;
  // Kept for the form's settings: movement is summed as it arrives, so no
  // burst of events between two updates is lost, whatever the size.
  int32_t MouseBufSize() const { return mouseBufSize_; }
  void SetMouseBufSize(int32_t Value);  // kept unless 1..256

  // 0, or -1 already initialised or no owner, -2 no event system (SDL's video
  // is not running), -12 the controllers cannot be listed or one cannot be
  // opened, -20 a controller's capabilities cannot be read. A failure leaves
  // nothing open.
  int32_t Initialize();
  // 0, or -1 when not initialised. Every key and button reads up afterwards.
  int32_t Finalize();
  bool Initialized() const { return initialised_; }

  // 0, or -13 / -15 the keyboard / mouse cannot be acquired (the window has
  // no focus: everything reads up and still), -22 a controller is gone (the
  // first such one ends the update).
  int32_t Update();

  bool KeyDown(int32_t Key) const;
  bool KeyPressed(int32_t Key) const;        // up in the previous update, down in the last
  bool KeyReleased(int32_t Key) const;       // down in the previous, up in the last
  int32_t MouseButton(int32_t Index) const;  // 0 or 1; 0 outside 0..7

  // Movement and wheel of the last update (wheel 120 per notch, away from
  // the user positive).
  int32_t MouseDeltaX = 0, MouseDeltaY = 0, MouseDeltaZ = 0;

  const std::vector<std::unique_ptr<TJoystick>>& Joysticks() const { return joysticks_; }

 private:
  // The byte of a key in a state (keys) or a button (mouse); -1 for a code
  // that names nothing.
  static int32_t ButtonOfKey(int32_t Key);
  bool Down(int32_t Key, bool previous) const;
  void ReleaseDevices();

  input::SystemInput* owner_;
  int32_t mouseBufSize_ = 16;
  bool initialised_ = false;
  bool keyboard_ = false, mouse_ = false, joystickSystem_ = false;
  input::KeyState keys_{}, prevKeys_{};
  std::array<uint8_t, input::kMouseButtons> buttons_{}, prevButtons_{};
  std::vector<std::unique_ptr<TJoystick>> joysticks_;
};
