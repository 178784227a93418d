#include <gtest/gtest.h>

#include <string>

#include "world/WeaponTable.h"
#include "world/World.h"

namespace {

struct WeaponRow {
  uint32_t id;
  uint8_t mutators;
  const char* name;
  int32_t icon;
  int32_t maxAmmo;
  int32_t clip;
};

// Ids not in the table (the reload ids 10..19, 21, 23, 25 and up) have no
// name, no icon and no ammunition.
const WeaponRow kRows[] = {
    {0, 0, "Rope", 105, 0, 0},
    {1, 0, "MD-P4SUB", 81, 320, 16},
    {1, mutKnifeEncounter, "Knife", 81, 320, 16},
    {1, mutKnifeEncounter | mutInstaGib, "Knife", 81, 320, 16},
    {1, mutInstaGib, "MD-P4SUB", 81, 320, 16},
    {2, 0, "MD-SMG45", 82, 400, 20},
    {3, 0, "SPA-25", 83, 40, 1},
    {4, 0, "Glock 17", 84, 85, 17},
    {5, 0, "SAT 8 Pro Forces", 85, 42, 7},
    {6, 0, "AK-47", 86, 416, 32},
    {7, 0, "Deathmaker F4020", 87, 16, 7},
    {8, 0, "Heavy MG", 88, 100, 100},
    {9, 0, "Gauss Rifle", 89, 100, 10},
    {10, 0, "", -1, 0, 0},
    {18, 0, "", -1, 0, 0},
    {19, 0, "", -1, 0, 0},
    {20, 0, "Grenade", 90, 0, 0},
    {21, 0, "", -1, 0, 0},
    {22, 0, "Nuclear Suicide", 91, 0, 0},
    {23, 0, "", -1, 0, 0},
    {24, 0, "Knife", 114, 0, 0},
    {24, mutKnifeEncounter, "Knife", 114, 0, 0},
    {25, 0, "", -1, 0, 0},
    {0xFFFFFFFFu, 0, "", -1, 0, 0},
};

}  // namespace

TEST(WeaponTable, EveryIdLooksUpItsRow) {
  for (const WeaponRow& r : kRows) {
    SCOPED_TRACE("weapon " + std::to_string(r.id) + " mutators " + std::to_string(r.mutators));
    EXPECT_EQ(WeaponName(r.id, r.mutators), r.name);
    EXPECT_EQ(WeaponIcon(r.id), r.icon);
    EXPECT_EQ(WeaponMaxAmmo(r.id), r.maxAmmo);
    EXPECT_EQ(WeaponClipSize(r.id), r.clip);
  }
  // The reload of weapon 1 travels as id 10 and is named by weapon 1.
  EXPECT_EQ(WeaponName(uint32_t(10 - AltFireOffset), 0), "MD-P4SUB");
}
