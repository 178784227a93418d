#include "world/Sound.h"

#include "world/World.h"

int32_t DistanceVolume(const TWorld&, int32_t, int32_t, int32_t) { return 0; }
int32_t PlaySoundAt(TWorld&, int32_t, int32_t, int32_t, float, int32_t) { return -1; }
void StopSoundById(TWorld&, int32_t) {}
void StopChannel(TWorld&, int32_t) {}
void StopLoopSound(TWorld&, TLoopSound&, int32_t) {}
void PlayAnnouncer(TWorld&, int32_t) {}
void RefreshSoundChannels(TWorld&) {}
