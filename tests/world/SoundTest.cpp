#include <gtest/gtest.h>

#include <memory>

#include "FakeServices.h"
#include "world/World.h"

namespace {

// The listener stands at (1000, 1000).
class PositionalSound : public ::testing::Test {
 protected:
  PositionalSound() : w(std::make_unique<TWorld>()) {
    w->Services.Sound = &sound;
    w->Services.FrontEnd = &front;
    w->Match.LocalSlot = 0;
    w->Match.Players[0].X = 1000;
    w->Match.Players[0].Y = 1000;
  }
  const RecordingSounds::Channel& Ch(int32_t c) { return sound.channels.at(c); }

  RecordingSounds sound;  // volume setting 180
  FakeFrontEnd front;
  std::unique_ptr<TWorld> w;
};

TEST_F(PositionalSound, VolumeFallsWithDistanceAndIsSilentFrom1200) {
  struct Row {
    int32_t dx;
    int32_t level, volume;
  };
  for (const Row& r : {Row{0, 255, 180}, Row{600, 127, 89}, Row{1199, 0, 0}, Row{1200, 0, 0}, Row{5000, 0, 0}}) {
    SCOPED_TRACE(r.dx);
    EXPECT_EQ(DistanceLevel(*w, 1000 + r.dx, 1000), r.level);
    EXPECT_EQ(DistanceVolume(*w, 5, 1000, 1000 + r.dx), r.volume);
  }
  // A far sound still plays and is refreshed, at volume 0.
  const int32_t c = PlaySoundAt(*w, 5, 1000, 2200, 1, w->Match.WorldSoundOwner);
  ASSERT_GE(c, 0);
  EXPECT_EQ(Ch(c).volume, 0);
  EXPECT_FALSE(Ch(c).paused);
  RefreshSoundChannels(*w);
  ASSERT_EQ(w->SoundChannels.size(), 1u);
  EXPECT_EQ(Ch(c).volume, 0);
}

TEST_F(PositionalSound, PanFollowsTheHorizontalOffset) {
  struct Row {
    int32_t dx;
    int32_t pan;
  };
  for (const Row& r : {Row{0, 128}, Row{200, 191}, Row{400, 255}, Row{900, 255}, Row{-200, 64}, Row{-400, 0},
                       Row{-900, 0}}) {
    SCOPED_TRACE(r.dx);
    const int32_t c = PlaySoundAt(*w, 5, 1000 + r.dx, 1100, 1, w->Match.WorldSoundOwner);
    ASSERT_GE(c, 0);
    EXPECT_EQ(Ch(c).pan, r.pan);
  }
  // The listener's column is its x rounded, halves to even.
  w->Match.Players[0].X = 1000.5f;
  EXPECT_EQ(Ch(PlaySoundAt(*w, 5, 1000, 1100, 1, 1000)).pan, 128);
  w->Match.Players[0].X = 1001.5f;
  EXPECT_EQ(Ch(PlaySoundAt(*w, 5, 1002, 1100, 1, 1000)).pan, 128);
}

TEST_F(PositionalSound, FactorScalesAndIsCappedAt255) {
  struct Row {
    float factor;
    int32_t volume;
  };
  for (const Row& r : {Row{0.5f, 90}, Row{1, 180}, Row{1.25f, 225}, Row{3, 255}, Row{-1, 0}}) {
    SCOPED_TRACE(r.factor);
    const int32_t c = PlaySoundAt(*w, 14, 1000, 1000, r.factor, w->Match.WorldSoundOwner);
    EXPECT_EQ(Ch(c).volume, r.volume);
    w->SoundChannels.back().Factor = r.factor;
    RefreshSoundChannels(*w);
    EXPECT_EQ(Ch(c).volume, r.volume);
  }
}

// The far half of a shot balances the near half by distance alone: a shot
// at the listener has no far sound, whatever the volume setting.
TEST_F(PositionalSound, FarFactorIgnoresTheVolumeSetting) {
  EXPECT_EQ(FarSoundFactor(*w, 1000, 1000), 0.0);
  EXPECT_DOUBLE_EQ(FarSoundFactor(*w, 1600, 1000), 1.0 - 127.0 / 255.0);
  EXPECT_EQ(FarSoundFactor(*w, 3000, 1000), 1.0);
  const int32_t c = PlayFarSound(*w, 32, 1);
  ASSERT_EQ(w->SoundChannels.size(), 1u);
  EXPECT_EQ(w->SoundChannels[0].Owner, w->Match.PlayerSoundOwner[0]);
  EXPECT_EQ(Ch(c).volume, 180);
  EXPECT_EQ(Ch(c).pan, 128);
}

TEST_F(PositionalSound, SoundsFollowTheirOwnersUntilTheyEnd) {
  TProjectile& grenade = w->Match.Projectiles[2][5];
  grenade.X = 1100;
  grenade.Y = 1000;
  const int32_t flight = PlaySoundAt(*w, 47, 1100, 1000, 1, w->Match.ProjectileSoundOwner[2][5]);
  const int32_t shot = PlaySoundAt(*w, 22, 1100, 1000, 1, w->Match.WorldSoundOwner);
  TPlayer& runner = w->Match.Players[7];
  runner.X = 700.4f;
  runner.Y = 1000;
  const int32_t steps = PlaySoundAt(*w, 59, 700, 1000, 1, w->Match.PlayerSoundOwner[7]);
  const int32_t pan = Ch(flight).pan;

  grenade.X = 399.6f;
  grenade.Y = 1000;
  runner.X = 1300.5f;  // rounds to 1300
  RefreshSoundChannels(*w);
  ASSERT_EQ(w->SoundChannels.size(), 3u);
  EXPECT_EQ(w->SoundChannels[0].X, 400);
  EXPECT_EQ(Ch(flight).pan, 0);
  EXPECT_EQ(w->SoundChannels[1].X, 1100);  // a shot stays where it was fired
  EXPECT_EQ(Ch(shot).pan, pan);
  EXPECT_EQ(w->SoundChannels[2].X, 1300);
  EXPECT_EQ(Ch(steps).pan, 128 + 95);

  // Ended channels are dropped; the rest keep their order.
  sound.Finish(flight);
  RefreshSoundChannels(*w);
  ASSERT_EQ(w->SoundChannels.size(), 2u);
  EXPECT_EQ(w->SoundChannels[0].Channel, shot);
  EXPECT_EQ(w->SoundChannels[1].Channel, steps);
  EXPECT_EQ(FindSoundChannel(*w, flight), nullptr);
  ASSERT_NE(FindSoundChannel(*w, steps), nullptr);
  StopChannel(*w, shot);
  StopChannel(*w, steps);
  RefreshSoundChannels(*w);
  EXPECT_TRUE(w->SoundChannels.empty());
}

// A channel number handed out again belongs to the new sound only: the ended
// sound's entry neither steers it nor is found for it, nor stops it by its id.
TEST_F(PositionalSound, AReusedChannelDropsTheEndedSoundsEntry) {
  TPlayer& runner = w->Match.Players[7];
  runner.X = 700;
  runner.Y = 1000;
  const int32_t steps = PlaySoundAt(*w, 59, 700, 1000, 1, w->Match.PlayerSoundOwner[7]);
  const int32_t other = PlaySoundAt(*w, 22, 1000, 1000, 1, w->Match.WorldSoundOwner);
  sound.Finish(steps);
  sound.nextChannel = steps;
  const int32_t shot = PlaySoundAt(*w, 44, 1390, 1000, 0.5f, w->Match.WorldSoundOwner);
  ASSERT_EQ(shot, steps);
  ASSERT_EQ(w->SoundChannels.size(), 2u);
  EXPECT_EQ(w->SoundChannels[0].Channel, other);
  TChannelProp* found = FindSoundChannel(*w, shot);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->SoundId, 44);
  RefreshSoundChannels(*w);
  EXPECT_EQ(Ch(shot).pan, 128 + 123);  // 390 px to the right
  StopSoundById(*w, 59);
  EXPECT_TRUE(Ch(shot).playing);
}

