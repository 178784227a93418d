#pragma once
// The Power-Ups window: a medkit or which weapon, and create or remove.
#include <QSpinBox>

#include "editor/ToolWindow.h"
#include "editor/core/EditWindows.h"

class TPowerMan : public TToolWindow {
 public:
  explicit TPowerMan(QWidget* owner);
  void Fill(tessel::TEditSnapshot& snapshot) const;

  TRadioGroup Type;        // "Medkit", "Weapon:"
  QSpinBox* SpinEdit1;     // the weapon, 1..6
  TRadioGroup Management;  // create or remove
};
