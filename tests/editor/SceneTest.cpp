// The Scene window's handlers on the editor's view: the object list and its
// panel, the layers, the tables and the ground texture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ViewPictures.h"
#include "ViewRig.h"
#include "editor/core/ScenePanel.h"
#include "platform/os/IniFile.h"

namespace {

using tessel::TMsgAnswer;
using tessel::TNatureMode;
using tessel::TObjectLayer;
using tessel::TScenePanel;

struct SceneRig : ViewRig {
  SceneRig() : ViewRig(false) {
    fx.WriteObject("Box", {WallFace(-1, 1, 0, 0, 1)}, {{0, 0, 50, 0, 0, 50}});
    fx.WriteObject("Post", {WallFace(0, 2, 0, 0, 1), WallFace(0, 2, 1, 0, 1)}, {});
    fx.WriteSampleMap("m");
    Start();
    EXPECT_TRUE(editor->LoadMap("m"));
    panel = std::make_unique<TScenePanel>(*view);
    panel->FormShow();
  }
  // Add object with a typed name.
  void Add(const std::string& name) {
    ui.inputs.push_back(name);
    panel->AddSceneObject(true);
  }
  void Choose(int32_t index) {
    panel->ItemIndex = index;
    panel->ListBox1Click();
  }
  tessel::T3DObject& Object(size_t i) { return *Doc().WorldObjects.at(i); }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& o : Doc().WorldObjects) out.push_back(o->Name);
    return out;
  }
  std::unique_ptr<TScenePanel> panel;
};

TEST(SceneWindow, AngleDigitsAreTheFraction) {
  struct Case {
    int32_t angle;
    const char* cent;
    int64_t stored;
  } cases[] = {{0, "5", 905000}, {0, "abc", 900000}, {0, "25", 902500}, {359, "0", 4490000}, {10, "", 1000000}};
  for (const Case& c : cases) {
    SceneRig s;
    s.Add("Box");
    ASSERT_EQ(s.Doc().WorldObjects.size(), 2u);
    // Added without saved properties: stored 0, shown as 270.
    EXPECT_EQ(s.Object(1).Angle, 0);
    EXPECT_EQ(s.panel->Angle, 270);
    s.panel->Angle = c.angle;
    s.panel->AngleCent = c.cent;
    s.panel->AngleChange();
    EXPECT_EQ(s.Object(1).Angle, c.stored) << c.angle << "," << c.cent;
  }
}

TEST(SceneWindow, ChoosingAnObjectShowsItsAngleAndCentresTheView) {
  struct Case {
    int64_t stored;
    int32_t angle;
    const char* cent;
  } cases[] = {{902500, 0, "25"}, {457500, 315, "75"}, {900000, 0, "0"}, {0, 270, "0"}, {1200001, 30, "0001"}};
  for (const Case& c : cases) {
    SceneRig s;
    s.Object(0).Angle = c.stored;
    s.panel->Nature = TNatureMode::Tree;
    s.Choose(0);
    EXPECT_EQ(s.panel->Angle, c.angle) << c.stored;
    EXPECT_EQ(s.panel->AngleCent, c.cent) << c.stored;
    EXPECT_EQ(s.panel->Nature, TNatureMode::DoNothing);
    EXPECT_EQ(s.view->SelectedObject, 0);
    // The sample's crate stands at (1000, 500).
    EXPECT_FLOAT_EQ(s.view->CameraX, 680);
    EXPECT_FLOAT_EQ(s.view->CameraY, 260);
    EXPECT_EQ(s.panel->Scale, 100);
    EXPECT_EQ(s.panel->TexScale, 100);
    EXPECT_EQ(s.panel->Layer, TObjectLayer::Normal);
    // Filling the panel runs no change handler.
    EXPECT_FALSE(s.Doc().Modified);
  }
}

