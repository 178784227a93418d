#pragma once
// The decisions of computer players, inside their update.
#include <cstdint>

struct TWorld;
struct TPlayer;

struct TBotSteering {
  bool Up = false, Down = false, Left = false, Right = false;
};

void FindBotTarget(TWorld& world, TPlayer& player, int32_t Slot);
// Sets the aim point of a bot.
void BotAimPoint(TWorld& world, TPlayer& player, int32_t Slot);
TBotSteering BotSteering(TWorld& world, TPlayer& player, int32_t Slot);
