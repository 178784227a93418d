// Opening and starting a long Ogg stream happens at every map change, on the
// game's thread: it must cost the file's headers, not its decoding.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/sound/Sound.h"
#include "tools/oggwrite/OggWriter.h"

static void BM_OpenStreamLongOgg(benchmark::State& state) {
  char tmpl[] = "/tmp/kavbenchXXXXXX";
  std::filesystem::path dir = ::mkdtemp(tmpl);
  std::string file = (dir / "music.ogg").string();
  {
    // Three minutes of a slowly changing chord, mono at 44100 Hz.
    std::vector<int16_t> pcm(size_t(44100) * 180);
    uint32_t seed = 1;
    for (size_t i = 0; i < pcm.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      int saw = int((i * (220 + i / 44100)) / 441 % 100) * 200 - 10000;
      pcm[i] = int16_t(saw + int(seed >> 24) * 8 - 1024);
    }
    std::string ogg;
    if (!tools::EncodeOggVorbis(pcm, 44100, ogg)) {
      state.SkipWithError("encoding failed");
      return;
    }
    std::ofstream(file, std::ios::binary) << ogg;
    state.counters["file_kB"] = double(ogg.size()) / 1024.0;
  }
  auto s = audio::MakeMixerSound();
  s->SetOutput(audio::kOutputNone);
  if (!s->Init(44100, 128, 0)) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) {
    int stream = s->Stream_Open(file, audio::kModeLoop);
    int ch = s->Stream_Play(audio::kFreeChannel, stream);
    benchmark::DoNotOptimize(ch);
    s->Stream_Close(stream);
  }
  s->Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenStreamLongOgg)->Unit(benchmark::kMillisecond);
