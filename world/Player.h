#pragma once
// One player slot of the world and its per-tick update. Fields keep the
// order of the player record.
#include <array>
#include <cstdint>

struct TWorld;

// One point of the dead body.
struct TRagdollPoint {
  float X = 0, Y = 0;
  float VelX = 0, VelY = 0;
  std::array<float, 4> RestLength{};
  std::array<int32_t, 4> Link{-1, -1, -1, -1};  // joined points, -1 none
};

struct TWeaponSlot {
  uint8_t Owned = 0;
  int32_t Reserve = 0;  // ammunition outside the magazine
  int32_t Clip = 0;     // rounds in the magazine
  int32_t SavedCooldown = 0;      // FireCooldown kept while another weapon is selected
  int32_t SavedReloadLength = 0;  // ReloadLength likewise
};

constexpr int32_t kWeaponSlots = 10;
constexpr int32_t kRagdollPoints = 11;
constexpr int32_t kWaypointHistory = 48;

// Walk bits of MoveKeys and Dash.
constexpr uint8_t mkForward = 2;
constexpr uint8_t mkBackward = 4;
constexpr uint8_t mkLeft = 8;
constexpr uint8_t mkRight = 16;

// The defaults are those of a fresh match.
struct TPlayer {
  float X = 0, Y = 0;            // world position in pixels
  float PrevX = 0, PrevY = 0;    // position at the start of the last alive update
  float SpawnX = 0, SpawnY = 0;  // position of the last spawn
  float VelX = 0, VelY = 0;      // pixels per tick
  // Aim point: world coordinates for bots and remote players, the screen
  // cursor in pixels for the local user.
  float AimX = 0, AimY = -80;
  float PrevVelX = 0, PrevVelY = 0;
  float AimAngle = 0;        // degrees
  uint8_t WalkFrame = 0;     // 0..19
  uint8_t WalkMode = 255;    // 255 standing, 0 along the facing, 1 and 2 strafing
  uint8_t Weapon = 1;        // selected slot 0..9 (0 the rope)
  int8_t Health = 100;
  uint8_t MoveKeys = 0;      // walk bits of a remote player
  uint8_t Dash = 0;          // dash bits raised in this tick
  int8_t KnifeCooldown = 0;
  uint8_t NoctoLatch = 0, PrevWeaponLatch = 0, NextWeaponLatch = 0;
  std::array<TRagdollPoint, kRagdollPoints> Ragdoll{};
  int32_t FireCooldown = 0;  // counts up to FireInterval; negative while reloading
  int32_t ReloadLength = 0;  // negative start value of the running reload
  int32_t SpawnProtection = 0;  // 80 at spawn, counted down by the game tick
  int32_t Spread = 0;        // 0..100
  int32_t HurtTimer = 0;
  int32_t MoveSoundChannel = -1;
  int32_t RopeCooldown = 0, RopeShots = 0;
  int32_t RopeReturnWeapon = 0;  // slot to return to when the rope is put away, 0 none
  std::array<int32_t, 4> TapTimer{};  // forward, backward, left, right
  int32_t FireInterval = 0;
  int32_t StreakTimer = 0, StreakCount = 0;
  int8_t Team = -1;          // 0 red, 1 blue, -1 none
  uint8_t Skin = 0;
  uint8_t HeadShotMark = 0;
  uint8_t Sliding = 0;
  uint8_t Spawned = 1;
  uint8_t RopeReturning = 0, RopeOut = 0;
  float RopeAnchorX = 0, RopeAnchorY = 0;
  int32_t GrenadeTimer = 400;  // ticks since the last grenade
  int32_t RespawnDelay = 0;
  int32_t Waypoint = -1;       // bot's waypoint, -1 none
  int32_t MoveTimer = 0;
  int32_t BonusMeter = 0;      // 0..100
  int32_t Armour = 0;
  int32_t Regeneration = 0;
  int32_t SlideTimer = 0;
  std::array<int32_t, kWaypointHistory> WaypointHistory{};  // newest first
  uint8_t Absent = 1;   // the slot holds no player
  uint8_t Moving = 0;
  uint8_t Dead = 1;
  uint8_t WasDead = 0;
  uint8_t BotFire = 0;  // a bot's fire decision; a remote player's typing flag
  std::array<TWeaponSlot, kWeaponSlots> WeaponSlots{};
};

// One tick of a player. Controlled: this client decides for the player;
// IsBot: the decisions come from the bot logic.
void UpdatePlayer(TWorld& world, TPlayer& player, bool Controlled, bool IsBot, int32_t Slot);
// Weapons held in one hand and aimed from the body centre.
bool IsOneHandedWeapon(int32_t weapon);
// How many of the four movement probes of the last update touched the world.
int32_t CountProbeHits(const TWorld& world);
