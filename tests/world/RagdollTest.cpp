#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FakeServices.h"
#include "MapFixture.h"
#include "world/Codec.h"
#include "world/Geometry.h"
#include "world/Map.h"
#include "world/Ragdoll.h"
#include "world/World.h"

namespace {

struct NumberedLanguage : TLanguage {
  std::string Line(int32_t n) override { return "line " + std::to_string(n); }
};

// Rest lengths of the body's links, from its layout.
struct LinkRest {
  int32_t from, to;
  float rest;
};
const std::vector<LinkRest> kLinks = {
    {0, 1, 7.5f},
    {2, 1, std::hypot(1.0f, 17.5f)},
    {2, 3, 12.5f},
    {4, 1, std::hypot(1.0f, 17.5f)},
    {4, 5, 12.5f},
    {6, 1, 17.5f},
    {7, 6, std::hypot(5.0f, 15.0f)},
    {7, 8, 25},
    {9, 6, std::hypot(5.0f, 15.0f)},
    {9, 10, 25},
};

// A velocity that this tick's damping by 0.95 turns into exactly v, where
// one exists.
float Undamped(double v) {
  const float target = float(v);
  const float inf = std::numeric_limits<float>::infinity();
  float f = float(v / 0.95);
  for (int i = 0; i < 8 && f * 0.95f != target; ++i) f = std::nextafter(f, f * 0.95f < target ? inf : -inf);
  return f;
}

float PointDistance(const TPlayer& p, int32_t a, int32_t b) {
  const auto& pa = p.Ragdoll[size_t(a)];
  const auto& pb = p.Ragdoll[size_t(b)];
  return Distance(pa.X, pa.Y, pb.X, pb.Y);
}

// A map with one solid block x 1900..2100, y 900..1100; slot 0 is the dead
// player, slot 1 may stand about alive.
class RagdollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fx.WriteBlockMap("block");
    fx.Use(*w);
    LoadMap(*w, "block");
    w->Services.Net = &net;
    w->Services.Language = &language;
    w->Match.MyId = 1000;
    w->Match.LocalSlot = 0;
    w->Match.PlayerList[0].Id = 1000;
    TPlayer& p = Dead();
    p.Absent = 0;
    p.Dead = 1;
    p.WasDead = 1;
    ScatterBody();
  }

  TPlayer& Dead() { return w->Match.Players[0]; }
  TPlayer& Alive() { return w->Match.Players[1]; }
  void StandAlive(float x, float y) {
    w->Match.PlayerList[1].Id = 1010;
    Alive().Absent = 0;
    Alive().Dead = 0;
    Alive().X = x;
    Alive().Y = y;
  }
  // Every point still, unlinked and far from everything, so that a test
  // can watch one point alone.
  void ScatterBody() {
    for (int32_t i = 0; i < kRagdollPoints; ++i) {
      TRagdollPoint& r = Dead().Ragdoll[size_t(i)];
      r = TRagdollPoint{};
      r.X = 300 + 50 * float(i);
      r.Y = 3500;
    }
  }

  MapFixture fx;
  std::unique_ptr<TWorld> w = std::make_unique<TWorld>();
  FakeNet net;
  NumberedLanguage language;
};

