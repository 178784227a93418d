#pragma once
// Hits: armour, health, deaths, frags, kill streaks, obituaries.
#include <cstdint>

struct TWorld;
struct TProjectile;

// A hit of the shot on the victim slot, applied where this client decides.
void ApplyProjectileHit(TWorld& world, const TProjectile& shot, int32_t victim, int32_t damage);
// A hit on the local player relayed by the server.
void DamageLocalPlayer(TWorld& world, int32_t attackerId, int32_t damage, int32_t weapon);
