#include "platform/sound/OggStream.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstring>

namespace audio {

bool LooksLikeOgg(const std::string& bytes) { return bytes.compare(0, 4, "OggS") == 0; }

namespace {

// vorbisfile reads the file's bytes from memory: no file access while mixing.
struct Memory {
  std::string bytes;
  size_t pos = 0;
};

size_t MemRead(void* ptr, size_t size, size_t count, void* src) {
  auto& m = *static_cast<Memory*>(src);
  if (size == 0) return 0;
  size_t n = std::min(count, (m.bytes.size() - m.pos) / size);
  std::memcpy(ptr, m.bytes.data() + m.pos, n * size);
  m.pos += n * size;
  return n;
}

int MemSeek(void* src, ogg_int64_t offset, int whence) {
  auto& m = *static_cast<Memory*>(src);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m.pos) : ogg_int64_t(m.bytes.size());
  if (offset < -base || offset > ogg_int64_t(m.bytes.size()) - base) return -1;
  m.pos = size_t(base + offset);
  return 0;
}

long MemTell(void* src) { return long(static_cast<Memory*>(src)->pos); }

}  // namespace

struct OggStream::Impl {
  Memory mem;
  OggVorbis_File vf{};
  bool vfOpen = false;
  SDL_AudioStream* convert = nullptr;  // file rate and channels to the mixer's
  bool flushed = false;                // the decoder is done, the converter drains
  long sinceRewind = 0;                // bytes decoded since the last start-over

  ~Impl() {
    if (convert) SDL_FreeAudioStream(convert);
    if (vfOpen) ov_clear(&vf);
  }
};

OggStream::OggStream() : impl_(std::make_unique<Impl>()) {}
OggStream::~OggStream() = default;

bool OggStream::Open(std::string bytes, int rate, int channels) {
  impl_ = std::make_unique<Impl>();
  ended_ = true;
  auto& d = *impl_;
  d.mem.bytes = std::move(bytes);
  ov_callbacks cb{MemRead, MemSeek, nullptr, MemTell};
  if (ov_open_callbacks(&d.mem, &d.vf, nullptr, 0, cb) != 0) return false;
  d.vfOpen = true;
  // One output format throughout: every chained link must match the first.
  vorbis_info* first = ov_info(&d.vf, 0);
  if (!first || first->channels < 1 || first->channels > 8 || first->rate < 1 || first->rate > 384000) return false;
  for (long i = 1; i < ov_streams(&d.vf); ++i) {
    vorbis_info* vi = ov_info(&d.vf, int(i));
    if (!vi || vi->channels != first->channels || vi->rate != first->rate) return false;
  }
  d.convert = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(first->channels), int(first->rate), AUDIO_S16SYS,
                                 Uint8(channels), rate);
  if (!d.convert) return false;
  ended_ = false;
  return true;
}

void OggStream::Rewind() {
  auto& d = *impl_;
  if (!d.convert) return;
  ov_pcm_seek(&d.vf, 0);
  SDL_AudioStreamClear(d.convert);
  d.flushed = false;
  d.sinceRewind = 0;
  ended_ = false;
}

void OggStream::Fill(uint8_t* out, int len) {
  auto& d = *impl_;
  int got = 0;
  if (d.convert && len > 0) {
    char pcm[4096];
    int holes = 0;
    while (!d.flushed && SDL_AudioStreamAvailable(d.convert) < len) {
      int link = 0;
      long n = ov_read(&d.vf, pcm, sizeof pcm, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &link);
      if (n > 0) {
        SDL_AudioStreamPut(d.convert, pcm, int(n));
        d.sinceRewind += n;
      } else if (n == OV_HOLE && ++holes < 64) {
        continue;  // a gap in the data: decoding goes on after it
      } else if (loop && d.sinceRewind > 0 && ov_pcm_seek(&d.vf, 0) == 0) {
        d.sinceRewind = 0;  // a stream with no samples must not spin here
      } else {
        SDL_AudioStreamFlush(d.convert);
        d.flushed = true;
      }
    }
    got = SDL_AudioStreamGet(d.convert, out, len);
    if (got < 0) got = 0;
    if (d.flushed && SDL_AudioStreamAvailable(d.convert) == 0) ended_.store(true, std::memory_order_release);
  }
  if (got < len) std::memset(out + got, 0, size_t(len - got));
}

}  // namespace audio
