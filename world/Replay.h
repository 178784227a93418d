#pragma once
// Records of the replay stream written while recording.
#include <cstdint>

struct TWorld;
struct TPlayer;

// The centre message as it stands now.
void RecordCentreMessage(TWorld& world);
// A raised dash of the slot: Dash and the three bytes after it.
void RecordJump(TWorld& world, int32_t slot, const TPlayer& player);
// A fired shot as FireWeapon received it (weapon and id before it resolves
// them).
void RecordShot(TWorld& world, float angle, float timeSeed, float x, float y, uint8_t value, int32_t weapon,
                int32_t shotId, int32_t slot);
// The local player's head shot.
void RecordHeadShot(TWorld& world);
