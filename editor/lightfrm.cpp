#include "editor/lightfrm.h"

#include <QVBoxLayout>

#include "editor/QtEditorUi.h"
#include "editor/core/EditCommands.h"
#include "media/TGAReader.h"
#include "platform/os/Paths.h"

TLightMan::TLightMan(QWidget* owner, const tessel::TAssets& assets)
    : TToolWindow(owner, "Static Lights"), assets_(assets) {
  Management = MakeRadioGroup(this, "Static light shape:", {"Create light", "Remove light"}, 0);
  ListBox1 = new QListWidget(this);
  auto* preview = new QGroupBox("Preview", this);
  Image = new QLabel(preview);
  Image->setFixedSize(64, 64);
  Image->setScaledContents(true);
  (new QVBoxLayout(preview))->addWidget(Image);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Management.Box);
  layout->addWidget(ListBox1);
  layout->addWidget(preview);
  layout->addWidget(CloseButton());
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
}

void TLightMan::FormShow() {
  const QSignalBlocker quiet(ListBox1);
  ListBox1->clear();
  for (const std::string& name : tessel::LightShapes(assets_)) ListBox1->addItem(ToQt(name));
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  ListBox1Click();
}

void TLightMan::ListBox1Click() {
  Image->clear();
  const QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  TBitmapEx picture;
  try {
    picture.LoadFromFile(assets_.DataPath("Texture/Light/Custom/" + FromQt(item->text()) + "/norm.bmp"));
  } catch (const EImageError&) {
    return;  // a shape without its picture shows none
  }
  Image->setPixmap(QPixmap::fromImage(ToQImage(picture)));
}

void TLightMan::Fill(tessel::TEditSnapshot& s) const {
  s.Light = Management.Checked() == 0 ? tessel::TMarkMode::Create : tessel::TMarkMode::Remove;
  const QListWidgetItem* item = ListBox1->currentItem();
  s.LightFolder = item ? FromQt(item->text()) : std::string();
}
