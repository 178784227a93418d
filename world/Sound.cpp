#include "world/Sound.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Numbers.h"
#include "world/Geometry.h"
#include "world/World.h"

namespace {

constexpr float kHearingRange = 1200;  // px: silent from here on
constexpr float kFullPanOffset = 400;   // px to one side: fully panned

int32_t ClampVolume(int32_t v) { return std::clamp(v, 0, 255); }

// 0..255 of the volume setting, whatever the back end reports.
int32_t VolumeSetting(const TWorld& w) { return ClampVolume(w.Services.Sound->Volume()); }

// A zoom that cannot divide (never set up) counts as 1.
float SafeZoom(float zoom) { return std::isfinite(zoom) && zoom > 0 ? zoom : 1.0f; }

int32_t PanFor(int32_t x, float listenerX) {
  const int32_t lx = Round(listenerX);
  if (x == lx) return 128;
  const double off = std::min(std::fabs(double(x) - double(lx)) / kFullPanOffset, 1.0);
  return x > lx ? 128 + Trunc(off * 127) : 128 - Trunc(off * 128);
}

int32_t LevelAt(const TSoundListener& l, int32_t x, int32_t y) {
  const float d = Distance(l.X, l.Y, float(x), float(y));
  return std::max(0, Trunc((1.0 - double(d) / kHearingRange) * 255));
}

int32_t ChannelVolume(double factor, int32_t distanceVolume) {
  return ClampVolume(Trunc(factor * distanceVolume));
}

// The slot and index of a projectile tag, or false.
bool FindProjectileTag(const TWorld& w, int32_t tag, int32_t& slot, int32_t& index) {
  const auto& tags = w.Match.ProjectileSoundOwner;
  // Tags are numbered in a row; look where the numbering puts it, then search.
  const int64_t guess = int64_t(tag) - tags[0][0];
  if (guess >= 0 && guess < kSoundOwnerSlots * kSoundOwnerShots &&
      tags[size_t(guess / kSoundOwnerShots)][size_t(guess % kSoundOwnerShots)] == tag) {
    slot = int32_t(guess / kSoundOwnerShots);
    index = int32_t(guess % kSoundOwnerShots);
    return true;
  }
  for (int32_t i = 0; i < kSoundOwnerSlots; ++i)
    for (int32_t j = 0; j < kSoundOwnerShots; ++j)
      if (tags[size_t(i)][size_t(j)] == tag) {
        slot = i;
        index = j;
        return true;
      }
  return false;
}

int32_t FindPlayerTag(const TWorld& w, int32_t tag) {
  const auto& tags = w.Match.PlayerSoundOwner;
  const auto it = std::find(tags.begin(), tags.end(), tag);
  return it == tags.end() ? -1 : int32_t(it - tags.begin());
}

}  // namespace

TSoundListener SoundListener(const TWorld& w) {
  const TMatchState& m = w.Match;
  if (m.LocalSlot >= 0 && m.LocalSlot < kMaxPlayers) {
    const TPlayer& p = m.Players[size_t(m.LocalSlot)];
    return {p.X, p.Y, m.PlayerSoundOwner[size_t(m.LocalSlot)]};
  }
  // The world point under the middle of the screen.
  const float halfW = float(w.Services.FrontEnd->ScreenWidth()) / 2;
  const float halfH = float(w.Services.FrontEnd->ScreenHeight()) / 2;
  return {(m.CameraX + halfW) / SafeZoom(m.ZoomX), (m.CameraY + halfH) / SafeZoom(m.ZoomY), m.WorldSoundOwner};
}

int32_t DistanceLevel(const TWorld& w, int32_t x, int32_t y) { return LevelAt(SoundListener(w), x, y); }

int32_t DistanceVolume(const TWorld& w, int32_t, int32_t x, int32_t y) {
  return Trunc(double(DistanceLevel(w, x, y)) * VolumeSetting(w) / 255);
}

double FarSoundFactor(const TWorld& w, int32_t x, int32_t y) { return 1.0 - DistanceLevel(w, x, y) / 255.0; }

