#include <gtest/gtest.h>

#include <memory>

#include "FakeServices.h"
#include "MapFixture.h"
#include "platform/os/Paths.h"
#include "world/World.h"

namespace {

class MapTest : public ::testing::Test {
 protected:
  MapTest() : w(std::make_unique<TWorld>()) {
    fx.Use(*w);
    w->Services.Assets = &assets;
    w->Services.Sound = &sound;
    w->Services.Render = &render;
    w->Services.FrontEnd = &front;
  }
  // Loads a map whose grid is plain and whose "map.ini" is the text.
  void LoadIni(const std::string& ini) {
    fx.WriteGrid("m", TMapGrid{});
    fx.WriteIni("m", ini);
    LoadMap(*w, "m");
  }
  bool AnyLoadMentions(const std::string& s) const {
    for (const auto& l : assets.loads)
      if (l.path.find(s) != std::string::npos) return true;
    for (const auto& p : render.loaded)
      if (p.find(s) != std::string::npos) return true;
    for (const auto& c : sound.calls)
      if (c.find(s) != std::string::npos) return true;
    return false;
  }

  MapFixture fx;
  RecordingAssets assets;
  RecordingSounds sound;
  RecordingRender render;
  FakeFrontEnd front;
  std::unique_ptr<TWorld> w;
};

std::string OldGridBytes() {
  std::string b(size_t(kOldMapFileSize), '\0');
  for (int32_t x = 0; x < 256; ++x)
    for (int32_t y = 0; y < 256; ++y) {
      size_t at = size_t(x) * 4096 + size_t(y) * 16;
      b[at] = char(x);
      b[at + 1] = char(y);
      b[at + 4] = char(x + y);
      b[at + 8] = char(x & 1);
      b[at + 10] = char(0xFF);  // wave angle -1
      b[at + 11] = char(0xFF);
      b[at + 12] = char(y % 4);
    }
  return b;
}

}  // namespace

TEST(MapLoad, SampleMapLoadsHeadless) {
  MapFixture fx;
  fx.WriteSampleMap("sample");
  auto w = std::make_unique<TWorld>();
  fx.Use(*w);
  LoadMap(*w, "sample");
  EXPECT_EQ(w->Map.MapName, "sample");
  EXPECT_EQ(w->Map.MapGrid[45][45].Water, 1);
  EXPECT_EQ(w->Map.SpawnPoints.size(), 2u);
  EXPECT_EQ(w->Map.WayPoints.at(1).Joints[0], 0);
  ASSERT_EQ(w->Map.WorldObjects.size(), 1u);
  const T3DObject& crate = w->Map.WorldObjects[0];
  EXPECT_EQ(crate.QuadCount(), 2);
  EXPECT_EQ(crate.TriangleCount(), 2);
  EXPECT_EQ(crate.TextureIndex, -1);  // no device
  EXPECT_EQ(crate.Obstacles[0].X, 950);
  EXPECT_EQ(crate.Obstacles[0].Y, 450);
  EXPECT_EQ(w->Map.MidObjects, std::vector<int32_t>{0});
}

TEST_F(MapTest, GridFileIsColumnMajorLittleEndian) {
  std::string bytes(size_t(kMapFileSize), '\0');
  const size_t at = 3 * 2048 + 5 * 16;  // cell (3, 5)
  const unsigned char cell[16] = {0x11, 0x22, 0x33, 0x00, 200, 0, 0, 0, 1, 9, 0xFF, 0xFF, 2, 0, 0, 0};
  for (int i = 0; i < 16; ++i) bytes[at + i] = char(cell[i]);
  TMapGrid g{};
  ASSERT_TRUE(DecodeMapGrid(bytes, g));
  const TMapCell& c = g[3][5];
  EXPECT_EQ(c.Color, 0x332211);
  EXPECT_EQ(c.Depth, 200);
  EXPECT_EQ(c.Water, 1);
  EXPECT_EQ(c.Unused, 9);
  EXPECT_EQ(c.WaveAngle, -1);
  EXPECT_EQ(c.Vegetation, 2);
  EXPECT_EQ(EncodeMapGrid(g), bytes);
  EXPECT_FALSE(DecodeMapGrid(bytes.substr(1), g));
}

