#include "world/Player.h"

#include "world/World.h"

void UpdatePlayer(TWorld&, TPlayer&, bool, bool, int32_t) {}
bool IsOneHandedWeapon(int32_t weapon) { return weapon == 1 || weapon == 4; }
int32_t CountProbeHits(const TWorld&) { return 0; }
