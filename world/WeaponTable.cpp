#include "world/WeaponTable.h"

#include <array>

#include "world/World.h"

namespace {

struct TWeaponRow {
  const char* Name;
  int32_t MaxAmmo;
  int32_t ClipSize;
  int32_t Icon;
};

// Rows by id 0..24; ids without a weapon have an empty name and no icon.
constexpr TWeaponRow kNone{"", 0, 0, -1};
constexpr std::array<TWeaponRow, 25> kWeapons{{
    {"Rope", 0, 0, 105},
    {"MD-P4SUB", 320, 16, 81},
    {"MD-SMG45", 400, 20, 82},
    {"SPA-25", 40, 1, 83},
    {"Glock 17", 85, 17, 84},
    {"SAT 8 Pro Forces", 42, 7, 85},
    {"AK-47", 416, 32, 86},
    {"Deathmaker F4020", 16, 7, 87},
    {"Heavy MG", 100, 100, 88},
    {"Gauss Rifle", 100, 10, 89},
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,  // 10..19: reload ids
    {"Grenade", 0, 0, 90},
    kNone,
    {"Nuclear Suicide", 0, 0, 91},
    kNone,
    {"Knife", 0, 0, 114},
}};

const TWeaponRow& Row(uint32_t weapon) { return weapon < kWeapons.size() ? kWeapons[weapon] : kNone; }

}  // namespace

std::string WeaponName(uint32_t weapon, uint8_t mutatorFlags) {
  if (weapon == uint32_t(wpnMdP4sub) && (mutatorFlags & mutKnifeEncounter)) return "Knife";
  return Row(weapon).Name;
}

int32_t WeaponIcon(uint32_t weapon) { return Row(weapon).Icon; }
int32_t WeaponMaxAmmo(uint32_t weapon) { return Row(weapon).MaxAmmo; }
int32_t WeaponClipSize(uint32_t weapon) { return Row(weapon).ClipSize; }
