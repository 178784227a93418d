#include "world/Projectiles.h"

#include "world/World.h"

void UpdateProjectile(TWorld&, TProjectile&) {}
