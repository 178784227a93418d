#pragma once
// The two flags of capture the flag, the team sums and the score table order.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "world/Match.h"

struct TWorld;

// A flag as the replay stream stores it, 32 bytes little-endian:
//    0  u8     Team
//    1  3 x u8 Padding (copied as found)
//    4  i32    X
//    8  i32    Y
//   12  i32    Carrier
//   16  f32    ClothVelX
//   20  f32    ClothVelY
//   24  f32    ClothX
//   28  f32    ClothY
// The members are read and written one by one at these offsets; Padding
// comes last here so that TFlag{team, x, y} stays what it says.
struct TFlag {
  uint8_t Team = 0;  // 0 red, 1 blue
  int32_t X = 0;     // world pixels
  int32_t Y = 0;
  int32_t Carrier = -1;  // Id of the carrying player, -1 = none
  float ClothVelX = 0;
  float ClothVelY = 0;
  float ClothX = 0;  // free end of the cloth relative to the flag point
  float ClothY = 0;
  std::array<uint8_t, 3> Padding{};
};

constexpr int32_t kFlagRecordBytes = 32;
constexpr float kFlagReach = 48.0f;  // take, return and capture distance

// Drops the carrier and puts a red or blue flag back on its base.
void ResetFlag(const TWorld& world, TFlag& flag);
// One tick: a carried flag follows its carrier, the cloth swings back.
void UpdateFlag(const TWorld& world, TFlag& flag);

// Sums of Score over the used list entries whose player is red, blue.
int32_t RedTeamScore(const TWorld& world);
int32_t BlueTeamScore(const TWorld& world);
// True when the score limit is reached; text names the winner or "Draw!".
bool GetWinnerText(const TWorld& world, std::string& text);
// Rows 0..last by Score, highest first; equal scores keep their order.
void SortScores(std::span<TPlayerListEntry> rows, int32_t last);

// The host side of capture the flag in a local game, for a living player
// within reach: take the enemy's free flag, return the own one lying away
// from its base. Runs in the tick's walk over the players.
void TakeOrReturnFlags(TWorld& world, int32_t slot);
// The carrier of the enemy flag scores when it reaches its own flag
// standing on its base: +1 and 20 of bonus meter. Runs in the player
// update; true when the slot captured.
bool CaptureFlag(TWorld& world, int32_t slot);
