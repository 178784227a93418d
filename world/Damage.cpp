#include "world/Damage.h"

#include "world/World.h"

void ApplyProjectileHit(TWorld&, const TProjectile&, int32_t, int32_t) {}
void DamageLocalPlayer(TWorld&, int32_t, int32_t, int32_t) {}
