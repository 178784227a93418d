#pragma once
// The dead body and the moment of death.
#include <cstdint>

struct TWorld;
struct TPlayer;

// The dead path of a player's update: ragdoll step, carried flag, and for a
// controlled player the death transition.
void UpdateDeadPlayer(TWorld& world, TPlayer& player, bool Controlled, bool IsBot, int32_t Slot);
