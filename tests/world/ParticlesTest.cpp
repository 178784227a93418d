#include <gtest/gtest.h>

#include <memory>

#include "FakeServices.h"
#include "MapFixture.h"
#include "world/World.h"

namespace {

struct FixedRandom : TRandom {
  double u = 0.5;
  double Uniform() override { return u; }
  int32_t Below(int32_t) override { return 0; }
};

class ParticlesTest : public ::testing::Test {
 protected:
  ParticlesTest() : w(std::make_unique<TWorld>()) {
    w->Services.Sound = &sound;
    w->Services.Render = &render;
    w->Services.FrontEnd = &front;
    w->Services.RandomOverride = &random;
    w->Match.LocalSlot = 0;
    w->Match.Players[0].X = 1000;
    w->Match.Players[0].Y = 1000;
    w->Map.AmbientColor = 0x202020;  // a dark map
  }
  std::vector<int32_t> SoundIds() const {
    std::vector<int32_t> ids;
    for (const TChannelProp& c : w->SoundChannels) ids.push_back(c.SoundId);
    return ids;
  }
  TParticle Updated(TParticle p) {
    UpdateParticle(*w, p);
    return p;
  }

  RecordingSounds sound;
  RecordingRender render;
  FakeFrontEnd front;  // effects level 3
  FixedRandom random;
  std::unique_ptr<TWorld> w;
};

TEST_F(ParticlesTest, CreationSetsThePassAndTheStreakOffset) {
  for (int32_t kind = 0; kind <= 26; ++kind) {
    SCOPED_TRACE(kind);
    const TParticle* p = AddParticle(*w, 10, 20, 0, 0, 30, kind);
    ASSERT_NE(p, nullptr);
    const bool early = kind == 2 || kind == 9 || kind == 10 || kind == 11 || kind == 12 || kind == 13 ||
                       kind == 16 || kind == 20 || kind == 22;
    EXPECT_EQ(p->Late, early ? 0 : 1);
    EXPECT_EQ(p->Life, 30);
    EXPECT_EQ(p->Kind, kind);
  }
  // A streak is put 64 px along its heading (here straight down).
  const TParticle* streak = AddParticle(*w, 100, 100, 0, 6, 10, pkTrail);
  EXPECT_FLOAT_EQ(streak->X, 100);
  EXPECT_FLOAT_EQ(streak->Y, 164);
  EXPECT_FLOAT_EQ(streak->VY, 6);
}

TEST_F(ParticlesTest, CreationSoundsAndTheBigFlash) {
  AddParticle(*w, 1000, 1000, 0, 0, 9, pkSpark);
  AddParticle(*w, 1600.7f, 1000, 0, 0, 60, pkExplosion);
  EXPECT_EQ(SoundIds(), (std::vector<int32_t>{13, 15, 31}));
  EXPECT_EQ(w->SoundChannels[0].Factor, 0.75);
  EXPECT_EQ(w->SoundChannels[1].X, 1600);  // sound positions are truncated
  // The far boom at the listener: 1 - level / 255 with level 127 at 600 px,
  // independent of the volume setting.
  EXPECT_EQ(w->SoundChannels[2].X, 1000);
  EXPECT_EQ(w->SoundChannels[2].Owner, w->Match.PlayerSoundOwner[0]);
  EXPECT_FLOAT_EQ(float(w->SoundChannels[2].Factor), float(1 - 127.0 / 255));

  w->SoundChannels.clear();
  w->Match.FlashBrightness = 30;
  AddParticle(*w, 1000, 1000, 0, 0, 60, pkBigBlast);
  EXPECT_EQ(SoundIds(), (std::vector<int32_t>{43, 43}));
  EXPECT_EQ(w->SoundChannels[1].Factor, 0.0);  // at the listener the far half is silent
  EXPECT_EQ(w->Match.FlashBrightness, 255);
  EXPECT_EQ(w->Match.FlashOffset, 4);
}

// A full list skips new effects but never their sounds, and keeps the old ones.
TEST_F(ParticlesTest, AtTheCapNothingIsAddedButSoundsStillPlay) {
  w->Match.Particles.assign(ParticleCap - 1, TParticle{1, 2, 0, 0, 50, pkKind24, 1, 0});
  ASSERT_NE(AddParticle(*w, 1000, 1000, 0, 0, 60, pkExplosion), nullptr);
  EXPECT_EQ(w->Match.Particles.size(), size_t(ParticleCap));
  w->SoundChannels.clear();
  EXPECT_EQ(AddParticle(*w, 1000, 1000, 0, 0, 60, pkExplosion), nullptr);
  EXPECT_EQ(AddParticle(*w, 1000, 1000, 0, 0, 9, pkSpark), nullptr);
  EXPECT_EQ(w->Match.Particles.size(), size_t(ParticleCap));
  EXPECT_EQ(w->Match.Particles.front().Life, 50);
  EXPECT_EQ(SoundIds(), (std::vector<int32_t>{15, 31, 13}));
  // A trail at the cap leaves no smoke.
  w->Match.Particles.back() = TParticle{5, 5, 1, 1, 10, pkTrail, 1, 0};
  UpdateParticles(*w);
  EXPECT_EQ(w->Match.Particles.size(), size_t(ParticleCap));
}

TEST_F(ParticlesTest, MotionByKind) {
  struct Row {
    int32_t kind;
    float x, vx;  // after one tick from x 100, vx 10
  };
  for (const Row& r : {Row{pkSpark, 110, 9.5f}, Row{pkTrail, 110, 10}, Row{pkKind10, 110, 9.8f},
                       Row{pkKind20, 110, 9.8f}, Row{pkTint18, 110, 10}, Row{pkMuzzleFlash, 100, 10},
                       Row{pkKind14, 100, 10}, Row{pkKind25, 100, 10}, Row{pkShell, 110, 9.5f}}) {
    SCOPED_TRACE(r.kind);
    const TParticle p = Updated(TParticle{100, 100, 10, 0, 61, r.kind, 1, 0});
    EXPECT_FLOAT_EQ(p.X, r.x);
    EXPECT_FLOAT_EQ(p.VX, r.vx);
    EXPECT_EQ(p.Life, 60);
  }
  // A casing that has landed takes a second, braked step; it clinks once at 40.
  TParticle shell{100, 100, 10, 0, 40, pkShell, 0, 0};
  UpdateParticle(*w, shell);
  EXPECT_FLOAT_EQ(shell.X, 100 + 10 + 9.5f);
  EXPECT_FLOAT_EQ(shell.VX, 9.5f * 0.55f);
  UpdateParticle(*w, shell);
  TParticle shell2{100, 100, 0, 0, 40, pkShell2, 0, 0};
  UpdateParticle(*w, shell2);
  EXPECT_EQ(SoundIds(), (std::vector<int32_t>{12, 40}));
  EXPECT_FLOAT_EQ(float(w->SoundChannels[0].Factor), 0.55f);
  // Flames drift along x.
  EXPECT_FLOAT_EQ(Updated(TParticle{0, 0, 0, 0, 10, pkFire, 1, 0}).VX, 0.15f);
}

TEST_F(ParticlesTest, TrailsSmokeByEffectsLevel) {
  struct Row {
    int32_t level, life;
    bool smoke;
  };
  for (const Row& r : {Row{1, 1010, true}, Row{1, 20, false}, Row{1, 10, false}, Row{2, 20, true}, Row{2, 10, false},
                       Row{3, 10, true}, Row{3, 15, false}, Row{0, 30, true}, Row{0, 25, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << r.level << " life " << r.life);
    front.effects = r.level;
    w->Match.Particles.clear();
    for (int32_t kind : {pkTrail, pkTrail2}) {
      w->Match.Particles.push_back(TParticle{100, 100, 4, 2, r.life, kind, 1, 0});
      w->Match.Particles.shrink_to_fit();  // so the smoke moves the list
      UpdateParticle(*w, w->Match.Particles.back());
    }
    ASSERT_EQ(w->Match.Particles.size(), r.smoke ? 4u : 2u);
    if (!r.smoke) continue;
    const TParticle& puff = w->Match.Particles[1];
    EXPECT_EQ(puff.Kind, pkSmoke);
    EXPECT_EQ(puff.Life, 600);
    EXPECT_EQ(puff.Late, 0);
    EXPECT_FLOAT_EQ(puff.X, 104 - 4);  // behind the moved trail
    EXPECT_FLOAT_EQ(puff.VX, -4);
    EXPECT_EQ(w->Match.Particles[0].Life, r.life - 1);
  }
}

// The tick's walk: spent particles go, the order stays, smoke added on the
// way is safe and takes its first step in the same walk.
TEST_F(ParticlesTest, WalkRemovesSpentKeepsOrderAndSurvivesSmoke) {
  auto& list = w->Match.Particles;
  list = {TParticle{0, 0, 0, 0, 0, pkSpark, 1, 0}, TParticle{1, 0, 0, 0, 10, pkTrail, 1, 0},
          TParticle{2, 0, 0, 0, 0, pkShell, 0, 0}, TParticle{3, 0, 0, 0, 20, pkTrail2, 0, 0},
          TParticle{4, 0, 0, 0, 1, pkKind24, 1, 0}};
  list.shrink_to_fit();
  UpdateParticles(*w);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_FLOAT_EQ(list[0].X, 1);
  EXPECT_FLOAT_EQ(list[1].X, 3);
  EXPECT_FLOAT_EQ(list[2].X, 4);
  EXPECT_EQ(list[2].Life, 0);
  EXPECT_EQ(list[3].Kind, pkSmoke);
  EXPECT_EQ(list[3].Life, 599);
  EXPECT_EQ(list[4].Kind, pkSmoke);
  UpdateParticles(*w);
  EXPECT_EQ(list.size(), 4u);  // the particle that reached 0 is gone
}

TEST_F(ParticlesTest, LightsOnlyOutOfDaylight) {
  w->Match.CameraX = 200;
  w->Match.CameraY = 100;
  w->Match.ZoomX = w->Match.ZoomY = 2;
  struct Row {
    int32_t kind, life;
    int32_t entry;  // -1 no light
    float intensity;
  };
  for (const Row& r : {Row{pkMuzzleFlash, 1, 1, 1}, Row{pkSpark, 8, 1, 1}, Row{pkSpark, 7, -1, 0},
                       Row{pkExplosion, 30, 2, 0.5f}, Row{pkExplosion, 55, 2, 1}, Row{pkExplosion, 20, -1, 0},
                       Row{pkFire, 30, 5, 1}, Row{pkFire, 29, -1, 0}, Row{pkFire, 14, -1, 0},
                       Row{pkKind8, 10, -1, 0}}) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << " life " << r.life);
    render.lights.clear();
    Updated(TParticle{500, 300, 0, 0, r.life, r.kind, 1, 0});
    if (r.entry < 0) {
      EXPECT_TRUE(render.lights.empty());
      continue;
    }
    ASSERT_EQ(render.lights.size(), 1u);
    EXPECT_EQ(render.lights[0].entry, r.entry);
    EXPECT_FLOAT_EQ(render.lights[0].intensity, r.intensity);
    // View coordinates; a flame's light is jittered by Random * 8 - 4 (0 here).
    EXPECT_FLOAT_EQ(render.lights[0].x, 400);
    EXPECT_FLOAT_EQ(render.lights[0].y, 250);
  }
  render.lights.clear();
  w->Match.NoctoOn = true;
  Updated(TParticle{500, 300, 0, 0, 1, pkMuzzleFlash, 1, 0});
  Updated(TParticle{500, 300, 0, 0, 30, pkFire, 1, 0});
  ASSERT_EQ(render.lights.size(), 2u);
  EXPECT_EQ(render.lights[0].entry, 0);
  EXPECT_EQ(render.lights[1].entry, 0);

  render.lights.clear();
  w->Map.AmbientColor = 0xFFFFFF;
  for (int32_t kind : {pkMuzzleFlash, pkSpark, pkExplosion, pkFire}) Updated(TParticle{500, 300, 0, 0, 30, kind, 1, 0});
  EXPECT_TRUE(render.lights.empty());
}

TEST(ParticlesMap, AMapLoadClearsTheParticles) {
  MapFixture fx;
  fx.WriteSampleMap("sample");
  auto w = std::make_unique<TWorld>();
  fx.Use(*w);
  w->Match.Particles.resize(3);
  LoadMap(*w, "sample");
  EXPECT_EQ(w->Map.MapName, "sample");
  EXPECT_TRUE(w->Match.Particles.empty());
}

}  // namespace
