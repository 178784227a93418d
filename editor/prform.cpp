#include "editor/prform.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "editor/QtEditorUi.h"

TPropForm::TPropForm(QWidget* owner, tessel::TMapEditor& editor) : QDialog(owner), props_(editor) {
  setWindowTitle("Map properties");
  setModal(true);
  auto* info = new QGroupBox("Info in \"Online Servers\" menu", this);
  auto* i = new QGridLayout(info);
  i->addWidget(new QLabel("Image (192x160):", info), 0, 0);
  Image1 = new QLabel(info);
  Image1->setFixedSize(96, 80);
  Image1->setScaledContents(true);
  Image1->setFrameShape(QFrame::Box);
  i->addWidget(Image1, 1, 0);
  Button1 = new QPushButton("Import from BMP", info);
  i->addWidget(Button1, 2, 0);
  i->addWidget(new QLabel("Short map description:", info), 0, 1);
  Memo1 = new QPlainTextEdit(info);
  i->addWidget(Memo1, 1, 1, 2, 1);

  auto* game = new QGroupBox("In-game properties", this);
  auto* g = new QGridLayout(game);
  g->addWidget(new QLabel("Assigned music:", game), 0, 0);
  music = new QLabel(game);
  g->addWidget(music, 0, 1);
  Button2 = new QPushButton("Assign other", game);
  g->addWidget(Button2, 0, 2);
  Button6 = new QPushButton("Assign silence", game);
  g->addWidget(Button6, 0, 3);
  g->addWidget(new QLabel("Assigned ambient sound:", game), 1, 0);
  ambient = new QLabel(game);
  g->addWidget(ambient, 1, 1);
  Button3 = new QPushButton("Assign other", game);
  g->addWidget(Button3, 1, 2);

  auto* server = new QGroupBox("Server", this);
  auto* s = new QGridLayout(server);
  s->addWidget(new QLabel("Minimap (160x160):", server), 0, 0);
  Image2 = new QLabel(server);
  Image2->setFixedSize(160, 160);
  Image2->setScaledContents(true);
  Image2->setFrameShape(QFrame::Box);
  s->addWidget(Image2, 1, 0);
  Button4 = new QPushButton("Import from BMP", server);
  s->addWidget(Button4, 2, 0);

  Button5 = new QPushButton("Apply and close", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(info);
  layout->addWidget(game);
  layout->addWidget(server);
  layout->addWidget(Button5);

  connect(Button1, &QPushButton::clicked, this, [this] { Run(&tessel::TMapProperties::Button1Click); });
  connect(Button2, &QPushButton::clicked, this, [this] { Run(&tessel::TMapProperties::Button2Click); });
  connect(Button3, &QPushButton::clicked, this, [this] { Run(&tessel::TMapProperties::Button3Click); });
  connect(Button4, &QPushButton::clicked, this, [this] { Run(&tessel::TMapProperties::Button4Click); });
  connect(Button6, &QPushButton::clicked, this, [this] { Run(&tessel::TMapProperties::Button6Click); });
  connect(Button5, &QPushButton::clicked, this, [this] { accept(); });
}

int TPropForm::Execute() {
  FormShow();
  return exec();
}

void TPropForm::FormShow() {
  props_.FormShow();
  Memo1->setPlainText(ToQt(props_.Description));
  Shown();
}

void TPropForm::Shown() {
  Image1->setPixmap(QPixmap::fromImage(ToQImage(props_.Image)));
  Image2->setPixmap(QPixmap::fromImage(ToQImage(props_.MiniMap)));
  music->setText(ToQt(props_.Music));
  ambient->setText(ToQt(props_.Ambient));
}

void TPropForm::Run(void (tessel::TMapProperties::*handler)()) {
  if (Current) Current();
  (props_.*handler)();
  Shown();
}

void TPropForm::done(int result) {
  // However the dialog closes, the description is kept.
  props_.Description = FromQt(Memo1->toPlainText());
  props_.SaveDescription();
  QDialog::done(result);
}
