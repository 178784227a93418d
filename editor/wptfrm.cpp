#include "editor/wptfrm.h"

#include <QVBoxLayout>

TWayMan::TWayMan(QWidget* owner, tessel::TEditorView& view) : TToolWindow(owner, "Way-Points"), view_(view) {
  Team = MakeRadioGroup(this, "Way-point for:", {"Both teams", "Red Team mates", "Blue Team mates"}, 0);
  Management = MakeRadioGroup(
      this, "Management",
      {"Create way-point", "Remove way-point", "Join way-points", "Delete way-points joint", "Select only"}, 4);
  CheckBox1 = new QCheckBox("\"Flag way\"", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Team.Box);
  layout->addWidget(Management.Box);
  layout->addWidget(CheckBox1);
  layout->addWidget(CloseButton());
}

void TWayMan::Fill(tessel::TEditSnapshot& s) const {
  using tessel::TWayMode;
  static constexpr TWayMode kModes[] = {TWayMode::Create, TWayMode::Remove, TWayMode::Join, TWayMode::DeleteJoint,
                                        TWayMode::SelectOnly};
  s.WayTeam = Team.Checked() - 1;
  s.Way = kModes[Management.Checked()];
  s.FlagWay = CheckBox1->isChecked();
}

void TWayMan::FormHide() { view_.SelectedWayPoint = -1; }
