// The tessel window on a private X display with GL on Mesa: start-up, the
// mouse, the Exit question and a screenshot of a whole map.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QPushButton>
#include <QSurfaceFormat>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "TesselRig.h"
#include "editor/MainForm.h"
#include "editor/QtEditorUi.h"

namespace {

// One application object for the program, made as the editor makes it.
class QtApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    PrepareQt();
    static int argc = 1;
    static char name[] = "test_tessel";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};
[[maybe_unused]] ::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new QtApplication);

// Every file under the fixture's maps, by name, with its bytes.
std::map<std::string, std::string> MapFiles(const MapFixture& fx) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(fx.Path("Maps")))
    if (e.is_regular_file()) out[e.path().string()] = fx.Read(std::filesystem::relative(e.path(), fx.Root()).string());
  return out;
}

// Presses a button of the next message box as soon as it is up; its text lands in *text.
void AnswerNextBox(QMessageBox::StandardButton button, std::string* text) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, button, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    *text = box->text().toStdString();
    timer->stop();
    timer->deleteLater();
    box->button(button)->click();
  });
  timer->start();
}

TEST_F(TesselWindow, StartsOnTheTemplateWithACoreContext) {
  Open();
  EXPECT_EQ(form->windowTitle().toStdString(), "KAV Net Map Editor - |noname|");
  const tessel::TMapDocument& d = form->Editor().Doc;
  EXPECT_EQ(d.SpawnPoints.size(), 32u);  // the template's
  EXPECT_EQ(d.WorldObjects.size(), 60u);
  EXPECT_FALSE(d.Modified);
  const QSurfaceFormat f = form->ViewWidget()->context()->format();
  EXPECT_GE(f.majorVersion() * 10 + f.minorVersion(), 33);
  EXPECT_EQ(f.profile(), QSurfaceFormat::CoreProfile);
  EXPECT_EQ(form->ViewWidget()->size(), QSize(640, 480));
  EXPECT_EQ(form->ViewWidget()->cursor().shape(), Qt::CrossCursor);
  EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
  for (const char* item : {"&New", "&Load", "&Save", "Sa&ve as", "&Exit"})
    EXPECT_TRUE(MenuItem("&Project", item)) << item;
  EXPECT_TRUE(MenuItem("&View", "&Tools"));
  EXPECT_TRUE(form->View().PFont.Loaded());
  // The loop runs: frames are counted.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Loop().FrameRate() > 0; }, 20000));
}

TEST_F(TesselWindow, ClickAndDragEditTheDocument) {
  Open();
  tessel::TEditSnapshot windows;
  form->SetEditWindows([&] { return windows; });
  form->View().CameraX = 1000;
  QWidget* view = form->ViewWidget();
  windows.SpawnPointsVisible = true;
  windows.SpawnTeam = 1;
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 120));
  const tessel::TMapDocument& d = form->Editor().Doc;
  ASSERT_EQ(d.SpawnPoints.size(), 33u);
  EXPECT_EQ(d.SpawnPoints.back().X, 1100);
  EXPECT_EQ(d.SpawnPoints.back().Y, 120);
  EXPECT_EQ(d.SpawnPoints.back().Team, 1);
  EXPECT_TRUE(d.Modified);

  windows = {};
  windows.SceneVisible = true;
  windows.Nature = tessel::TNatureMode::RemovePlant;
  for (size_t x = 34; x <= 36; ++x) form->Editor().Doc.MapGrid[x][3].Vegetation = 2;
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(view, QPoint(132, 100));
  QTest::mouseMove(view, QPoint(164, 100));
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(164, 100));
  for (size_t x = 34; x <= 36; ++x) EXPECT_EQ(d.MapGrid[x][3].Vegetation, 0) << x;
  // A right drag from where the mouse last moved scrolls.
  QTest::mousePress(view, Qt::RightButton, {}, QPoint(164, 100));
  QTest::mouseMove(view, QPoint(64, 50));
  QTest::mouseRelease(view, Qt::RightButton, {}, QPoint(64, 50));
  EXPECT_FLOAT_EQ(form->View().CameraX, 1100);
  EXPECT_FLOAT_EQ(form->View().CameraY, 50);
}

