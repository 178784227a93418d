#pragma once
// The Static Lights window: create or remove, and the light shape (a folder
// of "Texture/Light/Custom") with its picture.
#include <QLabel>
#include <QListWidget>

#include "editor/ToolWindow.h"
#include "editor/core/Assets.h"
#include "editor/core/EditWindows.h"

class TLightMan : public TToolWindow {
 public:
  TLightMan(QWidget* owner, const tessel::TAssets& assets);
  void Fill(tessel::TEditSnapshot& snapshot) const;
  void ListBox1Click();

  TRadioGroup Management;  // "Static light shape:": create or remove
  QListWidget* ListBox1;
  QLabel* Image;  // the shape's "norm.bmp", stretched to 64 x 64

 protected:
  void FormShow() override;

 private:
  const tessel::TAssets& assets_;
};
