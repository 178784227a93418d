#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "FakeServices.h"
#include "MapFixture.h"
#include "world/World.h"

namespace {

struct CountingLoadingFrame : TLoadingFrame {
  int32_t shown = 0;
  void ShowMapLoading(const std::string&) override { ++shown; }
};

// A world on a temporary game folder with the water frames in place.
struct MatchRig {
  MatchRig() : w(std::make_unique<TWorld>()) {
    fx.Use(*w);
    w->Services.Assets = &assets;
    w->Services.Net = &net;
    w->Services.FrontEnd = &front;
    w->Services.Loading = &loading;
    fx.WriteWaterFrames();
  }

  // Leaves traces of a previous match everywhere InitGame must reset.
  void DirtyMatch() {
    TMatchState& m = w->Match;
    m.LocalSlot = 3;
    m.MyId = 1000;
    m.MutatorFlags = 0xFF;
    m.MatchOver = true;
    m.StateSendCounter = m.InfoSendCounter = m.AimSendCounter = 0;
    m.ShotIdCounter = 77;
    m.ZoomTarget = m.Zoom = m.ViewZoom = 0.7f;
    m.CameraX = m.CameraTargetX = m.SkyOffsetX = 55;
    m.RedTotal = m.ChatOpenTicks = 9;
    m.MySkin = 4;
    m.LmsRestartTicks = 12;
    m.CentreText = "old";
    m.DefaultSkinName = "Female2";
    m.DroppedItems.push_back({1, 2, 3, 4});
    m.Particles.resize(5);
    m.LoopSounds[4].Channel = 9;
    m.Projectiles[2][3].Free = 0;
    m.Projectiles[2][3].Channel = 8;
    m.PlayerSoundOwner[0] = 5;
    m.ProjectileSoundOwner[31][23] = 5;
    m.ExtraSoundOwner[3] = 5;
    m.WorldSoundOwner = 5;
    m.Flags[0].Carrier = 1010;
    m.Flags[1].X = 5;
    m.ActiveSlots = 8;
    for (auto& e : m.PlayerList) e = TPlayerListEntry{1010, 30, "Bot", 4};
    for (auto& p : m.Players) {
      p.Absent = p.Dead = 0;
      p.X = p.VelY = 9;
      p.Health = 12;
      p.Team = 1;
      p.Weapon = 6;
      p.GrenadeTimer = 3;
      p.MoveSoundChannel = 2;
      p.Sliding = p.RopeOut = 1;
      p.WalkMode = 0;
    }
    w->ObjectTextures.push_back({7, "crate", TTextureFormat::Solid});
    w->ChatFeed.Clear();
    w->HistoryFeed.Clear();
  }

  void StartMatch(const std::string& map, uint8_t modeFlags) {
    w->Map.MapName = map;
    InitGame(*w, modeFlags);
  }

