#include <gtest/gtest.h>

#include <SDL.h>

#include "client/Startup.h"
#include "platform/sound/RecordingSound.h"
#include "tools/oggwrite/OggWriter.h"
#include "TestDir.h"

namespace {

// A short mono 16-bit WAV of silence.
std::string Wav(int samples) {
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char(v >> (8 * i));
    return s;
  };
  std::string data(size_t(samples) * 2, '\0');
  return "RIFF" + le(uint32_t(36 + data.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(22050, 4) +
         le(44100, 4) + le(2, 2) + le(16, 2) + "data" + le(uint32_t(data.size()), 4) + data;
}

}  // namespace

TEST(SoundSetup, OutputChoiceAndFallbacks) {
  struct Case {
    int soundOutput;
    int buffer;
    std::vector<int> failRates;
    std::vector<std::string> wantLog;
    std::vector<std::string> wantSplash;
    bool on;
  } cases[] = {
      {0, 0, {}, {"SetOutput 2", "Init 44100 128 0"}, {"Using DirectSound driver...", "Initializing sound..."}, true},
      {1, 50, {}, {"SetBufferSize 50", "SetOutput 1", "Init 44100 128 0"},
       {"Using WindowsMedia driver...", "Initializing sound..."}, true},
      {2, 0, {44100}, {"SetOutput 7", "Init 44100 128 0", "Init 22050 128 0"},
       {"Using ASIO driver...", "Initializing sound..."}, true},
      // Any other value selects no output and shows no driver text, but still initialises.
      {5, -1, {}, {"SetOutput 0", "Init 44100 128 0"}, {"Initializing sound..."}, true},
      {1, 0, {44100, 22050}, {"SetOutput 1", "Init 44100 128 0", "Init 22050 128 0"},
       {"Using WindowsMedia driver...", "Initializing sound...", "Could not initialize sound."}, false},
  };
  for (const auto& c : cases) {
    TGameConfig cfg;
    SetDefaultConfig(cfg);
    cfg.SoundOutput = c.soundOutput;
    cfg.SoundBufferSize = c.buffer;
    audio::RecordingSound snd;
    snd.failInitRates.insert(c.failRates.begin(), c.failRates.end());
    std::vector<std::string> splash;
    EXPECT_EQ(InitSound(snd, cfg, [&](const std::string& t) { splash.push_back(t); }), c.on);
    EXPECT_EQ(snd.log, c.wantLog) << c.soundOutput;
    EXPECT_EQ(splash, c.wantSplash) << c.soundOutput;
  }
}

TEST(SoundLayer, RecordingBackEndKeepsWhatCallersRelyOn) {
  audio::RecordingSound s;
  ASSERT_TRUE(s.Init(44100, 128, 0));
  int shot = s.Sample_Load(0, "shot.ogg", audio::kModeNormal);
  int loop = s.Sample_Load(0, "loop.ogg", audio::kModeLoop);
  s.missingFiles.insert("none.ogg");
  EXPECT_EQ(s.Sample_Load(0, "none.ogg", audio::kModeNormal), 0);
  ASSERT_GT(shot, 0);
  int ch = s.PlaySoundEx(audio::kFreeChannel, shot, true);
  ASSERT_GE(ch, 0);
  EXPECT_TRUE(s.channels[ch].paused);
  EXPECT_TRUE(s.SetVolume(ch, 300));
  EXPECT_EQ(s.channels[ch].volume, 255);
  EXPECT_TRUE(s.SetPaused(ch, false));
  EXPECT_TRUE(s.IsPlaying(ch));
  s.Finish(ch);
  EXPECT_FALSE(s.IsPlaying(ch));
  EXPECT_FALSE(s.SetVolume(ch, 10));
  EXPECT_LT(s.PlaySoundEx(audio::kFreeChannel, 999, false), 0);
  int lc = s.PlaySound(audio::kFreeChannel, loop);
  EXPECT_TRUE(s.channels[lc].loop);
  EXPECT_TRUE(s.StopSound(audio::kAllChannels));
  EXPECT_FALSE(s.IsPlaying(lc));
  EXPECT_FALSE(s.CD_Play(0, 1));  // no CD drive
}

TEST(SoundLayer, MixerOnTheDummyDriver) {
  TestDir d;
  d.Write("beep.wav", Wav(44100));  // two seconds at 22050 Hz
  auto s = audio::MakeMixerSound();
  s->SetOutput(audio::kOutputNone);
  ASSERT_TRUE(s->Init(44100, 128, 0)) << SDL_GetError();
  EXPECT_EQ(s->Sample_Load(0, d / "missing.wav", audio::kModeNormal), 0);
  int sample = s->Sample_Load(0, d / "BEEP.WAV", audio::kModeNormal);  // found case-insensitively
  ASSERT_GT(sample, 0);
  int ch = s->PlaySoundEx(audio::kFreeChannel, sample, true);
  ASSERT_GE(ch, 0);
  EXPECT_TRUE(s->IsPlaying(ch));  // paused counts as playing
  EXPECT_TRUE(s->SetVolume(ch, 128));
  EXPECT_TRUE(s->SetPan(ch, 0));
  EXPECT_TRUE(s->SetPaused(ch, false));
  EXPECT_TRUE(s->StopSound(ch));
  EXPECT_FALSE(s->IsPlaying(ch));
  int stream = s->Stream_Open(d / "beep.wav", audio::kModeLoop);
  ASSERT_GT(stream, 0);
  int sc = s->Stream_PlayEx(audio::kFreeChannel, stream, false);
  ASSERT_GE(sc, 0);
  EXPECT_TRUE(s->IsPlaying(sc));
  EXPECT_TRUE(s->Stream_Stop(stream));
  EXPECT_FALSE(s->IsPlaying(sc));
  EXPECT_TRUE(s->Stream_Close(stream));
  // Ogg Vorbis loads as a sample and as a stream.
  std::vector<int16_t> tone(22050);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t((i % 100) * 300 - 15000);
  std::string ogg;
  ASSERT_TRUE(tools::EncodeOggVorbis(tone, 22050, ogg));
  d.Write("tone.ogg", ogg);
  int os = s->Sample_Load(0, d / "tone.ogg", audio::kModeLoop);
  ASSERT_GT(os, 0);
  int oc = s->PlaySoundEx(audio::kFreeChannel, os, false);
  ASSERT_GE(oc, 0);
  EXPECT_TRUE(s->IsPlaying(oc));
  EXPECT_GT(s->Stream_Open(d / "tone.ogg", audio::kModeNormal), 0);
  EXPECT_FALSE(s->SetVolume(500, 1));  // no such channel
  s->Close();
  EXPECT_LT(s->PlaySoundEx(audio::kFreeChannel, sample, false), 0);
}