TEST(SceneWindow, AngleTurnsTheMeshFromTheOldAngle) {
  SceneRig s;
  s.Add("Box");
  tessel::T3DObject& o = s.Object(1);
  const double width = o.Width;
  s.panel->Angle = 0;  // stored 90: (x, y) becomes (y, -x)
  s.panel->AngleCent = "0";
  s.panel->AngleChange();
  ASSERT_EQ(o.Vertices.size(), 4u);
  EXPECT_NEAR(o.Vertices[0].X, 0, 1e-5);  // (-1, 0)
  EXPECT_NEAR(o.Vertices[0].Y, 1, 1e-5);
  EXPECT_NEAR(o.Vertices[2].X, 1, 1e-5);  // (1, 1)
  EXPECT_NEAR(o.Vertices[2].Y, -1, 1e-5);
  EXPECT_NEAR(o.XMin, 0, 1e-5);
  EXPECT_NEAR(o.XMax, 1, 1e-5);
  EXPECT_NEAR(o.YMin, -1, 1e-5);
  EXPECT_NEAR(o.YMax, 1, 1e-5);
  EXPECT_EQ(o.Width, width);  // extents stay
  // The outline turns with it: (50, 0) goes to (0, -50).
  EXPECT_NEAR(o.CollisionPoints[1].X, 0, 1e-4);
  EXPECT_NEAR(o.CollisionPoints[1].Y, -50, 1e-4);
  // Turning on to 180 goes from the stored 90.
  s.panel->Angle = 90;
  s.panel->AngleChange();
  EXPECT_NEAR(o.Vertices[0].X, 1, 1e-5);
  EXPECT_NEAR(o.Vertices[0].Y, 0, 1e-5);
  EXPECT_TRUE(s.Doc().Modified);
}

TEST(SceneWindow, ScalesGoToTheSelectedObjectAndTheFile) {
  SceneRig s;
  s.Choose(0);
  s.panel->Scale = 200;
  s.panel->ScaleChange();
  s.panel->TexScale = 250;
  s.panel->TexScaleChange();
  tessel::T3DObject& o = s.Object(0);
  EXPECT_EQ(o.ObjectScale, 100);
  EXPECT_FLOAT_EQ(o.TextureScale, 2.5f);
  for (size_t i = 0; i < o.Vertices.size(); ++i) {
    EXPECT_FLOAT_EQ(o.Vertices[i].U, o.TexCoords[i].U * 2.5f);
    EXPECT_FLOAT_EQ(o.Vertices[i].V, o.TexCoords[i].V * 2.5f);
  }
  // While the panel is filled nothing changes.
  s.panel->Updating = true;
  s.panel->Scale = 50;
  s.panel->ScaleChange();
  s.panel->Updating = false;
  EXPECT_EQ(o.ObjectScale, 100);
  ASSERT_TRUE(s.editor->Savemap1Click());
  const os::IniFile ini(s.fx.Path("Maps/m/map.ini"), os::IniMode::Snapshot);
  EXPECT_EQ(ini.ReadInteger("Object_0", "objscale", 0), 100000);
  EXPECT_EQ(ini.ReadInteger("Object_0", "texscale", 0), 1280);
  // Without a selection the handlers do nothing.
  s.panel->Button4Click();
  EXPECT_EQ(s.view->SelectedObject, -1);
  s.panel->Scale = 300;
  s.panel->ScaleChange();
  EXPECT_EQ(o.ObjectScale, 100);
}

