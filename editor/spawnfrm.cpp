#include "editor/spawnfrm.h"

#include <QVBoxLayout>

TSpawnMan::TSpawnMan(QWidget* owner) : TToolWindow(owner, "Spawn-Points") {
  Team = MakeRadioGroup(this, "Spawn-Point for:", {"Both teams", "Red Team mates", "Blue Team mates"}, 0);
  Management = MakeRadioGroup(
      this, "Management",
      {"Create spawn-point", "Remove spawn-point", "Change Red Base position", "Change Blue Base position"}, 0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Team.Box);
  layout->addWidget(Management.Box);
  layout->addWidget(CloseButton());
}

void TSpawnMan::Fill(tessel::TEditSnapshot& s) const {
  using tessel::TSpawnMode;
  static constexpr TSpawnMode kModes[] = {TSpawnMode::Create, TSpawnMode::Remove, TSpawnMode::RedBase,
                                          TSpawnMode::BlueBase};
  s.SpawnTeam = Team.Checked() - 1;
  s.Spawn = kModes[Management.Checked()];
}
