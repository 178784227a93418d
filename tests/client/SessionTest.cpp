#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "MapFixture.h"
#include "client/Menus.h"
#include "client/Session.h"
#include "client/WorldServices.h"
#include "platform/sound/RecordingSound.h"
#include "world/NetApply.h"
#include "world/Replay.h"
#include "world/Sound.h"

namespace {

// A client on the recording sound back end over a fixture game folder.
struct SessionRig {
  MapFixture fx;
  TClient c;
  audio::RecordingSound* sound = nullptr;
  TClientServices services{c};

  SessionRig() {
    c.Base = fx.Root();
    auto s = std::make_unique<audio::RecordingSound>();
    sound = s.get();
    sound->Init(44100, 128, 0);
    c.Sound = std::move(s);
    c.SoundOn = true;
    c.MusicVolume = 90;
    ConnectWorldServices(c, services);
    fx.Write("Music/menu.ogg", "not decoded by the recording back end");
    fx.Write("Bin/botnicks.txt", "Alpha\nBravo\nCharlie\nDelta\n");
    c.MenuMode = true;
  }
  bool Logged(const std::string& line) const {
    return std::find(sound->log.begin(), sound->log.end(), line) != sound->log.end();
  }
};

// A server that never closes the connection.
class StuckLink final : public TNetLink {
 public:
  std::vector<std::string> sentNow;
  bool Connected() override { return true; }
  void SendMapLoaded(int32_t) override {}
  void Queue(const std::string&) override {}
  void SendNow(const std::string& payload) override { sentNow.push_back(payload); }
  void SendDatagram(const std::string&) override {}
  void ClearQueue() override {}
};

TEST(Session, LeavingWaitsABoundedTimeAndRestartsTheMenuMusic) {
  SessionRig r;
  StuckLink link;
  os::FakeClock clock;
  r.c.Clock = &clock;
  r.c.World->Services.Net = &link;
  int pumps = 0;
  r.c.PumpSockets = [&] {
    ++pumps;
    clock.tick += 7;
  };
  TWorld& w = *r.c.World;
  w.InGame = true;
  r.c.MenuMode = false;
  w.Match.MyId = 1234;
  r.c.CdTrack = 2;
  r.c.Mp3Index = 1;
  // A weapon loop sound that is playing.
  const int loop = r.sound->Sample_Load(-1, "loop.ogg", audio::kModeLoop);
  w.Match.LoopSounds[3].Channel = r.sound->PlaySound(-1, loop);
  ASSERT_GE(w.Match.LoopSounds[3].Channel, 0);
  r.c.InGameMenuOpen = true;

  LeaveGame(r.c);

  // 1000 ms at 7 ms a pass: the 143rd pass passes the limit.
  EXPECT_EQ(pumps, 143);
  ASSERT_EQ(link.sentNow.size(), 1u);
  EXPECT_EQ(link.sentNow[0], PlayerLeftPayload(1234));
  EXPECT_FALSE(w.InGame);
  EXPECT_TRUE(r.c.MenuMode);
  EXPECT_FALSE(r.c.InGameMenuOpen);
  EXPECT_EQ(r.c.CdTrack, -1);
  EXPECT_EQ(r.c.Mp3Index, -1);  // the menu music replaces the user's own
  EXPECT_EQ(w.Match.LoopSounds[3].Channel, -1);
  // Every sound stopped, then the menu music alone, looping at the music volume.
  EXPECT_TRUE(r.Logged("Stream_Open " + r.fx.Root() + "/Music/menu.ogg 2"));
  ASSERT_EQ(r.sound->channels.size(), 1u);
  const auto& music = r.sound->channels.begin()->second;
  EXPECT_TRUE(music.stream);
  EXPECT_TRUE(music.loop);
  EXPECT_FALSE(music.paused);
  EXPECT_EQ(music.volume, 90);
  EXPECT_EQ(r.sound->channels.begin()->first, r.c.MusicChannel);
}

// The menus of the session tests: their host and network do nothing.
struct QuietHost final : TMenuHost {
  void Quit() override {}
  bool StartProgram(const std::string&, const std::vector<std::string>&, const std::string&) override { return false; }
  bool OpenDocument(const std::string&) override { return false; }
  void LeaveGame() override {}
  void StartLocalGame(const TLocalGameSetup&) override {}
  int32_t SkinCount() override { return 0; }
  std::vector<std::string> SkinInfo(int32_t) override { return {}; }
};

// The console, a lost server or a replay's end leave through the world, not
// the in-game menu: the menus come back all the same.
TEST(Session, EveryWayOutGivesTheMenusBack) {
  SessionRig r;
  QuietHost host;
  TNullMenuNet net;
  TMenus menus(r.c, host, net);
  menus.BuildWindows();
  r.c.Menus = &menus;
  StuckLink link;
  os::FakeClock clock;
  r.c.Clock = &clock;
  r.c.World->Services.Net = &link;
  std::string busy;
  bool busyAction = true;
  r.c.PumpSockets = [&] {
    busy = menus.JoinWindow.Button(menu::kJoinButton)->Caption;
    busyAction = bool(menus.JoinWindow.Button(menu::kJoinButton)->Action);
    clock.tick += 500;
  };
  r.c.World->InGame = true;
  r.c.MenuMode = false;
  menus.OpenInGameMenu();
  menus.Mouse = TMouseLatch{};

  r.c.World->Services.FrontEnd->LeaveGame();

  // Busy while the server is told, free again after.
  EXPECT_EQ(busy, "...disconnecting...");
  EXPECT_FALSE(busyAction);
  const TMButton& join = *menus.JoinWindow.Button(menu::kJoinButton);
  EXPECT_EQ(join.Caption, "Join");
  EXPECT_TRUE(bool(join.Action));
  EXPECT_FALSE(r.c.InGameMenuOpen);
  EXPECT_TRUE(menus.Mouse.Down && menus.Mouse.WasDown);
  r.c.Menus = nullptr;
}

// The in-game menu's "Leave game" comes after the tick's walk of the
// positional channels: the walk must not find the old game's channels in
// the next one, where the music has taken their numbers.
TEST(Session, LeavingForgetsThePositionalChannels) {
  SessionRig r;
  TWorld& w = *r.c.World;
  w.InGame = true;
  r.c.MenuMode = false;
  const int shot = r.sound->Sample_Load(-1, "shot.ogg", audio::kModeLoop);
  const int channel = r.sound->PlaySound(-1, shot);
  ASSERT_GE(channel, 0);
  w.SoundChannels.push_back(TChannelProp{channel, 1, 1.0, 0, 100000, 100000});  // far off

  LeaveGame(r.c);

  EXPECT_TRUE(w.SoundChannels.empty());
  EXPECT_EQ(r.c.MusicChannel, channel);
  RefreshSoundChannels(w);
  EXPECT_EQ(r.sound->channels.at(channel).volume, 90);
}

TEST(Session, LeavingWithoutAServerWaitsForNothing) {
  SessionRig r;
  int pumps = 0;
  r.c.PumpSockets = [&] { ++pumps; };
  r.c.World->InGame = true;
  LeaveGame(r.c);
  EXPECT_EQ(pumps, 0);
  EXPECT_TRUE(r.c.MenuMode);
}

TEST(Session, ALocalMatchFromTheWindowsFields) {
  SessionRig r;
  r.fx.WriteSampleMap("DM_Sample");
  r.fx.WriteIni("DM_Sample", r.fx.Read("Maps/DM_Sample/map.ini") + "[Music]\r\nname=track.ogg\r\n");
  r.fx.Write("Music/track.ogg", "track");
  r.fx.WriteWaterFrames();
  r.c.Assets.AnnouncerSamples[12] = r.sound->Sample_Load(-1, "begun.ogg", audio::kModeNormal);
  r.c.Assets.SkinNames = {"Male1", "Female1"};
  r.c.ChosenSkin = 1;
  r.c.PlayerName = "";
  r.c.LocalGameWindow.SelectedMap = "DM_Sample";
  r.c.LocalGameWindow.BotCount = "3";
  r.c.ChatOpen = true;
  r.c.ChatLine = "half typed";

  ASSERT_TRUE(StartLocalGame(r.c, false, "", 0));
  TWorld& w = *r.c.World;
  EXPECT_TRUE(w.InGame);
  EXPECT_TRUE(w.LocalGame);
  EXPECT_FALSE(r.c.MenuMode);
  EXPECT_EQ(w.Match.ActiveSlots, 4);
  EXPECT_EQ(w.Match.LocalSlot, 0);
  EXPECT_EQ(w.Match.Players[0].Skin, 1);
  EXPECT_EQ(r.c.PlayerName, "[Anonymous]");
  EXPECT_FALSE(r.c.ChatOpen);
  EXPECT_TRUE(r.c.ChatLine.empty());
  // The map's music replaces the menu's, and the announcer says the match began.
  EXPECT_TRUE(r.Logged("Stream_Open " + r.fx.Root() + "/Music/track.ogg 2"));
  bool begun = false;
  for (const auto& [ch, channel] : r.sound->channels)
    begun = begun || (!channel.stream && channel.source == r.c.Assets.AnnouncerSamples[12]);
  EXPECT_TRUE(begun);
  EXPECT_FALSE(w.Map.WorldObjects.empty());

  LeaveGame(r.c);
  EXPECT_TRUE(r.c.MenuMode);
  EXPECT_FALSE(w.InGame);
  EXPECT_TRUE(w.Map.WorldObjects.empty());
  EXPECT_TRUE(w.Map.SpawnPoints.empty());
  EXPECT_TRUE(w.Match.Particles.empty());
}

TEST(Session, AMatchThatCannotBeSetUpStaysInTheMenus) {
  SessionRig r;
  r.fx.WriteWaterFrames();
  r.fx.Write("Maps/DM_Broken/map.kav3", "far too short");
  r.fx.WriteIni("DM_Broken", "[Sky]\r\nname=sky.bmp\r\n");
  r.c.LocalGameWindow.SelectedMap = "DM_Broken";
  EXPECT_FALSE(StartLocalGame(r.c, false, "", 0));
  EXPECT_TRUE(r.c.MenuMode);
  EXPECT_FALSE(r.c.World->InGame);
  ASSERT_FALSE(r.c.World->ChatFeed.Lines.empty());
  EXPECT_NE(r.c.World->ChatFeed.Lines.back().find("unknown size"), std::string::npos);

  // No known prefix: nothing happens at all.
  r.c.LocalGameWindow.SelectedMap = "Arena";
  const size_t lines = r.c.World->ChatFeed.Lines.size();
  EXPECT_FALSE(StartLocalGame(r.c, true, "", 0));
  EXPECT_TRUE(r.c.MenuMode);
  EXPECT_EQ(r.c.World->ChatFeed.Lines.size(), lines);
}

}  // namespace

