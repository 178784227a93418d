#include "editor/MainForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>
#include <QSurfaceFormat>
#include <cmath>

#include "editor/Toolbx.h"
#include "editor/about.h"
#include "editor/core/EditCommands.h"
#include "editor/lightfrm.h"
#include "editor/prform.h"
#include "editor/pupfrm.h"
#include "editor/scenefrm.h"
#include "editor/spawnfrm.h"
#include "editor/stsfrm.h"
#include "editor/wptfrm.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/HostedDriver.h"

void PrepareQt() {
  // The device draws in view pixels into the widget's framebuffer: a scaled
  // framebuffer would hold the picture in one corner.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(0);
  format.setStencilBufferSize(0);
  format.setSwapInterval(0);
  QSurfaceFormat::setDefaultFormat(format);
}

TViewWidget::TViewWidget(QWidget* parent) : QOpenGLWidget(parent) {
  setFixedSize(tessel::kViewWidth, tessel::kViewHeight);
  setCursor(Qt::CrossCursor);
  setMouseTracking(true);  // moves without a button set the last mouse position
}

void TViewWidget::initializeGL() {
  if (OnInitialized) OnInitialized();
}

void TViewWidget::paintGL() {
  if (OnPaint) OnPaint();
}

void TViewWidget::mousePressEvent(QMouseEvent* event) {
  if (OnMouse) OnMouse(event, true);
}

void TViewWidget::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouse) OnMouse(event, false);
}

TMainForm::TMainForm(const std::string& dataRoot) {
  setWindowTitle(tessel::kEditorTitle);
  // Minimise and close only: the view has one size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  ui_.Owner = this;
  ui_.AfterDialog = [this] { Current(); };
  ui_.OnCaption = [this](const std::string& caption) { setWindowTitle(ToQt(caption)); };
  ui_.OnHideToolWindows = [this] { HideToolWindows(); };
  ui_.OnStatistics = [this] {
    if (stats_) stats_->UpdateStatistics(editor_->Doc);
  };
  editor_ = std::make_unique<tessel::TMapEditor>(ui_, tessel::TAssets{nullptr, dataRoot});
  view_ = std::make_unique<tessel::TEditorView>(*editor_, graph_);
  loop_ = std::make_unique<TFrameTimer>(app_);
  app_.Title = tessel::kEditorTitle;
  loop_->SetFPS(40);
  // The frame is drawn inside the widget's paint, which this runs at once.
  loop_->OnRender = [this](TFrameTimer&) { widget_->repaint(); };
  loop_->OnProcess = [this](TFrameTimer& timer) {
    Current();
    view_->LoopProcess(timer.FrameRate());
    tools_->SetFps(view_->FpsLabel);
  };
  // Qt has no idle event: a zero-interval timer runs whenever no event waits.
  idle_.setInterval(0);
  connect(&idle_, &QTimer::timeout, this, [this] { app_.Idle(); });

  widget_ = new TViewWidget(this);
  widget_->OnInitialized = [this] {
    // After the widget's initialisation, outside its paint: the show
    // handler may ask questions.
    QTimer::singleShot(0, this, [this] { FormShow(); });
  };
  widget_->OnPaint = [this] { Paint(); };
  widget_->OnMouse = [this](QMouseEvent* e, bool press) { Mouse(e, press); };
  setCentralWidget(widget_);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  graph_.SetHost([this] {
    gfx::GlHost host;
    host.makeCurrent = [this] {
      widget_->makeCurrent();
      return widget_->context() && widget_->context()->isValid();
    };
    host.framebuffer = widget_->defaultFramebufferObject();
    // Qt shows the widget's framebuffer after the paint: presenting is nothing.
    host.present = [] {};
    if (const QScreen* s = widget_->screen()) {
      const QSize size = s->size();
      host.desktop = {size.width(), size.height(), int(std::lround(s->refreshRate())), gfx::fmtX8R8G8B8};
    }
    return std::make_unique<gfx::HostedGlDriver>(host);
  });

  QMenu* project = menuBar()->addMenu("&Project");
  auto item = [this](QMenu* menu, const char* text, void (TMainForm::*run)()) {
    QAction* a = menu->addAction(text);
    connect(a, &QAction::triggered, this, [this, run] { Command(run); });
    return a;
  };
  item(project, "&New", &TMainForm::New1Click);
  item(project, "&Load", &TMainForm::Loadmap1Click);
  item(project, "&Save", &TMainForm::Savemap1Click);
  item(project, "Sa&ve as", &TMainForm::Saveas1Click);
  project->addSeparator();
  connect(project->addAction("&Exit"), &QAction::triggered, this, [this] { Exit1Click(); });
  QMenu* edit = menuBar()->addMenu("&Edit");
  item(edit, "&Map properties", &TMainForm::Mapproperties1Click);
  item(edit, "Create a mini-map", &TMainForm::Createaminimap1Click);
  item(edit, "&Import DXF objects", &TMainForm::ImportDXFobjects1Click);
  item(edit, "&Edit collision shape", &TMainForm::Editobjectscollisionshape1Click);
  QMenu* viewMenu = menuBar()->addMenu("&View");
  connect(viewMenu->addAction("&Statistics"), &QAction::triggered, this, [this] { stats_->show(); });
  connect(viewMenu->addAction("&Tools"), &QAction::triggered, this, [this] { tools_->show(); });
  QMenu* help = menuBar()->addMenu("&Help");
  item(help, "&Visit our webpage", &TMainForm::VisitWebPage1Click);
  item(help, "&About...", &TMainForm::About1Click);

  CreateWindows();
}

