#include "world/Shots.h"

#include "world/World.h"

void FireWeapon(TWorld&, int32_t, int32_t, int32_t& outShotId, float, float, int32_t shotId, float, float, uint8_t) {
  outShotId = shotId;
}
void SendWeaponDrop(TWorld&, int32_t, int32_t, float, float) {}
