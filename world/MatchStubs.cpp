// Rope and dead body are called by the player update
// before they exist; until then they do nothing.
#include "world/Ragdoll.h"
#include "world/Rope.h"

void RopeInput(TWorld&, TPlayer&, bool, bool, int32_t) {}
void RopeRetractAndPull(TWorld&, TPlayer&, int32_t) {}
void RopeForces(TWorld&, TPlayer&, int32_t) {}
void UpdateDeadPlayer(TWorld&, TPlayer&, bool, bool, int32_t) {}
