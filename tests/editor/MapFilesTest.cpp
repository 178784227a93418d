// The editor's map files against the game's reader, both ways.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "EditorRig.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"

namespace {

using tessel::TMapEditor;

// A grid in which every field of every cell differs from its neighbours',
// the byte the game ignores and shore-wave directions of -1 included.
tessel::TMapGrid BusyGrid() {
  tessel::TMapGrid g;
  for (int32_t x = 0; x < tessel::kMapCells; ++x)
    for (int32_t y = 0; y < tessel::kMapCells; ++y) {
      tessel::TMapCell& c = g[size_t(x)][size_t(y)];
      c.Color = int32_t(0x00102030u + uint32_t(x) * 131u + (uint32_t(y) << 16));
      c.Depth = (x * 3 + y) % 256;
      c.Water = uint8_t((x * y) & 1);
      c.Unused = uint8_t(x ^ (y << 1));
      c.WaveAngle = int16_t((x * 7 + y * 5) % 400 - 40);
      c.Vegetation = (x + y) % 4;
    }
  return g;
}

void AddObject(TMapEditor& ed, const std::string& name, double angle, float texScale, double scale, bool fore,
               bool back, double x, double y) {
  auto o = tessel::T3DObject::Create(ed.Assets, name, angle, texScale, scale, fore, back);
  o->X = x;
  o->Y = y;
  ed.Doc.WorldObjects.push_back(std::move(o));
}

TEST(EditorMapFiles, DocumentSavedAsLoadsInTheGame) {
  EditorRig rig;
  rig.fx.WriteObject("Crate", {WallFace(-1, 1, -1, 0, 2), WallFace(-1, 1, 1, 0, 2)}, {{-50, -50, 50, -50, 50, 50}});
  rig.fx.WriteObject("Rock", {WallFace(0, 2, 0, 0, 1)}, {});
  tessel::TMapDocument& d = rig.Doc();
  d.MapGrid = BusyGrid();
  d.SpawnPoints = {{100, 200, -1}, {300, 400, 0}, {500, 600, 1}};
  d.WayPoints = {{10, 20, -1, {1, 2, -1, -1, -1, -1, -1, -1}, 2},
                 {30, 40, 0, {0, -1, -1, -1, -1, -1, -1, -1}, -1},
                 {50, 60, 1, {0, 1, -1, -1, -1, -1, -1, -1}, 0}};
  d.PowerUps[0] = {700, 710, 0, true};
  d.PowerUps[3] = {720, 730, 3, true};
  d.PowerUps[15] = {740, 750, 6, true};
  d.LightCount = 2;
  d.MapLights[0].Name = "lamp";
  d.MapLights[0].X = 1000;
  d.MapLights[0].Y = 1100;
  d.MapLights[1].Name = "torch";
  d.MapLights[1].X = 1200;
  d.MapLights[1].Y = 1300;
  d.FlagBases = {111, 222, 3333, 3444};
  d.AmbientColor = 0x00336699;
  d.Storm = true;
  d.GroundTexture = "sand.bmp";
  AddObject(*rig.editor, "Crate", 90.25, 2.0f, 100, false, false, 1500, 1600);
  AddObject(*rig.editor, "Rock", 180, 1.0f, 50, true, false, 1700.75, 1800.5);
  AddObject(*rig.editor, "Crate", 0, 1.0f, 25, true, true, 1900, 2000);
  d.Modified = true;

  rig.ui.inputs = {std::string("trip")};
  ASSERT_TRUE(rig.editor->Savemap1Click());
  EXPECT_TRUE(rig.ui.messages.empty());
  EXPECT_FALSE(d.Modified);
  EXPECT_EQ(d.MapName, "trip");

  const auto w = rig.GameLoad("trip");
  const TMapState& m = w->Map;
  EXPECT_EQ(EncodeMapGrid(m.MapGrid), tessel::EncodeMapGrid(d.MapGrid));
  ASSERT_EQ(m.SpawnPoints.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m.SpawnPoints[i].X, d.SpawnPoints[i].X);
    EXPECT_EQ(m.SpawnPoints[i].Y, d.SpawnPoints[i].Y);
    EXPECT_EQ(m.SpawnPoints[i].Team, d.SpawnPoints[i].Team);
  }
  ASSERT_EQ(m.WayPoints.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m.WayPoints[i].X, d.WayPoints[i].X);
    EXPECT_EQ(m.WayPoints[i].Y, d.WayPoints[i].Y);
    EXPECT_EQ(m.WayPoints[i].Team, d.WayPoints[i].Team);
    EXPECT_EQ(m.WayPoints[i].Emergency, d.WayPoints[i].Emergency);
    EXPECT_EQ(m.WayPoints[i].Joints, d.WayPoints[i].Joints);
  }
  for (size_t n = 0; n < 16; ++n) {
    const int32_t want = n == 0 ? 0 : n == 3 ? 3 : n == 15 ? 6 : 255;
    EXPECT_EQ(m.PowerUps[n].Type, want) << "slot " << n;
    if (want != 255) {
      EXPECT_EQ(m.PowerUps[n].X, d.PowerUps[n].X);
    }
  }
  EXPECT_EQ(m.FlagBases, d.FlagBases);
  EXPECT_EQ(m.AmbientColor, 0x00336699);
  EXPECT_TRUE(m.Storm);
  EXPECT_EQ(m.TerrainName, "sand.bmp");
  ASSERT_EQ(m.MapLightCount, 2);
  EXPECT_EQ(m.MapLights[1].Name, "torch");
  EXPECT_EQ(m.MapLights[1].X, 1200);
  EXPECT_EQ(m.MapLights[1].Y, 1300);

  ASSERT_EQ(m.WorldObjects.size(), 3u);
  const ::T3DObject& crate = m.WorldObjects[0];
  EXPECT_EQ(crate.Name, "Crate");
  EXPECT_DOUBLE_EQ(crate.Angle, 90.25);
  EXPECT_DOUBLE_EQ(crate.Scale, 100);
  EXPECT_FLOAT_EQ(crate.TexScale, 2);
  EXPECT_EQ(crate.PosX, 1500);
  EXPECT_EQ(crate.PosY, 1600);
  const ::T3DObject& rock = m.WorldObjects[1];
  EXPECT_EQ(rock.PosX, 1700);  // positions are whole pixels in the file
  EXPECT_EQ(rock.PosY, 1800);
  EXPECT_DOUBLE_EQ(rock.Angle, 180);
  EXPECT_EQ(m.MidObjects, std::vector<int32_t>{0});
  EXPECT_EQ(m.FrontObjects, std::vector<int32_t>{1});
  EXPECT_EQ(m.BackObjects, std::vector<int32_t>{2});
  EXPECT_DOUBLE_EQ(m.WorldObjects[2].Scale, 25);
}

