#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FakeServices.h"
#include "MapFixture.h"
#include "world/Collision.h"
#include "world/Geometry.h"
#include "world/Map.h"
#include "world/WeaponTable.h"
#include "world/World.h"

namespace {

// DirectInput codes bound to the actions in these tests.
constexpr int32_t kForward = 17, kBackward = 31, kLeft = 30, kRight = 32;
constexpr int32_t kNocto = 49, kGrenade = 34, kSuicide = 25, kReload = 19, kPrev = 16, kNext = 18;
// Number keys: scan code 2 is the key 1, 11 the key 0, 12 minus.
constexpr int32_t NumberKey(int32_t n) { return n == 0 ? 11 : n + 1; }
constexpr int32_t kMinus = 12;

constexpr int32_t kIntervals[] = {0, 4, 4, 0, 2, 10, 4, 90, 8, 20};

std::string I16(int32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string F32(float f) {
  const uint32_t u = std::bit_cast<uint32_t>(f);
  return {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
}

struct NumberedLines : TLanguage {
  std::string Line(int32_t n) override { return "line " + std::to_string(n); }
};

// Remembers every code the world asked about.
struct LoggingInput : FakeInput {
  std::vector<int32_t> downAsked, pressedAsked;
  bool KeyDown(int32_t k) override {
    downAsked.push_back(k);
    return FakeInput::KeyDown(k);
  }
  bool KeyPressed(int32_t k) override {
    pressedAsked.push_back(k);
    return FakeInput::KeyPressed(k);
  }
};

// A network game with the local user in slot 0, on an empty map unless a
// test loads one.
struct Game {
  std::unique_ptr<TWorld> w = std::make_unique<TWorld>();
  LoggingInput input;
  FakeNet net;
  FakeFrontEnd front;
  RecordingRender render;
  NumberedLines language;
  TSeededRandom random{7};

  Game() {
    w->Services.Input = &input;
    w->Services.Net = &net;
    w->Services.FrontEnd = &front;
    w->Services.Render = &render;
    w->Services.Language = &language;
    w->Services.RandomOverride = &random;
    w->InGame = true;
    w->Match.MyId = 1000;
    w->Match.LocalSlot = 0;
    input.keys = {{TAction::WalkForward, kForward}, {TAction::WalkBackward, kBackward},
                  {TAction::WalkLeft, kLeft},       {TAction::WalkRight, kRight},
                  {TAction::Nocto, kNocto},         {TAction::Grenade, kGrenade},
                  {TAction::Suicide, kSuicide},     {TAction::ReloadWeapon, kReload},
                  {TAction::PrevWeapon, kPrev},     {TAction::NextWeapon, kNext}};
    input.cursorX = 320;
    input.cursorY = 140;  // straight above the player's screen position
  }

  TPlayer& P(int32_t slot = 0) { return w->Match.Players[size_t(slot)]; }

  // Alive at (x, y) with the weapon selected and plenty in its magazine.
  TPlayer& Place(int32_t slot, float x, float y, int32_t weapon = 1, int32_t clip = 1000) {
    TPlayer& p = P(slot);
    p = TPlayer{};
    p.Absent = 0;
    p.Dead = 0;
    p.X = x;
    p.Y = y;
    p.Weapon = uint8_t(weapon);
    p.RopeReturnWeapon = weapon;
    p.WeaponSlots[0].Owned = 1;
    p.WeaponSlots[0].Clip = 1;
    if (weapon >= 1 && weapon <= 9) {
      p.WeaponSlots[size_t(weapon)].Owned = 1;
      p.WeaponSlots[size_t(weapon)].Clip = clip;
    }
    if (slot == 0) {
      // The player in the middle of the screen.
      w->Match.CameraX = x - 320;
      w->Match.CameraY = y - 240;
      // The aim point as the last tick left it: the cursor.
      p.AimX = input.cursorX;
      p.AimY = input.cursorY;
    }
    return p;
  }

  // One update of the local user.
  void Tick(int32_t slot = 0) { UpdatePlayer(*w, P(slot), true, false, slot); }

  void Hold(std::initializer_list<int32_t> keys) {
    input.down = keys;
    input.pressed.clear();
  }
  void Press(std::initializer_list<int32_t> keys) {
    input.down = keys;
    input.pressed = keys;
  }
  void Fire(bool held) {
    if (held) input.buttons = {0};
    else input.buttons.clear();
  }

  // Weapon kinds of the msgShot datagrams sent so far.
  std::vector<int32_t> ShotWeapons() const {
    std::vector<int32_t> kinds;
    for (const auto& d : net.datagrams)
      if (d.size() == 24 && d.substr(0, 2) == I16(6)) kinds.push_back(int16_t(uint8_t(d[14]) | uint8_t(d[15]) << 8));
    return kinds;
  }
};

// A dry map with a square block (x 2100..2300, y 1900..2100) and a wedge
// whose slanted face runs from (2800, 1200) to (3200, 800).
void LoadWalls(const MapFixture& fx, TWorld& w) {
  fx.WriteGrid("walls", TMapGrid{});
  fx.WriteIni("walls",
              "[Object_0]\r\nname=Block\r\nxpos=2200\r\nypos=2000\r\n"
              "[Object_1]\r\nname=Wedge\r\nxpos=3000\r\nypos=1000\r\n");
  fx.WriteObject("Block", {WallFace(-2, 2, 0, 0, 1)}, {{-100, -100, 100, -100, 100, 100}, {-100, -100, 100, 100, -100, 100}});
  fx.WriteObject("Wedge", {WallFace(-4, 4, 0, 0, 1)}, {{-200, 200, 200, -200, 200, 200}});
  fx.Use(w);
  LoadMap(w, "walls");
}

TEST(Player, WalkingAcceleratesByAxisAndDiagonal) {
  const float d = 0.6f * 0.7071f;
  struct Case {
    std::initializer_list<int32_t> keys;
    float vx, vy;
  };
  const Case cases[] = {
      {{kForward}, 0, -0.6f},       {{kBackward}, 0, 0.6f},        {{kLeft}, -0.6f, 0},
      {{kRight}, 0.6f, 0},          {{kForward, kLeft}, -d, -d},   {{kBackward, kRight}, d, d},
      {{kForward, kBackward}, 0, 0}, {{}, 0, 0},
  };
  for (const auto& c : cases) {
    Game g;
    g.Place(0, 2000, 2000);
    g.Hold(c.keys);
    g.Tick();
    EXPECT_NEAR(g.P().VelX, c.vx, 1e-6) << c.keys.size();
    EXPECT_NEAR(g.P().VelY, c.vy, 1e-6) << c.keys.size();
    EXPECT_EQ(g.P().Moving, c.keys.size() > 0);
    // The velocity of this tick moves the player in the next one.
    g.Hold({});
    g.Tick();
    EXPECT_NEAR(g.P().X, 2000 + c.vx, 1e-3);
    EXPECT_NEAR(g.P().Y, 2000 + c.vy, 1e-3);
  }
}

TEST(Player, FrictionAndStopping) {
  struct Case {
    int32_t weapon;
    bool sliding, moving;
    float v;       // both axes
    float factor;  // expected velocity / v
  };
  const Case cases[] = {
      {1, false, false, 3, 0.9f},         {8, false, false, 3, 0.9f * 0.95f}, {1, true, false, 4, 0.98f},
      {1, false, false, 0.6f, 0},         {1, false, true, 0.6f, 0.9f},       {1, true, false, 0.6f, 0.98f},
  };
  for (const auto& c : cases) {
    Game g;
    TPlayer& p = g.Place(0, 2000, 2000, c.weapon);
    p.VelX = p.VelY = c.v;
    p.Sliding = c.sliding;
    p.SlideTimer = 30;
    p.Moving = c.moving;
    g.Tick();
    EXPECT_NEAR(p.VelX, c.v * c.factor, 1e-5) << c.weapon << c.sliding << c.moving << c.v;
    EXPECT_NEAR(p.VelY, c.v * c.factor, 1e-5);
  }
}

TEST(Player, SlidingEndsBelowSpeedFiveOrWhenItsTimerRunsOut) {
  struct Case {
    float v;
    int32_t timer;
    bool sliding;
  };
  for (const Case& c : {Case{6, 10, true}, Case{5, 10, false}, Case{8, 1, false}}) {
    Game g;
    TPlayer& p = g.Place(0, 2000, 2000);
    p.VelX = c.v;
    p.Sliding = 1;
    p.SlideTimer = c.timer;
    g.Tick();
    EXPECT_EQ(p.Sliding, c.sliding) << c.v << " " << c.timer;
  }
}

TEST(Player, DoubleTapDashesOnlyInsideItsWindow) {
  struct Case {
    int32_t key;
    int32_t gap;  // ticks between the two presses
    uint8_t bit;  // 0: no dash
    float dx, dy;
  };
  const Case cases[] = {
      {kForward, 3, mkForward, 0, -1}, {kLeft, 9, mkLeft, -1, 0},  {kForward, 2, 0, 0, -1},
      {kRight, 10, 0, 1, 0},           {kBackward, 6, mkBackward, 0, 1},
  };
  for (const auto& c : cases) {
    Game g;
    TPlayer& p = g.Place(0, 2000, 2000);
    g.Press({c.key});
    g.Tick();
    g.Hold({});
    for (int32_t t = 1; t < c.gap; ++t) g.Tick();
    EXPECT_TRUE(g.net.datagrams.empty());
    // The first tap's speed has died away by now: the second press starts from rest.
    g.Press({c.key});
    g.Tick();
    const float speed = c.bit ? 6.6f : 0.6f;
    EXPECT_NEAR(p.VelX, c.dx * speed, 1e-5) << c.key << " " << c.gap;
    EXPECT_NEAR(p.VelY, c.dy * speed, 1e-5) << c.key << " " << c.gap;
    EXPECT_EQ(p.Dash, c.bit);
    EXPECT_EQ(p.Sliding, c.bit != 0);
    EXPECT_EQ(p.SlideTimer, c.bit ? 15 : 0);
    if (c.bit) {
      ASSERT_EQ(g.net.datagrams.size(), 1u);
      EXPECT_EQ(g.net.datagrams[0], I16(41) + I16(1000) + std::string(1, char(c.bit)));
    } else {
      EXPECT_TRUE(g.net.datagrams.empty());
    }
    // A sliding player steers by the keys but not beyond 8 px a tick.
    if (c.bit) {
      g.Hold({c.key});
      for (int32_t t = 0; t < 6; ++t) g.Tick();
      EXPECT_LE(std::fabs(p.VelX) + std::fabs(p.VelY), 8.6f);
    }
  }
}

TEST(Player, WallsKeepOnlyTheVelocityAlongThem) {
  MapFixture fx;
  struct Case {
    float x, y, vx, vy;
    float keptX, keptY;  // the velocity left before friction
  };
  const Case cases[] = {
      {2096, 2000, 5, 3, 0, 3},    // into the block's left face
      {2200, 2104, -2, -6, -2, 0},  // into its bottom face
  };
  for (const auto& c : cases) {
    Game g;
    LoadWalls(fx, *g.w);
    ASSERT_EQ(g.w->Map.WorldObjects.size(), 2u);
    TPlayer& p = g.Place(0, c.x, c.y);
    p.VelX = c.vx;
    p.VelY = c.vy;
    p.Moving = 1;
    g.Tick();
    EXPECT_GE(CountProbeHits(*g.w), 1);
    EXPECT_NEAR(p.VelX, c.keptX * 0.9f, 0.02) << c.x << "," << c.y;
    EXPECT_NEAR(p.VelY, c.keptY * 0.9f, 0.02) << c.x << "," << c.y;
    EXPECT_FALSE(IsSolidAt(*g.w, p.X, p.Y));
  }
  // In open space no probe touches anything.
  Game g;
  LoadWalls(fx, *g.w);
  g.Place(0, 1000, 1000).VelX = 5;
  g.Tick();
  EXPECT_EQ(CountProbeHits(*g.w), 0);
  EXPECT_FLOAT_EQ(g.P().X, 1005);
}

TEST(Player, WalkingIntoWallsNeverEntersThem) {
  MapFixture fx;
  struct Case {
    float x, y;
    std::initializer_list<int32_t> keys;
  };
  const Case cases[] = {
      {2000, 2000, {kRight}},        {2000, 1950, {kRight, kBackward}}, {2300, 2250, {kForward, kLeft}},
      {2700, 1100, {kRight}},        {2750, 900, {kRight, kBackward}},  {3100, 1300, {kForward}},
  };
  for (const auto& c : cases) {
    Game g;
    LoadWalls(fx, *g.w);
    TPlayer& p = g.Place(0, c.x, c.y);
    ASSERT_FALSE(IsSolidAt(*g.w, p.X, p.Y));
    int32_t touching = 0;
    for (int32_t t = 0; t < 100; ++t) {
      // Dash now and then to hit harder.
      if (t % 7 == 0) g.Press(c.keys);
      else g.Hold(c.keys);
      g.Tick();
      ASSERT_FALSE(IsSolidAt(*g.w, p.X, p.Y)) << c.x << "," << c.y << " tick " << t << " at " << p.X << "," << p.Y;
      touching += CountProbeHits(*g.w) > 0;
    }
    EXPECT_GT(touching, 0) << c.x << "," << c.y;
  }
}

// Fire held ('H') or not ('.') tick by tick.
TEST(Player, WeaponsFireAtTheirIntervals) {
  struct Case {
    int32_t weapon;
    std::string pattern;
    std::vector<int32_t> shots;  // ticks with a shot
    uint8_t mutators = 0;
  };
  const std::string h13(13, 'H');
  const std::vector<Case> cases = {
      {1, h13, {0, 4, 8, 12}},
      {2, h13, {0, 4, 8, 12}},
      {6, h13, {0, 4, 8, 12}},
      {8, std::string(20, 'H'), {0, 8, 16}},
      {9, std::string(45, 'H'), {0, 20, 40}},
      // Semi-automatic: once per press.
      {4, h13, {0}},
      {4, "HHHHH.HHHHH", {0, 7}},
      {5, h13, {0}},
      {5, "HHH." + std::string(12, 'H'), {0, 13}},
      // Charged: 20 ticks of trigger; letting go earlier fires nothing.
      {3, std::string(45, 'H'), {19, 39}},
      {3, std::string(19, 'H') + "." + std::string(20, 'H'), {39}},
      {7, std::string(135, 'H'), {19, 129}},
      // The knife stabs once per press, and nothing else fires.
      {1, std::string(12, 'H') + ".H", {0, 13}, mutKnifeEncounter},
      {1, std::string(12, 'H') + "HH", {0}, mutKnifeEncounter},
      {2, h13, {}, mutKnifeEncounter},
  };
  for (const auto& c : cases) {
    Game g;
    g.w->Match.MutatorFlags = c.mutators;
    TPlayer& p = g.Place(0, 2000, 2000, c.weapon);
    p.FireCooldown = kIntervals[size_t(c.weapon)];  // ready to fire
    std::vector<int32_t> shots;
    for (size_t t = 0; t < c.pattern.size(); ++t) {
      g.Fire(c.pattern[t] == 'H');
      const size_t before = g.net.datagrams.size();
      g.Tick();
      if (g.net.datagrams.size() > before) shots.push_back(int32_t(t));
    }
    EXPECT_EQ(shots, c.shots) << "weapon " << c.weapon << " " << c.pattern;
    const int32_t kind = c.mutators & mutKnifeEncounter ? 24 : c.weapon;
    for (int32_t k : g.ShotWeapons()) EXPECT_EQ(k, kind);
    if (!(c.mutators & mutKnifeEncounter)) {
      EXPECT_EQ(p.WeaponSlots[size_t(c.weapon)].Clip, 1000 - int32_t(shots.size()));
    }
  }
}

TEST(Player, AShotSetsCooldownRecoilAndSpread) {
  struct Case {
    int32_t weapon;
    int32_t ticks;  // until the first shot
    int32_t cooldown, spread;
    float recoil;
  };
  // A recoil sets the player moving, and moving adds 7 to the spread up to 30.
  const Case cases[] = {
      {1, 1, 0, 10, 0}, {2, 1, 0, 10, 0}, {3, 20, 0, 0, 0},      {4, 1, 3, 10, 0},      {5, 1, 11, 30, 3},
      {6, 1, 0, 12, 0}, {7, 20, 0, 40, 0}, {8, 1, 0, 15 + 7, 3}, {9, 1, 0, 10 + 7, 3},
  };
  for (const auto& c : cases) {
    Game g;
    TPlayer& p = g.Place(0, 2000, 2000, c.weapon);
    p.FireCooldown = kIntervals[size_t(c.weapon)];
    g.Fire(true);
    for (int32_t t = 0; t < c.ticks; ++t) g.Tick();
    ASSERT_EQ(g.ShotWeapons(), std::vector<int32_t>{c.weapon});
    EXPECT_EQ(p.FireInterval, kIntervals[size_t(c.weapon)]);
    EXPECT_EQ(p.FireCooldown, c.cooldown) << c.weapon;
    EXPECT_EQ(p.Spread, c.spread) << c.weapon;
    EXPECT_NEAR(p.VelX, -c.recoil * SinDeg(p.AimAngle), 1e-5) << c.weapon;
    EXPECT_NEAR(p.VelY, -c.recoil * CosDeg(p.AimAngle), 1e-5) << c.weapon;
  }
  // Spread stops at 100, and the shot angle strays by at most 15 degrees there.
  Game g;
  TPlayer& p = g.Place(0, 2000, 2000, 8);
  p.FireCooldown = 8;
  p.Spread = 95;
  g.Fire(true);
  for (int32_t t = 0; t <= 80; ++t) {
    const size_t before = g.net.datagrams.size();
    g.Tick();
    EXPECT_EQ(p.Spread, 100);
    if (g.net.datagrams.size() == before) continue;
    const std::string& d = g.net.datagrams.back();
    const float angle = std::bit_cast<float>(uint32_t(uint8_t(d[16])) | uint32_t(uint8_t(d[17])) << 8 |
                                             uint32_t(uint8_t(d[18])) << 16 | uint32_t(uint8_t(d[19])) << 24);
    EXPECT_LE(AngleDiff(angle, p.AimAngle), 15.0f);
  }
  EXPECT_EQ(g.net.datagrams.size(), 11u);
}

TEST(Player, ShotMessageIsByteExact) {
  Game g;
  g.w->GameClockTenths = 123;
  TPlayer& p = g.Place(0, 2000, 1500, 1);
  p.FireCooldown = 4;
  g.Fire(true);
  g.Tick();
  // Weapon 1 is held in one hand: aimed from the body straight at the cursor above.
  EXPECT_NEAR(p.AimAngle, 180, 1e-3);
  ASSERT_EQ(g.net.datagrams.size(), 1u);
  const int32_t id = g.w->Match.ShotIdCounter > 0 ? g.w->Match.ShotIdCounter : -1;  // as FireWeapon gave it
  EXPECT_EQ(g.net.datagrams[0], I16(6) + I16(1000) + F32(2000) + F32(1500) + I16(id) + I16(1) + F32(p.AimAngle) +
                                    F32(12.3f));
  // Disconnected: nothing goes out.
  g.net.connected = false;
  p.FireCooldown = 4;
  g.Tick();
  EXPECT_EQ(g.net.datagrams.size(), 1u);
  EXPECT_EQ(p.WeaponSlots[1].Clip, 998);
}

TEST(Player, TwoHandedWeaponsAimFromTheSide) {
  Game g;
  TPlayer& p = g.Place(0, 2000, 2000, 6);
  g.Tick();
  // From 8 px to the side of the body, 100 px below the cursor.
  EXPECT_NEAR(p.AimAngle, 180 + std::atan2(8.0, 100.0) * 180 / 3.14159265358979, 0.01);
  EXPECT_TRUE(IsOneHandedWeapon(1));
  EXPECT_TRUE(IsOneHandedWeapon(4));
  EXPECT_FALSE(IsOneHandedWeapon(6));
  EXPECT_FALSE(IsOneHandedWeapon(0));
}

// The player's screen position is taken with the zoom of the last frame,
// not with the one the tick has eased on since.
TEST(Player, AimUsesTheZoomOfTheLastFrame) {
  const struct {
    float viewZoom, zoom;
  } cases[] = {{1.0f, 0.9f}, {0.8f, 0.802f}, {0.7f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    Game g;
    TPlayer& p = g.Place(0, 2000, 2000, 1);
    g.w->Match.ViewZoom = c.viewZoom;
    g.w->Match.Zoom = c.zoom;
    // The player drawn in the middle of the screen, the cursor 100 px above it.
    g.w->Match.CameraX = 2000 * c.viewZoom - 320;
    g.w->Match.CameraY = 2000 * c.viewZoom - 240;
    g.Tick();
    EXPECT_NEAR(p.AimAngle, 180, 0.01);
  }
}

TEST(Player, GrenadeNeedsItsTimer) {
  Game g;
  TPlayer& p = g.Place(0, 2000, 2000);
  p.GrenadeTimer = 399;
  g.Hold({kGrenade});
  g.Tick();
  EXPECT_EQ(g.ShotWeapons(), std::vector<int32_t>{wpnGrenade});
  EXPECT_EQ(p.GrenadeTimer, 0);
  for (int32_t t = 0; t < 399; ++t) g.Tick();
  EXPECT_EQ(g.ShotWeapons().size(), 1u);
  g.Tick();
  EXPECT_EQ(g.ShotWeapons().size(), 2u);
  // Not under insta-gib, not during spawn protection.
  for (uint8_t mut : {mutInstaGib, uint8_t(0)}) {
    Game o;
    o.w->Match.MutatorFlags = mut;
    TPlayer& q = o.Place(0, 2000, 2000);
    q.SpawnProtection = mut ? 0 : 5;
    o.Hold({kGrenade});
    o.Tick();
    EXPECT_TRUE(o.net.datagrams.empty());
  }
}

// Magazine sizes come from the weapon table; until it is in place these skip.
bool MagazinesKnown() { return WeaponClipSize(1) != 0; }

TEST(Player, ReloadStartValuesAndTheQuickReload) {
  if (!MagazinesKnown()) GTEST_SKIP() << "weapon table not in place";
  const int32_t magazine[] = {0, 16, 20, 1, 17, 7, 32, 7, 100, 10};
  const int32_t start[] = {0, -60, -80, -160, -60, -80, -80, -90, -90, -60};
  for (int32_t wpn = 1; wpn <= 9; ++wpn)
    for (int32_t regen : {0, 100}) {
      Game g;
      TPlayer& p = g.Place(0, 2000, 2000, wpn, 0);
      p.WeaponSlots[size_t(wpn)].Reserve = 208;
      p.Regeneration = regen;
      g.Tick();
      const int32_t expected = regen ? start[wpn] / 4 : start[wpn];
      EXPECT_EQ(p.FireCooldown, expected) << wpn << " " << regen;
      EXPECT_EQ(p.ReloadLength, expected);
      EXPECT_EQ(p.WeaponSlots[size_t(wpn)].Clip, magazine[wpn]);
      EXPECT_EQ(p.WeaponSlots[size_t(wpn)].Reserve, 208 - magazine[wpn]);
      // The reload effect goes out only at the normal speed.
      EXPECT_EQ(g.ShotWeapons(), regen ? std::vector<int32_t>{} : std::vector<int32_t>{wpn + AltFireOffset});
    }
}

TEST(Player, ReloadKeyFillsWhatTheReserveAllows) {
  if (!MagazinesKnown()) GTEST_SKIP() << "weapon table not in place";
  struct Case {
    int32_t clip, reserve;
    bool key;
    int32_t clipAfter, reserveAfter;
  };
  const Case cases[] = {
      {3, 10, true, 13, 0}, {3, 100, true, 16, 87}, {3, 100, false, 3, 100}, {16, 100, true, 16, 100},
      {0, 0, true, 0, 0},   {0, 208, false, 16, 192},  // the first reload after a spawn
  };
  for (const auto& c : cases) {
    Game g;
    TPlayer& p = g.Place(0, 2000, 2000, 1, c.clip);
    p.WeaponSlots[1].Reserve = c.reserve;
    if (c.key) g.Hold({kReload});
    g.Tick();
    EXPECT_EQ(p.WeaponSlots[1].Clip, c.clipAfter) << c.clip << " " << c.reserve << " " << c.key;
    EXPECT_EQ(p.WeaponSlots[1].Reserve, c.reserveAfter);
  }
}

TEST(Player, TheWheelAndKeysCycleOwnedWeaponsNeverTheRope) {
  struct Case {
    std::vector<int32_t> owned;
    int32_t start;
    int32_t accum, jump;
    std::vector<int32_t> seen;  // weapon after each tick
  };
  const std::vector<Case> cases = {
      {{1, 4, 6}, 1, 3, 2, {4, 6, 1, 4}},
      {{1, 4, 6}, 1, -3, 2, {6, 4, 1, 6}},
      {{1, 4, 6}, 4, 2, 2, {4, 4}},    // not beyond the setting
      {{1, 4, 6}, 4, -2, 2, {4, 4}},
      {{9}, 9, 5, 0, {9, 9}},
      {{2, 9}, 0, 1, 0, {2, 9}},       // from the rope onwards
      {{}, 1, 3, 2, {1, 1}},           // nothing to cycle to: stays
      {{}, 1, -3, 2, {1, 1}},
  };
  for (const auto& c : cases) {
    Game g;
    TPlayer& p = g.Place(0, 2000, 2000, c.start);
    p.WeaponSlots[1].Owned = 0;
    for (int32_t wpn : c.owned) {
      p.WeaponSlots[size_t(wpn)].Owned = 1;
      p.WeaponSlots[size_t(wpn)].Clip = 5;
    }
    g.input.wheelAccum = c.accum;
    g.input.wheelJump = c.jump;
    std::vector<int32_t> seen;
    for (size_t t = 0; t < c.seen.size(); ++t) {
      g.Tick();
      seen.push_back(p.Weapon);
    }
    EXPECT_EQ(seen, c.seen) << c.start << " " << c.accum;
  }
  // The keys act once per press.
  Game g;
  TPlayer& p = g.Place(0, 2000, 2000, 1);
  for (int32_t wpn : {4, 6}) p.WeaponSlots[size_t(wpn)] = {1, 0, 5, 0, 0};
  std::vector<int32_t> seen;
  for (auto keys : {std::set<int32_t>{kNext}, {kNext}, {kNext}, {}, {kNext}, {kPrev}, {kPrev}, {}, {kPrev}}) {
    g.input.down = keys;
    g.Tick();
    seen.push_back(p.Weapon);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{4, 4, 4, 4, 6, 4, 4, 4, 1}));
}

TEST(Player, SwitchingKeepsEachWeaponsCooldown) {
  struct Case {
    int32_t from;
    int32_t cooldown;
    int32_t savedAfter;   // the old slot's SavedCooldown (-1000: not touched)
    int32_t cooldownAfter;
    int32_t ropeReturn;
  };
  const Case cases[] = {
      {1, -30, -29, -7, 1},  // a reload in progress goes along with its weapon
      {1, 4, 0, -7, 1},
      {0, 2, -1000, 3, 0},   // from the rope: its return weapon is let go
  };
  for (const auto& c : cases) {
    Game g;
    TPlayer& p = g.Place(0, 2000, 2000, c.from);
    p.RopeReturnWeapon = 1;
    p.WeaponSlots[1] = {1, 0, 5, -1000, -1000};
    p.FireCooldown = c.cooldown;
    p.ReloadLength = -60;
    p.WeaponSlots[4] = {1, 0, 5, -7, -20};
    g.Hold({NumberKey(4)});
    g.Tick();
    EXPECT_EQ(p.Weapon, 4);
    EXPECT_EQ(p.WeaponSlots[1].SavedCooldown, c.savedAfter) << c.from << " " << c.cooldown;
    EXPECT_EQ(p.WeaponSlots[1].SavedReloadLength, c.savedAfter == -1000 ? -1000 : -60);
    EXPECT_EQ(p.FireCooldown, c.cooldownAfter);
    EXPECT_EQ(p.ReloadLength, c.from ? -20 : -60);
    EXPECT_EQ(p.RopeReturnWeapon, c.ropeReturn);
  }
  // Number keys select only owned weapons, and only with the radio menu shut.
  Game g;
  TPlayer& p = g.Place(0, 2000, 2000, 1);
  g.Hold({NumberKey(5)});
  g.Tick();
  EXPECT_EQ(p.Weapon, 1);
  p.WeaponSlots[5].Owned = 1;
  g.w->Match.RadioMenuState = 2;
  g.Tick();
  EXPECT_EQ(p.Weapon, 1);
  g.w->Match.RadioMenuState = 0;
  g.Tick();
  EXPECT_EQ(p.Weapon, 5);
}

TEST(Player, RewardsOfAFullMeter) {
  struct Case {
    int32_t key;
    int32_t meter;
    bool owned;  // the reward weapon owned before, with 3 rounds
    bool latch;  // NumberKeyLatch
    int32_t weapon, rounds, meterAfter, armour, regeneration;
  };
  const Case cases[] = {
      {NumberKey(7), 100, false, false, 7, 14, 0, 0, 0},
      {NumberKey(7), 100, true, false, 7, 17, 0, 0, 0},
      {NumberKey(7), 60, false, false, 1, 0, 60, 0, 0},
      {NumberKey(7), 60, true, false, 7, 3, 60, 0, 0},
      {NumberKey(7), 100, false, true, 1, 0, 100, 0, 0},
      {NumberKey(8), 100, false, false, 8, 50, 0, 0, 0},
      {NumberKey(9), 100, true, false, 9, 53, 0, 0, 0},
      {NumberKey(0), 100, false, false, 1, 0, 0, 250, 0},
      {NumberKey(0), 99, false, false, 1, 0, 99, 0, 0},
      {kMinus, 100, false, false, 1, 0, 0, 0, 1200},
      {kMinus, 60, false, false, 1, 0, 60, 0, 0},
  };
  for (const auto& c : cases) {
    Game g;
    TPlayer& p = g.Place(0, 2000, 2000, 1);
    p.BonusMeter = c.meter;
    g.w->Match.NumberKeyLatch = c.latch;
    const int32_t reward = c.key == NumberKey(8) ? 8 : c.key == NumberKey(9) ? 9 : 7;
    if (c.owned) p.WeaponSlots[size_t(reward)] = {1, 3, 0, 0, 0};
    g.Hold({c.key});
    g.Tick();
    const TWeaponSlot& s = p.WeaponSlots[size_t(reward)];
    EXPECT_EQ(p.Weapon, c.weapon) << c.key << " " << c.meter;
    EXPECT_EQ(s.Reserve + s.Clip, c.rounds) << c.key << " " << c.meter;
    EXPECT_EQ(s.Owned, c.owned || c.rounds > 0);
    EXPECT_EQ(p.BonusMeter, c.meterAfter);
    EXPECT_EQ(p.Armour, c.armour);
    EXPECT_EQ(p.Regeneration, c.regeneration);
    EXPECT_EQ(g.net.queued,
              c.regeneration ? std::vector<std::string>{I16(26) + I16(1000)} : std::vector<std::string>{});
  }
  // Bots never spend the meter.
  Game g;
  g.w->LocalGame = true;
  TPlayer& bot = g.Place(3, 2000, 2000, 1);
  bot.BonusMeter = 100;
  g.Hold({NumberKey(7), NumberKey(0), kMinus});
  UpdatePlayer(*g.w, bot, true, true, 3);
  EXPECT_EQ(bot.BonusMeter, 100);
  EXPECT_EQ(bot.Armour, 0);
}

TEST(Player, SuicideCostsFragsAndAFullMeterNukes) {
  struct Case {
    int32_t gameType;
    bool local;
    int32_t frags, meter, health;
    int32_t fragsAfter;
    bool nuke;
  };
  const Case cases[] = {
      {0, true, 5, 100, 100, 2, true},   {0, true, 2, 100, 100, 1, false}, {0, true, 1, 100, 100, 0, false},
      {0, true, 5, 100, 99, 4, false},   {1, false, 5, 100, 100, 2, true}, {2, false, 5, 100, 100, 5, true},
      {2, false, 1, 100, 100, 1, true},  {0, false, 0, 0, 100, 0, false},  {1, false, 0, 100, 100, 0, false},
  };
  for (const auto& c : cases) {
    Game g;
    g.w->GameType = c.gameType;
    g.w->LocalGame = c.local;
    TPlayer& p = g.Place(0, 2000, 2000);
    p.BonusMeter = c.meter;
    p.Health = int8_t(c.health);
    (c.local ? g.w->Match.PlayerList[0].Score : g.w->Match.MyFrags) = c.frags;
    g.Hold({kSuicide});
    g.Tick();
    EXPECT_TRUE(p.Dead);
    EXPECT_EQ(c.local ? g.w->Match.PlayerList[0].Score : g.w->Match.MyFrags, c.fragsAfter)
        << c.gameType << " " << c.frags << " " << c.meter << " " << c.health;
    EXPECT_EQ(g.ShotWeapons(), c.nuke ? std::vector<int32_t>{wpnNuclearSuicide} : std::vector<int32_t>{});
    EXPECT_EQ(p.BonusMeter, 0);
    EXPECT_EQ(g.w->Match.CentreText, "line 77");
    EXPECT_EQ(g.w->Match.CentreTicks, 120);
  }
}

// A weapon id from the network beyond the slots: nothing indexes by it.
TEST(Player, AWeaponOutsideTheSlotsDoesNothing) {
  Game g;
  TPlayer& p = g.Place(0, 2000, 2000, 1);
  p.WeaponSlots[2] = {1, 50, 0, 0, 0};
  p.Weapon = 23;
  p.FireCooldown = 0;
  const auto slots = p.WeaponSlots;
  g.input.wheelAccum = 5;
  for (int32_t t = 0; t < 40; ++t) {
    g.Fire(true);
    g.Hold(t % 2 ? std::initializer_list<int32_t>{kReload, kNext, kGrenade} : std::initializer_list<int32_t>{kPrev});
    g.Tick();
  }
  EXPECT_EQ(p.Weapon, 23);
  EXPECT_EQ(p.FireInterval, 0);
  EXPECT_EQ(g.ShotWeapons(), std::vector<int32_t>{wpnGrenade});  // the grenade is no weapon slot
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(p.WeaponSlots[i].Clip, slots[i].Clip);
    EXPECT_EQ(p.WeaponSlots[i].Reserve, slots[i].Reserve);
  }
  // The same player seen from the network.
  g.w->Match.LocalSlot = 5;
  UpdatePlayer(*g.w, p, false, false, 0);
  EXPECT_EQ(p.Weapon, 23);
}

TEST(Player, KeyCodesOutsideTheirRangeReadAsNotHeld) {
  struct Case {
    int32_t code;
    bool held;
  };
  const Case cases[] = {{17, true},   {255, true},  {1, true},      {-1, true},  {-3, true}, {0, false},
                        {256, false}, {-4, false},  {100000, false}, {INT32_MIN, false}};
  for (const auto& c : cases) {
    Game g;
    g.input.keys[TAction::WalkForward] = c.code;
    TPlayer& p = g.Place(0, 2000, 2000);
    // Two taps in the dash window: a mouse button code is held but never "pressed".
    g.Press({c.code});
    g.Tick();
    g.Hold({});
    for (int32_t t = 0; t < 3; ++t) g.Tick();
    g.Press({c.code});
    g.Tick();
    EXPECT_EQ(p.Moving, c.held) << c.code;
    EXPECT_EQ(p.Dash != 0, c.code >= 1 && c.code <= 255) << c.code;
    for (int32_t k : g.input.downAsked) EXPECT_TRUE((k >= 1 && k <= 255) || (k >= -3 && k <= -1)) << k;
    for (int32_t k : g.input.pressedAsked) EXPECT_TRUE(k >= 1 && k <= 255) << k;
  }
}

TEST(Player, TheLocalPlayerFreezesWhileMenuOrChatIsOpen) {
  struct Case {
    bool menu, chat;
    int32_t delay;
    int32_t localSlot;
    bool frozen;
  };
  const Case cases[] = {{true, false, 0, 0, true},  {false, true, 0, 0, true}, {false, false, 3, 0, true},
                        {true, false, 0, -1, false}, {false, false, 0, 0, false}};
  for (const auto& c : cases) {
    Game g;
    g.front.menuOpen = c.menu;
    g.front.chatOpen = c.chat;
    g.w->Match.MenuCloseDelay = c.delay;
    g.w->Match.LocalSlot = c.localSlot;
    TPlayer& p = g.Place(0, 2000, 2000, 1);
    p.FireCooldown = 4;
    p.VelX = 4;
    p.BotFire = 1;
    g.Fire(true);
    g.Tick();
    EXPECT_EQ(p.VelX == 0, c.frozen) << c.menu << c.chat << c.delay << c.localSlot;
    EXPECT_EQ(p.X == 2000, c.frozen);
    EXPECT_EQ(g.net.datagrams.empty(), c.frozen);
    EXPECT_EQ(p.BotFire, c.frozen);  // cleared only by a full update
  }
}

TEST(Player, NightVisionTogglesOncePerPress) {
  Game g;
  TPlayer& p = g.Place(0, 2000, 2000);
  g.w->Match.NoctoBattery = 500;
  struct Step {
    bool held;
    int32_t regeneration;
    int32_t battery;
    bool on;
  };
  const Step steps[] = {
      {true, 0, 500, true}, {true, 0, 500, true},   {false, 0, 500, true}, {true, 0, 500, false},
      {false, 0, 120, false}, {true, 0, 120, false}, {false, 0, 500, false}, {true, 50, 500, false},
  };
  for (const auto& s : steps) {
    g.w->Match.NoctoBattery = s.battery;
    p.Regeneration = s.regeneration;
    g.Hold(s.held ? std::initializer_list<int32_t>{kNocto} : std::initializer_list<int32_t>{});
    g.Tick();
    EXPECT_EQ(g.w->Match.NoctoOn, s.on);
  }
  EXPECT_EQ(g.render.lightMaps, std::vector<bool>{true});
  EXPECT_EQ(p.NoctoLatch, 1);
}

TEST(Player, LocalGameFlagCapture) {
  struct Case {
    int32_t team;
    bool homeAway;  // the capturing team's flag is off its base
    std::string centre;
  };
  const Case cases[] = {{1, false, "line 56"}, {0, false, "line 55"}, {1, true, ""}};
  for (const auto& c : cases) {
    Game g;
    g.w->LocalGame = true;
    g.w->Map.FlagBases = {300, 300, 3700, 3700};
    TFlag& home = g.w->Match.Flags[size_t(c.team)];
    TFlag& carried = g.w->Match.Flags[size_t(1 - c.team)];
    home.X = g.w->Map.FlagBases[size_t(2 * c.team)] + (c.homeAway ? 1 : 0);
    home.Y = g.w->Map.FlagBases[size_t(2 * c.team + 1)];
    carried.X = home.X + 30;
    carried.Y = home.Y;
    carried.Carrier = 1000;
    g.w->Match.PlayerList[0].Id = 1000;
    TPlayer& p = g.Place(0, float(carried.X), float(carried.Y));
    p.Team = int8_t(c.team);
    p.BonusMeter = 90;
    g.Tick();
    const bool captured = !c.homeAway;
    EXPECT_EQ(g.w->Match.CentreText, c.centre);
    EXPECT_EQ(carried.Carrier, captured ? -1 : 1000);
    EXPECT_EQ(g.w->Match.PlayerList[0].Score, captured ? 1 : 0);
    EXPECT_EQ(p.BonusMeter, captured ? 100 : 90);
    if (captured) {
      EXPECT_EQ(carried.X, g.w->Map.FlagBases[size_t(2 * (1 - c.team))]);
      EXPECT_EQ(g.w->Match.CentreTicks, 120);
    }
  }
}

TEST(Player, CrowdedPlayersPushApartAndBotsStepAside) {
  struct Case {
    bool bot;
    float vx, vy;
  };
  for (const Case& c : {Case{false, -0.9f, 0}, Case{true, 0, 0.9f}}) {
    Game g;
    g.w->LocalGame = true;
    TPlayer& p = g.Place(1, 2000, 2000);
    p.Moving = 1;
    g.Place(2, 2030, 2000);
    UpdatePlayer(*g.w, p, true, c.bot, 1);
    EXPECT_NEAR(p.VelX, c.vx, 1e-5) << c.bot;
    EXPECT_NEAR(p.VelY, c.vy, 1e-5) << c.bot;
  }
}

TEST(Player, RemotePlayersWalkByTheirMoveKeys) {
  Game g;
  TPlayer& p = g.Place(3, 2000, 2000);
  p.MoveKeys = mkForward | mkLeft;
  p.Dash = mkLeft;
  p.AimX = 2000;
  p.AimY = 2100;
  UpdatePlayer(*g.w, p, false, false, 3);
  const float d = 0.6f * 0.7071f;
  EXPECT_NEAR(p.VelX, -d, 1e-6);
  EXPECT_NEAR(p.VelY, -d, 1e-6);
  EXPECT_TRUE(p.Moving);
  EXPECT_EQ(p.Dash, 0);  // its dashes come by message each time
  EXPECT_EQ(p.Spread, 40);
  EXPECT_NEAR(p.AimAngle, 0, 1e-3);  // towards its aim point below
  EXPECT_TRUE(g.net.datagrams.empty());
}

TEST(Player, WalkAnimation) {
  struct Case {
    std::initializer_list<int32_t> keys;
    uint8_t mode;
    uint8_t frame;  // from 0
  };
  // Aiming up: forward walks along the facing, backward steps back, sideways strafes.
  const Case cases[] = {{{kForward}, 0, 1}, {{kBackward}, 0, 19}, {{kLeft}, 2, 1}, {{kRight}, 1, 1}, {{}, 255, 0}};
  for (const auto& c : cases) {
    Game g;
    TPlayer& p = g.Place(0, 2000, 2000);
    p.VelX = 0;
    g.Hold(c.keys);
    g.Tick();  // gets moving
    p.WalkFrame = 0;
    g.Tick();
    EXPECT_EQ(p.WalkMode, c.mode) << c.keys.size();
    EXPECT_EQ(p.WalkFrame, c.frame) << c.keys.size();
  }
}

}  // namespace