  MapFixture fx;
  RecordingAssets assets;
  FakeNet net;
  FakeFrontEnd front;
  CountingLoadingFrame loading;
  std::unique_ptr<TWorld> w;
};

void ExpectFreshMatch(const TWorld& w, uint8_t modeFlags) {
  const TMatchState& m = w.Match;
  EXPECT_EQ(m.LocalSlot, -1);
  EXPECT_EQ(m.MyId, 0);
  EXPECT_EQ(m.MutatorFlags, modeFlags);
  EXPECT_FALSE(m.MatchOver);
  EXPECT_EQ(m.StateSendCounter, 13);
  EXPECT_EQ(m.InfoSendCounter, 79);
  EXPECT_EQ(m.AimSendCounter, 3);
  EXPECT_EQ(m.ShotIdCounter, 0);
  EXPECT_EQ(m.ZoomTarget, 1.0f);
  EXPECT_EQ(m.Zoom, 1.0f);
  EXPECT_EQ(m.ViewZoom, 1.0f);
  EXPECT_EQ(m.ZoomX, 2.0f);  // a 1280 x 960 screen
  EXPECT_EQ(m.ZoomY, 2.0f);
  EXPECT_EQ(m.ViewCellsX, 20);
  EXPECT_EQ(m.ViewCellsY, 15);
  EXPECT_EQ(m.CameraX, 0);
  EXPECT_EQ(m.CameraTargetX, 0);
  EXPECT_EQ(m.SkyOffsetX, 0);
  EXPECT_EQ(m.RedTotal, 0);
  EXPECT_EQ(m.ChatOpenTicks, 0);
  EXPECT_EQ(m.MySkin, 0);
  EXPECT_EQ(m.LmsRestartTicks, -1);
  EXPECT_EQ(m.CentreText, "");
  EXPECT_EQ(m.DefaultSkinName, "Male1");
  EXPECT_EQ(m.ActiveSlots, 0);
  EXPECT_TRUE(m.DroppedItems.empty());
  EXPECT_TRUE(m.Particles.empty());
  EXPECT_EQ(m.LoopSounds[4].Channel, -1);
  EXPECT_EQ(m.Projectiles[2][3].Free, 1);
  EXPECT_EQ(m.Projectiles[2][3].Channel, -1);

  EXPECT_EQ(m.WorldSoundOwner, 1000);
  for (int32_t i = 0; i < 32; ++i) {
    EXPECT_EQ(m.PlayerSoundOwner[size_t(i)], 1001 + i);
    for (int32_t j = 0; j < 24; ++j) EXPECT_EQ(m.ProjectileSoundOwner[size_t(i)][size_t(j)], 1033 + 24 * i + j);
  }
  EXPECT_EQ(m.ProjectileSoundOwner[31][23], 1800);
  EXPECT_EQ(m.ExtraSoundOwner, (std::array<int32_t, 4>{1801, 1802, 1803, 1804}));

  EXPECT_EQ(m.Flags[0].Carrier, -1);
  EXPECT_EQ(m.Flags[1].Carrier, -1);

  for (const TPlayerListEntry& e : m.PlayerList) {
    EXPECT_EQ(e.Id, -1);
    EXPECT_EQ(e.Name, "");
    EXPECT_EQ(e.Score, 0);
  }
  for (const TPlayer& p : m.Players) {
    EXPECT_EQ(p.Absent, 1);
    EXPECT_EQ(p.Dead, 1);
    EXPECT_EQ(p.X, 0);
    EXPECT_EQ(p.VelY, 0);
    EXPECT_EQ(p.AimX, 0);
    EXPECT_EQ(p.AimY, -80);
    EXPECT_EQ(p.Health, 100);
    EXPECT_EQ(p.WalkMode, 255);
    EXPECT_EQ(p.Weapon, 1);
    EXPECT_EQ(p.Team, -1);
    EXPECT_EQ(p.GrenadeTimer, 400);
    EXPECT_EQ(p.MoveSoundChannel, -1);
    EXPECT_EQ(p.Sliding, 0);
    EXPECT_EQ(p.RopeOut, 0);
    EXPECT_EQ(p.Spawned, 1);
  }
}

}  // namespace

TEST(Match, TwoSetUpsGiveTheSameFreshMatch) {
  MatchRig r;
  auto& [fx, assets, net, front, loading, w] = r;
  front.width = 1280;
  front.height = 960;
  fx.WriteSampleMap("m");
  TPixels ripple;
  ripple.Width = ripple.Height = 32;
  ripple.Pixels.assign(32 * 32, 0);
  ripple.Pixels[size_t(2 * 32 + 5)] = 0x00C80000;  // pixel (5, 2), blue 200
  assets.pictures["wfx0003.bmp"] = ripple;

  for (uint8_t flags : {uint8_t(mutRocketFrenzy), uint8_t(mutInstaGib | mutKnifeEncounter)}) {
    SCOPED_TRACE(int(flags));
    r.DirtyMatch();
    net.queued.push_back("left over");
    assets.freed.clear();
    std::vector<int32_t> oldTextures;
    for (const auto& t : w->ObjectTextures) oldTextures.push_back(t.Image);
    r.StartMatch("m", flags);

    ExpectFreshMatch(*w, flags);
    EXPECT_TRUE(net.queued.empty());
    EXPECT_EQ(assets.freed, oldTextures);
    EXPECT_EQ(front.leaveGameCalls, 0);
    EXPECT_EQ(w->Map.MapName, "m");
    EXPECT_EQ(w->Map.SpawnPoints.size(), 2u);
    EXPECT_EQ(loading.shown, 1);

    // Decoded frames carry blue - 128 at x * 32 + y; undecodable ones stay flat.
    ASSERT_EQ(w->WaterFrames.size(), 114u);
    EXPECT_EQ(w->WaterFrames[2][5 * 32 + 2], 200 - 128);
    EXPECT_EQ(w->WaterFrames[2][0], -128);
    for (size_t f : {size_t(0), size_t(113)})
      for (int8_t v : w->WaterFrames[f]) ASSERT_EQ(v, 0);
    loading.shown = 0;
  }
  EXPECT_EQ(net.queueClears, 2);
}

