#pragma once
// One player slot of the world, its fields in the order of the player record.
#include <cstdint>

struct TPlayer {
  float X = 0;  // world position in pixels
  float Y = 0;
  int32_t SpawnProtection = 0;  // 80 at spawn, counted down by the game tick
  uint8_t Absent = 1;  // the slot holds no player; a fresh world has none
  uint8_t Dead = 0;
};
