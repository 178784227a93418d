#pragma once
// The grappling rope, inside a player's update.
#include <cstdint>

struct TWorld;
struct TPlayer;

// Taking, putting away and throwing the rope (step 3 of the alive update).
void RopeInput(TWorld& world, TPlayer& player, bool Controlled, bool IsBot, int32_t Slot);
// The returning hook and the pull of a hooked rope (step 11).
void RopeRetractAndPull(TWorld& world, TPlayer& player, int32_t Slot);
// The forces of a hooked rope after friction (step 15).
void RopeForces(TWorld& world, TPlayer& player, int32_t Slot);
