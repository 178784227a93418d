#pragma once
// One tick of a shot in flight.
#include <cstdint>

struct TWorld;
struct TProjectile;

void UpdateProjectile(TWorld& world, TProjectile& p);

// The pieces of a hit that UpdateProjectile hands on to the damage code.
// A shot that came from (oldX, oldY) and now stands where it struck the
// victim slot: is it a head shot (weapons 4 and 7, a dead-centre line,
// a victim without armour, protection or an earlier mark)?
bool IsHeadShot(const TWorld& world, const TProjectile& p, int32_t victim, float oldX, float oldY);
// The damage of that strike: 500 for a head shot, else by speed and mass.
int32_t ShotDamage(const TWorld& world, const TProjectile& p, int32_t victim, float oldX, float oldY);
// The push a strike gives the victim, along the shot's heading.
float ShotKnockback(const TProjectile& p);
// The splash damage of the shot's blast at distance d; 0 out of reach.
int32_t SplashDamage(const TProjectile& p, float d);
// A nuclear blast reaches a player only over open ground.
bool BlastLineClear(const TWorld& world, float blastX, float blastY, float x, float y);
// The volume factor of a bouncer striking with normal speed vn.
float BounceSoundFactor(float vn);