TEST_F(RagdollTest, BodyStartsCollapsedAndUnfoldsToItsLinks) {
  InitRagdoll(*w, Dead(), 1000, 3000, 90, 0, 0);
  for (const auto& r : Dead().Ragdoll) {
    EXPECT_NEAR(r.X, 1000, 0.01);
    EXPECT_NEAR(r.Y, 3000, 0.01);
  }
  for (const auto& l : kLinks) {
    const TRagdollPoint& r = Dead().Ragdoll[size_t(l.from)];
    const int32_t k = r.Link[0] == l.to ? 0 : 1;
    ASSERT_EQ(r.Link[size_t(k)], l.to) << l.from;
    EXPECT_NEAR(r.RestLength[size_t(k)], l.rest, 1e-3) << l.from << "-" << l.to;
    EXPECT_TRUE(RagdollPointsLinked(Dead(), l.to, l.from));
  }
  // Exactly the ten links of the layout.
  int32_t links = 0;
  for (const auto& r : Dead().Ragdoll)
    for (int32_t l : r.Link) links += l >= 0;
  EXPECT_EQ(links, int32_t(kLinks.size()));

  // Whatever the random kicks, the links hold it near its full size within
  // a few ticks; unheld, the kicks would have flung the points 100 px apart.
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    TSeededRandom rnd(seed);
    w->Services.RandomOverride = &rnd;
    InitRagdoll(*w, Dead(), 1000, 3000, float(seed * 37 % 360), 0, 0);
    for (int tick = 0; tick < 15; ++tick) RagdollStep(*w, Dead(), 0);
    double lo = 9, hi = 0;
    for (const auto& l : kLinks) {
      const double k = PointDistance(Dead(), l.from, l.to) / l.rest;
      lo = std::min(lo, k);
      hi = std::max(hi, k);
    }
    EXPECT_GT(lo, 0.5) << seed;
    EXPECT_LT(hi, 1.75) << seed;
  }
  w->Services.RandomOverride = nullptr;
}

TEST_F(RagdollTest, InitialVelocityTossesHeadAheadAndLimbsBack) {
  // Moving right (90): backwards is left.
  InitRagdoll(*w, Dead(), 1000, 3000, 90, 10, 0);
  struct Case {
    int32_t point;
    float minVelX, maxVelX;
  };
  const std::vector<Case> cases = {
      {0, 26, 26}, {1, 26, 26}, {6, 26, 26},  // 10 + 16
      {2, 2, 6},   {4, 2, 6},   {7, 2, 6},   {9, 2, 6},   // 10 - (4..8)
      {3, -2, 2},  {5, -2, 2},  {8, -2, 2},  {10, -2, 2},  // 10 - (8..12)
  };
  for (const auto& c : cases) {
    const TRagdollPoint& r = Dead().Ragdoll[size_t(c.point)];
    EXPECT_GE(r.VelX, c.minVelX - 1e-4) << c.point;
    EXPECT_LE(r.VelX, c.maxVelX + 1e-4) << c.point;
    EXPECT_NEAR(r.VelY, 0, 1e-4) << c.point;
  }
}

TEST_F(RagdollTest, ImpactAboveFiveTearsThePointsLinksAndBounces) {
  struct Case {
    float speed;  // after this tick's damping
    float angle;  // of the motion; 180 is straight up into the block
    bool tears;
  };
  const std::vector<Case> cases = {
      {4.9f, 180, false}, {5.0f, 180, false}, {5.2f, 180, true}, {9, 180, true},
      // Slanted: only the part against the surface counts.
      {7.0f, 135, false}, {7.5f, 135, true}, {7.0f, 225, false}, {7.5f, 225, true},
  };
  for (const auto& c : cases) {
    for (int32_t point : {2, 3}) {  // an elbow with links, a hand without
      ScatterBody();
      TRagdollPoint& r = Dead().Ragdoll[size_t(point)];
      if (point == 2) r.Link = {1, 3, -1, -1};
      r.X = 2000;
      r.Y = 1099;  // just inside the block's lower face, as after last tick's move
      r.VelX = Undamped(c.speed * SinDeg(c.angle));
      r.VelY = Undamped(c.speed * CosDeg(c.angle));
      RagdollStep(*w, Dead(), 0);
      if (point == 2) {
        const bool torn = r.Link[0] == -1 && r.Link[1] == -1;
        EXPECT_EQ(torn, c.tears) << c.speed << " at " << c.angle;
        continue;
      }
      // The hand bounces off the face: the part into it turns round.
      const double normal = c.speed * -CosDeg(c.angle);
      EXPECT_NEAR(r.VelY, normal, 1e-3) << c.speed << " at " << c.angle;
      EXPECT_NEAR(r.VelX, c.speed * SinDeg(c.angle), 1e-3) << c.speed << " at " << c.angle;
      EXPECT_NEAR(r.Y, 1100 + normal, 1.01) << c.speed << " at " << c.angle;
    }
  }
}