TEST(SceneWindow, LayersAndSavedPropertiesForNewObjects) {
  SceneRig s;
  s.Choose(0);
  s.panel->LayerClick(TObjectLayer::Back);
  EXPECT_TRUE(s.Object(0).Back);
  EXPECT_FALSE(s.Object(0).Fore);
  s.panel->LayerClick(TObjectLayer::Fore);
  EXPECT_TRUE(s.Object(0).Fore);
  EXPECT_FALSE(s.Object(0).Back);
  // "Save properties for new object" only marks the panel: the chosen
  // object keeps its layer.
  s.panel->LayerClick(TObjectLayer::Normal);
  s.panel->SaveProperties = true;
  EXPECT_FALSE(s.Object(0).Fore);
  s.panel->LayerClick(TObjectLayer::Back);
  s.panel->Scale = 300;
  s.panel->TexScale = 50;
  s.panel->Angle = 10;
  s.panel->AngleCent = "5";
  s.view->CameraX = 2000;
  s.view->CameraY = 1000;
  s.Add("Post");
  tessel::T3DObject& o = s.Object(1);
  EXPECT_TRUE(o.Back);
  EXPECT_EQ(o.ObjectScale, 150);
  EXPECT_FLOAT_EQ(o.TextureScale, 0.5f);
  EXPECT_EQ(o.Angle, 1005000);
  EXPECT_DOUBLE_EQ(o.X, 2320);
  EXPECT_DOUBLE_EQ(o.Y, 1240);
  // The list shows it chosen, the panel its values.
  EXPECT_EQ(s.panel->Items, (std::vector<std::string>{"Crate", "Post"}));
  EXPECT_EQ(s.panel->ItemIndex, 1);
  EXPECT_EQ(s.view->SelectedObject, 1);
  EXPECT_EQ(s.panel->Scale, 300);
  EXPECT_EQ(s.panel->Angle, 10);
  EXPECT_EQ(s.panel->AngleCent, "5");
  EXPECT_EQ(s.panel->LastObjectName, "Post");
  EXPECT_FALSE(s.ui.statistics == 0);
  // Both mouse buttons add the same again, listed and chosen.
  tessel::TEditSnapshot w;
  w.SceneVisible = true;
  s.panel->Fill(w);
  s.view->FormMouseDown(w, {true, true}, 5, 5);
  ASSERT_EQ(s.Doc().WorldObjects.size(), 3u);
  EXPECT_EQ(s.panel->Items.size(), 3u);
  EXPECT_EQ(s.panel->ItemIndex, 2);
  EXPECT_TRUE(s.Object(2).Back);
}

TEST(SceneWindow, AddObjectRefusesBadNamesAndMeshes) {
  SceneRig s;
  s.fx.Write("Object/Broken/shape.dxf", std::string(19, '\n') + "1.0\n\nnot a number\n");
  for (const char* name : {"../Object/Box", "Nothing", "Broken"}) {
    s.ui.messages.clear();
    s.Add(name);
    ASSERT_EQ(s.ui.messages.size(), 1u) << name;
    if (name[0] != 'B') {
      EXPECT_EQ(s.ui.messages[0], "Object doesn't exist!");
    }
    EXPECT_EQ(s.Doc().WorldObjects.size(), 1u) << name;
  }
  // The last one names the file and why.
  EXPECT_NE(s.ui.messages[0].find("Broken/shape.dxf"), std::string::npos) << s.ui.messages[0];
  EXPECT_FALSE(s.Doc().Modified);
  // A cancelled name adds nothing and says nothing.
  s.ui.messages.clear();
  s.ui.inputs.push_back(std::nullopt);
  s.panel->AddSceneObject(true);
  EXPECT_TRUE(s.ui.messages.empty());
  EXPECT_EQ(s.panel->LastObjectName, "");
}

TEST(SceneWindow, DeleteAllSimilarIgnoresCase) {
  SceneRig s;
  for (const char* n : {"Box", "Post", "box", "Box"}) s.Add(n);
  ASSERT_EQ(s.Names(), (std::vector<std::string>{"Crate", "Box", "Post", "box", "Box"}));
  s.ui.inputs.push_back(std::string("BOX"));
  s.panel->Button10Click();
  EXPECT_EQ(s.ui.prompts.back(), "Object class:");
  EXPECT_EQ(s.Names(), (std::vector<std::string>{"Crate", "Post"}));
  EXPECT_EQ(s.panel->Items, s.Names());
  EXPECT_EQ(s.panel->ItemIndex, -1);
  EXPECT_EQ(s.view->SelectedObject, -1);
  // An empty answer does nothing.
  s.ui.inputs.push_back(std::string());
  s.panel->Button10Click();
  EXPECT_EQ(s.Names().size(), 2u);
  // Delete takes the chosen one.
  s.Choose(0);
  s.panel->Button3Click();
  EXPECT_EQ(s.Names(), (std::vector<std::string>{"Post"}));
  EXPECT_EQ(s.view->SelectedObject, -1);
}

