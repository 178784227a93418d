#pragma once
// One step of the simulation, 40 a second while a game runs.
#include <cstdint>
#include <string>
#include <vector>

struct TWorld;

struct TRainDrop {
  float X = 0, Y = 0;
  float EndX = 0, EndY = 0;
  float Fall = 0;
};

// Match state of the tick.
struct TGameTickMatch {
  std::vector<TRainDrop> RainDrops;
  int32_t FlashOffset = 0;
  std::string NextMapName;
  std::string LastPlayerName;  // the name as it was at the end of the last tick
  float PrevCameraX = 0, PrevCameraY = 0;
  int32_t PrevMoveKeys = 0;
};

void GameTick(TWorld& world);
// The game steps of the main loop's tick: the game tick unless a network
// game waits for the map check, the animation phase, the sound channels.
void RunMatchTick(TWorld& world);

// The slot of a network id, -1 for none.
int32_t FindPlayerSlot(const TWorld& world, int32_t id);
// Applies a touched power-up of the type; true when it was taken.
bool GivePickup(TWorld& world, int32_t slot, int32_t type);
