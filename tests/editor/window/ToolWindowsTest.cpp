// The tool windows through the real widgets: the Tools buttons, the marker
// windows feeding the mouse, the Scene window, map properties, the mini-map
// and the collision-shape editor, with dialogs answered by a script.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "TesselRig.h"
#include "editor/QtEditorUi.h"
#include "editor/Toolbx.h"
#include "editor/about.h"
#include "editor/core/Pictures.h"
#include "editor/lightfrm.h"
#include "editor/prform.h"
#include "editor/pupfrm.h"
#include "editor/scenefrm.h"
#include "editor/spawnfrm.h"
#include "editor/stsfrm.h"
#include "editor/wptfrm.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "world/World.h"

namespace {

TBitmapEx Plain(int32_t w, int32_t h) {
  return Picture(w, h, [](int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x * 10) << 16 | uint32_t(y * 10); });
}

class ToolWindows : public TesselWindow {
 protected:
  // A Tools button by its caption.
  void Press(const char* caption) {
    for (QPushButton* b : form->ToolBox()->Buttons)
      if (b->text() == caption) {
        QTest::mouseClick(b, Qt::LeftButton);
        return;
      }
    ADD_FAILURE() << "no button " << caption;
  }
  void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(form->ViewWidget(), button, {}, QPoint(x, y));
  }
  tessel::TMapDocument& Doc() { return form->Editor().Doc; }
  tessel::TEditorView& View() { return form->View(); }
  // Saves the map under a name through Project > Save as.
  void SaveAs(const std::string& name) {
    ModalScript script;
    script.Input(name);
    Menu("&Project", "Sa&ve as");
    ASSERT_EQ(Doc().MapName, name);
  }
};

TEST_F(ToolWindows, WindowsAtStartAndOneEditWindowAtATime) {
  Open();
  TToolBox* tools = form->ToolBox();
  TStatsForm* stats = form->StatsForm();
  EXPECT_TRUE(tools->isVisible());
  EXPECT_TRUE(stats->isVisible());
  for (QWidget* w : {static_cast<QWidget*>(tools), static_cast<QWidget*>(stats),
                     static_cast<QWidget*>(form->SceneMan()), static_cast<QWidget*>(form->SpawnMan())}) {
    EXPECT_EQ(w->parentWidget(), form.get());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  }
  EXPECT_TRUE(form->PropForm()->isModal());
  EXPECT_TRUE(form->AboutBox()->isModal());
  // Tools under the main window, Statistics beside it.
  EXPECT_GE(tools->frameGeometry().top(), form->frameGeometry().bottom());
  EXPECT_GE(stats->frameGeometry().left(), tools->frameGeometry().right());
  EXPECT_EQ(stats->Stats->item(2, 0)->text(), "Player Spawn-Points:");
  EXPECT_EQ(stats->Stats->item(2, 1)->text(), "[32]");
  EXPECT_EQ(stats->Stats->item(4, 1)->text(), "[5760]");  // 60 objects of 24 faces
  EXPECT_EQ(stats->Stats->columnWidth(1), 128);
  EXPECT_EQ(stats->Stats->rowHeight(4), 16);

  Press("Manage spawn-points");
  EXPECT_TRUE(form->SpawnMan()->isVisible());
  Press("Manage Power-Ups");
  EXPECT_FALSE(form->SpawnMan()->isVisible());
  EXPECT_TRUE(form->PowerMan()->isVisible());
  tessel::TEditSnapshot s = form->EditWindows();
  EXPECT_TRUE(s.PowerUpsVisible);
  EXPECT_FALSE(s.SpawnPointsVisible || s.SceneVisible || s.WayPointsVisible || s.LightsVisible);
  // The weapon of the spin edit once "Weapon:" is checked.
  form->PowerMan()->Type.Buttons[1]->click();
  form->PowerMan()->SpinEdit1->setValue(4);
  EXPECT_EQ(form->EditWindows().PowerUpType, 4);
  // The view's switches follow the boxes.
  tools->CheckBox3->click();
  EXPECT_FALSE(View().Tools.ShowHelpers);
  // The frame rate is shown.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tools->Label2->text() != "0"; }, 20000));
  // A file command closes the edit window.
  ModalScript script;
  script.Input(std::nullopt);
  Menu("&Project", "&Load");
  EXPECT_FALSE(form->PowerMan()->isVisible());
}

