#pragma once
// One player slot of the world. Fields keep the order of the player record;
// only those the world reads so far are here, and the player issue fills in
// the rest at the marked places.
#include <cstdint>

struct TPlayer {
  float X = 0;  // world position in pixels
  float Y = 0;
  // PrevX .. Ragdoll, FireCooldown, ReloadLength go here.
  int32_t SpawnProtection = 0;  // 80 at spawn, counted down by the game tick
  // Spread .. WaypointHistory go here.
  uint8_t Absent = 1;  // the slot holds no player; a fresh world has none
  // Moving goes here.
  uint8_t Dead = 0;
  // WasDead, BotFire, WeaponSlots go here.
};
