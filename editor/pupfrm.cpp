#include "editor/pupfrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TPowerMan::TPowerMan(QWidget* owner) : TToolWindow(owner, "Power-Ups") {
  auto* box = new QGroupBox("Power-Up type:", this);
  Type.Box = box;
  Type.Group = new QButtonGroup(box);
  auto* grid = new QGridLayout(box);
  for (const char* c : {"Medkit", "Weapon:"}) {
    auto* b = new QRadioButton(c, box);
    Type.Group->addButton(b, int(Type.Buttons.size()));
    grid->addWidget(b, int(Type.Buttons.size()), 0);
    Type.Buttons.push_back(b);
  }
  Type.Check(0);
  SpinEdit1 = new QSpinBox(box);
  SpinEdit1->setRange(1, 6);
  SpinEdit1->setValue(1);
  grid->addWidget(SpinEdit1, 1, 1);
  // The legend names the weapons as written here, not as the view labels them.
  auto* legend = new QLabel(
      "Weapons:\n1 - MD-P4Sub\n2 - MD-SMG45\n3 - SPA-25\n4 - Glock 17\n5 - SAT-8 Pro Forces\n6 - AK-47", box);
  grid->addWidget(legend, 2, 0, 1, 2);
  Management = MakeRadioGroup(this, "", {"Create power-up", "Remove power-up"}, 0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(Management.Box);
  layout->addWidget(CloseButton());
}

void TPowerMan::Fill(tessel::TEditSnapshot& s) const {
  s.PowerUpType = Type.Checked() == 0 ? 0 : SpinEdit1->value();
  s.PowerUp = Management.Checked() == 0 ? tessel::TMarkMode::Create : tessel::TMarkMode::Remove;
}