TEST_F(TesselWindow, ExitAsksWhileTheMapIsModified) {
  Open();
  const auto before = MapFiles(fx);
  form->Editor().Doc.Modified = true;
  std::string asked;
  AnswerNextBox(QMessageBox::Cancel, &asked);
  QAction* exit = MenuItem("&Project", "&Exit");
  ASSERT_TRUE(exit);
  exit->trigger();
  EXPECT_NE(asked.find("unsaved changes"), std::string::npos) << asked;
  EXPECT_TRUE(form->isVisible());
  asked.clear();
  AnswerNextBox(QMessageBox::No, &asked);
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(asked.empty());
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(MapFiles(fx), before);
}

TEST_F(TesselWindow, ScreenshotOfTheWholeMap) {
  Open();
  tessel::TEditorView& view = form->View();
  tessel::TMapDocument& d = form->Editor().Doc;
  // A pond with billows on its shore, beside the first spawn points.
  for (size_t x = 8; x < 16; ++x)
    for (size_t y = 112; y < 120; ++y) {
      d.MapGrid[x][y].Water = 1;
      d.MapGrid[x][y].Depth = int32_t(60 + 20 * ((x + y) % 6));
      d.MapGrid[x][y].Vegetation = 0;
      if (y == 112 || x == 8) d.MapGrid[x][y].WaveAngle = int16_t(x == 8 ? 90 : 0);
    }
  ASSERT_TRUE(view.Tools.ShowHelpers);
  view.CameraY = 3500;  // spawn point 0 at (100, 3900) is at (100, 400) on the screen
  const QImage shot = form->ViewWidget()->grabFramebuffer();
  ASSERT_EQ(shot.size(), QSize(640, 480));
  const std::string path = std::string(TESSEL_TEST_OUT) + "/tessel-view.png";
  ASSERT_TRUE(shot.save(QString::fromStdString(path), "PNG"));
  std::cout << "screenshot: " << path << std::endl;

  auto pixel = [&](int x, int y) { return shot.pixelColor(x, y); };
  // The map's white border down x = 32, over everything.
  for (int y : {0, 120, 479}) EXPECT_EQ(pixel(32, y), QColor(255, 255, 255)) << y;
  // Spawn point 0 (both teams): its bright green outline, and inside it
  // the dark green added to what lies under it.
  EXPECT_EQ(pixel(100, 380), QColor(0, 255, 0));
  EXPECT_EQ(pixel(80, 400), QColor(0, 255, 0));
  EXPECT_GE(pixel(84, 414).green(), 128);
  // Its inner square's white outline.
  EXPECT_EQ(pixel(100, 390), QColor(255, 255, 255));
  // Spawn point 1 (red team) at (220, 300): red outline.
  EXPECT_EQ(pixel(220, 280), QColor(255, 0, 0));
}

TEST(TesselDialogs, FileFiltersInQtsForm) {
  struct Case {
    const char* filter;
    const char* qt;
  } cases[] = {
      {"Bitmap files (*.BMP)|*.BMP", "Bitmap files (*.bmp *.BMP)"},
      {"All allowed sound formats|*.wav;*.mp3;*.ogg;",
       "All allowed sound formats (*.wav *.WAV *.mp3 *.MP3 *.ogg *.OGG)"},
      {"Bitmap (*.BMP)|*.BMP|Targa Bitmap (*.TGA)|*.TGA", "Bitmap (*.bmp *.BMP);;Targa Bitmap (*.tga *.TGA)"},
      {"CAD DXF format (*.DXF)|*.DXF", "CAD DXF format (*.dxf *.DXF)"},
  };
  for (const Case& c : cases) EXPECT_EQ(QtFileFilter(c.filter).toStdString(), c.qt);
}

}  // namespace
