#include "world/Match.h"

#include "world/World.h"

void InitGame(TWorld&, uint8_t) {}