// The sample and the full-size fixture maps: the editor finds what the game
// finds, and a save without edits changes nothing the game reads.
class EditorReadsGameMaps : public ::testing::TestWithParam<bool> {};

TEST_P(EditorReadsGameMaps, SameEntitiesAndUnchangedBySave) {
  EditorRig rig;
  const bool full = GetParam();
  if (full)
    rig.fx.WriteFullMap("m");
  else
    rig.fx.WriteSampleMap("m");
  const auto before = rig.GameLoad("m");
  const TMapState& m = before->Map;

  ASSERT_TRUE(rig.editor->LoadMap("m"));
  const tessel::TMapDocument& d = rig.Doc();
  EXPECT_EQ(tessel::EncodeMapGrid(d.MapGrid), EncodeMapGrid(m.MapGrid));
  ASSERT_EQ(d.SpawnPoints.size(), m.SpawnPoints.size());
  for (size_t i = 0; i < d.SpawnPoints.size(); ++i) {
    EXPECT_EQ(d.SpawnPoints[i].X, m.SpawnPoints[i].X);
    EXPECT_EQ(d.SpawnPoints[i].Team, m.SpawnPoints[i].Team);
  }
  ASSERT_EQ(d.WayPoints.size(), m.WayPoints.size());
  for (size_t i = 0; i < d.WayPoints.size(); ++i) {
    EXPECT_EQ(d.WayPoints[i].Y, m.WayPoints[i].Y);
    EXPECT_EQ(d.WayPoints[i].Joints, m.WayPoints[i].Joints);
    EXPECT_EQ(d.WayPoints[i].Emergency, m.WayPoints[i].Emergency);
  }
  for (size_t n = 0; n < 16; ++n) EXPECT_EQ(d.PowerUps[n].Type, m.PowerUps[n].Type);
  EXPECT_EQ(d.FlagBases, m.FlagBases);
  EXPECT_EQ(d.AmbientColor, m.AmbientColor);
  EXPECT_EQ(d.Storm, m.Storm);
  EXPECT_EQ(d.GroundTexture, m.TerrainName);
  ASSERT_EQ(d.LightCount, m.MapLightCount);
  for (int32_t i = 0; i < d.LightCount; ++i) EXPECT_EQ(d.MapLights[size_t(i)].X, m.MapLights[size_t(i)].X);
  ASSERT_EQ(d.WorldObjects.size(), m.WorldObjects.size());
  for (size_t i = 0; i < d.WorldObjects.size(); ++i) {
    const tessel::T3DObject& e = *d.WorldObjects[i];
    const ::T3DObject& g = m.WorldObjects[i];
    EXPECT_EQ(e.Name, g.Name);
    EXPECT_EQ(e.X, g.PosX);
    EXPECT_EQ(e.Y, g.PosY);
    EXPECT_DOUBLE_EQ(double(e.Angle) / 10000, g.Angle);
    EXPECT_EQ(e.Back, bool(g.Back));
    ASSERT_EQ(e.Vertices.size(), g.Vertices.size()) << e.Name;
    for (size_t k = 0; k < e.Vertices.size(); ++k) {
      EXPECT_NEAR(e.Vertices[k].X, g.Vertices[k].X, 1e-3);
      EXPECT_NEAR(e.Vertices[k].Y, g.Vertices[k].Y, 1e-3);
      EXPECT_NEAR(e.Vertices[k].Z, g.Vertices[k].Z, 1e-3);
    }
    EXPECT_EQ(e.TriangleCount(), g.TriangleCount());
  }

  rig.Doc().Modified = true;
  ASSERT_TRUE(rig.editor->Savemap1Click());
  EXPECT_TRUE(rig.ui.messages.empty());
  EXPECT_EQ(GameView(*rig.GameLoad("m")), GameView(*before));
}

