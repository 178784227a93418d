#pragma once
// Sounds at world points: volume by distance from the listener, pan by the
// horizontal offset; the announcer unpositioned.
//
// The listener is the local player, or the centre of the view while there
// is none (LocalSlot outside 0..31, a spectator): sounds then fade with the
// distance from what the screen shows.
#include <array>
#include <cstddef>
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

constexpr int32_t kSoundOwnerSlots = 32;
constexpr int32_t kSoundOwnerShots = 24;

namespace sound_tags {
template <size_t N>
constexpr std::array<int32_t, N> NumberedFrom(int32_t first) {
  std::array<int32_t, N> a{};
  for (size_t i = 0; i < N; ++i) a[i] = first + int32_t(i);
  return a;
}
using TShotTags = std::array<std::array<int32_t, kSoundOwnerShots>, kSoundOwnerSlots>;
constexpr TShotTags ProjectileTags() {
  TShotTags a{};
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < a[i].size(); ++j) a[i][j] = 1033 + int32_t(i * kSoundOwnerShots + j);
  return a;
}
}  // namespace sound_tags

// Owner tags of a match, numbered on from 1000 as the match set-up gives them:
// players 1001.., projectiles 1033.. (slot * 24 + index), four extra 1801...
struct TSoundMatch {
  int32_t WorldSoundOwner = 1000;
  std::array<int32_t, kSoundOwnerSlots> PlayerSoundOwner = sound_tags::NumberedFrom<kSoundOwnerSlots>(1001);
  sound_tags::TShotTags ProjectileSoundOwner = sound_tags::ProjectileTags();
  std::array<int32_t, 4> ExtraSoundOwner = sound_tags::NumberedFrom<4>(1801);
};

// Playing positional channels; they outlive a match.
struct TSoundProgram {
  std::vector<TChannelProp> SoundChannels;
};

// Where sounds are heard from, and the owner tag of a sound played there.
struct TSoundListener {
  float X = 0, Y = 0;
  int32_t Owner = 0;  // the local player's tag, or WorldSoundOwner for the view centre
};
TSoundListener SoundListener(const TWorld& world);

// 0 .. the volume setting; 0 from 1200 px on.
int32_t DistanceVolume(const TWorld& world, int32_t soundId, int32_t x, int32_t y);
// The distance fall-off alone, 0..255, before the volume setting.
int32_t DistanceLevel(const TWorld& world, int32_t x, int32_t y);
// 1 - level / 255: a far sound fades in as the near one at (x, y) fades out.
// Built on DistanceLevel so that the volume setting does not shift the balance.
double FarSoundFactor(const TWorld& world, int32_t x, int32_t y);
// The channel, or -1.
int32_t PlaySoundAt(TWorld& world, int32_t soundId, int32_t x, int32_t y, float factor, int32_t owner);
// A sound at the listener (the far half of a shot or blast); the channel, or -1.
int32_t PlayFarSound(TWorld& world, int32_t soundId, float factor);
void StopSoundById(TWorld& world, int32_t soundId);
void StopChannel(TWorld& world, int32_t channel);
void StopLoopSound(TWorld& world, TLoopSound& loop, int32_t slot);
void PlayAnnouncer(TWorld& world, int32_t index);
// The entry of a playing positional channel, or null (so a caller can change its Factor).
TChannelProp* FindSoundChannel(TWorld& world, int32_t channel);
// The loop's per-tick step: moves, revolumes and frees the playing channels.
void RefreshSoundChannels(TWorld& world);