// Without a local player sounds are heard from the middle of the view, and
// the far sounds played there follow nobody.
TEST_F(PositionalSound, SpectatorHearsFromTheViewCentre) {
  w->Match.LocalSlot = -1;
  w->Match.CameraX = 1680;  // zoom 2: the view centre is at world (1000, 500)
  w->Match.CameraY = 760;
  w->Match.ZoomX = w->Match.ZoomY = 2;
  const TSoundListener l = SoundListener(*w);
  EXPECT_FLOAT_EQ(l.X, 1000);
  EXPECT_FLOAT_EQ(l.Y, 500);
  EXPECT_EQ(l.Owner, w->Match.WorldSoundOwner);
  EXPECT_EQ(DistanceVolume(*w, 0, 1000, 500), 180);
  EXPECT_EQ(DistanceVolume(*w, 0, 1000, 1700), 0);
  PlayFarSound(*w, 36, 1);
  ASSERT_EQ(w->SoundChannels.size(), 1u);
  EXPECT_EQ(w->SoundChannels[0].Owner, 1000);
  EXPECT_EQ(w->SoundChannels[0].X, 1000);
  w->Match.LocalSlot = 32;
  EXPECT_EQ(SoundListener(*w).Owner, 1000);
}

TEST_F(PositionalSound, StopByIdStopsEveryChannelOrTheStream) {
  const int32_t a = PlaySoundAt(*w, 44, 1000, 1000, 1, 1000);
  const int32_t b = PlaySoundAt(*w, 44, 1200, 1000, 1, 1000);
  const int32_t c = PlaySoundAt(*w, 53, 1000, 1000, 1, 1000);
  StopSoundById(*w, 44);
  EXPECT_FALSE(Ch(a).playing);
  EXPECT_FALSE(Ch(b).playing);
  EXPECT_TRUE(Ch(c).playing);
  sound.streamed.insert(31);
  StopSoundById(*w, 31);
  EXPECT_EQ(sound.stoppedStreams, std::vector<int32_t>{31});
}