TEST_F(RagdollTest, JointLimitsTakeMaximumBeforeMinimum) {
  enum Effect { kNone, kApart, kTogether };
  struct Case {
    const char* what;
    int32_t a, b, joint;
    float bend;  // degrees at the joint
    float maximum, minimum;
    Effect effect;
    double u;
  };
  const std::vector<Case> cases = {
      {"knee bent below 110", 6, 8, 7, 90, 180, 110, kApart, 20.0 / 150},
      {"knee straight", 6, 8, 7, 180, 180, 110, kNone, 0},
      {"knee within", 6, 8, 7, 140, 180, 110, kNone, 0},
      {"hips spread beyond 120", 7, 9, 6, 150, 120, 60, kTogether, 30.0 / 150},
      {"hips within", 7, 9, 6, 90, 120, 60, kNone, 0},
      {"limits swapped", 6, 8, 7, 90, 110, 180, kApart, 90.0 / 150},
      {"ends not joined", 0, 3, 5, 20, 180, 110, kNone, 0},
  };
  for (const auto& c : cases) {
    TPlayer p;
    p.Ragdoll[7].Link = {6, 8, -1, -1};
    p.Ragdoll[6].Link = {1, -1, -1, -1};
    p.Ragdoll[9].Link = {6, 10, -1, -1};
    TRagdollPoint& j = p.Ragdoll[size_t(c.joint)];
    j.X = 500;
    j.Y = 500;
    TRagdollPoint& a = p.Ragdoll[size_t(c.a)];
    TRagdollPoint& b = p.Ragdoll[size_t(c.b)];
    a.X = 500;
    a.Y = 470;  // straight up from the joint
    b.X = float(500 + 30 * SinDeg(180 - c.bend));
    b.Y = float(500 + 30 * CosDeg(180 - c.bend));
    const float before = Distance(a.X, a.Y, b.X, b.Y);
    ConstrainRagdollAngle(p, c.a, c.b, c.joint, c.maximum, c.minimum);
    const float after = Distance(a.X, a.Y, b.X, b.Y);
    const double change = c.effect == kApart ? 2 * c.u : c.effect == kTogether ? -2 * c.u : 0;
    EXPECT_NEAR(after - before, change, 1e-3) << c.what;
    EXPECT_NEAR(Distance(0, 0, a.VelX, a.VelY), c.u, 1e-4) << c.what;
  }

  // With limits crossed both act: the pull measures the bend the push left
  // (about 91.6 degrees here, not the 90 it started from).
  TPlayer p;
  p.Ragdoll[7].Link = {6, 8, -1, -1};
  TRagdollPoint &j = p.Ragdoll[7], &a = p.Ragdoll[6], &b = p.Ragdoll[8];
  j.X = 500, j.Y = 500, a.X = 500, a.Y = 470, b.X = 530, b.Y = 500;
  const float before = Distance(a.X, a.Y, b.X, b.Y);
  const double push = (180.0 - 90.0) / 150;
  const float t = PointAngle(a.X, a.Y, b.X, b.Y);
  const float ax = float(a.X - push * SinDeg(t)), ay = float(a.Y - push * CosDeg(t));
  const float bx = float(b.X + push * SinDeg(t)), by = float(b.Y + push * CosDeg(t));
  const float pushed = AngleDiff(PointAngle(j.X, j.Y, ax, ay), PointAngle(j.X, j.Y, bx, by));
  ASSERT_GT(pushed, 91);
  const double pull = std::fabs(10.0 / 150 - double(pushed) / 150);
  ConstrainRagdollAngle(p, 6, 8, 7, 10, 180);
  EXPECT_NEAR(Distance(a.X, a.Y, b.X, b.Y) - before, 2 * push - 2 * pull, 1e-3);
  EXPECT_NEAR(Distance(0, 0, a.VelX, a.VelY), std::fabs(push - pull), 1e-4);
}