TEST(SceneWindow, UpAndDownStopAtTheEnds) {
  SceneRig s;
  s.Add("Box");
  s.Add("Post");
  const std::vector<std::string> start{"Crate", "Box", "Post"};
  s.Choose(0);
  s.panel->SpinButton1UpClick();
  EXPECT_EQ(s.Names(), start);
  s.Choose(2);
  s.panel->SpinButton1DownClick();
  EXPECT_EQ(s.Names(), start);
  s.Doc().Modified = false;
  s.panel->SpinButton1UpClick();
  EXPECT_EQ(s.Names(), (std::vector<std::string>{"Crate", "Post", "Box"}));
  EXPECT_EQ(s.panel->ItemIndex, 1);
  EXPECT_EQ(s.view->SelectedObject, 1);
  s.panel->SpinButton1DownClick();
  EXPECT_EQ(s.Names(), start);
  EXPECT_EQ(s.view->SelectedObject, 2);
  EXPECT_TRUE(s.Doc().Modified);
}

TEST(SceneWindow, TextureScaleToAllSimilar) {
  SceneRig s;
  for (const char* n : {"Box", "Post", "BOX"}) s.Add(n);
  s.Choose(1);
  s.panel->TexScale = 300;
  s.panel->Button11Click();
  EXPECT_FLOAT_EQ(s.Object(1).TextureScale, 3);
  EXPECT_FLOAT_EQ(s.Object(3).TextureScale, 3);
  EXPECT_FLOAT_EQ(s.Object(2).TextureScale, 1);
  EXPECT_FLOAT_EQ(s.Object(0).TextureScale, 1);
  EXPECT_EQ(s.panel->ItemIndex, 1);
}

TEST(SceneWindow, PaintModesDropTheSelection) {
  SceneRig s;
  s.Choose(0);
  s.panel->NatureClick(TNatureMode::DoNothing);
  EXPECT_EQ(s.view->SelectedObject, 0);
  s.panel->NatureClick(TNatureMode::Billows);
  EXPECT_EQ(s.view->SelectedObject, -1);
  EXPECT_EQ(s.panel->ItemIndex, -1);
  tessel::TEditSnapshot w;
  s.panel->Fill(w);
  EXPECT_EQ(w.Nature, TNatureMode::Billows);
  s.Choose(0);
  s.panel->FormHide();
  EXPECT_EQ(s.view->SelectedObject, -1);
}

TEST(SceneWindow, TablesAreImportedOnlyAtTheirSize) {
  SceneRig s;
  auto write = [&](const std::string& name, int32_t w, int32_t h) {
    const std::string path = s.fx.Path(name);
    s.fx.Write(name, Picture(w, h, [](int32_t x, int32_t y) {
                       return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t(x + y) / 2;
                     }).SaveBMP());
    return path;
  };
  const std::string grid = tessel::EncodeMapGrid(s.Doc().MapGrid);
  s.ui.files = {write("short.bmp", 128, 127), write("damaged.bmp", 1, 1)};
  s.fx.Write("damaged.bmp", "BM broken");
  s.panel->Button5Click();
  s.panel->Button6Click();
  ASSERT_EQ(s.ui.messages.size(), 2u);
  EXPECT_EQ(s.ui.messages[0], "Expected size: 128x128");
  EXPECT_NE(s.ui.messages[1].find("damaged.bmp"), std::string::npos) << s.ui.messages[1];
  EXPECT_EQ(tessel::EncodeMapGrid(s.Doc().MapGrid), grid);
  EXPECT_FALSE(s.Doc().Modified);
  EXPECT_EQ(s.ui.fileDialogs[0], "Bitmap files (*.BMP)|*.BMP|");

  // Colours as 0x00BBGGRR of each pixel.
  s.ui.files = {write("colours.bmp", 128, 128)};
  s.panel->Button5Click();
  EXPECT_EQ(s.Doc().MapGrid[5][7].Color, 0x060705);  // red 5, green 7, blue (5 + 7) / 2
  EXPECT_EQ(s.panel->ColorTable.Width(), 128);
  EXPECT_EQ(tessel::PixelColor(s.panel->ColorTable, 5, 7), 0x060705u);
}

