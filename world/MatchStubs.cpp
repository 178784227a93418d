// Rope, dead body, bots and replay records are called by the player update
// before they exist; until then they do nothing.
#include "world/Bots.h"
#include "world/Ragdoll.h"
#include "world/Replay.h"
#include "world/Rope.h"

void RopeInput(TWorld&, TPlayer&, bool, bool, int32_t) {}
void RopeRetractAndPull(TWorld&, TPlayer&, int32_t) {}
void RopeForces(TWorld&, TPlayer&, int32_t) {}
void UpdateDeadPlayer(TWorld&, TPlayer&, bool, bool, int32_t) {}
void FindBotTarget(TWorld&, TPlayer&, int32_t) {}
void BotAimPoint(TWorld&, TPlayer&, int32_t) {}
TBotSteering BotSteering(TWorld&, TPlayer&, int32_t) { return {}; }
void RecordCentreMessage(TWorld&) {}
void RecordJump(TWorld&, int32_t, const TPlayer&) {}
void RecordShot(TWorld&, float, float, float, float, uint8_t, int32_t, int32_t, int32_t) {}
void RecordHeadShot(TWorld&) {}
