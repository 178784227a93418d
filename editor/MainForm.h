#pragma once
// The editor's main window: the Project, Edit, View and Help menus over a
// fixed 640 x 480 map view, and the windows it owns: Statistics, Tools, the
// five edit windows, the properties dialog and the about box. The view is a GL widget that hosts the media layer's
// drawing device; the frame timer runs on a zero-interval timer, as the
// editor's loop never waits, and draws each frame inside the widget's paint.
#include <QMainWindow>
#include <QOpenGLWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "editor/QtEditorUi.h"
#include "editor/core/EditorView.h"
#include "editor/core/MapEditor.h"
#include "media/Application.h"
#include "media/FrameTiming.h"
#include "media/QuadD3D.h"

class QAction;
class QCloseEvent;
class QMouseEvent;
class TStatsForm;
class TToolBox;
class TSceneMan;
class TWayMan;
class TPowerMan;
class TLightMan;
class TPropForm;
class TAboutBox;
class TSpawnMan;

// Before the application object: GL 3.3 core for every context, and one
// device pixel per view pixel (the view is a fixed picture of 640 x 480).
void PrepareQt();

// The map view: a GL widget whose paint draws one frame of the editor.
class TViewWidget : public QOpenGLWidget {
 public:
  explicit TViewWidget(QWidget* parent = nullptr);
  std::function<void()> OnInitialized;  // the GL context exists (once)
  std::function<void()> OnPaint;        // the context and framebuffer are current
  std::function<void(QMouseEvent*, bool press)> OnMouse;

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};

class TMainForm : public QMainWindow {
 public:
  // dataRoot stands for "..\.." (the game folder seen from Editor/Bin).
  explicit TMainForm(const std::string& dataRoot = "../..");
  ~TMainForm() override;

  // The edit windows as the mouse reads them, one snapshot per event.
  tessel::TEditSnapshot EditWindows() const;
  // Another source of snapshots in place of the windows (tests).
  void SetEditWindows(std::function<tessel::TEditSnapshot()> source) { editWindows_ = std::move(source); }

  TStatsForm* StatsForm() const { return stats_; }
  TToolBox* ToolBox() const { return tools_; }
  TSceneMan* SceneMan() const { return scene_; }
  TWayMan* WayMan() const { return way_; }
  TPowerMan* PowerMan() const { return power_; }
  TLightMan* LightMan() const { return light_; }
  TPropForm* PropForm() const { return props_; }
  TAboutBox* AboutBox() const { return about_; }
  TSpawnMan* SpawnMan() const { return spawn_; }

  tessel::TEditorView& View() { return *view_; }
  tessel::TMapEditor& Editor() { return *editor_; }
  TViewWidget* ViewWidget() { return widget_; }
  TQuadGraph& Graph() { return graph_; }
  TFrameTimer& Loop() { return *loop_; }
  // The show handler has run: the view draws and ticks.
  bool Started() const { return started_; }
  // Project > Exit.
  void Exit1Click() { close(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormShow();
  void Paint();
  void Mouse(QMouseEvent* event, bool press);
  // Puts the view's GL context current: textures are made and freed in it.
  void Current();
  void Command(void (TMainForm::*run)());
  void New1Click();
  void Loadmap1Click();
  void Savemap1Click();
  void Saveas1Click();
  void Mapproperties1Click();
  void Createaminimap1Click();
  void ImportDXFobjects1Click();
  void Editobjectscollisionshape1Click();
  void VisitWebPage1Click();
  void About1Click();
  void CreateWindows();
  void HideToolWindows();
  // Tools window buttons: the edit windows hide, the chosen one shows.
  void OpenEditWindow(int window);

  TQtEditorUi ui_;
  TQuadGraph graph_;
  std::unique_ptr<tessel::TMapEditor> editor_;
  std::unique_ptr<tessel::TEditorView> view_;
  TApplication app_;
  std::unique_ptr<TFrameTimer> loop_;
  QTimer idle_;
  TViewWidget* widget_ = nullptr;
  TStatsForm* stats_ = nullptr;
  TToolBox* tools_ = nullptr;
  TSceneMan* scene_ = nullptr;
  TWayMan* way_ = nullptr;
  TPowerMan* power_ = nullptr;
  TLightMan* light_ = nullptr;
  TPropForm* props_ = nullptr;
  TAboutBox* about_ = nullptr;
  TSpawnMan* spawn_ = nullptr;
  std::function<tessel::TEditSnapshot()> editWindows_;
  bool started_ = false;
  bool showing_ = false;
};