void TMainForm::CreateWindows() {
  // In the program's order, after the main window.
  stats_ = new TStatsForm(this);
  tools_ = new TToolBox(this, *view_);
  scene_ = new TSceneMan(this, *view_);
  way_ = new TWayMan(this, *view_);
  power_ = new TPowerMan(this);
  light_ = new TLightMan(this, editor_->Assets);
  props_ = new TPropForm(this, *editor_);
  about_ = new TAboutBox(this);
  spawn_ = new TSpawnMan(this);
  for (TToolWindow* w : std::initializer_list<TToolWindow*>{stats_, tools_, scene_, way_, power_, light_, spawn_})
    w->Current = [this] { Current(); };
  props_->Current = [this] { Current(); };
  tools_->OnOpen = [this](int window) { OpenEditWindow(window); };
  // The editor's messages belong to the Tools window, which stays on top.
  ui_.Owner = tools_;
}

tessel::TEditSnapshot TMainForm::EditWindows() const {
  if (editWindows_) return editWindows_();
  tessel::TEditSnapshot s;
  s.SceneVisible = scene_->isVisible();
  s.WayPointsVisible = way_->isVisible();
  s.SpawnPointsVisible = spawn_->isVisible();
  s.PowerUpsVisible = power_->isVisible();
  s.LightsVisible = light_->isVisible();
  scene_->Fill(s);
  way_->Fill(s);
  spawn_->Fill(s);
  power_->Fill(s);
  light_->Fill(s);
  return s;
}

void TMainForm::HideToolWindows() {
  for (QWidget* w : std::initializer_list<QWidget*>{spawn_, power_, light_, scene_, way_}) w->hide();
  // Their hide handlers drop the selections; a window already hidden has none.
  view_->SelectedObject = -1;
  view_->SelectedWayPoint = -1;
}

void TMainForm::OpenEditWindow(int window) {
  HideToolWindows();
  QWidget* windows[] = {spawn_, power_, light_, scene_, way_};
  if (window < 0 || window >= 5) return;
  windows[window]->show();
  windows[window]->raise();
}

TMainForm::~TMainForm() {
  idle_.stop();
  // The windows go first: they hold the view and the editor.
  for (QWidget* w :
       std::initializer_list<QWidget*>{spawn_, about_, props_, light_, power_, way_, scene_, tools_, stats_})
    delete w;
  // The device goes while its context is current; textures outliving it
  // then have nothing left to free.
  if (graph_.Initialized()) {
    widget_->makeCurrent();
    graph_.Finalize();
    widget_->doneCurrent();
  }
}