TEST_F(RagdollTest, StickRestoresTheRestLengthAndChecksItsPoints) {
  TPlayer p;
  p.Ragdoll[0].X = 100;
  p.Ragdoll[1].X = 110;
  ConstrainRagdollStick(p, 0, 1, 7.5f);
  EXPECT_NEAR(p.Ragdoll[0].X, 101.25, 1e-4);
  EXPECT_NEAR(p.Ragdoll[1].X, 108.75, 1e-4);
  EXPECT_NEAR(p.Ragdoll[0].VelX, 1.25, 1e-4);
  EXPECT_NEAR(p.Ragdoll[1].VelX, -1.25, 1e-4);

  const TPlayer before = p;
  struct Bad {
    int32_t a, b;
  };
  for (const Bad c : {Bad{0, -1}, Bad{0, 11}, Bad{-1, 0}, Bad{11, 0}, Bad{0, 1 << 30}}) {
    ConstrainRagdollStick(p, c.a, c.b, 50);
    ConstrainRagdollAngle(p, c.a, 1, c.b, 180, 110);
    EXPECT_FALSE(RagdollPointsLinked(p, c.a, c.b));
  }
  for (int32_t i = 0; i < kRagdollPoints; ++i) {
    EXPECT_EQ(p.Ragdoll[size_t(i)].X, before.Ragdoll[size_t(i)].X);
    EXPECT_EQ(p.Ragdoll[size_t(i)].VelX, before.Ragdoll[size_t(i)].VelX);
  }

  // A damaged link list is skipped by the step, never followed.
  ScatterBody();
  Dead().Ragdoll[4].Link = {99, -7, 1 << 30, 5};
  RagdollStep(*w, Dead(), 0);
  EXPECT_TRUE(std::isfinite(Dead().Ragdoll[4].X));
}

TEST_F(RagdollTest, LivingPlayerPushesPointsOutToThirtyTwo) {
  struct Case {
    const char* what;
    float offset;  // of the point to the right of the living player
    bool dead, freeEntry;
    int32_t slot;  // the slot that stands there
    float pushed;
  };
  const std::vector<Case> cases = {
      {"on top", 0, false, false, 1, 32}, {"10 px", 10, false, false, 1, 22},
      {"31.5 px", 31.5f, false, false, 1, 0.5f}, {"32 px", 32, false, false, 1, 0},
      {"dead", 10, true, false, 1, 0}, {"no entry", 10, false, true, 1, 0},
      {"the body's own slot", 10, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    ScatterBody();
    w->Match.Players[1] = TPlayer{};
    w->Match.PlayerList[1].Id = -1;
    if (c.slot == 1) StandAlive(1000, 3000);
    if (c.freeEntry) w->Match.PlayerList[1].Id = -1;
    TPlayer& stander = w->Match.Players[size_t(c.slot)];
    stander.Dead = c.dead;
    stander.X = 1000;
    stander.Y = 3000;
    TRagdollPoint& r = Dead().Ragdoll[5];
    r.X = 1000 + c.offset;
    r.Y = 3000;
    RagdollStep(*w, Dead(), 0);
    EXPECT_NEAR(r.X, 1000 + c.offset + c.pushed, 1e-3) << c.what;
    EXPECT_NEAR(r.VelX, c.pushed, 1e-3) << c.what;
    EXPECT_NEAR(r.Y, 3000, 1e-3) << c.what;
    Dead().Dead = 1;
  }
}

TEST_F(RagdollTest, TracesStayBoundedWhateverThePointsHold) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const float v : {1e30f, -1e30f, inf, nan, 3e9f}) {
    ScatterBody();
    InitRagdoll(*w, Dead(), 2000, 2000, nan, v, v);
    for (int tick = 0; tick < 3; ++tick) RagdollStep(*w, Dead(), 0);
    for (const auto& r : Dead().Ragdoll)
      EXPECT_TRUE(std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.VelX) && std::isfinite(r.VelY)) << v;
  }
}