// A start from the window's values records them: the match end falls back to
// the window's selected map when the rotation runs out.
TEST(Session, AStartRecordsTheWindowsChoice) {
  SessionRig r;
  r.fx.WriteSampleMap("DM_Sample");
  r.fx.WriteWaterFrames();
  TLocalGameSetup s;
  s.SelectedMap = "DM_Sample";
  s.BotCount = "1";
  ASSERT_TRUE(StartLocalGame(r.c, s));
  EXPECT_EQ(r.c.LocalGameWindow.SelectedMap, "DM_Sample");
  EXPECT_EQ(r.c.LocalGameWindow.BotCount, "1");
  EXPECT_EQ(r.c.World->Services.FrontEnd->SelectedLocalMap(), "DM_Sample");
}

// The whole-map view shrinks the scales whichever way the match starts (the
// menus' buttons pass the window's values), and leaving gives them back.
TEST(Session, TheWholeMapViewStartsAtATenthOfTheScale) {
  SessionRig r;
  r.fx.WriteSampleMap("DM_Sample");
  r.fx.WriteWaterFrames();
  r.c.ScreenWidth = 800;
  r.c.ScreenHeight = 600;
  r.c.Overview = true;
  TLocalGameSetup s;
  s.SelectedMap = "DM_Sample";
  ASSERT_TRUE(StartLocalGame(r.c, s));
  EXPECT_FLOAT_EQ(r.c.ScaleX, 0.1f);
  EXPECT_FLOAT_EQ(r.c.ScaleY, 0.1f);
  EXPECT_FLOAT_EQ(r.c.World->Match.ZoomX, 0.1f);
  EXPECT_FLOAT_EQ(r.c.World->Match.ZoomY, 0.1f);
  LeaveGame(r.c);
  EXPECT_FLOAT_EQ(r.c.ScaleX, 1.25f);
  EXPECT_FLOAT_EQ(r.c.ScaleY, 1.25f);
}

// A recording made while a replay plays: leaving ends both, and keeps the
// recording.
TEST(Session, LeavingEndsAReplayAndItsRecording) {
  SessionRig r;
  r.fx.WriteSampleMap("DM_Sample");
  r.fx.WriteWaterFrames();
  TLocalGameSetup s;
  s.SelectedMap = "DM_Sample";
  s.BotCount = "1";
  ASSERT_TRUE(StartLocalGame(r.c, s));
  TWorld& w = *r.c.World;
  ASSERT_EQ(RecReplay(w, "first").Text, "Started recording!");
  RecordEndOfTick(w);
  RecordEndOfTick(w);
  ASSERT_EQ(StopReplay(w).Text, "Recording stopped.");
  ASSERT_EQ(PlayReplay(w, "first").back().Text, "Started playing!");
  ASSERT_TRUE(w.InGame);
  ASSERT_EQ(RecReplay(w, "second").Text, "Started recording!");

  LeaveGame(r.c);

  EXPECT_FALSE(w.Recording);
  EXPECT_FALSE(w.PlayingBack);
  EXPECT_TRUE(w.Replay.ReplayData.empty());
  EXPECT_TRUE(std::filesystem::exists(r.fx.Path("Replays/second.rep")));
}