void TMainForm::Current() {
  if (widget_->context()) widget_->makeCurrent();
}

void TMainForm::FormShow() {
  if (started_ || showing_) return;
  showing_ = true;
  if (const QScreen* s = screen()) move(s->availableGeometry().topLeft());
  Current();
  const int32_t code = view_->FormShow();
  showing_ = false;
  // Tools right below the main window, Statistics below it to the right of Tools.
  const QRect main = frameGeometry();
  tools_->Place(QPoint(main.left(), main.bottom() + 1));
  tools_->show();
  stats_->Place(QPoint(tools_->frameGeometry().right() + 1, main.bottom() + 1));
  stats_->show();
  stats_->UpdateStatistics(editor_->Doc);
  if (code != 0) {
    QMessageBox::critical(
        this, tessel::kEditorTitle,
        "Could not init 3D Hardware Device! The map view needs OpenGL 3.3 (code " + QString::number(code) + ").");
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
    return;
  }
  started_ = true;
  loop_->MayRender = true;
  loop_->MayProcess = true;
  idle_.start();
}

void TMainForm::Paint() {
  if (!started_) {
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  // Qt makes the widget's framebuffer on the first paint and again when it
  // remakes it: the device draws into the one of this paint.
  if (auto* device = dynamic_cast<gfx::GlDevice*>(graph_.Device()))
    device->SetTarget(widget_->defaultFramebufferObject(), tessel::kViewWidth, tessel::kViewHeight);
  view_->LoopRender();
}

void TMainForm::Mouse(QMouseEvent* event, bool press) {
  if (!started_) return;
  Current();
  const Qt::MouseButtons held = event->buttons();
  const tessel::TShiftState shift{(held & Qt::LeftButton) != 0, (held & Qt::RightButton) != 0};
  const QPointF at = event->position();
  const int32_t x = int32_t(std::floor(at.x())), y = int32_t(std::floor(at.y()));
  const tessel::TEditSnapshot windows = EditWindows();
  if (press)
    view_->FormMouseDown(windows, shift, x, y);
  else
    view_->FormMouseMove(windows, shift, x, y);
}

void TMainForm::Command(void (TMainForm::*run)()) {
  if (!started_) return;
  Current();
  (this->*run)();
}

void TMainForm::New1Click() { editor_->New1Click(); }
void TMainForm::Loadmap1Click() { editor_->Loadmap1Click(); }
void TMainForm::Savemap1Click() { editor_->Savemap1Click(); }
void TMainForm::Saveas1Click() { editor_->Saveas1Click(); }

void TMainForm::Mapproperties1Click() {
  if (tessel::PrepareMapProperties(*editor_)) {
    // The dialog's file pickers and messages belong to it while it is open.
    ui_.Owner = props_;
    props_->Execute();
    ui_.Owner = tools_;
  }
  Current();
}

void TMainForm::Createaminimap1Click() {
  tessel::Createaminimap1Click(*view_, [this](TBitmap& frame) {
    // The widget's own framebuffer, drawn now: windows on top do not spoil it.
    const QImage shot = widget_->grabFramebuffer();
    Current();
    if (shot.isNull()) return false;
    frame = FromQImage(shot);
    return true;
  });
}

void TMainForm::ImportDXFobjects1Click() { tessel::ImportDXFobjects1Click(*editor_); }
void TMainForm::Editobjectscollisionshape1Click() { tessel::Editobjectscollisionshape1Click(*editor_); }
void TMainForm::VisitWebPage1Click() { tessel::VisitWebPage1Click(*editor_); }
void TMainForm::About1Click() { about_->exec(); }

void TMainForm::closeEvent(QCloseEvent* event) {
  if (started_) {
    Current();
    if (!view_->Exit1Click()) {
      event->ignore();
      return;
    }
  }
  idle_.stop();
  event->accept();
}
