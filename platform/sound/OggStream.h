#pragma once
// Ogg Vorbis decoded piece by piece as it plays, so opening a long piece of
// music costs its headers only. Open, Rewind and the destructor belong to the
// game's thread; Fill and Ended to whoever mixes (the audio callback), never
// both at once.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace audio {

// True when the bytes begin like an Ogg file.
bool LooksLikeOgg(const std::string& bytes);

class OggStream {
 public:
  OggStream();
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  // Takes the file's bytes and reads the headers; false when they are not a
  // Vorbis stream this can play. The output is interleaved 16-bit samples at
  // the given rate and channel count, in host order.
  bool Open(std::string bytes, int rate, int channels);
  // Back to the first sample.
  void Rewind();
  // The next len bytes of output; silence once the stream has ended. A looping
  // stream starts over at its end and never ends.
  void Fill(uint8_t* out, int len);
  bool Ended() const { return ended_.load(std::memory_order_acquire); }

  bool loop = false;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::atomic<bool> ended_{false};
};

}  // namespace audio
