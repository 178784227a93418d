#pragma once
// Putting a player into the world alive.
#include <cstdint>

struct TWorld;
struct TPlayer;

// RandomChoice: the whole field is placed at once (any fitting spawn point);
// otherwise a free-for-all player spawns far from the living.
void SpawnPlayer(TWorld& world, TPlayer& player, int32_t Slot, bool RandomChoice);
// The respawn request of a dead controlled player, inside its update.
void RespawnInput(TWorld& world, TPlayer& player, bool IsBot, int32_t Slot);
