#include "client/WorldServices.h"

#include "media/MediaInput.h"

bool TClientSounds::Enabled() { return c_.SoundOn && c_.Sound; }

int32_t TClientSounds::OpenStream(const std::string& path, bool loop) {
  if (!Enabled()) return 0;
  return c_.Sound->Stream_Open(path, loop ? audio::kModeLoop : audio::kModeNormal);
}

int32_t TClientSounds::PlayStreamPaused(int32_t stream) {
  if (!Enabled() || stream == 0) return -1;
  return c_.Sound->Stream_PlayEx(audio::kFreeChannel, stream, true);
}

void TClientSounds::StopStream(int32_t stream) {
  if (Enabled() && stream != 0) c_.Sound->Stream_Stop(stream);
}

void TClientSounds::CloseStream(int32_t stream) {
  if (Enabled() && stream != 0) c_.Sound->Stream_Close(stream);
}

void TClientSounds::SetVolume(int32_t channel, int32_t volume) {
  if (Enabled() && channel >= 0) c_.Sound->SetVolume(channel, volume);
}

void TClientSounds::SetPaused(int32_t channel, bool paused) {
  if (Enabled() && channel >= 0) c_.Sound->SetPaused(channel, paused);
}

void TClientSounds::SetPan(int32_t channel, int32_t pan) {
  if (Enabled() && channel >= 0) c_.Sound->SetPan(channel, pan);
}

void TClientSounds::StopChannel(int32_t channel) {
  if (Enabled() && channel >= 0) c_.Sound->StopSound(channel);
}

bool TClientSounds::IsPlaying(int32_t channel) { return Enabled() && channel >= 0 && c_.Sound->IsPlaying(channel); }

namespace {
TInputDevices* Devices(const TClient& c) { return c.Input && c.Input->Initialized() ? c.Input : nullptr; }
}  // namespace

bool TClientInput::KeyDown(int32_t key) {
  TInputDevices* in = Devices(c_);
  return in && in->KeyDown(key);
}

bool TClientInput::KeyPressed(int32_t key) {
  TInputDevices* in = Devices(c_);
  return in && in->KeyPressed(key);
}

bool TClientInput::MouseButton(int32_t button) {
  TInputDevices* in = Devices(c_);
  return in && in->MouseButton(button) == 1;
}

int32_t TClientInput::ActionKey(TAction action) {
  const auto slot = int32_t(action);
  if (slot < 0 || slot >= kActionCount) return 0;
  return c_.Config.Keys[size_t(slot)];
}

TClientServices::TClientServices(TClient& c) : Sounds(c), Language(c), FrontEnd(c), Input(c) {}

void ConnectWorldServices(TClient& c, TClientServices& s) {
  TServices& w = c.World->Services;
  w.Sound = &s.Sounds;
  w.Language = &s.Language;
  w.FrontEnd = &s.FrontEnd;
  w.Input = &s.Input;
  w.Clock = &os::SystemClock();
  w.DataRoot = c.Base;
}