TEST_F(ToolWindows, WayPointsForgetTheSelectionButKeepTheirButtons) {
  Open();
  Press("Manage Way-Points");
  TWayMan* way = form->WayMan();
  ASSERT_TRUE(way->isVisible());
  EXPECT_TRUE(way->Management.Buttons[4]->isChecked());  // "Select only"
  way->Management.Buttons[2]->click();
  way->CheckBox1->click();
  EXPECT_EQ(way->CheckBox1->text(), "\"Flag way\"");
  View().CameraX = View().CameraY = 0;
  const tessel::TWayPoint& p = Doc().WayPoints[3];
  View().CameraX = float(p.X - 300);
  View().CameraY = float(p.Y - 200);
  Click(300, 200);
  EXPECT_EQ(View().SelectedWayPoint, 3);
  way->close();
  EXPECT_EQ(View().SelectedWayPoint, -1);
  Press("Manage Way-Points");
  EXPECT_TRUE(way->Management.Buttons[2]->isChecked());
  EXPECT_TRUE(way->CheckBox1->isChecked());
  const tessel::TEditSnapshot s = form->EditWindows();
  EXPECT_EQ(s.Way, tessel::TWayMode::Join);
  EXPECT_TRUE(s.FlagWay);
}

TEST_F(ToolWindows, RedSpawnPointReachesTheGame) {
  Open();
  Press("Manage spawn-points");
  TSpawnMan* spawn = form->SpawnMan();
  spawn->Team.Buttons[1]->click();
  EXPECT_EQ(spawn->Team.Buttons[1]->text(), "Red Team mates");
  View().CameraX = 2000;
  View().CameraY = 1000;
  Click(123, 45);
  ASSERT_EQ(Doc().SpawnPoints.size(), 33u);
  EXPECT_EQ(form->StatsForm()->Stats->item(2, 1)->text(), "[33]");
  SaveAs("redmap");
  TWorld w;
  fx.Use(w);
  LoadMap(w, "redmap");
  int red = 0;
  for (const auto& p : w.Map.SpawnPoints) red += p.X == 2123 && p.Y == 1045 && p.Team == 0;
  EXPECT_EQ(red, 1);
}

