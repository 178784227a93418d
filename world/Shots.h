#pragma once
// Firing: shots in their projectile slots, the weapon loop sounds, the
// camera shake.
#include <array>
#include <cstdint>

struct TWorld;

constexpr int32_t kShotsPerPlayer = 24;

struct TProjectile {
  float X = 0, Y = 0;
  float HitX = 0, HitY = 0;  // impact point announced by the owner's client
  float VX = 0, VY = 0;
  float Mass = 0;
  int32_t Kind = 0;  // 0 bullet, 1 bouncer, 2 rocket, 3 blast
  uint8_t Beam = 0;
  int32_t Value = 0;
  int32_t Channel = -1;  // flight sound, -1 none
  float OriginX = 0, OriginY = 0;
  int32_t Life = 0;
  int32_t Owner = 0;  // slot of the shooter
  int32_t ShotId = 0;
  int32_t Weapon = 0;
  uint8_t Free = 1;
  uint8_t Stopped = 0;
  uint8_t StopAtHit = 0;
};

// The weapon loop of one player slot.
struct TLoopSound {
  int32_t Channel = -1;
  int32_t Ticks = 0;
  int32_t TailKind = 0;
};

// Match state of the shots.
struct TShotsMatch {
  std::array<std::array<TProjectile, kShotsPerPlayer>, 32> Projectiles{};
  int32_t ShotIdCounter = 0;  // last id made here; the first is 1
  float CameraShake = 0;
  std::array<TLoopSound, 32> LoopSounds{};
};

// x and y of -2^31 stand for the shooter's position; shotId -1 asks for a
// new id; outShotId receives the id used.
void FireWeapon(TWorld& world, int32_t weapon, int32_t slot, int32_t& outShotId, float angle, float timeSeed,
                int32_t shotId, float x, float y, uint8_t value);
// Queues the item the local player drops at death.
void SendWeaponDrop(TWorld& world, int32_t weapon, int32_t ammo, float x, float y);

// Where this client hears and feels the world: the local player, or the
// centre of the camera's view while there is none.
void HearingPoint(const TWorld& world, float& x, float& y);
// The life of a shot of that speed that ends after about 872 pixels.
int32_t RangeLife(float speed);
