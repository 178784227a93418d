#include "editor/scenefrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/QtEditorUi.h"

namespace {

using tessel::TNatureMode;

// The natural-element buttons in their order, "Do nothing" last.
constexpr TNatureMode kNature[] = {TNatureMode::Tree,     TNatureMode::Palm,        TNatureMode::Grass,
                                   TNatureMode::Billows,  TNatureMode::RemovePlant, TNatureMode::RemoveBillows,
                                   TNatureMode::DoNothing};

int NatureIndex(TNatureMode mode) {
  for (int i = 0; i < 7; ++i)
    if (kNature[i] == mode) return i;
  return 6;
}

QSpinBox* Spin(QWidget* parent, int low, int high, int value) {
  auto* s = new QSpinBox(parent);
  s->setRange(low, high);
  s->setValue(value);
  return s;
}

}  // namespace

void TColorPanel::SetColor(int32_t color) {
  const uint32_t c = uint32_t(color);
  setStyleSheet(QString("background-color: rgb(%1, %2, %3);").arg(c & 0xFF).arg(c >> 8 & 0xFF).arg(c >> 16 & 0xFF));
}

void TColorPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (OnDblClick) OnDblClick();
  event->accept();
}

TSceneMan::TSceneMan(QWidget* owner, tessel::TEditorView& view) : TToolWindow(owner, "Scene Deveolping"), panel_(view) {
  // "Vertex objects:"
  auto* objects = new QGroupBox("Vertex objects:", this);
  auto* o = new QGridLayout(objects);
  ListBox1 = new QListWidget(objects);
  o->addWidget(ListBox1, 0, 0, 5, 1);
  Button2 = new QPushButton("Add object", objects);
  Button4 = new QPushButton("Uncheck", objects);
  Button3 = new QPushButton("Delete", objects);
  Button10 = new QPushButton("Delete all similar...", objects);
  o->addWidget(Button2, 0, 1);
  o->addWidget(Button4, 1, 1);
  o->addWidget(Button3, 2, 1);
  o->addWidget(Button10, 3, 1);
  auto* order = new QGridLayout;
  SpinUp = new QToolButton(objects);
  SpinUp->setArrowType(Qt::UpArrow);
  SpinDown = new QToolButton(objects);
  SpinDown->setArrowType(Qt::DownArrow);
  order->addWidget(new QLabel("Send to back", objects), 0, 1);
  order->addWidget(SpinUp, 0, 0);
  order->addWidget(SpinDown, 1, 0);
  order->addWidget(new QLabel("Bring to front", objects), 1, 1);
  o->addLayout(order, 4, 1);

  // "Selected object's properties"
  auto* props = new QGroupBox("Selected object's properties", this);
  auto* p = new QGridLayout(props);
  Layer = MakeRadioGroup(props, "", {"Foreground object", "Normal object", "Background object"}, 1);
  p->addWidget(Layer.Box, 0, 0, 1, 3);
  p->addWidget(new QLabel("Angle:", props), 1, 0);
  auto* angle = new QHBoxLayout;
  Angle = Spin(props, 0, 359, 0);
  auto* comma = new QLabel(",", props);
  QFont big = comma->font();
  big.setPointSizeF(big.pointSizeF() * 2);
  big.setBold(true);
  comma->setFont(big);
  AngleCent = new QLineEdit("0", props);
  AngleCent->setMaxLength(4);
  AngleCent->setFixedWidth(AngleCent->fontMetrics().horizontalAdvance("00000") + 12);
  angle->addWidget(Angle);
  angle->addWidget(comma);
  angle->addWidget(AngleCent);
  angle->addStretch();
  p->addLayout(angle, 1, 1, 1, 2);
  p->addWidget(new QLabel("Object scale (%):", props), 2, 0);
  Scale = Spin(props, 1, 1000000, 100);
  p->addWidget(Scale, 2, 1, 1, 2);
  p->addWidget(new QLabel("Texture scale (%):", props), 3, 0);
  TexScale = Spin(props, 1, 1000000, 100);
  p->addWidget(TexScale, 3, 1, 1, 2);
  CheckBox4 = new QCheckBox("Save properties for new object", props);
  p->addWidget(CheckBox4, 4, 0, 1, 3);
  Button11 = new QPushButton("Apply properties to all similar obj.", props);
  p->addWidget(Button11, 5, 0, 1, 3);

  // "Terrain"
  auto* terrain = new QGroupBox("Terrain", this);
  auto* t = new QGridLayout(terrain);
  t->addWidget(new QLabel("Ground texture:", terrain), 0, 0);
  texture = new QLabel(terrain);
  t->addWidget(texture, 0, 1);
  Button7 = new QPushButton("Change", terrain);
  t->addWidget(Button7, 0, 2);
  auto table = [&](const char* caption, int column, QLabel*& image, QPushButton*& import, QPushButton*& save) {
    t->addWidget(new QLabel(caption, terrain), 1, column);
    image = new QLabel(terrain);
    image->setFixedSize(96, 96);
    image->setScaledContents(true);
    image->setFrameShape(QFrame::Box);
    t->addWidget(image, 2, column);
    import = new QPushButton("Import from BMP", terrain);
    save = new QPushButton("Save to BMP", terrain);
    t->addWidget(import, 3, column);
    t->addWidget(save, 4, column);
  };
  table("Color table:", 0, Image1, Button5, Button8);
  table("Water table:", 1, Image2, Button6, Button9);
  t->addWidget(new QLabel("Ambient light color:", terrain), 1, 2);
  ColorPanel = new TColorPanel(terrain);
  ColorPanel->setFixedSize(64, 64);
  ColorPanel->setFrameShape(QFrame::Box);
  t->addWidget(ColorPanel, 2, 2);
  auto* hint = new TColorPanel(terrain);  // its label takes double-clicks too
  hint->setLayout(new QVBoxLayout);
  hint->layout()->setContentsMargins(0, 0, 0, 0);
  hint->layout()->addWidget(new QLabel("double-click to change", hint));
  t->addWidget(hint, 3, 2);

  // "Natural elements"
  Nature = MakeRadioGroup(this, "Natural elements",
                          {"Create a tree", "Create a palm", "Create grass", "Create billows", "Remove tree/palm/grass",
                           "Remove billows", "Do nothing"},
                          6);
  auto* weather = new QGroupBox("Weather:", Nature.Box);
  auto* w = new QHBoxLayout(weather);
  CheckBox2 = new QCheckBox("Rain", weather);
  CheckBox3 = new QCheckBox("Snow", weather);
  CheckBox3->setEnabled(false);
  w->addWidget(CheckBox2);
  w->addWidget(CheckBox3);
  Nature.Box->layout()->addWidget(weather);

  auto* left = new QVBoxLayout;
  left->addWidget(objects);
  left->addWidget(props);
  auto* right = new QVBoxLayout;
  right->addWidget(terrain);
  right->addWidget(Nature.Box);
  right->addWidget(CloseButton());
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right);

  using P = tessel::TScenePanel;
  auto on = [this](auto* sender, auto signal, void (P::*handler)()) {
    connect(sender, signal, this, [this, handler] { Handle([this, handler] { (panel_.*handler)(); }); });
  };
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { Handle([this] { panel_.ListBox1Click(); }); });
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { Handle([this] { panel_.ListBox1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { Handle([this] { panel_.AddSceneObject(true); }); });
  on(Button3, &QPushButton::clicked, &P::Button3Click);
  on(Button4, &QPushButton::clicked, &P::Button4Click);
  on(Button10, &QPushButton::clicked, &P::Button10Click);
  on(Button11, &QPushButton::clicked, &P::Button11Click);
  on(SpinUp, &QToolButton::clicked, &P::SpinButton1UpClick);
  on(SpinDown, &QToolButton::clicked, &P::SpinButton1DownClick);
  on(Angle, &QSpinBox::valueChanged, &P::AngleChange);
  on(AngleCent, &QLineEdit::textChanged, &P::AngleChange);
  on(Scale, &QSpinBox::valueChanged, &P::ScaleChange);
  on(TexScale, &QSpinBox::valueChanged, &P::TexScaleChange);
  static constexpr tessel::TObjectLayer kLayers[] = {tessel::TObjectLayer::Fore, tessel::TObjectLayer::Normal,
                                                     tessel::TObjectLayer::Back};
  connect(Layer.Group, &QButtonGroup::idClicked, this,
          [this](int id) { Handle([this, id] { panel_.LayerClick(kLayers[id]); }); });
  // The check box has a handler of its own: it only marks the panel.
  connect(CheckBox4, &QCheckBox::toggled, this, [this](bool on) { panel_.SaveProperties = on; });
  connect(Nature.Group, &QButtonGroup::idClicked, this,
          [this](int id) { Handle([this, id] { panel_.NatureClick(kNature[id]); }); });
  on(CheckBox2, &QCheckBox::toggled, &P::CheckBox2Click);
  on(Button7, &QPushButton::clicked, &P::Button7Click);
  on(Button5, &QPushButton::clicked, &P::Button5Click);
  on(Button6, &QPushButton::clicked, &P::Button6Click);
  on(Button8, &QPushButton::clicked, &P::Button8Click);
  on(Button9, &QPushButton::clicked, &P::Button9Click);
  ColorPanel->OnDblClick = hint->OnDblClick = [this] { Handle([this] { panel_.ColorPanelDblClick(); }); };
  // An object added with both mouse buttons is listed at once.
  panel_.OnChanged = [this] {
    if (!showing_) Shown();
  };
}

void TSceneMan::Read() {
  panel_.ItemIndex = ListBox1->currentRow();
  panel_.Layer = Layer.Checked() == 0   ? tessel::TObjectLayer::Fore
                 : Layer.Checked() == 2 ? tessel::TObjectLayer::Back
                                        : tessel::TObjectLayer::Normal;
  panel_.Angle = Angle->value();
  panel_.AngleCent = FromQt(AngleCent->text());
  panel_.Scale = Scale->value();
  panel_.TexScale = TexScale->value();
  panel_.SaveProperties = CheckBox4->isChecked();
  panel_.Nature = kNature[std::max(0, Nature.Checked())];
  panel_.Rain = CheckBox2->isChecked();
}

void TSceneMan::Handle(const std::function<void()>& handler) {
  // Controls set while the panel is shown run nothing.
  if (showing_ || panel_.Updating) return;
  Read();
  Run(handler);
  Shown();
}

void TSceneMan::Shown() {
  showing_ = true;
  const tessel::TScenePanel& p = panel_;
  const QSignalBlocker quiet(ListBox1);
  if (ListBox1->count() != int(p.Items.size()) || [&] {
        for (int i = 0; i < ListBox1->count(); ++i)
          if (ListBox1->item(i)->text() != ToQt(p.Items[size_t(i)])) return true;
        return false;
      }()) {
    ListBox1->clear();
    for (const std::string& name : p.Items) ListBox1->addItem(ToQt(name));
  }
  ListBox1->setCurrentRow(p.ItemIndex);
  if (p.ItemIndex < 0) ListBox1->clearSelection();
  Layer.Check(p.Layer == tessel::TObjectLayer::Fore ? 0 : p.Layer == tessel::TObjectLayer::Back ? 2 : 1);
  Angle->setValue(p.Angle);
  AngleCent->setText(ToQt(p.AngleCent));
  Scale->setValue(p.Scale);
  TexScale->setValue(p.TexScale);
  CheckBox4->setChecked(p.SaveProperties);
  Nature.Check(NatureIndex(p.Nature));
  CheckBox2->setChecked(p.Rain);
  texture->setText(ToQt(p.TextureLabel));
  Image1->setPixmap(QPixmap::fromImage(ToQImage(p.ColorTable)));
  Image2->setPixmap(QPixmap::fromImage(ToQImage(p.WaterTable)));
  ColorPanel->SetColor(p.PanelColor);
  showing_ = false;
}

void TSceneMan::FormShow() {
  Read();
  panel_.FormShow();
  Shown();
}

void TSceneMan::FormHide() { panel_.FormHide(); }