TEST_F(MapTest, OldSizeGridIsConvertedAndRewritten) {
  fx.Write("Maps/old/map.kav3", OldGridBytes());
  LoadMap(*w, "old");
  for (int32_t x : {0, 1, 63, 127})
    for (int32_t y : {0, 2, 127}) {
      const TMapCell& c = w->Map.MapGrid[x][y];  // old cell (2x, 2y)
      EXPECT_EQ(c.Color, (2 * x) | ((2 * y) & 0xFF) << 8) << x << "," << y;
      EXPECT_EQ(c.Depth, (2 * x + 2 * y) & 0xFF);
      EXPECT_EQ(c.Water, 0);
      EXPECT_EQ(c.WaveAngle, -1);
      EXPECT_EQ(c.Vegetation, (2 * y) % 4);
    }
  EXPECT_EQ(os::FileSize(fx.Path("Maps/old/map.kav3")), kMapFileSize);
  const TMapGrid first = w->Map.MapGrid;
  LoadMap(*w, "old");
  EXPECT_EQ(EncodeMapGrid(w->Map.MapGrid), EncodeMapGrid(first));
}

TEST_F(MapTest, UnusableGridFileIsAnErrorAndLeftAlone) {
  for (size_t size : {size_t(0), size_t(1000), size_t(kMapFileSize + 1), size_t(kOldMapFileSize - 1),
                      size_t(kOldMapFileSize + 16), size_t(2 * kOldMapFileSize)}) {
    const std::string bytes(size, '\x5A');
    fx.Write("Maps/bad/map.kav3", bytes);
    EXPECT_THROW(LoadMap(*w, "bad"), TMapError) << size;
    EXPECT_EQ(fx.Read("Maps/bad/map.kav3"), bytes) << size;
  }
  EXPECT_THROW(LoadMap(*w, "missing"), TMapError);
}

TEST_F(MapTest, MapNameThatLeavesTheMapFolderIsRefused) {
  fx.Write("Maps/x/map.kav3", OldGridBytes());
  w->Map.MapName = "before";
  for (const char* name : {"../Maps/x", "x/../x", "", "a\\b"}) {
    EXPECT_THROW(LoadMap(*w, name), TMapError) << name;
    EXPECT_THROW(LoadLegacyMapBitmaps(*w, name), TMapError) << name;
  }
  EXPECT_EQ(w->Map.MapName, "before");
  EXPECT_EQ(os::FileSize(fx.Path("Maps/x/map.kav3")), kOldMapFileSize);
}

TEST_F(MapTest, EveryIniKeyHasItsDefault) {
  w->Map.AmbientStream = 0;
  LoadIni("; nothing set\r\n");
  EXPECT_FLOAT_EQ(w->Map.SkyVelocityX, 1.0f);
  EXPECT_FLOAT_EQ(w->Map.SkyVelocityY, 0.5f);
  EXPECT_FLOAT_EQ(w->Map.SkyCamSensit, 0.0f);
  ASSERT_GE(assets.loads.size(), 1u);
  EXPECT_EQ(assets.loads[0].path, fx.Path("Texture/Skies/sky_cloudy.bmp"));
  EXPECT_EQ(assets.loads[0].size, 256);
  EXPECT_EQ(w->Map.TerrainName, "");
  EXPECT_EQ(w->Map.MapMusic, "");
  EXPECT_FALSE(w->Map.Storm);
  EXPECT_EQ(w->Map.AmbientColor, 0xFFFFFF);
  EXPECT_EQ(w->Map.AmbientStream, 0);
  EXPECT_EQ(w->Map.MapLightCount, 0);
  EXPECT_EQ(w->Map.FlagBases, (std::array<int32_t, 4>{0, 0, 0, 0}));
  for (const auto& p : w->Map.PowerUps) EXPECT_EQ(p.Type, puEmpty);
  EXPECT_TRUE(w->Map.SpawnPoints.empty());
  EXPECT_TRUE(w->Map.WayPoints.empty());
  EXPECT_TRUE(w->Map.WorldObjects.empty());

  LoadIni("[SpawnPt_0]\r\n[WayPt_0]\r\n[PowerUp_0]\r\n[Light_0]\r\n[Object_0]\r\n");
  EXPECT_EQ(w->Map.SpawnPoints.at(0).Team, -1);
  EXPECT_EQ(w->Map.SpawnPoints[0].X, 0);
  const TWayPoint& wp = w->Map.WayPoints.at(0);
  EXPECT_EQ(wp.Team, -1);
  EXPECT_EQ(wp.Emergency, -1);
  for (int32_t j : wp.Joints) EXPECT_EQ(j, -1);
  EXPECT_EQ(w->Map.PowerUps[0].Type, 0);
  EXPECT_EQ(w->Map.MapLightCount, 1);
  const T3DObject& o = w->Map.WorldObjects.at(0);
  EXPECT_FLOAT_EQ(o.TexScale, 1.0f);
  EXPECT_DOUBLE_EQ(o.Scale, 50.0);
  EXPECT_DOUBLE_EQ(o.Angle, 0.0);
  EXPECT_EQ(o.Fore + o.Back, 0);
}

