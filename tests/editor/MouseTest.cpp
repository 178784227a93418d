// The mouse on the editor's view: each edit window's actions, the pick
// radius, dragging and scrolling, over snapshots of the edit windows.
#include <gtest/gtest.h>

#include <string>

#include "ViewRig.h"

namespace {

using tessel::TEditSnapshot;
using tessel::TMarkMode;
using tessel::TNatureMode;
using tessel::TSpawnMode;
using tessel::TWayMode;

struct MouseRig : ViewRig {
  MouseRig() : ViewRig(false) {}
  void Press(const TEditSnapshot& w, int32_t x, int32_t y, bool left = true, bool right = false) {
    view->FormMouseDown(w, {left, right}, x, y);
  }
  void Move(const TEditSnapshot& w, int32_t x, int32_t y, bool left = false, bool right = false) {
    view->FormMouseMove(w, {left, right}, x, y);
  }
};

TEditSnapshot Scene(TNatureMode mode) {
  TEditSnapshot w;
  w.SceneVisible = true;
  w.Nature = mode;
  return w;
}
TEditSnapshot Spawns(TSpawnMode mode, int32_t team = -1) {
  TEditSnapshot w;
  w.SpawnPointsVisible = true;
  w.Spawn = mode;
  w.SpawnTeam = team;
  return w;
}
TEditSnapshot Ways(TWayMode mode, bool flagWay = false, int32_t team = -1) {
  TEditSnapshot w;
  w.WayPointsVisible = true;
  w.Way = mode;
  w.FlagWay = flagWay;
  w.WayTeam = team;
  return w;
}
TEditSnapshot PowerUps(TMarkMode mode, int32_t type = 0) {
  TEditSnapshot w;
  w.PowerUpsVisible = true;
  w.PowerUp = mode;
  w.PowerUpType = type;
  return w;
}
TEditSnapshot Lights(TMarkMode mode, const std::string& folder = "lamp") {
  TEditSnapshot w;
  w.LightsVisible = true;
  w.Light = mode;
  w.LightFolder = folder;
  return w;
}

TEST(EditorMouse, SpawnPointWithinThePickRadius) {
  struct Case {
    int32_t dx, dy;
    bool removed;
  } cases[] = {{31, 0, true}, {32, 0, false}, {0, -31, true}, {22, 22, true}, {23, 23, false}};
  for (const Case& c : cases) {
    MouseRig m;
    m.view->CameraX = 100;  // a click is a world position
    m.Doc().SpawnPoints = {{900, 900, 0}, {400, 200, 1}, {400, 200, -1}};
    m.Press(Spawns(TSpawnMode::Remove), 300 + c.dx, 200 + c.dy);
    // The first hit in list order goes, the gap closes.
    ASSERT_EQ(m.Doc().SpawnPoints.size(), c.removed ? 2u : 3u) << c.dx << ", " << c.dy;
    if (c.removed) {
      EXPECT_EQ(m.Doc().SpawnPoints[1].Team, -1);
    }
    EXPECT_EQ(m.Doc().Modified, c.removed);
    EXPECT_EQ(m.ui.statistics, 1);
  }
}

TEST(EditorMouse, SpawnPointsAndFlagBasesGoWhereClicked) {
  MouseRig m;
  m.view->CameraY = -50;
  m.Press(Spawns(TSpawnMode::Create, 1), 10, 20);
  m.Press(Spawns(TSpawnMode::RedBase), 30, 40);
  m.Press(Spawns(TSpawnMode::BlueBase), 50, 60);
  ASSERT_EQ(m.Doc().SpawnPoints.size(), 1u);
  EXPECT_EQ(m.Doc().SpawnPoints[0].X, 10);
  EXPECT_EQ(m.Doc().SpawnPoints[0].Y, -30);
  EXPECT_EQ(m.Doc().SpawnPoints[0].Team, 1);
  EXPECT_EQ(m.Doc().FlagBases, (std::array<int32_t, 4>{30, -10, 50, 10}));
  EXPECT_TRUE(m.Doc().Modified);
}

// Five waypoints along a line, 100 px apart.
void FiveWayPoints(MouseRig& m) {
  m.Doc().WayPoints.resize(5);
  for (int32_t i = 0; i < 5; ++i) {
    m.Doc().WayPoints[size_t(i)].X = 100 + 100 * i;
    m.Doc().WayPoints[size_t(i)].Y = 100;
  }
}

TEST(EditorMouse, RemovingAWayPointRenumbersTheLinks) {
  MouseRig m;
  FiveWayPoints(m);
  auto& p = m.Doc().WayPoints;
  p[0].Joints = {4, 2, 1, -1, -1, -1, -1, -1};
  p[0].Emergency = 3;
  p[4].Emergency = 2;
  m.view->SelectedWayPoint = 1;
  m.Press(Ways(TWayMode::Remove), 302, 98);  // waypoint 2
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[2].X, 400);
  EXPECT_EQ(p[0].Joints, (std::array<int32_t, 8>{3, -1, 1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(p[0].Emergency, 2);
  EXPECT_EQ(p[3].Emergency, -1);
  EXPECT_EQ(m.view->SelectedWayPoint, -1);
}

TEST(EditorMouse, JoiningAndUnjoiningWayPoints) {
  const auto none = std::array<int32_t, 8>{-1, -1, -1, -1, -1, -1, -1, -1};
  const auto toZero = std::array<int32_t, 8>{0, -1, -1, -1, -1, -1, -1, -1};
  const auto toOne = std::array<int32_t, 8>{1, -1, -1, -1, -1, -1, -1, -1};
  struct Case {
    const char* what;
    TWayMode mode;
    bool flagWay;
    int32_t clicked;
    std::array<int32_t, 8> joints0, joints1;
    int32_t emergency0, emergency1;  // before
    std::array<int32_t, 8> after0, after1;
    int32_t afterEmergency0, afterEmergency1;
  } cases[] = {
      {"join", TWayMode::Join, false, 1, none, none, -1, -1, none, toZero, -1, -1},
      {"join again", TWayMode::Join, false, 1, none, toZero, -1, -1, none, toZero, -1, -1},
      {"join the selected one", TWayMode::Join, false, 0, none, none, -1, -1, none, none, -1, -1},
      {"join by flag way", TWayMode::Join, true, 1, none, none, -1, -1, none, none, -1, 0},
      {"delete joint", TWayMode::DeleteJoint, false, 1, toOne, toZero, 1, 0, none, none, 1, 0},
      {"delete flag way", TWayMode::DeleteJoint, true, 1, toOne, toZero, 1, 0, toOne, toZero, -1, -1},
  };
  for (const Case& c : cases) {
    MouseRig m;
    FiveWayPoints(m);
    auto& p = m.Doc().WayPoints;
    p[0].Joints = c.joints0;
    p[1].Joints = c.joints1;
    p[0].Emergency = c.emergency0;
    p[1].Emergency = c.emergency1;
    m.view->SelectedWayPoint = 0;
    m.Press(Ways(c.mode, c.flagWay), 100 + 100 * c.clicked, 105);
    EXPECT_EQ(p[0].Joints, c.after0) << c.what;
    EXPECT_EQ(p[1].Joints, c.after1) << c.what;
    EXPECT_EQ(p[0].Emergency, c.afterEmergency0) << c.what;
    EXPECT_EQ(p[1].Emergency, c.afterEmergency1) << c.what;
    EXPECT_EQ(m.view->SelectedWayPoint, c.clicked) << c.what;  // the click selects
  }
}

TEST(EditorMouse, CreatedWayPointHasNoLinksAndClearsTheSelection) {
  MouseRig m;
  FiveWayPoints(m);
  m.view->SelectedWayPoint = 3;
  m.Press(Ways(TWayMode::Create, false, 0), 700, 300);
  ASSERT_EQ(m.Doc().WayPoints.size(), 6u);
  const tessel::TWayPoint& p = m.Doc().WayPoints.back();
  EXPECT_EQ(p.X, 700);
  EXPECT_EQ(p.Team, 0);
  EXPECT_EQ(p.Emergency, -1);
  EXPECT_EQ(m.view->SelectedWayPoint, -1);
  // Select only: a click away from every waypoint keeps the selection.
  m.Press(Ways(TWayMode::SelectOnly), 500, 105);
  EXPECT_EQ(m.view->SelectedWayPoint, 4);
  m.Press(Ways(TWayMode::SelectOnly), 500, 400);
  EXPECT_EQ(m.view->SelectedWayPoint, 4);
}

TEST(EditorMouse, SixteenPowerUpsAndAFreedSlotFirst) {
  MouseRig m;
  for (int32_t i = 0; i < 16; ++i) m.Press(PowerUps(TMarkMode::Create, i % 7), 40 * i, 50);
  EXPECT_TRUE(m.ui.messages.empty());
  EXPECT_EQ(m.Doc().PowerUps[15].X, 600);
  EXPECT_EQ(m.Doc().PowerUps[6].Type, 6);
  m.Press(PowerUps(TMarkMode::Create), 10, 10);
  ASSERT_EQ(m.ui.messages.size(), 1u);
  EXPECT_EQ(m.ui.messages[0], "Too much Power-Ups (max. 16)");
  EXPECT_EQ(m.ui.messageCaptions[0], "Error");
  m.Press(PowerUps(TMarkMode::Remove), 205, 60);  // slot 5
  EXPECT_EQ(m.Doc().PowerUps[5].Type, tessel::puEmpty);
  m.Press(PowerUps(TMarkMode::Create, 4), 333, 444);
  EXPECT_EQ(m.Doc().PowerUps[5].X, 333);
  EXPECT_EQ(m.Doc().PowerUps[5].Type, 4);
  EXPECT_EQ(m.ui.messages.size(), 1u);
}

TEST(EditorMouse, ThirtyTwoLightsAndUnreadableShapes) {
  MouseRig m;
  const std::string lamp = Picture(10, 8, [](int32_t, int32_t) { return 0xFF808080u; }).SaveBMP();
  m.fx.Write("Texture/Light/Custom/lamp/norm.bmp", lamp);
  m.fx.Write("Texture/Light/Custom/lamp/nocto.bmp", lamp);
  m.fx.Write("Texture/Light/Custom/broken/norm.bmp", lamp);
  m.fx.Write("Texture/Light/Custom/broken/nocto.bmp", "not a picture");
  tessel::TMapDocument& d = m.Doc();
  m.Press(Lights(TMarkMode::Create, "broken"), 10, 10);
  m.Press(Lights(TMarkMode::Create, ""), 10, 10);  // no shape chosen
  EXPECT_EQ(d.LightCount, 0);
  ASSERT_EQ(m.ui.messages.size(), 1u);
  EXPECT_NE(m.ui.messages[0].find("broken"), std::string::npos);
  m.ui.messages.clear();
  m.ui.messageCaptions.clear();
  for (int32_t i = 0; i < 32; ++i) m.Press(Lights(TMarkMode::Create), 100 * i, 10);
  EXPECT_EQ(d.LightCount, 32);
  EXPECT_EQ(d.MapLights[31].Name, "lamp");
  EXPECT_EQ(d.MapLights[31].Normal.Width, 10);
  EXPECT_TRUE(d.MapLights[31].Nocto.Loaded);
  EXPECT_TRUE(m.ui.messages.empty());
  m.Press(Lights(TMarkMode::Create), 5, 5);
  ASSERT_EQ(m.ui.messages.size(), 1u);
  EXPECT_EQ(m.ui.messages[0], "Too much Static Lights (max. 32)");
  EXPECT_EQ(m.ui.messageCaptions[0], "Error");
  // Removing light 3 moves the later ones down and frees the last slot.
  m.Press(Lights(TMarkMode::Remove), 310, 20);
  EXPECT_EQ(d.LightCount, 31);
  EXPECT_EQ(d.MapLights[3].X, 400);
  EXPECT_TRUE(d.MapLights[30].Normal.Loaded);
  EXPECT_FALSE(d.MapLights[31].Normal.Loaded);
  EXPECT_FALSE(d.MapLights[31].Nocto.Loaded);
  m.Press(Lights(TMarkMode::Create), 77, 88);
  EXPECT_EQ(d.LightCount, 32);
  EXPECT_EQ(d.MapLights[31].X, 77);
}

TEST(EditorMouse, BillowsFaceTheDrag) {
  struct Case {
    int32_t dx, dy, direction;
  } cases[] = {{10, 0, 0}, {0, 10, 270}, {-10, 0, 180}, {0, -10, 90}};
  for (const Case& c : cases) {
    MouseRig m;
    m.Move({}, 100, 100);
    m.Move(Scene(TNatureMode::Billows), 100 + c.dx, 100 + c.dy, true);
    EXPECT_EQ(m.Doc().MapGrid[size_t((100 + c.dx) / 32)][size_t((100 + c.dy) / 32)].WaveAngle, c.direction)
        << c.dx << ", " << c.dy;
  }
  // Painting and removing the other natural elements.
  MouseRig m;
  const struct {
    TNatureMode mode;
    int32_t vegetation;
    int16_t wave;
  } paints[] = {{TNatureMode::Palm, 1, -1},     {TNatureMode::Tree, 2, -1},          {TNatureMode::Grass, 3, -1},
                {TNatureMode::Billows, 3, 0},   {TNatureMode::RemoveBillows, 3, -1}, {TNatureMode::RemovePlant, 0, -1},
                {TNatureMode::DoNothing, 0, -1}};
  for (const auto& p : paints) {
    m.Move({}, 140, 70);
    m.Press(Scene(p.mode), 140, 70);
    EXPECT_EQ(m.Doc().MapGrid[4][2].Vegetation, p.vegetation);
    EXPECT_EQ(m.Doc().MapGrid[4][2].WaveAngle, p.wave);
  }
}

TEST(EditorMouse, RightDragScrolls) {
  MouseRig m;
  m.Move({}, 300, 200);
  m.Move({}, 200, 200, false, true);
  EXPECT_FLOAT_EQ(m.view->CameraX, 100);
  EXPECT_FLOAT_EQ(m.view->CameraY, 0);
  EXPECT_EQ(m.view->LastMouseX, 300);  // the same world point under the cursor
  m.Move({}, 250, 150, false, true);
  EXPECT_FLOAT_EQ(m.view->CameraX, 50);
  EXPECT_FLOAT_EQ(m.view->CameraY, 50);
  EXPECT_FALSE(m.Doc().Modified);
}

TEST(EditorMouse, NoEditWindowChangesNothing) {
  MouseRig m;
  m.Doc().SpawnPoints = {{100, 100, 0}};
  const std::string grid = tessel::EncodeMapGrid(m.Doc().MapGrid);
  TEditSnapshot hidden = Spawns(TSpawnMode::Remove);
  hidden.SpawnPointsVisible = false;
  hidden.Nature = TNatureMode::Palm;
  hidden.LastObjectName = "Box";
  m.Press(hidden, 100, 100);
  m.Press(hidden, 100, 100, true, true);
  m.Move(hidden, 150, 120, true);
  EXPECT_EQ(tessel::EncodeMapGrid(m.Doc().MapGrid), grid);
  EXPECT_EQ(m.Doc().SpawnPoints.size(), 1u);
  EXPECT_TRUE(m.Doc().WorldObjects.empty());
  EXPECT_FALSE(m.Doc().Modified);
  EXPECT_EQ(m.ui.statistics, 0);
  EXPECT_TRUE(m.ui.messages.empty());
}

TEST(EditorMouse, BothButtonsCopyTheLastObjectToTheViewCentre) {
  MouseRig m;
  m.fx.WriteObject("Box", {WallFace(-1, 1, 0, 0, 1)}, {});
  int32_t added = -1;
  m.view->OnSceneObjectAdded = [&](int32_t i) { added = i; };
  m.view->CameraX = 1000;
  m.view->CameraY = 500;
  TEditSnapshot w = Scene(TNatureMode::DoNothing);
  w.LastObjectName = "Box";
  m.Press(w, 10, 10, true, true);
  ASSERT_EQ(m.Doc().WorldObjects.size(), 1u);
  const tessel::T3DObject& o = *m.Doc().WorldObjects[0];
  EXPECT_EQ(o.Name, "Box");
  EXPECT_DOUBLE_EQ(o.X, 1320);
  EXPECT_DOUBLE_EQ(o.Y, 740);
  EXPECT_EQ(o.ObjectScale, 50);
  EXPECT_EQ(m.view->SelectedObject, 0);
  EXPECT_EQ(added, 0);
  // A left drag then moves it by the mouse's world movement.
  m.Move({}, 100, 100);
  m.Move({}, 130, 90, true);
  EXPECT_DOUBLE_EQ(o.X, 1350);
  EXPECT_DOUBLE_EQ(o.Y, 730);
  // One button alone, or the Scene window hidden, adds nothing.
  m.Press(w, 10, 10, false, true);
  w.SceneVisible = false;
  w.SpawnPointsVisible = true;
  m.Press(w, 10, 10, true, true);
  EXPECT_EQ(m.Doc().WorldObjects.size(), 1u);
  w = Scene(TNatureMode::DoNothing);
  w.LastObjectName = "Nothing";
  m.Press(w, 10, 10, true, true);
  EXPECT_EQ(m.Doc().WorldObjects.size(), 1u);
  ASSERT_EQ(m.ui.messages.size(), 1u);
  EXPECT_EQ(m.ui.messages[0], "Object doesn't exist!");
}

TEST(EditorMouse, ClicksOffTheMapClampOnlyCellEdits) {
  MouseRig m;
  m.view->CameraX = -300;
  m.view->CameraY = 4500;
  TEditSnapshot w = Scene(TNatureMode::Palm);
  w.SpawnPointsVisible = true;
  m.Press(w, 100, 100);  // world (-200, 4600)
  EXPECT_EQ(m.Doc().MapGrid[0][127].Vegetation, 1);
  ASSERT_EQ(m.Doc().SpawnPoints.size(), 1u);
  EXPECT_EQ(m.Doc().SpawnPoints[0].X, -200);
  EXPECT_EQ(m.Doc().SpawnPoints[0].Y, 4600);
  EXPECT_EQ(m.ui.statistics, 2);  // one for each window served
}

}  // namespace
