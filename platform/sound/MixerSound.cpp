#include <SDL.h>
#include <SDL_mixer.h>

#include <bit>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Paths.h"
#include "platform/sound/OggStream.h"
#include "platform/sound/Sound.h"

namespace audio {

namespace {

int ToMixVolume(int v) {
  v = v < 0 ? 0 : v > 255 ? 255 : v;
  return (v * MIX_MAX_VOLUME + 127) / 255;
}

// Larger files are refused rather than held in memory.
constexpr int64_t kMaxStreamBytes = int64_t(256) << 20;

// The mixer's channel effect that puts the next piece of an Ogg stream over
// the silent carrier chunk; channel volume and pan apply after it.
void OggEffect(int, void* buf, int len, void* udata) {
  static_cast<OggStream*>(udata)->Fill(static_cast<uint8_t*>(buf), len);
}

// SDL_mixer opens its own audio device and does not say which; it is the one
// that appeared across Mix_OpenAudio. SDL keeps at most 16 devices open.
constexpr int kMaxDeviceIds = 16;
uint32_t OpenDeviceIds() {
  uint32_t set = 0;
  for (int id = 1; id <= kMaxDeviceIds; ++id)
    if (SDL_GetAudioDeviceStatus(SDL_AudioDeviceID(id)) != SDL_AUDIO_STOPPED) set |= 1u << (id - 1);
  return set;
}

// The mixer's audio lock, so a start and its pause land in the same mix.
class AudioLock {
 public:
  explicit AudioLock(SDL_AudioDeviceID id) : id_(id) {
    if (id_) SDL_LockAudioDevice(id_);
  }
  ~AudioLock() {
    if (id_) SDL_UnlockAudioDevice(id_);
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  SDL_AudioDeviceID id_;
};

// Samples are decoded chunks on numbered channels. The mixer has one music
// stream only, and the game plays music, ambience, radio and distant sounds at
// once, so streams are channels too: a WAV stream is a decoded chunk, an Ogg
// stream an effect that decodes it as it plays over a looping silent chunk.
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
    uint32_t before = OpenDeviceIds();
    if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, chunk) != 0) return false;
    uint32_t added = OpenDeviceIds() & ~before;
    device_ = std::has_single_bit(added) ? SDL_AudioDeviceID(std::countr_zero(added) + 1) : 0;
    SDL_ClearError();  // the probe's "invalid device" notes
    Uint16 format = 0;
    Mix_QuerySpec(&rate_, &format, &outChannels_);
    oggOk_ = format == AUDIO_S16SYS;
    Mix_Init(MIX_INIT_OGG);
    channels_ = Mix_AllocateChannels(maxChannels);
    chans_.assign(size_t(channels_), Chan{});
    // Whole frames of silence for any channel count the device took.
    silence_.assign(size_t(4096 * outChannels_), 0);
    carrier_ = Mix_QuickLoad_RAW(silence_.data(), Uint32(silence_.size()));
    open_ = true;
    return true;
  }

  void Close() override {
    if (open_) {
      Mix_HaltChannel(-1);  // also takes every channel's effects off
      for (auto& [h, s] : sources_)
        if (s.chunk) Mix_FreeChunk(s.chunk);
      sources_.clear();
      chans_.clear();
      if (carrier_) Mix_FreeChunk(carrier_);
      carrier_ = nullptr;
      Mix_CloseAudio();
      Mix_Quit();
      device_ = 0;
      open_ = false;
    }
    if (audioInit_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      audioInit_ = false;
    }
  }

  int Sample_Load(int, const std::string& file, uint32_t mode) override {
    if (!open_) return 0;
    Source s;
    s.chunk = Mix_LoadWAV(os::ResolvePath(file).c_str());
    if (!s.chunk) return 0;
    s.loop = mode == kModeLoop;
    return Add(std::move(s));
  }

  void Sample_Free(int sample) override { Free(sample, false); }
  int PlaySoundEx(int channel, int sample, bool paused) override { return Play(channel, sample, false, paused); }

  int Stream_Open(const std::string& file, uint32_t mode) override {
    if (!open_) return 0;
    std::string path = os::ResolvePath(file);
    Source s;
    s.stream = true;
    s.loop = mode == kModeLoop;
    std::string bytes;
    int64_t size = os::FileSize(path);
    if (size < 0 || size > kMaxStreamBytes || !os::ReadFile(path, bytes)) return 0;
    if (LooksLikeOgg(bytes)) {
      s.ogg = std::make_unique<OggStream>();
      if (!oggOk_ || !s.ogg->Open(std::move(bytes), rate_, outChannels_)) return 0;
      s.ogg->loop = s.loop;
    } else {
      s.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
      if (!s.chunk) return 0;
    }
    return Add(std::move(s));
  }

  int Stream_PlayEx(int channel, int stream, bool paused) override { return Play(channel, stream, true, paused); }

  bool Stream_Stop(int stream) override {
    if (!open_) return false;
    Sweep();
    bool any = false;
    for (int ch = 0; ch < channels_; ++ch)
      if (chans_[size_t(ch)].source == stream && Mix_Playing(ch)) {
        Halt(ch);
        any = true;
      }
    return any;
  }

  bool Stream_Close(int stream) override { return Free(stream, true); }

  // A paused channel stays at volume 0 in the mixer; the volume asked for
  // then is kept and applied when it resumes.
  bool SetVolume(int ch, int v) override {
    if (!Valid(ch)) return false;
    Chan& c = chans_[size_t(ch)];
    c.volume = ToMixVolume(v);
    if (!c.paused) Mix_Volume(ch, c.volume);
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
    Chan& c = chans_[size_t(ch)];
    c.paused = paused;
    if (paused) {
      Mix_Pause(ch);
      Mix_Volume(ch, 0);
    } else {
      Mix_Volume(ch, c.volume);
      Mix_Resume(ch);
    }
    return true;
  }

  bool StopSound(int ch) override {
    if (!open_) return false;
    if (ch == kAllChannels) {
      for (int i = 0; i < channels_; ++i) Halt(i);
      return true;
    }
    if (!Valid(ch)) return false;
    Halt(ch);
    return true;
  }

  bool IsPlaying(int ch) override {
    if (!Valid(ch)) return false;
    EndIfDone(ch);
    return Mix_Playing(ch) != 0;
  }

 private:
  struct Source {
    Mix_Chunk* chunk = nullptr;      // samples and WAV streams
    std::unique_ptr<OggStream> ogg;  // Ogg streams
    bool loop = false, stream = false;
  };
  struct Chan {
    int source = 0;           // handle last started here
    OggStream* ogg = nullptr;  // its decoder while it plays
    bool paused = false;
    int volume = MIX_MAX_VOLUME;
  };

  bool Valid(int ch) const { return open_ && ch >= 0 && ch < channels_; }

  int Add(Source s) {
    int h = next_++;
    sources_[h] = std::move(s);
    return h;
  }

  void Halt(int ch) {
    Mix_HaltChannel(ch);
    Mix_UnregisterAllEffects(ch);
    chans_[size_t(ch)].ogg = nullptr;
  }

  // An Ogg stream that has played out rides on an endless carrier chunk: its
  // channel is stopped here, on the game's thread, the next time anyone asks.
  void EndIfDone(int ch) {
    Chan& c = chans_[size_t(ch)];
    if (c.ogg && c.ogg->Ended()) Halt(ch);
  }

  void Sweep() {
    for (int ch = 0; ch < channels_; ++ch) EndIfDone(ch);
  }

  bool Free(int handle, bool stream) {
    auto it = sources_.find(handle);
    if (it == sources_.end() || it->second.stream != stream) return false;
    for (int ch = 0; ch < channels_; ++ch)
      if (chans_[size_t(ch)].source == handle) {
        Halt(ch);
        chans_[size_t(ch)].source = 0;
      }
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    sources_.erase(it);
    return true;
  }

  int Play(int channel, int handle, bool stream, bool paused) {
    if (!open_) return -1;
    auto it = sources_.find(handle);
    if (it == sources_.end() || it->second.stream != stream) return -1;
    if (channel >= channels_ || channel < kFreeChannel) return -1;
    Source& src = it->second;
    Sweep();
    // A stream has one play position: starting it again starts it over.
    if (stream)
      for (int ch = 0; ch < channels_; ++ch)
        if (chans_[size_t(ch)].source == handle && Mix_Playing(ch)) Halt(ch);
    int ch = channel;
    if (ch == kFreeChannel) {
      ch = 0;
      while (ch < channels_ && Mix_Playing(ch)) ++ch;
      if (ch == channels_) return -1;
    }
    // Silent from the first mix: volume 0, then play and pause; the caller's
    // volume goes on when it is unpaused.
    AudioLock lock(device_);
    Mix_Volume(ch, 0);
    if (src.ogg) src.ogg->Rewind();
    Mix_Chunk* chunk = src.ogg ? carrier_ : src.chunk;
    if (Mix_PlayChannel(ch, chunk, src.ogg || src.loop ? -1 : 0) < 0) return -1;
    if (paused) Mix_Pause(ch);
    Mix_UnregisterAllEffects(ch);  // an old pan must not run before the decoder
    if (src.ogg && !Mix_RegisterEffect(ch, OggEffect, nullptr, src.ogg.get())) {
      Halt(ch);
      return -1;
    }
    chans_[size_t(ch)] = Chan{handle, src.ogg.get(), paused, MIX_MAX_VOLUME};
    if (!paused) Mix_Volume(ch, MIX_MAX_VOLUME);
    return ch;
  }

  int output_ = kOutputWinMM;
  int bufferMs_ = 0;
  bool audioInit_ = false, open_ = false;
  SDL_AudioDeviceID device_ = 0;  // 0 when it could not be told
  int rate_ = 0, outChannels_ = 2;
  bool oggOk_ = false;  // the device took 16-bit samples
  int channels_ = 0;
  int next_ = 1;
  std::vector<Uint8> silence_;
  Mix_Chunk* carrier_ = nullptr;
  std::map<int, Source> sources_;
  std::vector<Chan> chans_;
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
