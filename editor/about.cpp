#include "editor/about.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/core/EditCommands.h"
#include "editor/core/MapEditor.h"

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
  setWindowTitle("About");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(tessel::kEditorTitle, this);
  QFont big = title->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.5);
  title->setFont(big);
  layout->addWidget(title, 0, Qt::AlignHCenter);
  layout->addWidget(new QLabel(tessel::kVersion, this), 0, Qt::AlignHCenter);
  layout->addWidget(new QLabel("The map editor of KAV3", this), 0, Qt::AlignHCenter);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}