INSTANTIATE_TEST_SUITE_P(Maps, EditorReadsGameMaps, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Full" : "Sample"; });

TEST(EditorMapFiles, SaveKeepsForeignLinesAndErasesStaleSections) {
  EditorRig rig;
  rig.fx.WriteGrid("m", TMapGrid{});
  rig.fx.WriteObject("Crate", {WallFace(-1, 1, 0, 0, 2)}, {});
  rig.fx.WriteIni("m",
                  "; made by hand\r\n"
                  "[Sky]\r\nname=sky_night.bmp\r\nvelocity_x=250\r\n"
                  "[Music]\r\nname=track7.ogg\r\n"
                  "[Ambient]\r\nred=10\r\ngreen=20\r\nblue=30\r\nname=DM_WenHut.ogg\r\n"
                  "[Hullwright]\r\nzoom=3\r\n"
                  "[PowerUp_0]\r\nxpos=1\r\nypos=2\r\ntype=4\r\n"
                  "[PowerUp_4]\r\nxpos=5\r\nypos=6\r\ntype=2\r\n"
                  "[SpawnPt_0]\r\nxpos=10\r\n[SpawnPt_1]\r\nxpos=11\r\n[SpawnPt_3]\r\nxpos=13\r\n"
                  "[Object_0]\r\nname=Crate\r\nangle=450000\r\nobjscalex=2000\r\nobjscaley=1500\r\nxpos=64\r\n");
  ASSERT_TRUE(rig.editor->LoadMap("m"));
  tessel::TMapDocument& d = rig.Doc();
  ASSERT_EQ(d.SpawnPoints.size(), 2u);  // the list ends at the gap
  d.SpawnPoints.erase(d.SpawnPoints.begin());
  // On-screen angle 0 is stored as 90 degrees; scale 50 is 100 %.
  AddObject(*rig.editor, "Crate", 90, 1.0f, 50, false, false, 100, 200);
  d.Modified = true;
  ASSERT_TRUE(rig.editor->Savemap1Click());

  const os::IniFile ini(rig.fx.Path("Maps/m/map.ini"), os::IniMode::Snapshot);
  EXPECT_EQ(ini.ReadString("Sky", "name", ""), "sky_night.bmp");
  EXPECT_EQ(ini.ReadInteger("Sky", "velocity_x", 0), 250);
  EXPECT_EQ(ini.ReadString("Music", "name", ""), "track7.ogg");
  EXPECT_EQ(ini.ReadString("Ambient", "name", ""), "DM_WenHut.ogg");
  EXPECT_EQ(ini.ReadInteger("Ambient", "blue", 0), 30);
  EXPECT_EQ(ini.ReadInteger("Hullwright", "zoom", 0), 3);
  EXPECT_EQ(rig.fx.Read("Maps/m/map.ini").rfind("; made by hand\r\n", 0), 0u);

  EXPECT_TRUE(ini.SectionExists("PowerUp_0"));
  EXPECT_FALSE(ini.SectionExists("PowerUp_3"));
  EXPECT_EQ(ini.ReadInteger("PowerUp_4", "type", 0), 2);
  EXPECT_EQ(ini.ReadInteger("SpawnPt_0", "xpos", 0), 11);
  EXPECT_FALSE(ini.SectionExists("SpawnPt_1"));
  EXPECT_FALSE(ini.SectionExists("SpawnPt_3"));  // past the gap, yet gone

  EXPECT_EQ(ini.ReadString("Object_0", "objscalex", ""), "2000");
  EXPECT_EQ(ini.ReadString("Object_0", "objscaley", ""), "1500");
  EXPECT_EQ(ini.ReadInteger("Object_0", "angle", 0), 450000);
  EXPECT_EQ(ini.ReadInteger("Object_1", "angle", 0), 900000);
  EXPECT_EQ(ini.ReadInteger("Object_1", "texscale", 0), 512);
  EXPECT_EQ(ini.ReadInteger("Object_1", "objscale", 0), 50000);
  EXPECT_FALSE(ini.ValueExists("Object_1", "objscalex"));
  EXPECT_EQ(ini.ReadInteger("Object_1", "xpos", 0), 100);

  // A stale section past a gap stays gone when the list grows again, and an
  // object moving up the list takes nothing of the one it replaces.
  d.SpawnPoints.resize(4);
  d.WorldObjects.erase(d.WorldObjects.begin());
  ASSERT_TRUE(rig.editor->Savemap1Click());
  const auto w = rig.GameLoad("m");
  EXPECT_EQ(w->Map.SpawnPoints.size(), 4u);
  EXPECT_EQ(w->Map.SpawnPoints[3].X, 0);
  const os::IniFile again(rig.fx.Path("Maps/m/map.ini"), os::IniMode::Snapshot);
  EXPECT_FALSE(again.ValueExists("Object_0", "objscalex"));
  EXPECT_EQ(again.ReadInteger("Object_0", "angle", 0), 900000);
  EXPECT_FALSE(again.SectionExists("Object_1"));
}

// A writer that refuses every file, as a full disk would.
struct RefusingWriter : tessel::TFileWriter {
  int calls = 0;
  bool WriteFile(const std::string&, std::string_view) override {
    ++calls;
    return false;
  }
};

TEST(EditorMapFiles, FailedSaveLeavesBothFilesAsTheyWere) {
  for (const bool iniFails : {false, true}) {
    SCOPED_TRACE(iniFails ? "map.ini cannot be replaced" : "the writer refuses map.kav3");
    EditorRig rig;
    rig.fx.WriteSampleMap("m");
    ASSERT_TRUE(rig.editor->LoadMap("m"));
    const auto before = rig.Files("Maps/m");
    rig.Doc().MapGrid[3][4].Color = 0x123456;
    rig.Doc().SpawnPoints.clear();
    rig.Doc().Modified = true;
    RefusingWriter refusing;
    if (iniFails) {
      // A folder where the temporary file of the rewrite would go.
      std::filesystem::create_directory(rig.fx.Path("Maps/m/.map.ini.tmp" + std::to_string(::getpid())));
    } else {
      rig.editor->SetWriter(&refusing);
    }
    EXPECT_FALSE(rig.editor->Savemap1Click());
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_NE(rig.ui.messages[0].find(iniFails ? "map.ini" : "map.kav3"), std::string::npos) << rig.ui.messages[0];
    EXPECT_TRUE(rig.Doc().Modified);
    EXPECT_EQ(rig.Files("Maps/m"), before);
  }
}

// A folder the editor must refuse, with the file its message names.
struct Damage {
  const char* what;
  const char* file;
  void (*apply)(const MapFixture&);
};

const Damage kDamages[] = {
    {"no grid", "map.kav3", [](const MapFixture& f) { std::filesystem::remove(f.Path("Maps/bad/map.kav3")); }},
    {"short grid", "map.kav3", [](const MapFixture& f) { f.Write("Maps/bad/map.kav3", std::string(262143, '\0')); }},
    {"odd grid", "map.kav3", [](const MapFixture& f) { f.Write("Maps/bad/map.kav3", std::string(1048577, '\0')); }},
    {"mesh ends in a face", "shape.dxf",
     [](const MapFixture& f) {
       const std::string dxf = DxfText({WallFace(0, 1, 0, 0, 1)});
       // The first corner's x and y and the group code of z are there, no more.
       f.Write("Object/Crate/shape.dxf", dxf.substr(0, dxf.find("\r\n21\r\n") + 2));
     }},
    {"mesh not a number", "shape.dxf",
     [](const MapFixture& f) {
       std::string dxf = DxfText({WallFace(0, 1, 0, 0, 1)});
       dxf.replace(dxf.find("\r\n20\r\n") + 6, 1, "x");
       f.Write("Object/Crate/shape.dxf", dxf);
     }},
    {"mesh huge value", "shape.dxf",
     [](const MapFixture& f) { f.Write("Object/Crate/shape.dxf", DxfText({WallFace(0, 1e12, 0, 0, 1)})); }},
    {"texture name", "map.ini",
     [](const MapFixture& f) { f.WriteIni("bad", "[Texture]\r\nname=../../etc/passwd\r\n"); }},
    {"light name", "map.ini", [](const MapFixture& f) { f.WriteIni("bad", "[Light_2]\r\nname=a/b\r\n"); }},
    {"object name", "map.ini", [](const MapFixture& f) { f.WriteIni("bad", "[Object_0]\r\nname=..\r\n"); }},
};

TEST(EditorMapFiles, DamagedFolderChangesNothing) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    EditorRig rig;
    rig.fx.WriteSampleMap("good");
    ASSERT_TRUE(rig.editor->LoadMap("good"));
    rig.Doc().Modified = true;
    rig.fx.WriteSampleMap("bad");
    damage.apply(rig.fx);
    const auto objects = rig.Files("Object");
    const auto files = rig.Files("Maps/bad");
    const std::string grid = tessel::EncodeMapGrid(rig.Doc().MapGrid);
    const size_t objectCount = rig.Doc().WorldObjects.size();

    EXPECT_FALSE(rig.editor->LoadMap("bad"));
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_NE(rig.ui.messages[0].find(damage.file), std::string::npos) << rig.ui.messages[0];
    EXPECT_EQ(rig.Doc().MapName, "good");
    EXPECT_TRUE(rig.Doc().Modified);
    EXPECT_EQ(tessel::EncodeMapGrid(rig.Doc().MapGrid), grid);
    EXPECT_EQ(rig.Doc().WorldObjects.size(), objectCount);
    EXPECT_EQ(rig.Files("Maps/bad"), files);
    EXPECT_EQ(rig.Files("Object"), objects);
  }
}

