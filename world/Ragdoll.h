#pragma once
// The dead body and the moment of death.
#include <cstdint>

struct TWorld;
struct TPlayer;

// Body points: 0 head, 1 neck, 2..5 the arms (elbow, hand), 6 the hips,
// 7..10 the legs (knee, foot).
constexpr float kRagdollTearSpeed = 5;  // an impact above this cuts the point's links
constexpr float kRagdollPushRadius = 32;
constexpr float kRagdollMaxSpeed = 4096;  // a point's speed is kept below one map width a tick

// Builds the body at the moment of death around (X, Y), tossed along Angle
// (the direction of motion) with the velocity (VelX, VelY). It starts
// collapsed at the point and the links unfold it.
void InitRagdoll(TWorld& world, TPlayer& player, float X, float Y, float Angle, float VelX, float VelY);
// Either point lists the other; false for an index outside the body.
bool RagdollPointsLinked(const TPlayer& player, int32_t a, int32_t b);
// Keeps the angle at `joint` between the directions to a and b within the
// limits; acts only while both ends are joined to the joint.
void ConstrainRagdollAngle(TPlayer& player, int32_t a, int32_t b, int32_t joint, float maximum, float minimum);
// Restores the distance between two points; nothing when b is -1.
void ConstrainRagdollStick(TPlayer& player, int32_t a, int32_t b, float rest);
// One tick of the body: damping, blood, bounces and tears at the world,
// pushes by living players, joint limits and links.
void RagdollStep(TWorld& world, TPlayer& player, int32_t Slot);

// The dead path of a player's update: ragdoll step, a carried flag dropped
// (local game), and for a controlled player the respawn delay and the death
// moment (sounds, body, blood, the report to the server).
void UpdateDeadPlayer(TWorld& world, TPlayer& player, bool Controlled, bool IsBot, int32_t Slot);
