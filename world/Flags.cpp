#include "world/Flags.h"

#include "world/World.h"

void ResetFlag(const TWorld& world, TFlag& flag) {
  flag.Carrier = -1;
  if (flag.Team == 0) {
    flag.X = world.Map.FlagBases[0];
    flag.Y = world.Map.FlagBases[1];
  } else if (flag.Team == 1) {
    flag.X = world.Map.FlagBases[2];
    flag.Y = world.Map.FlagBases[3];
  }
}
