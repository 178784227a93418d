// Replay records are called by the simulation before they exist; until
// then they do nothing.
#include "world/Replay.h"

void RecordCentreMessage(TWorld&) {}
void RecordKillStreak(TWorld&, int32_t) {}
void RecordJump(TWorld&, int32_t, const TPlayer&) {}
