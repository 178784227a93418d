#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "platform/os/Paths.h"
#include "platform/sound/Sound.h"

namespace audio {

namespace {

int ToMixVolume(int v) {
  v = v < 0 ? 0 : v > 255 ? 255 : v;
  return (v * MIX_MAX_VOLUME + 127) / 255;
}

// Samples and streams are both decoded chunks: the mixer has one music
// stream only, and the game plays music, ambience, radio and distant sounds
// at the same time.
class MixerSound : public FSound {
 public:
  ~MixerSound() override { Close(); }

  void SetOutput(int o) override { output_ = o; }
  void SetBufferSize(int ms) override { bufferMs_ = ms; }

  bool Init(int rate, int maxChannels, uint32_t) override {
    if (open_) return true;
    if (!audioInit_) {
      // Output "none" still runs every sound, silently, on the dummy driver.
      int rc;
      if (output_ == kOutputNone) {
        const char* old = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        std::string keep = old ? old : "";
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, old ? keep.c_str() : nullptr);
      } else {
        rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
      }
      if (rc != 0) return false;
      audioInit_ = true;
    }
    int chunk = 1024;
    if (bufferMs_ > 0) {
      chunk = 256;
      while (chunk < 8192 && chunk * 1000 < bufferMs_ * rate) chunk *= 2;
    }
    if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, chunk) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    channels_ = Mix_AllocateChannels(maxChannels);
    sources_.assign(size_t(channels_), 0);
    open_ = true;
    return true;
  }

  void Close() override {
    if (open_) {
      Mix_HaltChannel(-1);
      for (auto& [h, s] : chunks_) Mix_FreeChunk(s.chunk);
      chunks_.clear();
      Mix_CloseAudio();
      Mix_Quit();
      open_ = false;
    }
    if (audioInit_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      audioInit_ = false;
    }
  }

  int Sample_Load(int, const std::string& file, uint32_t mode) override { return Load(file, mode, false); }
  void Sample_Free(int sample) override { Free(sample, false); }
  int PlaySoundEx(int channel, int sample, bool paused) override { return Play(channel, sample, false, paused); }
  int Stream_Open(const std::string& file, uint32_t mode) override { return Load(file, mode, true); }
  int Stream_PlayEx(int channel, int stream, bool paused) override { return Play(channel, stream, true, paused); }

  bool Stream_Stop(int stream) override {
    if (!open_) return false;
    bool any = false;
    for (int ch = 0; ch < channels_; ++ch)
      if (sources_[size_t(ch)] == stream && Mix_Playing(ch)) {
        Mix_HaltChannel(ch);
        any = true;
      }
    return any;
  }

  bool Stream_Close(int stream) override { return Free(stream, true); }

  bool SetVolume(int ch, int v) override {
    if (!Valid(ch)) return false;
    Mix_Volume(ch, ToMixVolume(v));
    return true;
  }

  bool SetPan(int ch, int pan) override {
    if (!Valid(ch)) return false;
    pan = pan < 0 ? 0 : pan > 255 ? 255 : pan;
    int left = 2 * (255 - pan), right = 2 * pan;
    return Mix_SetPanning(ch, Uint8(left > 255 ? 255 : left), Uint8(right > 255 ? 255 : right)) != 0;
  }

  bool SetPaused(int ch, bool paused) override {
    if (!Valid(ch)) return false;
    if (paused)
      Mix_Pause(ch);
    else
      Mix_Resume(ch);
    return true;
  }

  bool StopSound(int ch) override {
    if (!open_) return false;
    if (ch == kAllChannels) {
      Mix_HaltChannel(-1);
      return true;
    }
    if (!Valid(ch)) return false;
    Mix_HaltChannel(ch);
    return true;
  }

  bool IsPlaying(int ch) override { return Valid(ch) && Mix_Playing(ch) != 0; }

 private:
  struct Chunk {
    Mix_Chunk* chunk = nullptr;
    bool loop = false, stream = false;
  };

  bool Valid(int ch) const { return open_ && ch >= 0 && ch < channels_; }

  int Load(const std::string& file, uint32_t mode, bool stream) {
    if (!open_) return 0;
    Mix_Chunk* c = Mix_LoadWAV(os::ResolvePath(file).c_str());
    if (!c) return 0;
    int h = next_++;
    chunks_[h] = {c, mode == kModeLoop, stream};
    return h;
  }

  bool Free(int handle, bool stream) {
    auto it = chunks_.find(handle);
    if (it == chunks_.end() || it->second.stream != stream) return false;
    for (int ch = 0; ch < channels_; ++ch)
      if (sources_[size_t(ch)] == handle) {
        Mix_HaltChannel(ch);
        sources_[size_t(ch)] = 0;
      }
    Mix_FreeChunk(it->second.chunk);
    chunks_.erase(it);
    return true;
  }

  int Play(int channel, int handle, bool stream, bool paused) {
    if (!open_) return -1;
    auto it = chunks_.find(handle);
    if (it == chunks_.end() || it->second.stream != stream) return -1;
    if (channel >= channels_ || channel < -1) return -1;
    // Start and pause under the audio lock, so a paused start makes no sound.
    SDL_LockAudio();
    int ch = Mix_PlayChannel(channel, it->second.chunk, it->second.loop ? -1 : 0);
    if (ch >= 0) {
      if (paused) Mix_Pause(ch);
      Mix_Volume(ch, MIX_MAX_VOLUME);
      Mix_SetPanning(ch, 255, 255);
      sources_[size_t(ch)] = handle;
    }
    SDL_UnlockAudio();
    return ch < 0 ? -1 : ch;
  }

  int output_ = kOutputWinMM;
  int bufferMs_ = 0;
  bool audioInit_ = false, open_ = false;
  int channels_ = 0;
  int next_ = 1;
  std::map<int, Chunk> chunks_;
  std::vector<int> sources_;  // handle playing on each channel
};

class NullSound : public FSound {
 public:
  void SetOutput(int) override {}
  void SetBufferSize(int) override {}
  bool Init(int, int, uint32_t) override { return false; }
  void Close() override {}
  int Sample_Load(int, const std::string&, uint32_t) override { return 0; }
  void Sample_Free(int) override {}
  int PlaySoundEx(int, int, bool) override { return -1; }
  int Stream_Open(const std::string&, uint32_t) override { return 0; }
  int Stream_PlayEx(int, int, bool) override { return -1; }
  bool Stream_Stop(int) override { return false; }
  bool Stream_Close(int) override { return false; }
  bool SetVolume(int, int) override { return false; }
  bool SetPan(int, int) override { return false; }
  bool SetPaused(int, bool) override { return false; }
  bool StopSound(int) override { return false; }
  bool IsPlaying(int) override { return false; }
};

}  // namespace

std::unique_ptr<FSound> MakeMixerSound() { return std::make_unique<MixerSound>(); }
std::unique_ptr<FSound> MakeNullSound() { return std::make_unique<NullSound>(); }

}  // namespace audio