TEST_F(PositionalSound, LoopEndsWithItsTail) {
  TLoopSound loop;
  loop.Channel = PlaySoundAt(*w, 25, 1000, 1000, 1, w->Match.PlayerSoundOwner[0]);
  loop.Ticks = 3;
  loop.TailKind = 2;
  const int32_t old = loop.Channel;
  StopLoopSound(*w, loop, 0);
  EXPECT_FALSE(Ch(old).playing);
  EXPECT_EQ(loop.Channel, -1);
  EXPECT_EQ(loop.Ticks, 0);
  ASSERT_EQ(w->SoundChannels.size(), 2u);
  EXPECT_EQ(w->SoundChannels[1].SoundId, 24);
  EXPECT_EQ(w->SoundChannels[1].Owner, w->Match.PlayerSoundOwner[0]);

  // Tail kind 0 has none; without output only the loop's state is reset.
  loop = TLoopSound{PlaySoundAt(*w, 9, 1000, 1000, 1, 1001), 4, 0};
  StopLoopSound(*w, loop, 0);
  EXPECT_EQ(w->SoundChannels.size(), 3u);
  sound.enabled = false;
  loop = TLoopSound{5, 4, 3};
  StopLoopSound(*w, loop, 0);
  EXPECT_EQ(loop.Channel, -1);
  EXPECT_EQ(loop.Ticks, 0);
  EXPECT_EQ(w->SoundChannels.size(), 3u);
}

TEST_F(PositionalSound, AnnouncerPlaysUnpositionedAndNeedsOutput) {
  w->Match.Players[0].X = 9999;
  PlayAnnouncer(*w, 3);
  ASSERT_EQ(sound.channels.size(), 1u);
  const RecordingSounds::Channel& ch = sound.channels.begin()->second;
  EXPECT_EQ(ch.soundId, -103);
  EXPECT_EQ(ch.volume, 180);
  EXPECT_EQ(ch.pan, 128);
  EXPECT_FALSE(ch.paused);
  EXPECT_TRUE(w->SoundChannels.empty());
  PlayAnnouncer(*w, 13);
  PlayAnnouncer(*w, -1);
  EXPECT_EQ(sound.channels.size(), 1u);

  sound.enabled = false;
  PlayAnnouncer(*w, 3);
  EXPECT_EQ(PlaySoundAt(*w, 5, 1000, 1000, 1, 1000), -1);
  EXPECT_EQ(sound.channels.size(), 1u);
  EXPECT_TRUE(w->SoundChannels.empty());
  sound.enabled = true;
  sound.noChannel = true;
  EXPECT_EQ(PlaySoundAt(*w, 5, 1000, 1000, 1, 1000), -1);
  EXPECT_TRUE(w->SoundChannels.empty());
}

TEST(SoundOwners, AFreshMatchNumbersTheTags) {
  TSoundMatch m;
  EXPECT_EQ(m.WorldSoundOwner, 1000);
  EXPECT_EQ(m.PlayerSoundOwner[0], 1001);
  EXPECT_EQ(m.PlayerSoundOwner[31], 1032);
  EXPECT_EQ(m.ProjectileSoundOwner[0][0], 1033);
  EXPECT_EQ(m.ProjectileSoundOwner[1][0], 1057);
  EXPECT_EQ(m.ProjectileSoundOwner[31][23], 1800);
  EXPECT_EQ(m.ExtraSoundOwner[0], 1801);
  EXPECT_EQ(m.ExtraSoundOwner[3], 1804);
}

}  // namespace