TEST(EditorMapFiles, OlderGridIsConvertedAndRewritten) {
  EditorRig rig;
  rig.fx.WriteSampleMap("old");
  std::string old(tessel::kOldGridBytes, '\0');
  for (size_t x = 0; x < 256; ++x)
    for (size_t y = 0; y < 256; ++y) {
      const size_t at = x * 4096 + y * 16;
      old[at] = char(x);
      old[at + 1] = char(y);
      old[at + 9] = char(x + y);
      old[at + 10] = old[at + 11] = char(0xFF);
    }
  rig.fx.Write("Maps/old/map.kav3", old);
  ASSERT_TRUE(rig.editor->LoadMap("old"));
  EXPECT_TRUE(rig.ui.messages.empty());
  const tessel::TMapCell& c = rig.Doc().MapGrid[5][7];
  EXPECT_EQ(c.Color, 10 + (14 << 8));  // old cell (10, 14)
  EXPECT_EQ(c.Unused, 24);
  EXPECT_EQ(c.WaveAngle, -1);
  const std::string now = rig.fx.Read("Maps/old/map.kav3");
  ASSERT_EQ(now.size(), tessel::kGridBytes);
  EXPECT_EQ(now, tessel::EncodeMapGrid(rig.Doc().MapGrid));
  EXPECT_FALSE(rig.Doc().Modified);
}