TEST_F(ToolWindows, ScenePaintsChoosesAndTurns) {
  Open();
  Press("Manage Scenery");
  TSceneMan* scene = form->SceneMan();
  ASSERT_TRUE(scene->isVisible());
  EXPECT_EQ(scene->windowTitle(), "Scene Deveolping");
  EXPECT_EQ(scene->ListBox1->count(), 60);
  EXPECT_EQ(scene->ListBox1->item(1)->text(), "Wall");
  // Trees along a drag.
  scene->Nature.Buttons[0]->click();
  EXPECT_EQ(scene->Nature.Buttons[0]->text(), "Create a tree");
  View().CameraX = 1600;
  View().CameraY = 1600;
  for (size_t x = 53; x <= 56; ++x) Doc().MapGrid[x][53].Vegetation = 0;
  QWidget* view = form->ViewWidget();
  QTest::mouseMove(view, QPoint(100, 100));
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(view, QPoint(132, 100));
  QTest::mouseMove(view, QPoint(164, 100));
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(164, 100));
  for (size_t x = 53; x <= 55; ++x) EXPECT_EQ(Doc().MapGrid[x][53].Vegetation, 2) << x;
  EXPECT_EQ(Doc().MapGrid[56][53].Vegetation, 0);

  // Choosing an entry centres the view on it and fills the panel.
  Doc().Modified = false;
  QListWidgetItem* item = scene->ListBox1->item(7);
  QTest::mouseClick(scene->ListBox1->viewport(), Qt::LeftButton, {}, scene->ListBox1->visualItemRect(item).center());
  const tessel::T3DObject& o = *Doc().WorldObjects[7];
  EXPECT_EQ(View().SelectedObject, 7);
  EXPECT_FLOAT_EQ(View().CameraX, float(o.X - 320));
  EXPECT_FLOAT_EQ(View().CameraY, float(o.Y - 240));
  EXPECT_TRUE(scene->Nature.Buttons[6]->isChecked());  // "Do nothing"
  EXPECT_EQ(scene->Angle->value(), (o.Angle / 10000 + 270) % 360);
  EXPECT_FALSE(Doc().Modified);
  // "Save properties for new object" leaves the chosen object's layer.
  const bool fore = o.Fore;
  scene->CheckBox4->click();
  EXPECT_EQ(o.Fore, fore);
  // The angle spin turns it.
  scene->Angle->setFocus();
  scene->Angle->setValue(10);
  EXPECT_EQ(o.Angle, 1000000);
  QTest::keyClicks(scene->AngleCent, "5");
  EXPECT_EQ(scene->AngleCent->text(), "05");
  EXPECT_EQ(o.Angle, 1000500);
  EXPECT_TRUE(Doc().Modified);
  // Hiding the window drops the selection.
  scene->close();
  EXPECT_EQ(View().SelectedObject, -1);
}

TEST_F(ToolWindows, PropertiesAskForANameFirst) {
  Open();
  {
    ModalScript script;
    script.Input(std::nullopt);
    Menu("&Edit", "&Map properties");
    EXPECT_EQ(script.Seen, std::vector<std::string>{"Save as: "});
  }
  EXPECT_FALSE(form->PropForm()->isVisible());
  EXPECT_EQ(Doc().MapName, "|noname|");
  {
    ModalScript script;
    script.Input(std::string("described"));
    script.Dialog<TPropForm>([](TPropForm* d) {
      EXPECT_EQ(d->music->text(), "track1.ogg");  // the template's
      d->Button6->click();
      EXPECT_EQ(d->music->text(), "_silence");
      d->Memo1->setPlainText("A small map\nfor two");
      d->reject();  // the close box keeps the description too
    });
    Menu("&Edit", "&Map properties");
  }
  EXPECT_EQ(Doc().MapName, "described");
  EXPECT_EQ(fx.Read("Maps/described/info.txt"), "A small map\r\nfor two\r\n");
  {
    ModalScript script;
    std::string music, memo;
    script.Dialog<TPropForm>([&](TPropForm* d) {
      // Its pictures' and sounds' pickers and messages are owned by it.
      EXPECT_EQ(dynamic_cast<TQtEditorUi&>(form->Editor().Ui()).Owner, d);
      music = d->music->text().toStdString();
      memo = d->Memo1->toPlainText().toStdString();
      d->Button5->click();
    });
    Menu("&Edit", "&Map properties");
    EXPECT_EQ(music, "_silence");
    EXPECT_EQ(memo, "A small map\nfor two");
    EXPECT_EQ(dynamic_cast<TQtEditorUi&>(form->Editor().Ui()).Owner, form->ToolBox());
  }
  const os::IniFile ini(fx.Path("Maps/described/map.ini"), os::IniMode::Snapshot);
  EXPECT_EQ(ini.ReadString("Music", "name", ""), "_silence");
}

