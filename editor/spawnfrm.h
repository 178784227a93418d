#pragma once
// The Spawn-Points window: for which team a spawn point is made, and what a
// left click does (create, remove, move a flag base).
#include "editor/ToolWindow.h"
#include "editor/core/EditWindows.h"

class TSpawnMan : public TToolWindow {
 public:
  explicit TSpawnMan(QWidget* owner);
  void Fill(tessel::TEditSnapshot& snapshot) const;

  TRadioGroup Team;        // "Spawn-Point for:"
  TRadioGroup Management;  // "Management"
};