TEST(EditorMapFiles, MissingPicturesAndObjectFilesAreNoFailure) {
  EditorRig rig;
  rig.fx.WriteGrid("m", TMapGrid{});
  rig.fx.WriteIni("m",
                  "[Texture]\r\nname=nowhere.bmp\r\n"
                  "[Light_0]\r\nname=lamp\r\nxpos=5\r\n[Light_5]\r\nname=gone\r\nxpos=55\r\n"
                  "[WayPt_0]\r\njoint0=1\r\njoint1=7\r\nemergency=-5\r\n[WayPt_1]\r\nemergency=0\r\n"
                  "[Object_0]\r\nname=Nowhere\r\nfore=1\r\nxpos=9\r\n");
  rig.fx.Write("Texture/Light/Custom/lamp/norm.bmp", "not a picture");
  ASSERT_TRUE(rig.editor->LoadMap("m"));
  EXPECT_TRUE(rig.ui.messages.empty());
  const tessel::TMapDocument& d = rig.Doc();
  // Light sections with a gap fill the slots in order, as the game takes them.
  ASSERT_EQ(d.LightCount, 2);
  EXPECT_EQ(d.MapLights[0].X, 5);
  EXPECT_EQ(d.MapLights[1].Name, "gone");
  EXPECT_EQ(d.MapLights[1].X, 55);
  EXPECT_FALSE(d.MapLights[0].Normal.Loaded);
  // Links that lead out of the list become "none".
  ASSERT_EQ(d.WayPoints.size(), 2u);
  EXPECT_EQ(d.WayPoints[0].Joints[0], 1);
  EXPECT_EQ(d.WayPoints[0].Joints[1], -1);
  EXPECT_EQ(d.WayPoints[0].Emergency, -1);
  EXPECT_EQ(d.WayPoints[1].Emergency, 0);
  ASSERT_EQ(d.WorldObjects.size(), 1u);
  EXPECT_EQ(d.WorldObjects[0]->FaceCount(), 0);
  EXPECT_TRUE(d.WorldObjects[0]->Fore);
  EXPECT_EQ(d.WorldObjects[0]->X, 9);

  // What could not be read is written back as it was named.
  rig.Doc().Modified = true;
  ASSERT_TRUE(rig.editor->Savemap1Click());
  const os::IniFile ini(rig.fx.Path("Maps/m/map.ini"), os::IniMode::Snapshot);
  EXPECT_EQ(ini.ReadString("Object_0", "name", ""), "Nowhere");
  EXPECT_EQ(ini.ReadInteger("Object_0", "fore", 0), 1);
  EXPECT_EQ(ini.ReadString("Light_1", "name", ""), "gone");
  EXPECT_FALSE(ini.SectionExists("Light_5"));
}

}  // namespace
