#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "MapFixture.h"
#include "client/WorldServices.h"
#include "platform/sound/RecordingSound.h"
#include "tools/oggwrite/OggWriter.h"

// The client's own services carry a map load: its language line, its
// ambient sound on the mixer, its settings.
TEST(ClientWorld, LoadsAFixtureMapThroughTheClientServices) {
  MapFixture fx;
  fx.WriteSampleMap("sample");
  fx.WriteIni("sample", fx.Read("Maps/sample/map.ini") + "[Weather]\r\nstorm=1\r\n");
  std::vector<int16_t> wind(22050, 0);
  std::string ogg;
  ASSERT_TRUE(tools::EncodeOggVorbis(wind, 22050, ogg));
  fx.Write("Sound/Ambients/wind.ogg", ogg);
  fx.WriteIni("sample", fx.Read("Maps/sample/map.ini") + "[Ambient]\r\nname=wind.ogg\r\n");
  fx.Write("Config/lang.txt", [] {
    std::string t;
    for (int i = 0; i < 80; ++i) t += "line\r\n";
    return t + "Loading map\r\n";
  }());

  TClient c;
  c.Base = fx.Root();
  ASSERT_TRUE(c.LangText.LoadFromFile(fx.Path("Config/lang.txt")));
  c.Config.DetailLevel = 2;
  c.Overview = true;  // the whole-map view has no storm
  c.Sound = audio::MakeMixerSound();
  c.Sound->SetOutput(audio::kOutputNone);
  ASSERT_TRUE(c.Sound->Init(44100, 128, 0)) << SDL_GetError();
  c.SoundOn = true;
  c.SoundVolume = 200;
  TClientServices services(c);
  ConnectWorldServices(c, services);

  TWorld& w = *c.World;
  LoadMap(w, "sample");
  EXPECT_EQ(w.Map.MapName, "sample");
  EXPECT_FALSE(w.Map.WorldObjects.empty());
  EXPECT_FALSE(w.Map.Storm);
  ASSERT_FALSE(w.ChatFeed.Lines.empty());
  EXPECT_EQ(w.ChatFeed.Lines.back(), "Loading map sample");
  EXPECT_GT(w.Map.AmbientStream, 0);

  // The next map stops and closes the ambient stream.
  fx.WriteSampleMap("quiet");
  LoadMap(w, "quiet");
  EXPECT_EQ(w.Map.AmbientStream, 0);
  c.Sound->Close();
}

// The world plays the sound bank's entries and the announcer set by number.
TEST(ClientWorld, BankEntriesPlayPausedByTheirKind) {
  TClient c;
  auto sound = std::make_unique<audio::RecordingSound>();
  audio::RecordingSound& s = *sound;
  s.Init(44100, 128, 0);
  c.Sound = std::move(sound);
  c.SoundOn = true;
  TClientServices services(c);
  ConnectWorldServices(c, services);
  c.Assets.Sounds.assign(69, TSoundEntry{});
  c.Assets.Sounds[4].Sample = s.Sample_Load(-1, "step.ogg", audio::kModeNormal);
  c.Assets.Sounds[31].Stream = s.Stream_Open("explosion.ogg", audio::kModeNormal);
  c.Assets.AnnouncerSamples[12] = s.Sample_Load(-1, "begun.ogg", audio::kModeNormal);
  TSounds& w = *c.World->Services.Sound;

  struct Row {
    int32_t id;
    bool plays, stream;
  } rows[] = {{4, true, false}, {31, true, true}, {5, false, false}, {-1, false, false}, {69, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const int32_t ch = w.PlayBankPaused(r.id);
    EXPECT_EQ(ch >= 0, r.plays);
    EXPECT_EQ(w.IsStream(r.id), r.stream);
    if (ch < 0) continue;
    EXPECT_TRUE(s.channels[ch].paused);
    EXPECT_EQ(s.channels[ch].stream, r.stream);
  }
  EXPECT_GE(w.PlayAnnouncerPaused(12), 0);
  EXPECT_EQ(w.PlayAnnouncerPaused(11), -1);  // not loaded
  EXPECT_EQ(w.PlayAnnouncerPaused(13), -1);
  w.StopBankStream(31);
  EXPECT_TRUE(std::find(s.log.begin(), s.log.end(), "Stream_Stop " + std::to_string(c.Assets.Sounds[31].Stream)) !=
              s.log.end());

  // Sound off: nothing plays.
  c.SoundOn = false;
  EXPECT_EQ(w.PlayBankPaused(4), -1);
  EXPECT_EQ(w.PlayAnnouncerPaused(12), -1);
}
