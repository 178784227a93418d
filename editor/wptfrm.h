#pragma once
// The Way-Points window: for which team a waypoint is made, what a left
// click does, and whether links are emergency ("flag") links. Hiding it
// drops the waypoint selection.
#include <QCheckBox>

#include "editor/ToolWindow.h"
#include "editor/core/EditorView.h"

class TWayMan : public TToolWindow {
 public:
  TWayMan(QWidget* owner, tessel::TEditorView& view);
  void Fill(tessel::TEditSnapshot& snapshot) const;

  TRadioGroup Team;        // "Way-point for:"
  TRadioGroup Management;  // "Management"
  QCheckBox* CheckBox1;    // "Flag way"

 protected:
  void FormHide() override;

 private:
  tessel::TEditorView& view_;
};
