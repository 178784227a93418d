#include "media/MediaInput.h"

int32_t TJoystick::Initialize(int32_t DeviceIndex) {
  Finalize();
  if (!device_.Open(DeviceIndex)) return -12;
  axes_ = device_.Axes();
  buttons_ = device_.Buttons();
  povs_ = device_.Hats();
  if (axes_ < 0 || buttons_ < 0 || povs_ < 0) {
    Finalize();
    return -20;
  }
  device_.Read(state_);
  return 0;
}

int32_t TJoystick::Update() {
  if (!device_.Attached()) return -22;
  input::Joystick::Poll();
  device_.Read(state_);
  return 0;
}

void TJoystick::Finalize() {
  device_.Close();
  buttons_ = axes_ = povs_ = 0;
  state_ = input::JoyState{};
}

TInputDevices::TInputDevices(input::SystemInput* Owner) : owner_(Owner) {}

TInputDevices::~TInputDevices() { Finalize(); }

void TInputDevices::SetMouseBufSize(int32_t Value) {
  if (Value >= 1 && Value <= 256) mouseBufSize_ = Value;
}

void TInputDevices::ReleaseDevices() {
  joysticks_.clear();
  if (joystickSystem_) input::StopJoysticks();
  joystickSystem_ = false;
  if (mouse_) owner_->CloseMouse();
  if (keyboard_) owner_->CloseKeyboard();
  mouse_ = keyboard_ = false;
  keys_.fill(0);
  prevKeys_.fill(0);
  buttons_.fill(0);
  prevButtons_.fill(0);
  MouseDeltaX = MouseDeltaY = MouseDeltaZ = 0;
}

int32_t TInputDevices::Initialize() {
  if (initialised_ || !owner_) return -1;
  if (!input::EventsAvailable()) return -2;
  if (DoKeyboard) {
    keys_.fill(0);
    prevKeys_.fill(0);
    owner_->OpenKeyboard();
    keyboard_ = true;
  }
  if (DoMouse) {
    buttons_.fill(0);
    prevButtons_.fill(0);
    owner_->OpenMouse();
    mouse_ = true;
  }
  if (DoJoystick) {
    if (!input::StartJoysticks()) {
      ReleaseDevices();
      return -12;
    }
    joystickSystem_ = true;
    const int32_t n = input::JoystickCount();
    for (int32_t i = 0; i < n; ++i) {
      auto j = std::make_unique<TJoystick>();
      if (int32_t rc = j->Initialize(i)) {
        ReleaseDevices();
        return rc;
      }
      joysticks_.push_back(std::move(j));
    }
  }
  initialised_ = true;
  return 0;
}

int32_t TInputDevices::Finalize() {
  if (!initialised_) return -1;
  ReleaseDevices();
  initialised_ = false;
  return 0;
}

int32_t TInputDevices::Update() {
  if (!initialised_) return 0;
  int32_t code = 0;
  if (keyboard_) {
    prevKeys_ = keys_;
    owner_->ReadKeyboard(keys_);
    if (!owner_->Focused()) code = -13;
  }
  if (mouse_) {
    prevButtons_ = buttons_;
    input::MouseRead m;
    owner_->ReadMouse(m);
    MouseDeltaX = m.X;
    MouseDeltaY = m.Y;
    MouseDeltaZ = m.Wheel;
    buttons_ = m.Buttons;
    if (!owner_->Focused() && code == 0) code = -15;
  }
  for (auto& j : joysticks_)
    if (int32_t rc = j->Update()) return code ? code : rc;
  return code;
}

int32_t TInputDevices::ButtonOfKey(int32_t Key) {
  switch (Key) {
    case -1: return 0;
    case -2: return 2;
    case -3: return 1;
    default: return -1;
  }
}

bool TInputDevices::Down(int32_t Key, bool previous) const {
  if (Key >= 1 && Key <= 255) return ((previous ? prevKeys_ : keys_)[size_t(Key)] & 0x80) != 0;
  const int32_t b = ButtonOfKey(Key);
  if (b < 0) return false;
  return (previous ? prevButtons_ : buttons_)[size_t(b)] != 0;
}

bool TInputDevices::KeyDown(int32_t Key) const { return Down(Key, false); }
bool TInputDevices::KeyPressed(int32_t Key) const { return !Down(Key, true) && Down(Key, false); }
bool TInputDevices::KeyReleased(int32_t Key) const { return Down(Key, true) && !Down(Key, false); }

int32_t TInputDevices::MouseButton(int32_t Index) const {
  if (Index < 0 || Index >= input::kMouseButtons) return 0;
  return buttons_[size_t(Index)] ? 1 : 0;
}
