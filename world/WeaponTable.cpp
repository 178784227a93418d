#include "world/WeaponTable.h"

std::string WeaponName(uint32_t, uint8_t) { return std::string(); }
int32_t WeaponIcon(uint32_t) { return -1; }
int32_t WeaponMaxAmmo(uint32_t) { return 0; }
int32_t WeaponClipSize(uint32_t) { return 0; }