TEST(Match, AJoinWaitsForTheWelcome) {
  MatchRig r;
  r.fx.WriteSampleMap("m");
  r.StartMatch("m", 0);
  EXPECT_FALSE(r.w->AwaitingWelcome);  // a local game keeps the value
  r.front.serverAddress = true;
  r.StartMatch("m", 0);
  EXPECT_TRUE(r.w->AwaitingWelcome);
}

// Whatever fails, the match is left with one red line; the steps before the
// failure stay done.
TEST(Match, AFailedSetUpLeavesTheGame) {
  struct Case {
    const char* name;
    const char* map;
    const char* removeFile;  // relative to the game folder
    const char* mention;
  };
  const Case cases[] = {
      {"last water frame missing", "m", "Texture/Water/Effect/wfx0114.bmp", "wfx0114.bmp"},
      {"no map folder", "none", nullptr, "none"},
      {"map name leading out", "../m", nullptr, "../m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchRig r;
    auto& [fx, assets, net, front, loading, w] = r;
    fx.WriteSampleMap("m");
    if (c.removeFile) std::remove(fx.Path(c.removeFile).c_str());
    r.DirtyMatch();

    r.StartMatch(c.map, 0);
    EXPECT_EQ(front.leaveGameCalls, 1);
    ASSERT_EQ(w->ChatFeed.Lines.size(), 1u);
    EXPECT_NE(w->ChatFeed.Lines[0].find(c.mention), std::string::npos) << w->ChatFeed.Lines[0];
    EXPECT_EQ(w->ChatFeed.Colors[0], 0x0000FF);
    EXPECT_EQ(w->HistoryFeed.Lines, w->ChatFeed.Lines);
    EXPECT_EQ(w->Match.LocalSlot, -1);
    EXPECT_EQ(w->Match.PlayerSoundOwner[0], 1001);
    EXPECT_TRUE(w->Map.SpawnPoints.empty());
  }
}

TEST(Match, ABitmapMapLoadsWithoutLoadingFrameOrMapCheck) {
  MatchRig r;
  auto& [fx, assets, net, front, loading, w] = r;
  TPixels hills, water;
  hills.Width = hills.Height = water.Width = water.Height = 128;
  hills.Pixels.assign(128 * 128, 0x00336699);
  water.Pixels.assign(128 * 128, 0);
  water.Pixels[size_t(20 * 128 + 10)] = 0x00400000;  // cell (10, 20), depth 64
  fx.Write("Maps/old/hills.bmp", "BM");
  fx.Write("Maps/old/water.bmp", "BM");
  fx.WriteIni("old", "[SpawnPt_0]\r\nxpos=640\r\nypos=320\r\n");
  assets.pictures["Maps/old/hills.bmp"] = hills;
  assets.pictures["Maps/old/water.bmp"] = water;
  net.connected = true;

  r.StartMatch("old", 0);
  EXPECT_EQ(front.leaveGameCalls, 0);
  EXPECT_EQ(loading.shown, 0);
  EXPECT_TRUE(net.mapLoaded.empty());
  EXPECT_FALSE(w->MapReadyWait);
  EXPECT_EQ(w->Map.MapName, "old");
  EXPECT_EQ(w->Map.MapGrid[3][4].Color, 0x336699);
  EXPECT_EQ(w->Map.MapGrid[10][20].Depth, 64);
  ASSERT_EQ(w->Map.SpawnPoints.size(), 1u);
  EXPECT_EQ(w->Map.SpawnPoints[0].X, 640);
}