TEST_F(ToolWindows, MiniMapFromTheViewAndTheSettingsComeBack) {
  Open();
  SaveAs("small");
  View().CameraX = 777;
  View().CameraY = 333;
  form->ToolBox()->CheckBox2->click();  // collision shapes on
  auto expectRestored = [&] {
    EXPECT_FLOAT_EQ(View().CameraX, 777);
    EXPECT_FLOAT_EQ(View().CameraY, 333);
    EXPECT_FLOAT_EQ(View().ViewScaleX, 1);
    EXPECT_FALSE(View().WholeMapMode);
    EXPECT_TRUE(View().Tools.ShowCollisionShapes);
    EXPECT_TRUE(View().Tools.LightSystem);
    EXPECT_TRUE(View().Tools.ShowHelpers);
  };
  Menu("&Edit", "Create a mini-map");
  expectRestored();
  TBitmapEx mini;
  ASSERT_NO_THROW(mini.LoadBMP(fx.Read("Maps/small/minimap.bmp")));
  ASSERT_EQ(mini.Width(), 160);
  ASSERT_EQ(mini.Height(), 160);
  int lit = 0;
  for (int32_t y = 0; y < 160; y += 8)
    for (int32_t x = 0; x < 160; x += 8) lit += tessel::PixelColor(mini, x, y) != 0;
  EXPECT_GT(lit, 300);  // of 400 samples
  const std::string path = std::string(TESSEL_TEST_OUT) + "/tessel-minimap.png";
  ToQImage(mini).save(QString::fromStdString(path), "PNG");
  std::cout << "mini-map: " << path << std::endl;

  // A folder in the way: the file cannot be written.
  std::filesystem::remove(fx.Path("Maps/small/minimap.bmp"));
  std::filesystem::create_directory(fx.Path("Maps/small/minimap.bmp"));
  ModalScript script;
  script.Box();
  Menu("&Edit", "Create a mini-map");
  ASSERT_EQ(script.Seen.size(), 1u);
  EXPECT_NE(script.Seen[0].find("minimap.bmp"), std::string::npos) << script.Seen[0];
  expectRestored();
}

