#pragma once
// Hits: armour, health, deaths, frags, kill streaks, obituaries.
#include <cstdint>

struct TWorld;
struct TProjectile;

// A hit of the shot on the victim slot, applied where this client decides.
void ApplyProjectileHit(TWorld& world, const TProjectile& shot, int32_t victim, int32_t damage);
// The announcer line of a kill streak of the given count (from 2 on): the
// five streak sounds stopped, the count's sound played at (x, y).
void AnnounceStreak(TWorld& world, int32_t count, float x, float y, int32_t owner);
// The bonus meter a kill of the streak count adds (the meter stays within 100).
int32_t StreakBonus(int32_t meter, int32_t count);
// A hit on the local player relayed by the server.
void DamageLocalPlayer(TWorld& world, int32_t attackerId, int32_t damage, int32_t weapon);
