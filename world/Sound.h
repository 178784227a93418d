#pragma once
// Sounds at world points: volume by distance from the listener, pan by the
// horizontal offset; the announcer unpositioned.
#include <array>
#include <cstdint>
#include <vector>

struct TWorld;
struct TLoopSound;

struct TChannelProp {
  int32_t Channel = -1;
  int32_t SoundId = 0;
  double Factor = 1;
  int32_t Owner = 0;
  int32_t X = 0, Y = 0;
};

// Owner tags of a match.
struct TSoundMatch {
  int32_t WorldSoundOwner = 1000;
  std::array<int32_t, 32> PlayerSoundOwner{};
  std::array<std::array<int32_t, 24>, 32> ProjectileSoundOwner{};
  std::array<int32_t, 4> ExtraSoundOwner{};
};

// Playing positional channels; they outlive a match.
struct TSoundProgram {
  std::vector<TChannelProp> SoundChannels;
};

int32_t DistanceVolume(const TWorld& world, int32_t soundId, int32_t x, int32_t y);
// The channel, or -1.
int32_t PlaySoundAt(TWorld& world, int32_t soundId, int32_t x, int32_t y, float factor, int32_t owner);
void StopSoundById(TWorld& world, int32_t soundId);
void StopChannel(TWorld& world, int32_t channel);
void StopLoopSound(TWorld& world, TLoopSound& loop, int32_t slot);
void PlayAnnouncer(TWorld& world, int32_t index);
// The loop's per-tick step: moves, revolumes and frees the playing channels.
void RefreshSoundChannels(TWorld& world);
