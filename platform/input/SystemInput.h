#pragma once
// The system keyboard and mouse as the window's events report them. The
// window's one event pump hands every event here; the state is our own, as
// SDL's keyboard and mouse state do not see pushed events and keep keys down
// when the window loses focus.
//
// Readers take the state in DirectInput's terms: 256 bytes by DirectInput key
// code (bit 7 = down) and a buffered mouse (movement, wheel and buttons since
// the last read). A key or button that went down and up between two reads
// reads as down once, so a quick tap is never lost; movement is summed on
// arrival, so no amount of it overflows a buffer. Focus loss releases every
// key and button.
#include <array>
#include <cstdint>
#include <vector>

union SDL_Event;

namespace input {

constexpr int kKeyCount = 256;
constexpr int kMouseButtons = 8;
constexpr int kWheelNotch = 120;  // DirectInput's wheel units per notch

using KeyState = std::array<uint8_t, kKeyCount>;

struct MouseRead {
  int32_t X = 0, Y = 0, Wheel = 0;
  std::array<uint8_t, kMouseButtons> Buttons{};  // 1 = down
};

// SDL's event system is running (its video is initialised).
bool EventsAvailable();

// The DirectInput button of an SDL mouse button (1 left, 2 middle, 3 right,
// 4.. the extra ones); -1 for none.
int32_t MouseButtonFromSdl(int32_t sdlButton);

class SystemInput {
 public:
  SystemInput() = default;
  ~SystemInput();
  SystemInput(const SystemInput&) = delete;
  SystemInput& operator=(const SystemInput&) = delete;

  void HandleEvent(const SDL_Event& e);

  // The window has the keyboard: until the first focus event it is taken to
  // have it (windows without a window manager never get one).
  bool Focused() const { return focused_; }

  // The keyboard reader: opening it forgets the taps seen while it was
  // closed; the keys held stay held.
  void OpenKeyboard();
  void CloseKeyboard();
  bool KeyboardOpen() const { return keyboardOpen_; }
  void ReadKeyboard(KeyState& out);

  // The mouse: buffered from the opening on, all buttons up at first. While
  // it is open and the window focused the mouse is relative (captured).
  void OpenMouse();
  void CloseMouse();
  bool MouseOpen() const { return mouseOpen_; }
  void ReadMouse(MouseRead& out);
  // The mouse is asked to be relative now.
  bool RelativeMode() const { return relative_; }

 private:
  void ReleaseAll();
  void UpdateRelativeMode();

  bool focused_ = true;
  // Per scancode (several share a DirectInput code), and taps per code.
  std::array<uint8_t, 512> scanDown_{};
  KeyState keyTapped_{};
  bool keyboardOpen_ = false;

  bool mouseOpen_ = false;
  bool relative_ = false;
  int64_t moveX_ = 0, moveY_ = 0;
  double wheel_ = 0;  // in wheel units; the fraction carries to the next read
  std::array<uint8_t, kMouseButtons> buttonDown_{}, buttonTapped_{};
};

// The window's key events, as Windows gives them to a form: key down (again
// on every auto-repeat) and up as virtual keys with the shift state, and the
// typed characters in Windows-1250. Enter, Esc and Backspace are typed as 13,
// 27 and 8 after their key down.
enum class WindowKeyKind : uint8_t { Down, Press, Up };
constexpr uint8_t kShiftDown = 1, kAltDown = 2, kCtrlDown = 4;

struct WindowKey {
  WindowKeyKind Kind;
  int32_t Key;    // virtual key, or the character's byte for Press
  uint8_t Shift;  // kShiftDown | kAltDown | kCtrlDown
};

// Appends the key events of one SDL event (none for most events).
void TranslateWindowKeys(const SDL_Event& e, std::vector<WindowKey>& out);

}  // namespace input
