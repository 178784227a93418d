#include "editor/Toolbx.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/QtEditorUi.h"

TToolBox::TToolBox(QWidget* owner, tessel::TEditorView& view) : TToolWindow(owner, "Tools"), view_(view) {
  auto* appearance = new QGroupBox("Appearance", this);
  auto* a = new QVBoxLayout(appearance);
  // Each box is the view's switch: the view draws what it says.
  auto box = [&](const char* caption, bool tessel::TToolSwitches::*field) {
    auto* b = new QCheckBox(caption, appearance);
    b->setChecked(view_.Tools.*field);
    connect(b, &QCheckBox::toggled, this, [this, field](bool on) { view_.Tools.*field = on; });
    a->addWidget(b);
    return b;
  };
  CheckBox1 = box("Light system ON", &tessel::TToolSwitches::LightSystem);
  CheckBox2 = box("Show collision shapes", &tessel::TToolSwitches::ShowCollisionShapes);
  CheckBox3 = box("Show helpers", &tessel::TToolSwitches::ShowHelpers);
  CheckBox4 = box("Render trees", &tessel::TToolSwitches::RenderTrees);
  auto* fps = new QHBoxLayout;
  fps->addWidget(new QLabel("FPS: ", appearance));
  Label2 = new QLabel("0", appearance);
  fps->addWidget(Label2);
  fps->addStretch();
  a->addLayout(fps);

  auto* creating = new QGroupBox("Creating", this);
  auto* c = new QVBoxLayout(creating);
  const char* captions[5] = {"Manage spawn-points", "Manage Power-Ups", "Manage Static Lights", "Manage Scenery",
                             "Manage Way-Points"};
  for (int i = 0; i < 5; ++i) {
    Buttons[size_t(i)] = new QPushButton(captions[i], creating);
    connect(Buttons[size_t(i)], &QPushButton::clicked, this, [this, i] {
      if (OnOpen) OnOpen(i);
    });
    c->addWidget(Buttons[size_t(i)]);
  }
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(appearance);
  layout->addWidget(creating);
}

void TToolBox::SetFps(const std::string& text) {
  if (Label2->text() != ToQt(text)) Label2->setText(ToQt(text));
}
