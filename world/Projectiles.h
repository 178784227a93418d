#pragma once
// One tick of a shot in flight.
struct TWorld;
struct TProjectile;

void UpdateProjectile(TWorld& world, TProjectile& p);