TEST(SceneWindow, WaterImportWithAndWithoutBillows) {
  for (const TMsgAnswer answer : {TMsgAnswer::Yes, TMsgAnswer::No}) {
    SceneRig s;
    for (auto& column : s.Doc().MapGrid)
      for (auto& cell : column) cell.WaveAngle = 45;
    s.fx.Write("water.bmp", Picture(128, 128, [](int32_t x, int32_t y) {
                              return x < 64 ? 0xFF000000u : 0xFF000000u | uint32_t(y) << 8 | 10;
                            }).SaveBMP());
    s.ui.files = {s.fx.Path("water.bmp")};
    s.ui.answers = {answer};
    s.panel->Button6Click();
    ASSERT_EQ(s.ui.questions, std::vector<std::string>{"Do you want to reset the billow map?"});
    const auto& dry = s.Doc().MapGrid[10][100];
    const auto& wet = s.Doc().MapGrid[100][100];
    EXPECT_EQ(dry.Depth, 0);
    EXPECT_EQ(dry.Water, 0);
    EXPECT_EQ(wet.Depth, 100);  // the largest channel
    EXPECT_EQ(wet.Water, 1);
    EXPECT_EQ(wet.WaveAngle, answer == TMsgAnswer::Yes ? -1 : 45);
    EXPECT_EQ(dry.WaveAngle, answer == TMsgAnswer::Yes ? -1 : 45);
  }
}

TEST(SceneWindow, TablesShowTheGridAndSaveAsBitmaps) {
  SceneRig s;
  s.Doc().MapGrid[3][4].Color = 0x123456;
  s.Doc().MapGrid[3][4].Depth = 0x1FF;
  s.panel->FormShow();
  EXPECT_EQ(tessel::PixelColor(s.panel->ColorTable, 3, 4), 0x123456u);
  EXPECT_EQ(tessel::PixelColor(s.panel->WaterTable, 3, 4), 0xFFFFFFu);  // the low byte
  s.ui.saveFiles = {s.fx.Path("colours"), s.fx.Path("water.bmp")};
  s.panel->Button8Click();
  s.panel->Button9Click();
  TBitmapEx back;
  back.LoadFromFile(s.fx.Path("colours.bmp"));
  EXPECT_EQ(tessel::PixelColor(back, 3, 4), 0x123456u);
  back.LoadFromFile(s.fx.Path("water.bmp"));
  EXPECT_EQ(tessel::PixelColor(back, 3, 4), 0xFFFFFFu);
}

TEST(SceneWindow, GroundTextureOnlyWhenItLoads) {
  SceneRig s;
  WriteViewPictures(s.fx);
  s.fx.Write("Texture/terrain/broken.bmp", "BM not a picture");
  for (const char* name : {"../grass.bmp", "missing.bmp", "broken.bmp"}) {
    s.ui.messages.clear();
    s.ui.inputs.push_back(std::string(name));
    s.panel->Button7Click();
    ASSERT_EQ(s.ui.messages.size(), 1u) << name;
    EXPECT_EQ(s.Doc().GroundTexture, "sand.bmp") << name;
  }
  EXPECT_FALSE(s.Doc().Modified);
  s.ui.inputs.push_back(std::string("grass.bmp"));
  s.panel->Button7Click();
  EXPECT_EQ(s.Doc().GroundTexture, "grass.bmp");
  EXPECT_EQ(s.panel->TextureLabel, "grass.bmp");
  EXPECT_TRUE(s.Doc().GroundImage->Loaded());
  EXPECT_EQ(s.ui.prompts.back(), "Enter ground texture name: ");
}

TEST(SceneWindow, AmbientColourAndRain) {
  SceneRig s;
  s.ui.colors = {std::nullopt, 0x00336699};
  s.panel->ColorPanelDblClick();
  EXPECT_EQ(s.Doc().AmbientColor, 0xA08080);  // the sample's
  s.panel->ColorPanelDblClick();
  EXPECT_EQ(s.Doc().AmbientColor, 0x336699);
  EXPECT_EQ(s.panel->PanelColor, 0x336699);
  s.panel->Rain = true;
  s.panel->CheckBox2Click();
  EXPECT_TRUE(s.Doc().Storm);
  s.panel->FormShow();
  EXPECT_TRUE(s.panel->Rain);
  EXPECT_EQ(s.panel->TextureLabel, "sand.bmp");
}

}  // namespace