int32_t PlaySoundAt(TWorld& w, int32_t soundId, int32_t x, int32_t y, float factor, int32_t owner) {
  TSounds& s = *w.Services.Sound;
  if (!s.Enabled()) return -1;
  // The bank restarts a streamed entry from its beginning.
  const int32_t channel = s.PlayBankPaused(soundId);
  if (channel < 0) return -1;
  // The back end numbers channels afresh: one it hands out again ended its
  // old sound, whose entry would otherwise steer the new one until the walk.
  std::erase_if(w.SoundChannels, [channel](const TChannelProp& c) { return c.Channel == channel; });
  w.SoundChannels.push_back(TChannelProp{channel, soundId, double(factor), owner, x, y});
  s.SetVolume(channel, ChannelVolume(double(factor), DistanceVolume(w, soundId, x, y)));
  s.SetPan(channel, PanFor(x, SoundListener(w).X));
  s.SetPaused(channel, false);
  return channel;
}

int32_t PlayFarSound(TWorld& w, int32_t soundId, float factor) {
  const TSoundListener l = SoundListener(w);
  return PlaySoundAt(w, soundId, Trunc(l.X), Trunc(l.Y), factor, l.Owner);
}

void StopSoundById(TWorld& w, int32_t soundId) {
  TSounds& s = *w.Services.Sound;
  if (s.IsStream(soundId)) {
    s.StopBankStream(soundId);
    return;
  }
  for (const TChannelProp& c : w.SoundChannels)
    if (c.SoundId == soundId) s.StopChannel(c.Channel);
}

void StopChannel(TWorld& w, int32_t channel) {
  if (channel >= 0) w.Services.Sound->StopChannel(channel);
}

void StopLoopSound(TWorld& w, TLoopSound& loop, int32_t slot) {
  loop.Ticks = 0;
  if (w.Services.Sound->Enabled()) {
    StopChannel(w, loop.Channel);
    static constexpr int32_t kTails[] = {-1, 1, 24, 37};
    if (loop.TailKind >= 1 && loop.TailKind <= 3 && slot >= 0 && slot < kMaxPlayers) {
      const TPlayer& p = w.Match.Players[size_t(slot)];
      PlaySoundAt(w, kTails[loop.TailKind], Trunc(p.X), Trunc(p.Y), 1, w.Match.PlayerSoundOwner[size_t(slot)]);
    }
  }
  loop.Channel = -1;
}

void PlayAnnouncer(TWorld& w, int32_t index) {
  TSounds& s = *w.Services.Sound;
  if (!s.Enabled() || index < 0 || index > 12) return;
  const int32_t channel = s.PlayAnnouncerPaused(index);
  if (channel < 0) return;
  s.SetVolume(channel, VolumeSetting(w));
  s.SetPaused(channel, false);
}

TChannelProp* FindSoundChannel(TWorld& w, int32_t channel) {
  for (TChannelProp& c : w.SoundChannels)
    if (c.Channel == channel) return &c;
  return nullptr;
}

void RefreshSoundChannels(TWorld& w) {
  TSounds& s = *w.Services.Sound;
  const TSoundListener l = SoundListener(w);
  const int32_t setting = VolumeSetting(w);
  auto& list = w.SoundChannels;
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    TChannelProp c = list[i];
    if (!s.IsPlaying(c.Channel)) continue;  // ended: dropped, the next entry moves up

    int32_t slot = FindPlayerTag(w, c.Owner), index = 0;
    if (slot >= 0) {
      const TPlayer& p = w.Match.Players[size_t(slot)];
      c.X = Round(p.X);
      c.Y = Round(p.Y);
    } else if (FindProjectileTag(w, c.Owner, slot, index)) {
      const TProjectile& p = w.Match.Projectiles[size_t(slot)][size_t(index)];
      c.X = Round(p.X);
      c.Y = Round(p.Y);
    }

    if (Distance(l.X, l.Y, float(c.X), float(c.Y)) > kHearingRange) {
      s.SetVolume(c.Channel, 0);
    } else {
      const int32_t distanceVolume = Trunc(double(LevelAt(l, c.X, c.Y)) * setting / 255);
      s.SetVolume(c.Channel, ChannelVolume(c.Factor, distanceVolume));
      s.SetPan(c.Channel, PanFor(c.X, l.X));
    }
    list[kept++] = c;
  }
  list.resize(kept);
}
