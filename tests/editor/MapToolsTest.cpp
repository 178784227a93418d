// The Edit menu's commands and the properties and statistics windows, with
// scripted answers: statistics, map properties, the mini-map, DXF import,
// the collision-shape editor and the light shapes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "EditorRig.h"
#include "FakeServices.h"
#include "GraphRig.h"
#include "ViewPictures.h"
#include "ViewRig.h"
#include "editor/core/EditCommands.h"
#include "editor/core/MapProperties.h"
#include "editor/core/Pictures.h"
#include "editor/core/Statistics.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"

namespace {

using tessel::TMsgAnswer;

// Writes fail for paths that end in this.
struct FailingWriter : tessel::TFileWriter {
  std::string failing;
  bool WriteFile(const std::string& path, std::string_view bytes) override {
    if (path.size() >= failing.size() && path.compare(path.size() - failing.size(), failing.size(), failing) == 0)
      return false;
    return os::WriteFileAtomic(path, bytes);
  }
};

TBitmapEx Plain(int32_t w, int32_t h, uint32_t argb = 0xFF204060u) {
  return Picture(w, h, [argb](int32_t, int32_t) { return argb; });
}

TEST(EditorStatistics, RowsCountTheDocument) {
  tessel::TMapDocument d;
  d.LightCount = 3;
  d.PowerUps[4].Type = 0;
  d.PowerUps[9].Type = 6;
  d.SpawnPoints.resize(4);
  for (int faces : {5, 7}) {
    auto o = std::make_unique<tessel::T3DObject>();
    o->Vertices.resize(size_t(faces) * 4);
    d.WorldObjects.push_back(std::move(o));
  }
  const tessel::TStatistics s = tessel::UpdateStatistics(d);
  const char* labels[] = {
      "Static lights:", "Power-Ups:", "Player Spawn-Points:", "Vertex objects:", "Triangles in objects:"};
  const char* values[] = {"[3/32]", "[2/16]", "[4]", "[2]", "[48]"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(s[i].Label, labels[i]);
    EXPECT_EQ(s[i].Value, values[i]);
  }
}

class MapPropertiesTest : public ::testing::Test {
 protected:
  MapPropertiesTest() {
    rig.fx.WriteSampleMap("m");
    EXPECT_TRUE(rig.editor->LoadMap("m"));
  }
  std::string Ini() const { return rig.fx.Read("Maps/m/map.ini"); }
  EditorRig rig;
  tessel::TMapProperties props{*rig.editor};
};

TEST_F(MapPropertiesTest, MissingFilesShowEmptyAndDefaults) {
  props.FormShow();
  EXPECT_EQ(props.Image.Width(), 0);
  EXPECT_EQ(props.MiniMap.Width(), 0);
  EXPECT_EQ(props.Description, "");
  EXPECT_EQ(props.Music, "_silence");
  EXPECT_EQ(props.Ambient, "DM_WenHut.ogg");
  // Nothing typed, nothing written.
  EXPECT_TRUE(props.SaveDescription());
  EXPECT_FALSE(os::FileExists(rig.fx.Path("Maps/m/info.txt")));
  // A damaged picture shows empty too.
  rig.fx.Write("Maps/m/image.bmp", "BM?");
  rig.fx.Write("Maps/m/minimap.bmp", Plain(160, 160).SaveBMP());
  rig.fx.Write("Maps/m/info.txt", "First line\nSecond line\n");
  props.FormShow();
  EXPECT_EQ(props.Image.Width(), 0);
  EXPECT_EQ(props.MiniMap.Width(), 160);
  EXPECT_EQ(props.Description, "First line\r\nSecond line");
  EXPECT_TRUE(rig.ui.messages.empty());
}

TEST_F(MapPropertiesTest, DescriptionIsWrittenWhenChanged) {
  rig.fx.Write("Maps/m/info.txt", "Old\r\n");
  props.FormShow();
  props.Description = "New map\nwith two lines";
  EXPECT_TRUE(props.SaveDescription());
  EXPECT_EQ(rig.fx.Read("Maps/m/info.txt"), "New map\r\nwith two lines\r\n");
}

TEST_F(MapPropertiesTest, SoundsOnlyFromTheirFolders) {
  rig.fx.Write("Music/track.ogg", "ogg");
  rig.fx.Write("Elsewhere/track.ogg", "ogg");
  rig.fx.Write("Sound/Ambients/wind.ogg", "ogg");
  props.FormShow();
  const std::string before = Ini();
  rig.ui.files = {rig.fx.Path("Elsewhere/track.ogg"), std::nullopt};
  props.Button2Click();
  props.Button2Click();  // cancelled
  ASSERT_EQ(rig.ui.messages.size(), 1u);
  EXPECT_NE(rig.ui.messages[0].find("Music"), std::string::npos) << rig.ui.messages[0];
  EXPECT_EQ(props.Music, "_silence");
  EXPECT_EQ(Ini(), before);
  EXPECT_EQ(rig.ui.fileDialogs[0], "All allowed sound formats|*.wav;*.mp3;*.ogg;|" + rig.fx.Path("Music"));

  rig.ui.files = {rig.fx.Path("Music/track.ogg"), rig.fx.Path("Sound/Ambients/wind.ogg")};
  props.Button2Click();
  props.Button3Click();
  EXPECT_EQ(props.Music, "track.ogg");
  EXPECT_EQ(props.Ambient, "wind.ogg");
  const os::IniFile ini(rig.fx.Path("Maps/m/map.ini"), os::IniMode::Snapshot);
  EXPECT_EQ(ini.ReadString("Music", "name", ""), "track.ogg");
  EXPECT_EQ(ini.ReadString("Ambient", "name", ""), "wind.ogg");
  // The ambient colour beside the name is kept.
  EXPECT_EQ(ini.ReadInteger("Ambient", "blue", 0), 160);

  // Silence, and a later look shows it.
  props.Button6Click();
  tessel::TMapProperties again(*rig.editor);
  again.FormShow();
  EXPECT_EQ(again.Music, "_silence");
  // A later save of the map keeps what was chosen here.
  ASSERT_TRUE(rig.editor->Savemap1Click());
  const os::IniFile saved(rig.fx.Path("Maps/m/map.ini"), os::IniMode::Snapshot);
  EXPECT_EQ(saved.ReadString("Music", "name", ""), "_silence");
  EXPECT_EQ(saved.ReadString("Ambient", "name", ""), "wind.ogg");
}

TEST_F(MapPropertiesTest, PicturesOnlyAtTheirSize) {
  rig.fx.Write("pics/small.bmp", Plain(192, 159).SaveBMP());
  rig.fx.Write("pics/image.bmp", Plain(192, 160).SaveBMP());
  rig.fx.Write("pics/mini.tga", Plain(160, 160).SaveTGA());
  rig.fx.Write("pics/broken.bmp", "BM");
  props.FormShow();
  rig.ui.files = {rig.fx.Path("pics/small.bmp"), rig.fx.Path("pics/broken.bmp"), rig.fx.Path("pics/image.bmp")};
  props.Button1Click();
  props.Button4Click();
  ASSERT_EQ(rig.ui.messages.size(), 2u);
  EXPECT_EQ(rig.ui.messages[0], "Expected size: 192x160");
  EXPECT_EQ(rig.ui.messageCaptions[0], "Image loading error");
  EXPECT_EQ(rig.ui.messageCaptions[1], "Minimap loading error");
  EXPECT_FALSE(os::FileExists(rig.fx.Path("Maps/m/image.bmp")));
  EXPECT_FALSE(os::FileExists(rig.fx.Path("Maps/m/minimap.bmp")));
  props.Button1Click();
  EXPECT_EQ(rig.fx.Read("Maps/m/image.bmp"), rig.fx.Read("pics/image.bmp"));
  EXPECT_EQ(props.Image.Width(), 192);
  // A picture of another kind is stored as a BMP.
  rig.ui.files = {rig.fx.Path("pics/mini.tga")};
  props.Button4Click();
  TBitmapEx mini;
  mini.LoadBMP(rig.fx.Read("Maps/m/minimap.bmp"));
  EXPECT_EQ(mini.Width(), 160);
}

TEST_F(MapPropertiesTest, AnUnsavedMapIsSavedFirst) {
  rig.editor->New1Click();
  rig.ui.inputs = {std::nullopt};
  EXPECT_FALSE(tessel::PrepareMapProperties(*rig.editor));
  EXPECT_EQ(rig.ui.prompts, std::vector<std::string>{"Save as: "});
  rig.fx.WriteSampleMap("Editor/Template");
  rig.editor->New1Click();
  rig.ui.inputs = {std::string("named")};
  EXPECT_TRUE(tessel::PrepareMapProperties(*rig.editor));
  EXPECT_EQ(rig.editor->Doc.MapName, "named");
  EXPECT_TRUE(tessel::PrepareMapProperties(*rig.editor));  // no question now
  EXPECT_EQ(rig.ui.prompts.size(), 2u);
}

struct MiniMapRig : ViewRig {
  MiniMapRig() {
    fx.WriteSampleMap("m");
    Start();
    EXPECT_TRUE(editor->LoadMap("m"));
    view->CameraX = 1234;
    view->CameraY = -50;
    view->Tools = {true, true, true, false};
    view->SelectedObject = 0;
    view->SelectedWayPoint = 1;
  }
  void ExpectRestored() {
    EXPECT_FLOAT_EQ(view->CameraX, 1234);
    EXPECT_FLOAT_EQ(view->CameraY, -50);
    EXPECT_FLOAT_EQ(view->ViewScaleX, 1);
    EXPECT_FLOAT_EQ(view->ViewScaleY, 1);
    EXPECT_FALSE(view->WholeMapMode);
    EXPECT_TRUE(view->Tools.LightSystem);
    EXPECT_TRUE(view->Tools.ShowCollisionShapes);
    EXPECT_TRUE(view->Tools.ShowHelpers);
    EXPECT_FALSE(view->Tools.RenderTrees);
    EXPECT_EQ(view->SelectedObject, 0);
    EXPECT_EQ(view->SelectedWayPoint, 1);
  }
  // A frame drawn as the view is set, then a picture: red left of x = 205, blue right.
  tessel::TGrabFrame Grab(int32_t width = 640, int32_t height = 480) {
    return [this, width, height](TBitmap& frame) {
      ++grabs;
      EXPECT_FLOAT_EQ(view->CameraX, 0);
      EXPECT_FLOAT_EQ(view->CameraY, 0);
      EXPECT_FLOAT_EQ(view->ViewScaleX, 0.1f);
      EXPECT_TRUE(view->WholeMapMode);
      EXPECT_FALSE(view->Tools.LightSystem || view->Tools.ShowCollisionShapes || view->Tools.ShowHelpers);
      EXPECT_TRUE(view->Tools.RenderTrees);
      EXPECT_EQ(view->SelectedObject, -1);
      drawn = Quads(Render()).size();
      frame = Picture(width, height, [](int32_t x, int32_t) { return x < 205 ? 0xFFFF0000u : 0xFF0000FFu; });
      return true;
    };
  }
  int grabs = 0;
  size_t drawn = 0;
};

TEST(EditorMiniMap, WholeMapAtATenthScaledTo160) {
  MiniMapRig m;
  ASSERT_TRUE(tessel::Createaminimap1Click(*m.view, m.Grab()));
  EXPECT_EQ(m.grabs, 1);
  EXPECT_GT(m.drawn, 128u * 128u);  // every cell
  m.ExpectRestored();
  TBitmapEx mini;
  mini.LoadBMP(m.fx.Read("Maps/m/minimap.bmp"));
  ASSERT_EQ(mini.Width(), 160);
  ASSERT_EQ(mini.Height(), 160);
  EXPECT_EQ(tessel::PixelColor(mini, 79, 100), 0x0000FFu);  // red as 0x00BBGGRR
  EXPECT_EQ(tessel::PixelColor(mini, 80, 100), 0xFF0000u);
  EXPECT_TRUE(m.ui.messages.empty());
}

TEST(EditorMiniMap, FailuresRestoreTheView) {
  MiniMapRig m;
  FailingWriter writer;
  writer.failing = "minimap.bmp";
  m.editor->SetWriter(&writer);
  EXPECT_FALSE(tessel::Createaminimap1Click(*m.view, m.Grab()));
  m.ExpectRestored();
  EXPECT_FALSE(tessel::Createaminimap1Click(*m.view, [](TBitmap&) { return false; }));
  m.ExpectRestored();
  EXPECT_FALSE(tessel::Createaminimap1Click(*m.view, m.Grab(400, 480)));
  m.ExpectRestored();
  EXPECT_EQ(m.ui.messages.size(), 3u);
  EXPECT_FALSE(os::FileExists(m.fx.Path("Maps/m/minimap.bmp")));
  // A map never saved has no folder to hold it.
  m.editor->Doc.MapName = "|noname|";
  m.ui.messages.clear();
  EXPECT_FALSE(tessel::Createaminimap1Click(*m.view, m.Grab()));
  ASSERT_EQ(m.ui.messages.size(), 1u);
  EXPECT_NE(m.ui.messages[0].find("Save the map first"), std::string::npos);
  EXPECT_EQ(m.grabs, 2);  // the unsaved map was not drawn
}

class EditorImport : public ::testing::Test {
 protected:
  EditorImport() {
    rig.fx.WriteSampleMap("m");
    rig.fx.Write("in/shape.dxf", DxfText({WallFace(-1, 1, 0, 0, 2)}));
    rig.fx.Write("in/empty.dxf", std::string(20, '\n'));
    rig.fx.Write("in/cut.dxf", DxfText({WallFace(-1, 1, 0, 0, 2)}).substr(0, 120));
    rig.fx.Write("in/high.tga", Plain(512, 512, 0xFF102030u).SaveTGA());
    rig.fx.Write("in/low.tga", Plain(256, 256, 0xFF405060u).SaveTGA());
    rig.fx.Write("in/high.bmp", Plain(512, 512).SaveBMP());
    rig.fx.Write("in/low.bmp", Plain(256, 256).SaveBMP());
  }
  std::string In(const std::string& f) const { return rig.fx.Path("in/" + f); }
  bool Leftovers(const std::string& name) const {
    return os::FolderExists(rig.fx.Path("Object/" + name)) || os::FolderExists(rig.fx.Path("Texture/Object/" + name));
  }
  EditorRig rig;
  ScriptedUi& ui = rig.ui;
};

TEST_F(EditorImport, EveryCancelOrFailureLeavesNoFolder) {
  using F = std::optional<std::string>;
  struct Case {
    const char* what;
    F name;
    std::vector<F> files;
    const char* message;  // part of the last message, or empty for none
  } cases[] = {
      {"cancelled name", std::nullopt, {}, ""},
      {"path", F("../New"), {}, "cannot be an object name"},
      {"object exists", F("crate"), {}, "Object already exists!"},
      {"texture folder exists", F("Lamp"), {}, "Object already exists!"},
      {"no shape", F("New"), {std::nullopt}, ""},
      {"shape ends in a face", F("New"), {In("cut.dxf")}, "ends inside a face"},
      {"shape without faces", F("New"), {In("empty.dxf")}, "no face"},
      {"missing shape", F("New"), {In("none.dxf")}, "cannot be read"},
      {"no high texture", F("New"), {In("shape.dxf"), std::nullopt}, ""},
      {"small high texture", F("New"), {In("shape.dxf"), In("low.tga")}, "Expected size: 512x512"},
      {"no low texture", F("New"), {In("shape.dxf"), In("high.tga"), std::nullopt}, ""},
      {"large low texture", F("New"), {In("shape.dxf"), In("high.tga"), In("high.bmp")}, "Expected size: 256x256"},
      {"damaged low texture", F("New"), {In("shape.dxf"), In("high.tga"), In("shape.dxf")}, "cannot be read"},
  };
  rig.fx.Write("Texture/Object/Lamp/texture.bmp", "x");
  for (const Case& c : cases) {
    ui.messages.clear();
    ui.inputs = {c.name};
    ui.files.assign(c.files.begin(), c.files.end());
    EXPECT_FALSE(tessel::ImportDXFobjects1Click(*rig.editor)) << c.what;
    EXPECT_TRUE(ui.files.empty()) << c.what;
    EXPECT_FALSE(Leftovers("New")) << c.what;
    EXPECT_FALSE(os::FolderExists(rig.fx.Path("Object/Lamp"))) << c.what;
    const std::string last = ui.messages.empty() ? "" : ui.messages.back();
    if (*c.message) {
      EXPECT_NE(last.find(c.message), std::string::npos) << c.what << ": " << last;
    } else {
      EXPECT_TRUE(last.empty() || last.rfind("Press OK", 0) == 0) << c.what << ": " << last;
    }
  }
  // A failed write takes back what was made.
  FailingWriter writer;
  writer.failing = "texture_lo.bmp";
  rig.editor->SetWriter(&writer);
  ui.inputs = {std::string("New")};
  ui.files = {In("shape.dxf"), In("high.bmp"), In("low.bmp")};
  EXPECT_FALSE(tessel::ImportDXFobjects1Click(*rig.editor));
  EXPECT_FALSE(Leftovers("New"));
}

TEST_F(EditorImport, TargaTexturesAreStoredWhereBothLoadersLook) {
  ui.inputs = {std::string("Tower")};
  ui.files = {In("shape.dxf"), In("high.tga"), In("low.tga")};
  ASSERT_TRUE(tessel::ImportDXFobjects1Click(*rig.editor));
  EXPECT_EQ(ui.messages,
            (std::vector<std::string>{
                "Press OK to select the DXF shape.", "Press OK to select the high-quality (512x512) texture.",
                "Press OK to select the low-quality (256x256) texture.", "Object Tower has been imported"}));
  EXPECT_EQ(ui.fileDialogs[0], "CAD DXF format (*.DXF)|*.DXF|");
  EXPECT_EQ(ui.fileDialogs[1], "Bitmap (*.BMP)|*.BMP|Targa Bitmap (*.TGA)|*.TGA|");
  EXPECT_EQ(rig.fx.Read("Object/Tower/shape.dxf"), rig.fx.Read("in/shape.dxf"));
  EXPECT_FALSE(os::FileExists(rig.fx.Path("Object/Tower/collision.shpe")));
  for (const char* f : {"texture.tga", "texture_lo.tga"})
    EXPECT_FALSE(os::FileExists(rig.fx.Path("Texture/Object/Tower/") + f)) << f;

  // The editor draws it with its low-quality texture (there is no stand-in).
  GraphRig graph;
  ASSERT_EQ(graph.Init(), 0);
  const tessel::TAssets assets{graph.graph.Device(), rig.fx.Root()};
  auto o = tessel::T3DObject::Create(assets, "Tower", 0, 1, 50, false, false);
  EXPECT_EQ(o->FaceCount(), 1);
  ASSERT_TRUE(o->Texture->Loaded());
  EXPECT_EQ(o->Texture->PatternWidth(), 256);

  // The game asks for the set of its quality setting.
  for (const bool low : {false, true}) {
    TWorld w;
    rig.fx.Use(w);
    RecordingAssets recorded;
    FakeFrontEnd front;
    front.lowTextures = low;
    w.Services.Assets = &recorded;
    w.Services.FrontEnd = &front;
    Create3DObject(w, "Tower", 0, 1, 50, 1, 1, 0, 0, false, false);
    ASSERT_EQ(recorded.loads.size(), 1u);
    EXPECT_EQ(recorded.loads[0].path,
              rig.fx.Path(low ? "Texture/Object/Tower/texture_lo.bmp" : "Texture/Object/Tower/texture.bmp"));
    EXPECT_EQ(recorded.loads[0].size, low ? 256 : 512);
  }
  TBitmapEx stored;
  stored.LoadBMP(rig.fx.Read("Texture/Object/Tower/texture_lo.bmp"));
  EXPECT_EQ(tessel::PixelColor(stored, 0, 0), 0x605040u);
}

TEST_F(EditorImport, BitmapTexturesAreCopiedAsTheyAre) {
  ui.inputs = {std::string("Hall")};
  ui.files = {In("shape.dxf"), In("high.bmp"), In("low.bmp")};
  ASSERT_TRUE(tessel::ImportDXFobjects1Click(*rig.editor));
  EXPECT_EQ(rig.fx.Read("Texture/Object/Hall/texture.bmp"), rig.fx.Read("in/high.bmp"));
  EXPECT_EQ(rig.fx.Read("Texture/Object/Hall/texture_lo.bmp"), rig.fx.Read("in/low.bmp"));
}

class ShapeEditor : public ::testing::Test {
 protected:
  ShapeEditor() {
    rig.fx.Write("Editor/Bin/keep", "");
    rig.editor->Assets.WorkFolder = rig.fx.Path("Editor/Bin");
  }
  // A stand-in program that notes where it ran and with how many arguments.
  void WriteProgram(const std::string& relative) {
    rig.fx.Write(relative, "#!/bin/sh\necho \"$# $(pwd)\" > ran.tmp && mv ran.tmp ran\n");
    ASSERT_EQ(::chmod(rig.fx.Path(relative).c_str(), 0755), 0);
  }
  std::string WaitForRun() {
    const std::string ran = rig.fx.Path("Editor/Bin/ran");
    for (int i = 0; i < 1000 && !os::FileExists(ran); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return os::FileExists(ran) ? rig.fx.Read("Editor/Bin/ran") : std::string();
  }
  EditorRig rig;
};

TEST_F(ShapeEditor, StartsTheProgramInTheWorkingFolder) {
  WriteProgram("Editor/Hullwright/editor");
  ASSERT_TRUE(tessel::Editobjectscollisionshape1Click(*rig.editor));
  const std::string ran = WaitForRun();
  const std::string bin = std::filesystem::canonical(rig.fx.Path("Editor/Bin")).string();
  EXPECT_EQ(ran, "0 " + bin + "\n");
  EXPECT_TRUE(rig.ui.messages.empty());
}

TEST_F(ShapeEditor, TheSettingNamesAnotherProgram) {
  WriteProgram("Tools/shapes.sh");
  rig.fx.Write("Editor/Bin/tessel.ini", "[Tools]\nShapeEditor=../../Tools/shapes.sh\n");
  ASSERT_TRUE(tessel::Editobjectscollisionshape1Click(*rig.editor));
  EXPECT_EQ(WaitForRun().substr(0, 2), "0 ");
}

TEST_F(ShapeEditor, AMissingProgramIsNamed) {
  rig.fx.Write("Editor/Hullwright/readme", "not a program");
  rig.fx.Write("Editor/Bin/tessel.ini", "[Tools]\nShapeEditor=../Hullwright/readme\n");
  EXPECT_FALSE(tessel::Editobjectscollisionshape1Click(*rig.editor));
  rig.fx.Write("Editor/Bin/tessel.ini", "");
  EXPECT_FALSE(tessel::Editobjectscollisionshape1Click(*rig.editor));
  ASSERT_EQ(rig.ui.messages.size(), 2u);
  EXPECT_NE(rig.ui.messages[0].find("Hullwright/readme"), std::string::npos) << rig.ui.messages[0];
  EXPECT_NE(rig.ui.messages[1].find("Hullwright/editor"), std::string::npos) << rig.ui.messages[1];
}

TEST(EditorLightShapes, FoldersSortedPlainNamesOnly) {
  MapFixture fx;
  const tessel::TAssets assets{nullptr, fx.Root()};
  EXPECT_TRUE(tessel::LightShapes(assets).empty());
  for (const char* f : {"torch", "Lamp", "spot", "arc"})
    fx.Write(std::string("Texture/Light/Custom/") + f + "/norm.bmp", "");
  fx.Write("Texture/Light/Custom/file.bmp", "");
  EXPECT_EQ(tessel::LightShapes(assets), (std::vector<std::string>{"arc", "Lamp", "spot", "torch"}));
}

}  // namespace
