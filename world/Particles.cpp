#include "world/Particles.h"

#include "world/World.h"

TParticle* AddParticle(TWorld&, float, float, float, float, int32_t, int32_t) { return nullptr; }
void UpdateParticle(TWorld&, TParticle&) {}
