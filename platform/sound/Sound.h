#pragma once
// The sound operations the game calls, in the shape of the FSOUND interface it
// was designed against: samples and streams played on numbered channels,
// started paused so volume and pan are set before the first sample is heard.
#include <cstdint>
#include <memory>
#include <string>

namespace audio {

// Load modes: plain sample or stream, and the looping one.
constexpr uint32_t kModeNormal = 304;
constexpr uint32_t kModeLoop = 2;
constexpr int kFreeChannel = -1;
constexpr int kAllChannels = -3;

// Output codes of SetOutput.
constexpr int kOutputNone = 0;
constexpr int kOutputWinMM = 1;
constexpr int kOutputDSound = 2;
constexpr int kOutputAsio = 7;

class FSound {
 public:
  virtual ~FSound() = default;

  // Set-up, before Init.
  virtual void SetOutput(int output) = 0;
  virtual void SetBufferSize(int ms) = 0;
  virtual bool Init(int mixRate, int maxChannels, uint32_t flags) = 0;
  virtual void Close() = 0;

  // Samples: a handle above 0, or 0 on failure.
  virtual int Sample_Load(int slot, const std::string& file, uint32_t mode) = 0;
  virtual void Sample_Free(int sample) = 0;
  // A channel of 0 or more, below 0 on failure.
  virtual int PlaySoundEx(int channel, int sample, bool paused) = 0;
  int PlaySound(int channel, int sample) { return PlaySoundEx(channel, sample, false); }

  // Streams: a handle above 0, or 0 on failure.
  virtual int Stream_Open(const std::string& file, uint32_t mode) = 0;
  virtual int Stream_PlayEx(int channel, int stream, bool paused) = 0;
  int Stream_Play(int channel, int stream) { return Stream_PlayEx(channel, stream, false); }
  virtual bool Stream_Stop(int stream) = 0;
  virtual bool Stream_Close(int stream) = 0;

  // Channels.
  virtual bool SetVolume(int channel, int volume) = 0;  // 0..255
  virtual bool SetPan(int channel, int pan) = 0;        // 0 left .. 255 right
  virtual bool SetPaused(int channel, bool paused) = 0;
  virtual bool StopSound(int channel) = 0;  // kAllChannels stops every one
  virtual bool IsPlaying(int channel) = 0;

  // CD audio: this platform has no CD drive to play from.
  virtual bool CD_Play(int drive, int track) { return false; }
  virtual bool CD_Stop(int drive) { return false; }
  virtual bool CD_SetVolume(int drive, int volume) { return false; }
  virtual int CD_GetTrack(int drive) { return 0; }
};

// SDL2_mixer. Output kOutputNone mixes into SDL's dummy driver, so sounds run
// their course silently; every other output uses the default audio device.
std::unique_ptr<FSound> MakeMixerSound();
// Sound off: Init fails and nothing loads or plays.
std::unique_ptr<FSound> MakeNullSound();

}  // namespace audio
