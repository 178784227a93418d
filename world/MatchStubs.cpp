// Bots and replay records are called by the player update before they
// exist; until then they do nothing.
#include "world/Bots.h"
#include "world/Replay.h"

void FindBotTarget(TWorld&, TPlayer&, int32_t) {}
void BotAimPoint(TWorld&, TPlayer&, int32_t) {}
TBotSteering BotSteering(TWorld&, TPlayer&, int32_t) { return {}; }
void RecordCentreMessage(TWorld&) {}
void RecordJump(TWorld&, int32_t, const TPlayer&) {}
