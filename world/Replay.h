#pragma once
// Records of the replay stream written while recording.
#include <cstdint>

struct TWorld;
struct TPlayer;

// The centre message as it stands now.
void RecordCentreMessage(TWorld& world);
// The local player's kill streak after a kill.
void RecordKillStreak(TWorld& world, int32_t streakCount);
// A raised dash of the slot: Dash and the three bytes after it.
void RecordJump(TWorld& world, int32_t slot, const TPlayer& player);