TEST_F(ToolWindows, CollisionShapeEditorStartsOrIsNamed) {
  Open();
  form->Editor().Assets.WorkFolder = fx.Path("Editor/Bin");
  fx.Write("Editor/Bin/keep", "");
  fx.Write("Editor/Hullwright/editor", "#!/bin/sh\necho \"$#\" > ran.tmp && mv ran.tmp ran\n");
  ASSERT_EQ(::chmod(fx.Path("Editor/Hullwright/editor").c_str(), 0755), 0);
  Menu("&Edit", "&Edit collision shape");
  const std::string ran = fx.Path("Editor/Bin/ran");
  for (int i = 0; i < 1000 && !os::FileExists(ran); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(os::FileExists(ran));
  EXPECT_EQ(fx.Read("Editor/Bin/ran"), "0\n");

  std::filesystem::remove(fx.Path("Editor/Hullwright/editor"));
  ModalScript script;
  script.Box();
  Menu("&Edit", "&Edit collision shape");
  ASSERT_EQ(script.Seen.size(), 1u);
  EXPECT_NE(script.Seen[0].find("Hullwright/editor"), std::string::npos) << script.Seen[0];
}

TEST_F(ToolWindows, NoLightShapeNoLight) {
  std::filesystem::remove_all(fx.Path("Texture/Light/Custom"));
  Open();
  const int32_t lights = Doc().LightCount;
  Press("Manage Static Lights");
  TLightMan* light = form->LightMan();
  EXPECT_EQ(light->ListBox1->count(), 0);
  Click(200, 200);
  EXPECT_EQ(Doc().LightCount, lights);
  EXPECT_FALSE(Doc().Modified);
  // With shapes, sorted, the first chosen and shown.
  for (const char* n : {"torch", "Arc", "lamp"})
    fx.Write(std::string("Texture/Light/Custom/") + n + "/norm.bmp", Plain(20, 20).SaveBMP());
  fx.Write("Texture/Light/Custom/lamp/nocto.bmp", Plain(20, 20).SaveBMP());
  light->hide();
  Press("Manage Static Lights");
  ASSERT_EQ(light->ListBox1->count(), 3);
  EXPECT_EQ(light->ListBox1->item(0)->text(), "Arc");
  EXPECT_EQ(light->ListBox1->currentRow(), 0);
  EXPECT_FALSE(light->Image->pixmap().isNull());
  light->ListBox1->setCurrentRow(1);
  Click(200, 200);
  EXPECT_EQ(Doc().LightCount, lights + 1);
  EXPECT_EQ(Doc().MapLights[size_t(lights)].Name, "lamp");
}

TEST_F(ToolWindows, AMapMadeInTheWindowsLoadsInTheGame) {
  Open();
  View().CameraX = 2000;
  View().CameraY = 2000;
  Press("Manage Scenery");
  {
    ModalScript script;
    script.Input(std::string("Rock"));
    QTest::mouseClick(form->SceneMan()->Button2, Qt::LeftButton);
    EXPECT_EQ(script.Seen, std::vector<std::string>{"Load object: (object names are in 'Object' folder)"});
  }
  ASSERT_EQ(Doc().WorldObjects.size(), 61u);
  EXPECT_EQ(form->SceneMan()->ListBox1->currentRow(), 60);
  Press("Manage spawn-points");
  Click(50, 60);
  Press("Manage Static Lights");
  ASSERT_EQ(form->LightMan()->ListBox1->currentItem()->text(), "lamp");
  Click(400, 300);
  ASSERT_EQ(Doc().LightCount, 9);
  SaveAs("made");
  Menu("&Edit", "Create a mini-map");
  {
    ModalScript script;
    script.Dialog<TPropForm>([](TPropForm* d) {
      d->Memo1->setPlainText("Made in the editor");
      d->Button5->click();
    });
    Menu("&Edit", "&Map properties");
  }
  TWorld w;
  fx.Use(w);
  LoadMap(w, "made");
  const TMapState& m = w.Map;
  ASSERT_EQ(m.WorldObjects.size(), 61u);
  EXPECT_EQ(m.WorldObjects.back().Name, "Rock");
  EXPECT_EQ(m.WorldObjects.back().PosX, 2320);
  EXPECT_EQ(m.WorldObjects.back().PosY, 2240);
  ASSERT_EQ(m.SpawnPoints.size(), 33u);
  EXPECT_EQ(m.SpawnPoints.back().X, 2050);
  EXPECT_EQ(m.MapLightCount, 9);
  EXPECT_EQ(m.MapLights[8].X, 2400);
  EXPECT_EQ(m.MapLights[8].Name, "lamp");
  EXPECT_EQ(fx.Read("Maps/made/info.txt"), "Made in the editor\r\n");
  TBitmapEx mini;
  mini.LoadBMP(fx.Read("Maps/made/minimap.bmp"));
  EXPECT_EQ(mini.Width(), 160);
}

TEST_F(ToolWindows, AboutAndPictures) {
  Open();
  {
    ModalScript script;
    std::string text;
    script.Dialog<TAboutBox>([&](TAboutBox* d) {
      EXPECT_EQ(d->windowTitle(), "About");
      for (QLabel* l : d->findChildren<QLabel*>()) text += l->text().toStdString() + "|";
      d->accept();
    });
    Menu("&Help", "&About...");
    EXPECT_NE(text.find("Version 1.02"), std::string::npos) << text;
  }
  // Pictures of the windows, to look at.
  Press("Manage Scenery");
  for (QWidget* w : {static_cast<QWidget*>(form->SceneMan()), static_cast<QWidget*>(form->ToolBox()),
                     static_cast<QWidget*>(form->StatsForm())}) {
    const std::string path = std::string(TESSEL_TEST_OUT) + "/tessel-" + w->windowTitle().toStdString() + ".png";
    EXPECT_TRUE(w->grab().save(QString::fromStdString(path), "PNG"));
  }
}

}  // namespace
