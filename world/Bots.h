#pragma once
// The decisions of computer players, inside their update: whom to shoot,
// where to aim, and where to walk (an enemy, a flag, or the waypoint graph).
#include <cstdint>

struct TWorld;
struct TPlayer;

struct TBotSteering {
  bool Up = false, Down = false, Left = false, Right = false;
};

constexpr float kBotTargetRange = 480;   // enemies are hunted below this distance
constexpr float kBotSightStep = 16;      // line-of-sight sample spacing
constexpr float kBotFlagRange = 300;     // loose flags are fetched below this distance
constexpr float kBotWaypointReached = 17;

// No solid point on the straight line from the bot to (x, y), sampled every
// 16 px from the bot on.
bool BotCanSee(const TWorld& world, const TPlayer& player, float x, float y);

// The nearest visible enemy below 480 px (every other player in
// free-for-all), or -1. The result is also kept in the match's BotTarget
// for the aim and the steering later in the same update.
int32_t FindBotTarget(TWorld& world, TPlayer& player, int32_t Slot);

// The bot's own flag (resp. the other team's) lies loose, away from its
// base on both axes, within 300 px and in sight. Bots without a team have
// no flag goals.
bool OwnFlagReachable(const TWorld& world, const TPlayer& player);
bool EnemyFlagReachable(const TWorld& world, const TPlayer& player);

// Fire decision (BotFire) and aim point of a bot: one tick behind its
// target with a wobble, or a slow wander near the bot without one.
void BotAimPoint(TWorld& world, TPlayer& player, int32_t Slot);

// The four walk requests: towards the target when the bot has no waypoint,
// else towards a loose flag in reach or the current waypoint. A reached
// waypoint hands over to the next one of the graph (emergency links while
// carrying the enemy flag with the own flag at home).
TBotSteering BotSteering(TWorld& world, TPlayer& player, int32_t Slot);