TEST_F(RagdollTest, DeathMomentOfAControlledPlayer) {
  struct Case {
    const char* what;
    bool controlled, connected;
    int32_t delay, delayAfter;
    size_t messages;
  };
  const std::vector<Case> cases = {
      {"own player online", true, true, 80, 79, 1},
      {"own player offline", true, false, 80, 79, 0},
      {"delay already run out", true, true, 0, 0, 1},
      {"remote player", false, true, 80, 80, 0},
  };
  for (const auto& c : cases) {
    net.queued.clear();
    net.connected = c.connected;
    w->Match.InfoSendCounter = 5;
    TPlayer& p = Dead();
    p.WasDead = 0;
    p.RespawnDelay = c.delay;
    p.X = 1234.9f;
    p.Y = 2000.2f;
    p.VelX = 3;
    p.VelY = 4;
    UpdateDeadPlayer(*w, p, c.controlled, false, 0);
    EXPECT_EQ(p.VelX, 0) << c.what;
    EXPECT_EQ(p.VelY, 0) << c.what;
    EXPECT_EQ(p.RespawnDelay, c.delayAfter) << c.what;
    EXPECT_EQ(net.queued.size(), c.messages) << c.what;
    if (!c.controlled) {
      EXPECT_EQ(p.WasDead, 0) << c.what;
      EXPECT_EQ(w->Match.InfoSendCounter, 5) << c.what;
      continue;
    }
    EXPECT_EQ(p.WasDead, 1) << c.what;
    EXPECT_EQ(w->Match.InfoSendCounter, 79) << c.what;
    if (c.messages) {
      const TCodeConverter k;
      EXPECT_EQ(net.queued[0], k.PackInt16(11) + k.PackInt16(1000) + k.PackInt16(1234) + k.PackInt16(2000));
    }
    // The body, collapsed at the player, tossed with twice the velocity at
    // death: the head 16 px/tick further along the motion.
    for (const auto& r : p.Ragdoll) EXPECT_NEAR(Distance(r.X, r.Y, 1234.9f, 2000.2f), 0, 0.01) << c.what;
    EXPECT_NEAR(p.Ragdoll[0].VelX, 6 + 16 * 0.6, 1e-3) << c.what;
    EXPECT_NEAR(p.Ragdoll[0].VelY, 8 + 16 * 0.8, 1e-3) << c.what;

    // The next ticks only count the delay down and move the body.
    UpdateDeadPlayer(*w, p, true, false, 0);
    EXPECT_EQ(net.queued.size(), c.messages) << c.what;
    EXPECT_EQ(p.RespawnDelay, std::max(c.delayAfter - 1, 0)) << c.what;
    EXPECT_GT(Distance(p.Ragdoll[0].X, p.Ragdoll[0].Y, 1234.9f, 2000.2f), 10) << c.what;
  }
}

TEST_F(RagdollTest, DeadCarrierDropsTheFlagOnce) {
  struct Case {
    const char* what;
    bool localGame;
    int32_t id;
    int32_t flag;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"red flag", true, 1000, 0, "line 51"},
      {"blue flag", true, 1000, 1, "line 52"},
      {"network game", false, 1000, 0, ""},
      {"free entry beside a free flag", true, -1, 0, ""},
  };
  for (const auto& c : cases) {
    w->LocalGame = c.localGame;
    w->Match.PlayerList[0].Id = c.id;
    w->Match.Flags = {TFlag{0, 100, 100}, TFlag{1, 200, 200}};
    TFlag& flag = w->Match.Flags[size_t(c.flag)];
    flag.Carrier = c.id;
    flag.X = 700;
    flag.Y = 800;
    w->Match.CentreText.clear();
    w->Match.CentreTicks = 0;
    UpdateDeadPlayer(*w, Dead(), true, false, 0);
    const bool drops = !c.line.empty();
    EXPECT_EQ(w->Match.CentreText, c.line) << c.what;
    EXPECT_EQ(w->Match.CentreTicks, drops ? 120 : 0) << c.what;
    EXPECT_EQ(flag.Carrier, drops ? -1 : c.id) << c.what;
    EXPECT_EQ(flag.X, 700) << c.what;  // it lies where the carrier fell
    EXPECT_EQ(flag.Y, 800) << c.what;
    EXPECT_EQ(w->Match.Flags[size_t(1 - c.flag)].Carrier, -1) << c.what;

    w->Match.CentreText.clear();
    w->Match.CentreTicks = 0;
    UpdateDeadPlayer(*w, Dead(), true, false, 0);
    EXPECT_EQ(w->Match.CentreText, "") << c.what;
    EXPECT_EQ(w->Match.CentreTicks, 0) << c.what;
  }
}

}  // namespace
