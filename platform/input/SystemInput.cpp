#include "platform/input/SystemInput.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/input/Keys.h"

namespace input {

static_assert(SDL_NUM_SCANCODES == 512, "the scancode table size");

bool EventsAvailable() { return SDL_WasInit(SDL_INIT_EVENTS) != 0; }

int32_t MouseButtonFromSdl(int32_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return b >= 4 && b <= 8 ? b - 1 : -1;
  }
}

SystemInput::~SystemInput() {
  if (relative_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void SystemInput::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focused_ = false;
        ReleaseAll();
        UpdateRelativeMode();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focused_ = true;
        UpdateRelativeMode();
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int32_t sc = e.key.keysym.scancode;
      if (!focused_ || sc < 0 || sc >= SDL_NUM_SCANCODES) break;
      const bool down = e.type == SDL_KEYDOWN;
      scanDown_[size_t(sc)] = down;
      if (down && keyboardOpen_)
        if (int32_t dik = DikFromScancode(sc)) keyTapped_[size_t(dik)] = 1;
      break;
    }
    case SDL_MOUSEMOTION:
      if (mouseOpen_ && focused_) {
        moveX_ += e.motion.xrel;
        moveY_ += e.motion.yrel;
      }
      break;
    case SDL_MOUSEWHEEL:
      if (mouseOpen_ && focused_) {
        // Away from the user is positive, as DirectInput has it.
        double notches = e.wheel.preciseY != 0.0f ? double(e.wheel.preciseY) : double(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        wheel_ += notches * kWheelNotch;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (mouseOpen_ && focused_) {
        const int32_t b = MouseButtonFromSdl(e.button.button);
        if (b < 0) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        buttonDown_[size_t(b)] = down;
        if (down) buttonTapped_[size_t(b)] = 1;
      }
      break;
    default: break;
  }
}

void SystemInput::ReleaseAll() {
  scanDown_.fill(0);
  keyTapped_.fill(0);
  buttonDown_.fill(0);
  buttonTapped_.fill(0);
  moveX_ = moveY_ = 0;
  wheel_ = 0;
}

void SystemInput::UpdateRelativeMode() {
  const bool want = mouseOpen_ && focused_;
  if (want == relative_) return;
  relative_ = want;
  // Drivers without a pointer (offscreen) refuse; the events work alike.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
}

void SystemInput::OpenKeyboard() {
  keyboardOpen_ = true;
  keyTapped_.fill(0);
}

void SystemInput::CloseKeyboard() {
  keyboardOpen_ = false;
  keyTapped_.fill(0);
}

void SystemInput::ReadKeyboard(KeyState& out) {
  out.fill(0);
  if (!keyboardOpen_ || !focused_) return;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
    if (scanDown_[size_t(sc)])
      if (int32_t dik = DikFromScancode(sc)) out[size_t(dik)] = 0x80;
  for (int k = 0; k < kKeyCount; ++k)
    if (keyTapped_[size_t(k)]) out[size_t(k)] = 0x80;
  keyTapped_.fill(0);
}

void SystemInput::OpenMouse() {
  mouseOpen_ = true;
  buttonDown_.fill(0);
  buttonTapped_.fill(0);
  moveX_ = moveY_ = 0;
  wheel_ = 0;
  UpdateRelativeMode();
}

void SystemInput::CloseMouse() {
  mouseOpen_ = false;
  buttonDown_.fill(0);
  buttonTapped_.fill(0);
  moveX_ = moveY_ = 0;
  wheel_ = 0;
  UpdateRelativeMode();
}

namespace {
int32_t Clamp32(double v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int32_t(v); }
}  // namespace

void SystemInput::ReadMouse(MouseRead& out) {
  out = MouseRead{};
  if (!mouseOpen_) return;
  out.X = Clamp32(double(moveX_));
  out.Y = Clamp32(double(moveY_));
  const double whole = std::trunc(wheel_);
  out.Wheel = Clamp32(whole);
  wheel_ -= whole;
  moveX_ = moveY_ = 0;
  for (int b = 0; b < kMouseButtons; ++b) out.Buttons[size_t(b)] = buttonDown_[size_t(b)] | buttonTapped_[size_t(b)];
  buttonTapped_.fill(0);
}

void TranslateWindowKeys(const SDL_Event& e, std::vector<WindowKey>& out) {
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
    const int32_t vk = VirtualKeyFromKey(e.key.keysym.scancode, e.key.keysym.sym);
    if (vk == 0) return;
    const uint16_t mod = e.key.keysym.mod;
    const uint8_t shift = uint8_t(((mod & KMOD_SHIFT) ? kShiftDown : 0) | ((mod & KMOD_ALT) ? kAltDown : 0) |
                                  ((mod & KMOD_CTRL) ? kCtrlDown : 0));
    if (e.type == SDL_KEYUP) {
      out.push_back({WindowKeyKind::Up, vk, shift});
      return;
    }
    out.push_back({WindowKeyKind::Down, vk, shift});
    // SDL types no text for these three; Windows does.
    if (vk == 13 || vk == 27 || vk == 8) out.push_back({WindowKeyKind::Press, vk, shift});
  } else if (e.type == SDL_TEXTINPUT) {
    const std::string_view text(e.text.text, strnlen(e.text.text, sizeof e.text.text));
    for (char c : Utf8ToWindows1250(text)) out.push_back({WindowKeyKind::Press, int32_t(uint8_t(c)), 0});
  }
}

}  // namespace input