TEST_F(MapTest, EveryIniKeyIsRead) {
  fx.WriteObject("Hut", {WallFace(0, 1, 0, 0, 1)}, {});
  LoadIni(
      "[Sky]\r\nvelocity_x=-250\r\nvelocity_y=75\r\ncam_sensit=20\r\nname=sky_night.bmp\r\n"
      "[Texture]\r\nname=sand.bmp\r\n[Music]\r\nname=track2.ogg\r\n[Weather]\r\nstorm=1\r\n"
      "[Ambient]\r\nred=16\r\ngreen=32\r\nblue=64\r\nname=wind.ogg\r\n"
      "[Light_2]\r\nname=lamp\r\nxpos=10\r\nypos=20\r\n"
      "[RedFlagBase]\r\nxpos=1\r\nypos=2\r\n[BlueFlagBase]\r\nxpos=3\r\nypos=4\r\n"
      "[PowerUp_1]\r\nxpos=5\r\nypos=6\r\ntype=4\r\n"
      "[SpawnPt_0]\r\nxpos=7\r\nypos=8\r\nteam=1\r\n"
      "[WayPt_0]\r\nxpos=9\r\nypos=10\r\nteam=0\r\nemergency=1\r\njoint7=1\r\n[WayPt_1]\r\n"
      "[Object_0]\r\nname=Hut\r\nangle=900000\r\ntexscale=1024\r\nobjscale=100000\r\nobjscalex=2000\r\n"
      "objscaley=3000\r\nxpos=11\r\nypos=12\r\nfore=1\r\n");
  EXPECT_FLOAT_EQ(w->Map.SkyVelocityX, -2.5f);
  EXPECT_FLOAT_EQ(w->Map.SkyVelocityY, 0.75f);
  EXPECT_FLOAT_EQ(w->Map.SkyCamSensit, 0.2f);
  // Object textures load while the map is read; the map's own pictures once it is whole.
  std::vector<RecordingAssets::Load> mapLoads;
  for (const auto& l : assets.loads)
    if (l.what == "map") mapLoads.push_back(l);
  ASSERT_EQ(mapLoads.size(), 2u);
  EXPECT_EQ(mapLoads[0].path, fx.Path("Texture/Skies/sky_night.bmp"));
  EXPECT_EQ(w->Map.TerrainName, "sand.bmp");
  EXPECT_EQ(mapLoads[1].path, fx.Path("Texture/terrain/sand.jpg"));  // detail 2
  EXPECT_EQ(mapLoads[1].size, 64);
  EXPECT_EQ(w->Map.MapMusic, "track2.ogg");
  EXPECT_TRUE(w->Map.Storm);
  EXPECT_EQ(w->Map.AmbientColor, 16 + 32 * 256 + 64 * 65536);
  EXPECT_EQ(sound.calls, (std::vector<std::string>{"open wind.ogg loop", "play paused 1", "volume 7 180", "unpause 7"}));
  EXPECT_EQ(w->Map.AmbientStream, 1);
  ASSERT_EQ(w->Map.MapLightCount, 1);
  EXPECT_EQ(render.loaded, (std::vector<std::string>{fx.Path("Texture/Light/Custom/lamp/norm.bmp"),
                                                     fx.Path("Texture/Light/Custom/lamp/nocto.bmp")}));
  EXPECT_EQ(w->Map.MapLights[0].X, 10);
  EXPECT_EQ(w->Map.MapLights[0].Y, 20);
  EXPECT_EQ(w->Map.FlagBases, (std::array<int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(w->Match.Flags[1].X, 3);
  EXPECT_EQ(w->Map.PowerUps[1].X, 5);
  EXPECT_EQ(w->Map.PowerUps[1].Y, 6);
  EXPECT_EQ(w->Map.PowerUps[1].Type, 4);
  EXPECT_EQ(w->Map.SpawnPoints.at(0).X, 7);
  EXPECT_EQ(w->Map.SpawnPoints[0].Team, 1);
  const TWayPoint& wp = w->Map.WayPoints.at(0);
  EXPECT_EQ(wp.X, 9);
  EXPECT_EQ(wp.Y, 10);
  EXPECT_EQ(wp.Team, 0);
  EXPECT_EQ(wp.Emergency, 1);
  EXPECT_EQ(wp.Joints[7], 1);
  const T3DObject& o = w->Map.WorldObjects.at(0);
  EXPECT_DOUBLE_EQ(o.Angle, 90.0);
  EXPECT_FLOAT_EQ(o.TexScale, 2.0f);
  EXPECT_DOUBLE_EQ(o.Scale, 100.0);
  EXPECT_DOUBLE_EQ(o.PosX, 11);
  EXPECT_DOUBLE_EQ(o.PosY, 12);
  EXPECT_EQ(o.Fore, 1);
  EXPECT_EQ(w->Map.FrontObjects, std::vector<int32_t>{0});
  // objscaley widens (before the turn by 90 the x extent is 3), objscalex heightens.
  EXPECT_NEAR(o.SizeY, 3.0, 1e-5);
  EXPECT_NEAR(o.SizeX, 2.0, 1e-5);
}

TEST_F(MapTest, NumberedSectionsWithGaps) {
  LoadIni(
      "[Light_0]\r\nname=a\r\nxpos=1\r\n[Light_5]\r\nname=b\r\nxpos=2\r\n"
      "[PowerUp_0]\r\ntype=1\r\n[PowerUp_1]\r\ntype=1\r\n[PowerUp_2]\r\ntype=1\r\n[PowerUp_4]\r\ntype=2\r\n"
      "[SpawnPt_0]\r\n[SpawnPt_1]\r\n[SpawnPt_3]\r\n[WayPt_1]\r\n"
      "[Object_0]\r\nfore=1\r\nback=1\r\n[Object_1]\r\n[Object_2]\r\nfore=1\r\n[Object_4]\r\n");
  ASSERT_EQ(w->Map.MapLightCount, 2);
  EXPECT_EQ(w->Map.MapLights[0].X, 1);
  EXPECT_EQ(w->Map.MapLights[1].X, 2);
  EXPECT_EQ(w->Map.PowerUps[3].Type, puEmpty);
  EXPECT_EQ(w->Map.PowerUps[4].Type, 2);
  EXPECT_EQ(w->Map.SpawnPoints.size(), 2u);
  EXPECT_TRUE(w->Map.WayPoints.empty());
  EXPECT_EQ(w->Map.WorldObjects.size(), 3u);
}

TEST_F(MapTest, BackWinsOverForeInTheDrawLists) {
  fx.WriteObject("Box", {WallFace(0, 1, 0, 0, 1)}, {});
  LoadIni(
      "[Object_0]\r\nname=Box\r\nfore=1\r\nback=1\r\n[Object_1]\r\nname=Box\r\n"
      "[Object_2]\r\nname=Box\r\nfore=1\r\n[Object_3]\r\nname=Box\r\nback=1\r\n");
  EXPECT_EQ(w->Map.BackObjects, (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(w->Map.MidObjects, (std::vector<int32_t>{1}));
  EXPECT_EQ(w->Map.FrontObjects, (std::vector<int32_t>{2}));
  EXPECT_EQ(w->Map.WorldObjects[0].Fore, 0);
}

TEST_F(MapTest, PowerUpsFollowTheMutatorsAndTheLocalSlot) {
  const std::string ini = "[PowerUp_0]\r\nxpos=5\r\nypos=6\r\ntype=1\r\n";
  struct Case {
    uint8_t mutators;
    int32_t type, x;
  } cases[] = {{0, 1, 5}, {mutRocketFrenzy, 3, 5}, {mutInstaGib, puEmpty, 0}, {mutKnifeEncounter, puEmpty, 0},
               {mutInstaGib | mutRocketFrenzy, puEmpty, 0}};
  for (const auto& c : cases) {
    w->Match.MutatorFlags = c.mutators;
    w->Map.PowerUps[0].RespawnTimer = 99;
    LoadIni(ini);
    EXPECT_EQ(w->Map.PowerUps[0].Type, c.type) << int(c.mutators);
    EXPECT_EQ(w->Map.PowerUps[0].X, c.x);
    EXPECT_EQ(w->Map.PowerUps[0].RespawnTimer, 0);
  }
  w->Map.PowerUps[0].Present = 0;
  w->Match.LocalSlot = 3;
  LoadIni(ini);
  EXPECT_EQ(w->Map.PowerUps[0].Present, 0);
  w->Match.LocalSlot = -1;
  LoadIni(ini);
  EXPECT_EQ(w->Map.PowerUps[0].Present, 1);
}

TEST_F(MapTest, WaypointLinksOutsideTheListBecomeNone) {
  LoadIni(
      "[WayPt_0]\r\njoint0=1\r\njoint1=2\r\njoint2=-7\r\njoint3=0\r\nemergency=5\r\n"
      "[WayPt_1]\r\njoint0=2147483647\r\nemergency=0\r\n");
  EXPECT_EQ(w->Map.WayPoints[0].Joints[0], 1);
  EXPECT_EQ(w->Map.WayPoints[0].Joints[1], -1);
  EXPECT_EQ(w->Map.WayPoints[0].Joints[2], -1);
  EXPECT_EQ(w->Map.WayPoints[0].Joints[3], 0);
  EXPECT_EQ(w->Map.WayPoints[0].Emergency, -1);
  EXPECT_EQ(w->Map.WayPoints[1].Joints[0], -1);
  EXPECT_EQ(w->Map.WayPoints[1].Emergency, 0);
}

TEST_F(MapTest, NamesThatAreNotPlainTouchNoFile) {
  fx.Write("secret/shape.dxf", DxfText({WallFace(0, 1, 0, 0, 1)}));
  w->Map.AmbientStream = 0;
  LoadIni(
      "[Sky]\r\nname=../../secret\r\n[Texture]\r\nname=..\\secret\r\n[Music]\r\nname=/etc/passwd\r\n"
      "[Ambient]\r\nname=../secret.ogg\r\n[Light_0]\r\nname=../../secret\r\n"
      "[Object_0]\r\nname=../secret\r\n");
  EXPECT_FALSE(AnyLoadMentions("secret"));
  EXPECT_EQ(w->Map.TerrainName, "");
  EXPECT_EQ(w->Map.MapMusic, "");
  EXPECT_EQ(w->Map.AmbientStream, 0);
  EXPECT_EQ(w->Map.MapLightCount, 1);  // kept in place, without pictures
  EXPECT_EQ(w->Map.MapLights[0].Normal, -1);
  ASSERT_EQ(w->Map.WorldObjects.size(), 1u);
  EXPECT_TRUE(w->Map.WorldObjects[0].Vertices.empty());
  EXPECT_EQ(w->Map.WorldObjects[0].TextureIndex, -1);
  int refused = 0;
  for (const auto& l : w->HistoryFeed.Lines) refused += l.rfind("Refused ", 0) == 0;
  EXPECT_EQ(refused, 6);
}

TEST_F(MapTest, MissingIniClearsTheMapButKeepsTheRest) {
  fx.WriteSampleMap("full");
  LoadIni("[Light_0]\r\nname=a\r\n[PowerUp_2]\r\ntype=1\r\nxpos=9\r\n[RedFlagBase]\r\nxpos=50\r\n"
          "[SpawnPt_0]\r\n[WayPt_0]\r\n[Music]\r\nname=keep.ogg\r\n");
  ASSERT_EQ(w->Map.MapLightCount, 1);
  w->Match.Flags[0].X = 77;
  fx.WriteGrid("bare", TMapGrid{});
  const int32_t clears = render.frameLightClears;
  LoadMap(*w, "bare");
  EXPECT_EQ(render.frameLightClears, clears + 1);
  EXPECT_EQ(w->Map.MapLightCount, 0);
  EXPECT_EQ(render.freed, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(w->Map.PowerUps[2].Type, puEmpty);
  EXPECT_EQ(w->Map.PowerUps[2].X, 0);
  EXPECT_EQ(w->Map.FlagBases[0], 0);
  EXPECT_EQ(w->Match.Flags[0].X, 0);
  EXPECT_TRUE(w->Map.SpawnPoints.empty());
  EXPECT_TRUE(w->Map.WayPoints.empty());
  EXPECT_TRUE(w->Map.WorldObjects.empty());
  EXPECT_EQ(w->Map.MapMusic, "keep.ogg");
  EXPECT_EQ(w->Map.MapName, "bare");
}

TEST_F(MapTest, AmbientStreamIsReplacedOrStopped) {
  LoadIni("[Ambient]\r\nname=wind.ogg\r\n");
  LoadIni("[Ambient]\r\nname=rain.ogg\r\n");
  EXPECT_EQ(w->Map.AmbientStream, 2);
  LoadIni("");
  EXPECT_EQ(w->Map.AmbientStream, 0);
  EXPECT_EQ(sound.calls, (std::vector<std::string>{"open wind.ogg loop", "play paused 1", "volume 7 180", "unpause 7",
                                                    "stop 1", "close 1", "open rain.ogg loop", "play paused 2",
                                                    "volume 7 180", "unpause 7", "stop 2", "close 2"}));
  sound.enabled = false;
  LoadIni("[Ambient]\r\nname=wind.ogg\r\n");
  EXPECT_EQ(w->Map.AmbientStream, 0);
  EXPECT_EQ(sound.calls.size(), 12u);
}

TEST_F(MapTest, LoadNoticeAndMapLoadedMessage) {
  struct Lang : TLanguage {
    std::string Line(int32_t n) override { return n == 80 ? "Loaded map" : "?"; }
  } lang;
  struct Frame : TLoadingFrame {
    std::vector<std::string> shown;
    void ShowMapLoading(const std::string& m) override { shown.push_back(m); }
  } frame;
  FakeNet net;
  w->Services.Language = &lang;
  w->Services.Loading = &frame;
  w->Services.Net = &net;
  w->Match.MyId = 1234;
  LoadIni("");
  EXPECT_EQ(frame.shown, std::vector<std::string>{"m"});
  EXPECT_EQ(w->ChatFeed.Lines.back(), "Loaded map m");
  EXPECT_EQ(w->HistoryFeed.Colors.back(), 0x00FFFF);
  EXPECT_EQ(net.mapLoaded, std::vector<int32_t>{1234});
  EXPECT_TRUE(w->MapReadyWait);

  w->MapReadyWait = false;
  w->LocalGame = true;
  LoadIni("");
  net.connected = false;
  w->LocalGame = false;
  LoadIni("");
  EXPECT_EQ(net.mapLoaded.size(), 1u);
  EXPECT_FALSE(w->MapReadyWait);
}

TEST_F(MapTest, BakedGroundTintsWaterAndClampsDepth) {
  TMapCell c;
  c.Color = 200 | 100 << 8 | 50 << 16;
  c.Depth = 255;
  EXPECT_EQ(BakedGroundColor(c), 100u | 113u << 8 | 152u << 16);
  const uint32_t deepest = BakedGroundColor(c);
  c.Depth = 100000;
  EXPECT_EQ(BakedGroundColor(c), deepest);
  c.Depth = -600;
  EXPECT_EQ(BakedGroundColor(c), 200u | 100u << 8 | 50u << 16);

  front.detail = 1;
  assets.pictures["Texture/terrain/sand.jpg"] = TPixels{2, 1, {0x0000FF, 0x00FF00}};
  TMapGrid g{};
  g[5][9] = c;
  fx.WriteGrid("m", g);
  fx.WriteIni("m", "[Texture]\r\nname=sand.bmp\r\n");
  LoadMap(*w, "m");
  ASSERT_EQ(assets.pixels.size(), 2u);
  EXPECT_EQ(assets.pixels[0].Width, 128);
  EXPECT_EQ(assets.pixels[0].At(5, 9), 200u | 100u << 8 | 50u << 16);
  EXPECT_EQ(assets.loads[1].image, int32_t(TMapImage::BakedGround));
  EXPECT_EQ(assets.loads[2].image, int32_t(TMapImage::TerrainTile));
  EXPECT_EQ(assets.pixels[1].Width, 256);
  EXPECT_EQ(assets.pixels[1].At(127, 200), 0x0000FFu);
  EXPECT_EQ(assets.pixels[1].At(128, 0), 0x00FF00u);
}

TEST_F(MapTest, LegacyBitmapsBecomeTheGrid) {
  TPixels hills{128, 128, std::vector<uint32_t>(128 * 128, 0x102030)};
  TPixels water{3, 3, std::vector<uint32_t>(9, 0)};  // smaller than the map: the rest is dry
  water.Pixels[1 * 3 + 2] = 10 << 16;                 // (2, 1), shallow
  assets.pictures["Maps/lg/hills.bmp"] = hills;
  assets.pictures["Maps/lg/water.bmp"] = water;
  fx.WriteIni("lg", "[SpawnPt_0]\r\n");
  w->Map.MapGrid[50][50].Depth = 9;
  w->Match.CameraX = 300;
  LoadLegacyMapBitmaps(*w, "lg");
  const TMapCell& c = w->Map.MapGrid[2][1];
  EXPECT_EQ(c.Water, 1);
  EXPECT_EQ(c.Depth, 32);
  EXPECT_EQ(c.Color, 0x102030);
  EXPECT_EQ(c.WaveAngle, -1);
  EXPECT_EQ(w->Map.MapGrid[3][1].Water, 1);
  EXPECT_EQ(w->Map.MapGrid[3][1].Depth, 0);
  EXPECT_EQ(w->Map.MapGrid[50][50].Depth, 0);
  EXPECT_EQ(w->Match.CameraX, 0);
  EXPECT_EQ(w->Map.SpawnPoints.size(), 1u);
  EXPECT_THROW(LoadLegacyMapBitmaps(*w, "none"), TMapError);
}

TEST_F(MapTest, Checksums) {
  fx.Write("abc.txt", "abc");
  EXPECT_EQ(FileByteSum(fx.Path("abc.txt")), 294);
  fx.Write("big.bin", std::string(300, '\xFF'));  // more than two blocks
  EXPECT_EQ(FileByteSum(fx.Path("big.bin")), 300 * 255);
  EXPECT_EQ(FileByteSum(fx.Path("none")), 0);

  fx.WriteSampleMap("s");
  fx.WriteIni("s", "[Object_0]\r\nname=Crate\r\n[Object_1]\r\nname=Ghost\r\n[Object_2]\r\nname=crate\r\n");
  w->Map.MapName = "s";
  // Crate counts twice (letter case does not matter), Ghost has no file.
  fx.WriteObject("Crate", {}, {{1, 2, 3, 4, 5, 6}, {-1, 0, 0, 0, 0, 100}});
  EXPECT_EQ(MapCollisionSum(*w), 2 * (21 + 99));
  fx.Write("Object/Crate/collision.shpe", "[Obstacles_main]\r\ncount=2\r\n[Obstacle_1]\r\ny3=7\r\n");
  EXPECT_EQ(MapCollisionSum(*w), 14);  // missing keys add nothing
}

// A map that fails to load leaves the running map, its name and the files of
// both maps as they were.
TEST_F(MapTest, AFailedLoadKeepsTheRunningMap) {
  fx.WriteSampleMap("good");
  fx.WriteIni("good", fx.Read("Maps/good/map.ini") + "[Light_0]\r\nname=lamp\r\n");
  LoadMap(*w, "good");
  const size_t objects = w->Map.WorldObjects.size();
  ASSERT_GT(objects, 0u);
  ASSERT_EQ(w->Map.MapLightCount, 1);
  const std::string grid = EncodeMapGrid(w->Map.MapGrid);

  fx.Write("Maps/bad/map.kav3", OldGridBytes());
  fx.WriteIni("bad", "[Light_0]\r\nname=other\r\n[SpawnPt_0]\r\nxpos=1\r\n[Object_0]\r\nname=Broken\r\n");
  fx.Write("Object/Broken/shape.dxf", DxfText({WallFace(0, 1e300, 0, 0, 1)}));
  render.freed.clear();
  EXPECT_THROW(LoadMap(*w, "bad"), TMapError);

  EXPECT_EQ(w->Map.MapName, "good");
  EXPECT_EQ(w->Map.WorldObjects.size(), objects);
  EXPECT_EQ(EncodeMapGrid(w->Map.MapGrid), grid);
  EXPECT_EQ(w->Map.MapLightCount, 1);
  EXPECT_GE(w->Map.MapLights[0].Normal, 0);
  EXPECT_TRUE(render.freed.empty());
  EXPECT_EQ(fx.Read("Maps/bad/map.kav3").size(), size_t(kOldMapFileSize));  // not rewritten

  // The same through a settings-only load.
  EXPECT_THROW(LoadMapIni(*w, "bad"), TMapError);
  EXPECT_EQ(w->Map.WorldObjects.size(), objects);
  EXPECT_EQ(w->Map.SpawnPoints.size(), 2u);
}
