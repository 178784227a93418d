#include <gtest/gtest.h>

#include <SDL.h>

#include "MapFixture.h"
#include "client/WorldServices.h"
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
