#include "world/Spawn.h"

#include "world/World.h"

void SpawnPlayer(TWorld&, TPlayer&, int32_t, bool) {}
void RespawnInput(TWorld&, TPlayer&, bool, int32_t) {}
