#pragma once
// The grappling rope, inside a player's update.
#include <cstdint>

struct TWorld;
struct TPlayer;

constexpr float kRopeRange = 800;         // how far a throw reaches
constexpr float kRopeTraceStep = 8;
constexpr int32_t kRopeThrowsInBurst = 2;  // then none until the cooldown ran out
constexpr int32_t kRopeCooldown = 20;
constexpr float kRopeJerk = 6;            // the first jerk of a hooked rope
constexpr float kRopePull = 0.6f;         // per tick beyond kRopeSlack
constexpr float kRopeSlack = 120;
constexpr float kRopeOverLong = 1000;     // beyond this the rope drags hard
constexpr float kRopeInDistance = 130;    // a returning hook nearer than this is in
constexpr int32_t kRopeSlideTicks = 40;   // SlideTimer held while hooked

// Taking, putting away and throwing the rope (step 3 of the alive update):
// controlled players outside the no-rope mode. Only the local user reads the
// Rope key and the fire button, and only outside playback; bots never take
// the rope and leave the two input latches alone.
void RopeInput(TWorld& world, TPlayer& player, bool Controlled, bool IsBot, int32_t Slot);
// The returning hook flies back to the player (step 11, every player after
// the move).
void RopeRetractAndPull(TWorld& world, TPlayer& player, int32_t Slot);
// The pull of an out rope after friction, and the slide it keeps up (step
// 15, every player).
void RopeForces(TWorld& world, TPlayer& player, int32_t Slot);
