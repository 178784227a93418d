#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <SDL.h>
#include <SDL_mixer.h>

#include "client/Startup.h"
#include "platform/sound/OggStream.h"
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

// A sawtooth of the given length as Ogg Vorbis: it never rests at zero, so
// the last non-zero output byte marks where the decoded sound ends.
std::string ToneOgg(int frames, int rate) {
  std::vector<int16_t> tone(static_cast<size_t>(frames));
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t((i % 100) * 300 - 15000);
  std::string ogg;
  EXPECT_TRUE(tools::EncodeOggVorbis(tone, rate, ogg));
  return ogg;
}

// Lets the dummy driver mix until the channel ends, for at most ten seconds.
bool WaitForEnd(audio::FSound& s, int ch) {
  for (int i = 0; i < 1000 && s.IsPlaying(ch); ++i) SDL_Delay(10);
  return !s.IsPlaying(ch);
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

TEST(SoundLayer, PausedStartIsSilentUntilUnpaused) {
  TestDir d;
  d.Write("beep.wav", Wav(4410));
  d.Write("tone.ogg", ToneOgg(4410, 22050));
  auto s = audio::MakeMixerSound();
  s->SetOutput(audio::kOutputNone);
  ASSERT_TRUE(s->Init(44100, 8, 0)) << SDL_GetError();
  int sample = s->Sample_Load(0, d / "beep.wav", audio::kModeLoop);
  int wavStream = s->Stream_Open(d / "beep.wav", audio::kModeLoop);
  int oggStream = s->Stream_Open(d / "tone.ogg", audio::kModeLoop);
  ASSERT_GT(sample, 0);
  ASSERT_GT(wavStream, 0);
  ASSERT_GT(oggStream, 0);
  std::function<int(bool)> starts[] = {
      [&](bool p) { return s->PlaySoundEx(audio::kFreeChannel, sample, p); },
      [&](bool p) { return s->Stream_PlayEx(audio::kFreeChannel, wavStream, p); },
      [&](bool p) { return s->Stream_PlayEx(audio::kFreeChannel, oggStream, p); },
  };
  for (size_t i = 0; i < std::size(starts); ++i) {
    int ch = starts[i](true);
    ASSERT_GE(ch, 0) << i;
    EXPECT_EQ(Mix_Paused(ch), 1) << i;
    EXPECT_EQ(Mix_Volume(ch, -1), 0) << i;
    EXPECT_TRUE(s->SetVolume(ch, 128));  // kept until it is unpaused
    EXPECT_EQ(Mix_Volume(ch, -1), 0) << i;
    EXPECT_TRUE(s->SetPaused(ch, false));
    EXPECT_EQ(Mix_Paused(ch), 0) << i;
    EXPECT_EQ(Mix_Volume(ch, -1), 64) << i;
    EXPECT_TRUE(s->SetPaused(ch, true));
    EXPECT_EQ(Mix_Volume(ch, -1), 0) << i;
    EXPECT_TRUE(s->SetPaused(ch, false));
    EXPECT_EQ(Mix_Volume(ch, -1), 64) << i;
    EXPECT_TRUE(s->StopSound(ch));
    int loud = starts[i](false);
    EXPECT_EQ(Mix_Volume(loud, -1), MIX_MAX_VOLUME) << i;
    EXPECT_TRUE(s->StopSound(loud));
  }
}

TEST(SoundLayer, OggStreamDecodesPieceByPiece) {
  const std::string ogg = ToneOgg(11025, 22050);  // half a second
  const size_t wantBytes = 22050 * 4;             // at 44100 Hz, 16-bit stereo
  struct Case {
    bool loop;
    size_t pieces;
  } cases[] = {{false, 40}, {true, 80}};
  for (const auto& c : cases) {
    audio::OggStream st;
    ASSERT_TRUE(st.Open(ogg, 44100, 2));
    st.loop = c.loop;
    std::vector<uint8_t> out(c.pieces * 4096, 0xAA);
    for (size_t p = 0; p < c.pieces; ++p) st.Fill(out.data() + p * 4096, 4096);
    size_t last = out.size();
    while (last > 0 && out[last - 1] == 0) --last;
    if (c.loop) {
      EXPECT_FALSE(st.Ended());
      EXPECT_EQ(last, out.size());  // sound to the very end
    } else {
      EXPECT_TRUE(st.Ended());
      EXPECT_NEAR(double(last), double(wantBytes), wantBytes * 0.02);
      st.Rewind();
      EXPECT_FALSE(st.Ended());
      std::fill(out.begin(), out.end(), 0);
      st.Fill(out.data(), 4096);
      EXPECT_NE(std::count(out.begin(), out.begin() + 4096, 0), 4096);
    }
  }
  for (const std::string& bad : {std::string("OggS") + std::string(200, '\x01'), Wav(100), std::string()}) {
    audio::OggStream st;
    EXPECT_FALSE(st.Open(bad, 44100, 2));
    uint8_t piece[64];
    st.Fill(piece, sizeof piece);  // silence, no crash
    EXPECT_EQ(std::count(piece, piece + 64, 0), 64);
  }
}

TEST(SoundLayer, LongOggStreamPlaysLoopsAndStops) {
  TestDir d;
  d.Write("long.ogg", ToneOgg(8000 * 60, 8000));  // a minute
  d.Write("short.ogg", ToneOgg(2205, 22050));
  d.Write("bad.ogg", "OggS and then nothing");
  auto s = audio::MakeMixerSound();
  s->SetOutput(audio::kOutputNone);
  ASSERT_TRUE(s->Init(44100, 8, 0)) << SDL_GetError();
  EXPECT_EQ(s->Stream_Open(d / "bad.ogg", audio::kModeNormal), 0);
  int music = s->Stream_Open(d / "long.ogg", audio::kModeLoop);
  ASSERT_GT(music, 0);
  int ch = s->Stream_PlayEx(audio::kFreeChannel, music, true);
  ASSERT_GE(ch, 0);
  EXPECT_TRUE(s->IsPlaying(ch));
  EXPECT_TRUE(s->SetPan(ch, 0));
  EXPECT_TRUE(s->SetPaused(ch, false));
  // The looping stream starts first; a one-pass stream of the same sound that
  // starts after it ends first, while a paused one never moves.
  int loopOnce = s->Stream_Open(d / "short.ogg", audio::kModeLoop);
  int once = s->Stream_Open(d / "short.ogg", audio::kModeNormal);
  int held = s->Stream_Open(d / "short.ogg", audio::kModeNormal);
  int lc = s->Stream_Play(audio::kFreeChannel, loopOnce);
  int hc = s->Stream_PlayEx(audio::kFreeChannel, held, true);
  int oc = s->Stream_Play(audio::kFreeChannel, once);
  ASSERT_GE(lc, 0);
  ASSERT_GE(oc, 0);
  ASSERT_GE(hc, 0);
  ASSERT_TRUE(WaitForEnd(*s, oc));
  EXPECT_TRUE(s->IsPlaying(lc));
  EXPECT_TRUE(s->IsPlaying(hc));
  EXPECT_TRUE(s->IsPlaying(ch));
  EXPECT_EQ(s->Stream_Play(audio::kFreeChannel, once), oc);  // the ended stream's channel is free again
  // Playing a stream again starts it over on one channel.
  int again = s->Stream_Play(audio::kFreeChannel, music);
  ASSERT_GE(again, 0);
  EXPECT_FALSE(s->IsPlaying(ch) && again != ch);
  EXPECT_TRUE(s->Stream_Stop(music));
  EXPECT_FALSE(s->IsPlaying(again));
  EXPECT_FALSE(s->Stream_Stop(music));
  EXPECT_TRUE(s->Stream_Close(loopOnce));
  EXPECT_FALSE(s->IsPlaying(lc));
  EXPECT_FALSE(s->Stream_Close(loopOnce));
  s->Close();
}
