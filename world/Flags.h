#pragma once
// The two flags of capture the flag. Only what the map loader needs so far.
#include <cstdint>

struct TWorld;

struct TFlag {
  uint8_t Team = 0;  // 0 red, 1 blue
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Carrier = -1;  // Id of the carrying player, -1 = none
  float ClothVelX = 0;
  float ClothVelY = 0;
  float ClothX = 0;  // free end of the cloth relative to the flag point
  float ClothY = 0;
};

// Drops the carrier and puts a red or blue flag back on its base.
void ResetFlag(const TWorld& world, TFlag& flag);
