// The composed frame on the recording device: the order of the layers, the
// conditions of the world's pictures, the head-up display's read-outs and a
// frame without a local player.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "SceneRig.h"
#include "platform/base/Numbers.h"
#include "render/Frame.h"
#include "render/ImageBank.h"
#include "render/RichText.h"
#include "world/WeaponTable.h"

namespace {

using fixture::TQuad;

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

// Dry grey cells without shore waves (a zero cell has wave direction 0).
void PlainMap(TWorld& w) {
  for (auto& column : w.Map.MapGrid)
    for (TMapCell& c : column) {
      c = TMapCell{};
      c.Color = 0x808080;
      c.WaveAngle = -1;
    }
}

// A square object of `half` model units each way round its origin, one
// textured quad, its texture a picture of the bank.
T3DObject Square(TWorld& w, fixture::TFixtureBank& bank, const std::string& name, double x, double y, float half) {
  T3DObject o;
  const float c[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  for (const auto& p : c) o.Vertices.push_back({p[0], p[1], 0, 0x00FFFFFF, (p[0] + half) / (2 * half), (p[1] + half) / (2 * half)});
  o.QuadBounds.push_back({-half, -half, half, half});
  o.MinX = o.MinY = -half;
  o.MaxX = o.MaxY = half;
  o.PosX = x;
  o.PosY = y;
  o.Scale = 1;
  const int32_t image =
      bank.AddImage(fixture::FlatImage(bank.Device, 64, 64, 64, 64, 1, D3DFMT_X8R8G8B8, 0xC0C0C0), name);
  w.ObjectTextures.push_back({image, name, TTextureFormat::Solid});
  o.TextureIndex = int32_t(w.ObjectTextures.size() - 1);
  return o;
}

TPlayer& Spawn(TWorld& w, int32_t slot, float x, float y, int32_t team = -1) {
  TPlayer& p = w.Match.Players[size_t(slot)];
  p = TPlayer{};
  p.Absent = 0;
  p.Dead = 0;
  p.X = x;
  p.Y = y;
  p.Team = int8_t(team);
  return p;
}

struct Frame : ::testing::Test {
  SceneRig s{640, 480, KAV_GAME_DIR "/Fonts"};
  fixture::TFrameFrontEnd front;
  fixture::TLines lang;
  TFrameInput input;
  TFrameResult result;

  void SetUp() override {
    ASSERT_TRUE(s.rig.bank->PFont->Loaded()) << "the baked fonts are missing";
    s.w().Services.FrontEnd = &front;
    s.w().Services.Language = &lang;
    PlainMap(s.w());
    s.rig.clock.tick = 1000;
  }
  fixture::TFixtureBank& bank() { return *s.rig.bank; }
  std::vector<TQuad> Draw() {
    s.ClearLog();
    result = RenderFrame(s.r, input);
    return s.Quads();
  }
  std::vector<fixture::TTextHit> Find(const std::vector<TQuad>& q, std::string_view font, std::string_view text) {
    return fixture::FindText(q, bank(), font, text);
  }
  // A living local player in slot 0 with a loaded rifle, the cursor at (400, 300).
  TPlayer& Local(float x = 320, float y = 240) {
    TPlayer& p = Spawn(s.w(), 0, x, y);
    s.m().LocalSlot = 0;
    p.Weapon = 6;
    p.WeaponSlots[6] = {1, 90, 20, 0, 0};
    p.AimX = 400;
    p.AimY = 300;
    return p;
  }
};

std::vector<const TQuad*> OfBank(const std::vector<TQuad>& quads, int32_t bank) {
  std::vector<const TQuad*> out;
  for (const TQuad& q : quads)
    if (q.Bank == bank) out.push_back(&q);
  return out;
}

size_t CountImage(const std::vector<TQuad>& quads, const std::string& image) {
  return size_t(std::count_if(quads.begin(), quads.end(), [&](const TQuad& q) { return q.Image == image; }));
}

float Width(const TQuad& q) { return q.Corners[1].X - q.Corners[0].X; }

// What layer a quad belongs to, by a picture or a colour only that layer
// uses; "" for the rest.
std::string LayerOf(const TQuad& q) {
  static const std::map<int32_t, std::string> kBanks = {
      {imgTerrain, "terrain"},   {imgBaseRed, "bases"},     {imgBaseBlue, "bases"},     {imgPowerUpPad, "powerups"},
      {imgMedKit, "powerups"},   {imgHole, "early"},        {imgPickupGauss, "dropped"}, {imgWaves, "waves"},
      {img3DGrass, "grass"},     {imgRocket, "shot"},       {imgPalmShadow, "shadow"},  {imgGore, "late"},
      {imgPalmA, "crown"},       {imgPalmB, "crown"},       {imgRainFog, "fog"},        {imgLightning, "lightning"},
      {imgNoise, "noise"},       {imgNokto, "nokto"},       {imgFlagDropped, "glow"},   {imgLocalPlayer, "marker"},
      {imgSayMode, "bubble"}};
  if (auto it = kBanks.find(q.Bank); it != kBanks.end()) return it->second;
  if (q.Image == "ground") return "terrain";
  if (q.Image == "sky" || q.Image == "lightmap") return q.Image;
  if (q.Image == "back" || q.Image == "reach") return "back";
  if (q.Image == "mid" || q.Image == "front" || q.Image == "culled") return q.Image;
  if (q.Image.starts_with("skin ")) return "player";
  if (!q.Image.empty()) return "";
  // Untextured.
  const bool black = std::all_of(q.Colors.begin(), q.Colors.end(), [](uint32_t c) { return (c & 0xFFFFFF) == 0; });
  if (q.Effect == 2 && q.Modulate && black) return "border";
  if (q.Effect == 0) return black ? "border" : "flag";
  if (q.Effect == 1 && q.Colors[2] == 0x808080) return "rain";
  if (q.Effect == 1 && q.Colors[2] == 0x141414) return "scan";
  if (q.Effect == 4 && q.Colors[0] == 0x00FF00) return "green";
  return "";
}

TEST_F(Frame, LayersFollowTheirOrderAndObjectsAreCulledByTheirPlacedBox) {
  TWorld& w = s.w();
  TMatchState& m = s.m();
  w.Map.MapGrid[3][3].WaveAngle = 45;
  w.Map.MapGrid[5][3].Vegetation = 3;
  w.Map.MapGrid[7][3].Vegetation = 1;
  w.Map.MapGrid[9][3].Water = 1;
  w.Map.MapGrid[9][3].Depth = 200;
  auto& objects = w.Map.WorldObjects;
  objects.push_back(Square(w, bank(), "back", 100, 300, 30));
  objects.push_back(Square(w, bank(), "reach", -60, 300, 100));   // its origin off the view, its box in it
  objects.push_back(Square(w, bank(), "culled", -140, 300, 100));  // its box ends left of the view
  objects.push_back(Square(w, bank(), "mid", 200, 300, 30));
  objects.push_back(Square(w, bank(), "front", 300, 300, 30));
  w.Map.BackObjects = {0, 1, 2};
  w.Map.MidObjects = {3};
  w.Map.FrontObjects = {4, 99};  // an index past the objects is skipped
  w.GameType = 2;
  w.Map.FlagBases = {60, 60, 580, 60};
  m.Flags[0] = TFlag{0, 400, 350};
  m.Flags[1] = TFlag{1, 450, 350};
  Local(320, 240).Team = 0;
  Spawn(w, 1, 250, 240, 0);
  Spawn(w, 2, 380, 240, 1).BotFire = 1;
  w.Map.PowerUps[0] = {200, 100, 0, 0, 1};
  TParticle early, late;
  early.Kind = 11;
  early.Life = 100;
  early.X = early.Y = 150;
  late = early;
  late.Kind = 12;
  late.Late = 1;
  m.Particles = {late, early};
  m.DroppedItems = {{1, 300, 100, 9}};
  TProjectile& shot = m.Projectiles[0][0];
  shot.Free = 0;
  shot.Kind = 2;
  shot.X = 350;
  shot.Y = 200;
  shot.VX = 1;
  m.RainDrops = {TRainDrop{10, 10, 5, 5, -2.1f}};
  w.Map.Storm = true;
  m.FlashBrightness = 40;
  m.FlashOffset = 2;
  m.NoctoOn = true;
  w.Map.AmbientColor = 0x404040;

  std::vector<std::string> layers;
  for (const TQuad& q : Draw())
    if (std::string l = LayerOf(q); !l.empty() && (layers.empty() || layers.back() != l)) layers.push_back(l);
  const std::vector<std::string> want = {
      "terrain", "back",   "bases",     "powerups", "early", "dropped", "waves", "grass", "sky",    "mid",
      "player",  "flag",   "shot",      "shadow",   "late",  "front",   "crown", "border", "rain",  "fog",
      "lightning", "green", "noise",    "scan",     "nokto", "lightmap", "glow", "marker", "bubble", "marker"};
  EXPECT_EQ(layers, want);
  EXPECT_EQ(CountImage(Draw(), "reach"), 1u);
  EXPECT_EQ(CountImage(Draw(), "culled"), 0u);
}

TEST_F(Frame, FlagBasesShowInCaptureTheFlagAndWhileSpectating) {
  struct Case {
    int32_t gameType;
    bool local;
    bool bases;
  };
  const Case cases[] = {{0, false, true}, {0, true, false}, {1, true, false}, {1, false, true}, {2, true, true}};
  for (const Case& c : cases) {
    s.w().GameType = c.gameType;
    s.m().LocalSlot = -1;
    if (c.local) Local();
    const auto q = Draw();
    EXPECT_EQ(OfBank(q, imgBaseRed).size() + OfBank(q, imgBaseBlue).size(), c.bases ? 2u : 0u)
        << "game type " << c.gameType << (c.local ? " playing" : " spectating");
  }
}

TEST_F(Frame, PowerUpsDrawTheirPadAndWhileThereTheirPicture) {
  struct Case {
    int32_t type;
    bool present;
    size_t pads;
    int32_t picture;  // -1 none
    float width;
  };
  const Case cases[] = {{255, true, 0, -1, 0},          {7, true, 0, -1, 0},         {0, false, 1, -1, 0},
                        {0, true, 1, imgMedKit, 32},     {3, true, 1, imgPickupSPA, 32}, {6, false, 1, -1, 0}};
  for (const Case& c : cases) {
    s.w().Map.PowerUps = {};
    s.w().Map.PowerUps[4] = {200, 200, c.type, 0, uint8_t(c.present)};
    const auto q = Draw();
    EXPECT_EQ(OfBank(q, imgPowerUpPad).size(), c.pads) << "type " << c.type;
    size_t pictures = 0;
    for (int32_t b : {imgMedKit, imgPickupMDP4, imgPickupSMG, imgPickupSPA, imgPickupGlock, imgPickupSAT, imgPickupAK})
      pictures += OfBank(q, b).size();
    EXPECT_EQ(pictures, c.picture < 0 ? 0u : 1u) << "type " << c.type;
    if (c.picture >= 0) {
      const auto p = OfBank(q, c.picture);
      ASSERT_EQ(p.size(), 1u);
      EXPECT_NEAR(Width(*p[0]), c.width, 0.01f) << "type " << c.type;  // the med kit at 1, weapons at 0.5
    }
  }
}

TEST_F(Frame, RegenerationShowsOnlyTheRedOverlay) {
  s.m().NoctoOn = true;
  for (int32_t regeneration : {0, 100}) {
    Local().Regeneration = regeneration;
    const auto q = Draw();
    size_t red = 0, green = 0, scans = 0;
    for (const TQuad& x : q) {
      if (!x.Image.empty()) continue;
      red += x.Effect == 1 && x.Colors[0] == 100;
      green += x.Effect == 4 && x.Colors[0] == 0x00FF00;
      scans += x.Effect == 1 && x.Colors[2] == 0x141414;
    }
    const bool regen = regeneration > 0;
    EXPECT_EQ(red, regen ? 1u : 0u) << regeneration;
    EXPECT_EQ(green, regen ? 0u : 1u) << regeneration;
    EXPECT_EQ(scans, regen ? 0u : 96u) << regeneration;
    EXPECT_EQ(OfBank(q, imgNoise).size(), regen ? 0u : 1u) << regeneration;
    EXPECT_EQ(OfBank(q, imgNokto).size(), regen ? 0u : 1u) << regeneration;
  }
}

TEST_F(Frame, CrownsStandStillBelowDetailTwo) {
  s.w().Map.MapGrid[6][5].Vegetation = 1;
  s.w().Map.MapGrid[10][5].Vegetation = 2;
  auto crowns = [&](uint32_t tick) {
    s.rig.clock.tick = tick;
    std::vector<TQuad> out;
    for (const TQuad& q : Draw())
      if (q.Bank == imgPalmA || q.Bank == imgPalmB || q.Bank == imgTreeA || q.Bank == imgTreeB) out.push_back(q);
    return out;
  };
  for (int32_t detail : {0, 1, 2}) {
    front.Detail = detail;
    const auto a = crowns(1000), b = crowns(7777);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    bool same = true;
    for (size_t i = 0; i < a.size(); ++i)
      for (size_t k = 0; k < 4; ++k) same = same && a[i].Corners[k].X == b[i].Corners[k].X && a[i].Corners[k].Y == b[i].Corners[k].Y;
    EXPECT_EQ(same, detail < 2) << "detail " << detail;
  }
  // The still pose: the first palm crown at (X + 2e, Y + f) with e 0.23, f -0.11.
  front.Detail = 1;
  const auto still = crowns(1000);
  const TFloatPoint c = still[0].Centre();
  EXPECT_NEAR(c.X + 0.5f, 6 * 32 + 8 + 0.46f, 0.05f);
  EXPECT_NEAR(c.Y + 0.5f, 5 * 32 + 8 - 0.11f, 0.05f);
}

TEST_F(Frame, RainSkipsDropsThatWouldDivideByZeroOrMirror) {
  s.w().Map.Storm = false;
  struct Case {
    float fall;
    bool drawn;
  };
  const Case cases[] = {{-2.1f, true}, {-20.1f, true}, {0, false}, {-0.9f, false}, {-0.1f, false}, {-0.5f, false},
                        {1, true}};
  for (const Case& c : cases) {
    s.m().RainDrops = {TRainDrop{100, 50, 90, 45, c.fall}};
    size_t rain = 0;
    for (const TQuad& q : Draw()) {
      if (!q.Image.empty() || q.Effect != 1 || q.Colors[2] != 0x808080) continue;
      ++rain;
      for (const TFloatPoint& p : q.Corners) EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << c.fall;
    }
    EXPECT_EQ(rain, c.drawn ? 1u : 0u) << "fall " << c.fall;
  }
}

TEST_F(Frame, ReloadShowsItsShareAndAnEmptyWeaponNoAmmo) {
  struct Case {
    int32_t reserve, clip, cooldown, length;
    const char* text;  // "" none
    uint32_t colour;
  };
  const Case cases[] = {{90, 20, -10, -40, "75%", 0xFFFFFF},
                        {0, 1, -40, -40, "0%", 0xFFFFFF},
                        {90, 20, 0, -40, "", 0},
                        {90, 20, -10, 0, "", 0},  // no length: no share at all
                        {0, 0, 0, 0, "NO AMMO", 0x0000FF},
                        {0, 0, -10, -40, "NO AMMO", 0x0000FF}};
  for (const Case& c : cases) {
    TPlayer& me = Local();
    me.WeaponSlots[6] = {1, c.reserve, c.clip, 0, 0};
    me.FireCooldown = c.cooldown;
    me.ReloadLength = c.length;
    const auto q = Draw();
    const auto percent = Find(q, "Counter", "%");
    const auto none = Find(q, "Counter", "NO AMMO");
    if (std::string(c.text).empty()) {
      EXPECT_TRUE(percent.empty() && none.empty()) << c.reserve << "/" << c.clip << " " << c.cooldown;
      continue;
    }
    const auto hit = Find(q, "Counter", c.text);
    ASSERT_EQ(hit.size(), 1u) << c.text;
    EXPECT_EQ(hit[0].Colour & 0xFFFFFF, c.colour) << c.text;
    // Centred on the cursor, 32 pixels below it.
    const TBitmapFont& font = *bank().Counter;
    EXPECT_EQ(hit[0].X, float(Trunc(400 - font.TextWidth(c.text) / 2.0))) << c.text;
    EXPECT_EQ(hit[0].Y, float(Trunc(300 + 32 - font.TextHeight(c.text) / 2.0))) << c.text;
  }
}

TEST_F(Frame, PlayersLevelOnScoreShareTheirRank) {
  struct Case {
    int32_t own;
    std::vector<int32_t> others;
    int32_t activeSlots;
    const char* rank;
    const char* lead;
    uint32_t colour;
  };
  const Case cases[] = {{5, {7, 7, 3}, 4, "3", "/-2", 0xC8C8FF},
                        {7, {7, 3}, 3, "1", "/0", 0xFFFFFF},
                        {9, {7, 3}, 3, "1", "/2", 0xC8FFC8},
                        {4, {}, 0, "1", "/0", 0xFFFFFF},   // alone: the distance to oneself
                        {4, {}, 1, "1", "/0", 0xFFFFFF}};
  for (const Case& c : cases) {
    for (TPlayer& p : s.m().Players) p.Absent = 1;
    s.w().GameType = 0;
    s.w().LocalGame = true;
    s.m().ActiveSlots = c.activeSlots;
    Local();
    s.m().PlayerList[0].Score = c.own;
    for (size_t k = 0; k < c.others.size(); ++k) {
      Spawn(s.w(), int32_t(k) + 1, 100, 100);
      s.m().PlayerList[k + 1].Score = c.others[k];
    }
    const auto q = Draw();
    const float mid = 320 - 10;
    bank().Counter2->SetScale(180);
    const float rankWidth = float(bank().Counter2->TextWidth(c.rank));
    bank().Counter2->SetScale(256);
    bool found = false;
    for (const auto& h : Find(q, "Counter2", c.rank)) found = found || (h.Y == 480 - 50 && h.X + rankWidth == mid);
    EXPECT_TRUE(found) << "rank " << c.rank << " with own " << c.own;
    const auto lead = Find(q, "Counter2", c.lead);
    ASSERT_FALSE(lead.empty()) << c.lead;
    EXPECT_EQ(lead.back().X, mid);
    EXPECT_EQ(lead.back().Y, 480 - 40);
    EXPECT_EQ(lead.back().Colour & 0xFFFFFF, c.colour) << c.lead;
  }
  EXPECT_EQ(bank().Counter2->Scale(), 256);
}

TEST_F(Frame, TheKillFeedMovesBelowTheBonusMenu) {
  for (const char* line : {"one", "two", "three"}) s.w().KillFeed.AddEvent(line, 1);
  struct Case {
    bool local;
    int32_t bonus;
    float shift;
  };
  input.UiScale = 1.5f;
  const Case cases[] = {{true, 50, 0}, {true, 100, 160 * 1.5f + 5}, {false, 100, 0}};
  for (const Case& c : cases) {
    s.m().LocalSlot = -1;
    Spawn(s.w(), 0, 100, 100).BonusMeter = c.bonus;
    if (c.local) Local().BonusMeter = c.bonus;
    const auto q = Draw();
    const int32_t h = bank().PFont->TextHeight("Wy");  // at the frame's scale
    int row = 0;
    for (const char* line : {"one", "two", "three"}) {
      const auto hit = Find(q, "PFont", line);
      ASSERT_EQ(hit.size(), 1u) << line;
      EXPECT_EQ(hit[0].Y, float(Trunc(row * h + 96 * 1.5 + c.shift))) << line << " bonus " << c.bonus;
      ++row;
    }
    EXPECT_EQ(OfBank(q, WeaponIcon(1)).size(), 3u);
  }
}

TEST_F(Frame, AKillFeedWeaponWithoutIconDrawsTheLineAlone) {
  s.w().KillFeed.AddEvent("gauss", 9);
  s.w().KillFeed.AddEvent("unknown", 17);
  s.w().KillFeed.AddEvent("negative", -5);
  const auto q = Draw();
  for (const char* line : {"gauss", "unknown", "negative"}) EXPECT_EQ(Find(q, "PFont", line).size(), 1u) << line;
  EXPECT_EQ(OfBank(q, WeaponIcon(9)).size(), 1u);
  size_t icons = 0;
  for (const TQuad& x : q) icons += x.Bank >= 81 && x.Bank <= 91;
  EXPECT_EQ(icons, 1u);
}

TEST_F(Frame, TheHealthBarIsGreenOnlyWhenFull) {
  struct Case {
    int32_t health;
    float width;  // 0: no fill
    uint32_t top, bottom;
  };
  const Case cases[] = {{100, 74, 0x00FF00, 0x00B400}, {99, 73, 0x0000FF, 0x0000B4}, {50, 37, 0x0000FF, 0x0000B4},
                        {0, 0, 0, 0},                  {-20, 0, 0, 0}};
  for (const Case& c : cases) {
    Local().Health = int8_t(c.health);
    std::vector<const TQuad*> fills;
    const auto q = Draw();
    for (const TQuad& x : q)
      if (x.Image.empty() && x.Effect == 1 && x.Corners[0].Y + 0.5f == 480 - 45) fills.push_back(&x);
    if (c.width == 0) {
      EXPECT_TRUE(fills.empty()) << c.health;
      continue;
    }
    ASSERT_EQ(fills.size(), 1u) << c.health;
    EXPECT_NEAR(Width(*fills[0]), c.width, 0.01f) << c.health;
    EXPECT_EQ(fills[0]->Colors[0] & 0xFFFFFF, c.top) << c.health;
    EXPECT_EQ(fills[0]->Colors[3] & 0xFFFFFF, c.bottom) << c.health;
  }
}

TEST_F(Frame, TheBatteryShowsFromTwoHundred) {
  struct Case {
    int32_t battery, pattern;  // -1: none
  };
  for (const Case& c : {Case{0, -1}, Case{199, -1}, Case{200, 0}, Case{599, 1}, Case{800, 3}}) {
    s.m().NoctoBattery = c.battery;
    const auto q = Draw();
    const auto bat = OfBank(q, imgBattery);
    ASSERT_EQ(bat.size(), c.pattern < 0 ? 0u : 1u) << c.battery;
    if (c.pattern >= 0) {
      EXPECT_EQ(bat[0]->Pattern, c.pattern) << c.battery;
    }
  }
}

TEST_F(Frame, TheScopeShowsWhileTheCursorIsOffTheScreenAndThePlayerStill) {
  struct Case {
    float px, aimX, aimY;
    int32_t moveTimer;
    bool scope;
    bool moved;
    float cursorX;  // returned
    float centreX;  // of the scope picture
  };
  const Case cases[] = {
      {320, 400, 300, 0, false, false, 0, 0},    // the cursor on the screen: the crosshair
      {320, -50, 300, 0, true, false, 0, 135},   // off the screen, the centre on it
      {320, -50, 300, 12, false, false, 0, 0},   // moving: the crosshair
      {100, -300, 300, 0, true, true, -100, 0},  // the centre would leave: held on the edge
      {600, 1000, 300, 0, true, true, 680, 640},
  };
  for (const Case& c : cases) {
    TPlayer& me = Local(c.px, 240);
    me.Weapon = wpnDeathmakerF4020;
    me.WeaponSlots[7] = {1, 5, 5, 0, 0};
    me.MoveTimer = c.moveTimer;
    me.AimX = c.aimX;
    me.AimY = c.aimY;
    const auto q = Draw();
    const auto scope = OfBank(q, imgSniperScope);
    const auto cross = OfBank(q, imgCrossDeathmaker);
    EXPECT_EQ(scope.size(), c.scope ? 1u : 0u) << c.px << " " << c.aimX;
    EXPECT_EQ(cross.size(), c.scope ? 0u : 1u) << c.px << " " << c.aimX;
    EXPECT_EQ(result.MoveCursor, c.moved) << c.px << " " << c.aimX;
    if (c.moved) {
      EXPECT_FLOAT_EQ(result.CursorX, c.cursorX);
      EXPECT_FLOAT_EQ(result.CursorY, c.aimY);
    }
    if (!c.scope) continue;
    EXPECT_EQ(scope[0]->Effect, int32_t(fxInvMultiply));
    EXPECT_TRUE(scope[0]->Modulate);
    EXPECT_EQ(scope[0]->Colors[0] & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_NEAR(scope[0]->Centre().X + 0.5f, c.centreX, 1);
    EXPECT_NEAR(Width(*scope[0]), 0.8f * 256, 1);
    // The rest of the screen darkened in four pieces.
    size_t dark = 0;
    for (const TQuad& x : q) dark += x.Image.empty() && x.Effect == 4 && (x.Colors[0] & 0xFFFFFF) == 0x3F3F3F;
    EXPECT_EQ(dark, 4u);
  }
}

TEST_F(Frame, ScoreTablesListUsedEntriesWithTheirPingColours) {
  const int32_t pings[] = {-1, 0, 100, 101, 200, 201, 300, 301};
  const uint32_t ffa[] = {0xFFE6E6, 0x00FF00, 0x00FF00, 0x00FFFF, 0x00FFFF, 0x0080FF, 0x0080FF, 0xE6E6FF};
  for (int32_t i = 0; i < 8; ++i) {
    Spawn(s.w(), i, 100, 100, i % 2);
    TPlayerListEntry& e = s.m().PlayerList[size_t(i)];
    e.Id = 2000 + i;
    e.Name = "Name" + std::to_string(i);
    e.Score = 50 + i;
    e.Ping = pings[i];
  }
  // A departed player: the entry is free but keeps its name, the slot its team.
  s.m().PlayerList[9].Name = "Gone";
  s.m().PlayerList[9].Score = 99;
  s.m().Players[9].Team = 1;
  input.ScoreTableHeld = true;
  for (int32_t gameType : {0, 1}) {
    s.w().GameType = gameType;
    const auto q = Draw();
    EXPECT_TRUE(Find(q, "ScoreFont", "Gone").empty()) << gameType;
    EXPECT_EQ(Find(q, "ScoreFont", "L67").size(), gameType ? 2u : 1u);
    const int32_t h = bank().ScoreFont->TextHeight("Wy");
    for (int32_t i = 7; i >= 0; --i) {
      const auto name = Find(q, "ScoreFont", "Name" + std::to_string(i));
      ASSERT_EQ(name.size(), 1u) << i;
      // Highest score first, from the row under the header.
      const int32_t row = gameType ? (7 - i) / 2 + 1 : 8 - i;
      EXPECT_EQ(name[0].Y, float(row * h)) << "Name" << i << " game type " << gameType;
      const std::string ping = pings[i] < 0 ? "???" : std::to_string(pings[i]);
      bool coloured = false;
      const uint32_t want = gameType && pings[i] > 300 ? 0x0000FF : ffa[i];
      for (const auto& p : Find(q, "ScoreFont", ping))
        coloured = coloured || (p.Y == name[0].Y && (p.Colour & 0xFFFFFF) == want);
      EXPECT_TRUE(coloured) << "ping " << ping << " game type " << gameType;
      if (gameType) {
        // Blue on the left, red on the right, each sorted from its second row.
        const float x0 = 320 - 256;
        EXPECT_EQ(name[0].X, i % 2 ? x0 : x0 + 256) << i;
      } else {
        EXPECT_EQ(name[0].X, 320 - 128) << i;
      }
    }
    if (gameType) {
      EXPECT_EQ(Find(q, "ScoreFont", "L71 [" + std::to_string(51 + 53 + 55 + 57) + "]").size(), 1u);
      EXPECT_EQ(Find(q, "ScoreFont", "L70 [" + std::to_string(50 + 52 + 54 + 56) + "]").size(), 1u);
    }
  }
}

TEST_F(Frame, ASpectatorSeesFeedsTablesAndCentreTextsButNoPlayersDisplay) {
  // Slot 0 holds a player with everything a display would show, but it is
  // not the local player.
  TPlayer& p = Spawn(s.w(), 0, 320, 240, 0);
  p.Armour = 40;
  p.BonusMeter = 100;
  p.Dead = 1;
  p.WeaponSlots[1] = {1, 0, 0, 0, 0};
  s.m().LocalSlot = -1;
  s.w().GameType = 1;
  s.w().ChatFeed.Add("hello there", 0xFFFFFF);
  s.w().KillFeed.AddEvent("a kill", 2);
  s.m().CentreText = "Centre";
  s.m().CentreTicks = 10;
  s.m().NoctoOn = true;
  input.ScoreTableHeld = true;
  input.FrameRate = 77;
  const auto q = Draw();

  // The newest line over its shadow.
  const auto hello = Find(q, "PFont", "hello there");
  ASSERT_EQ(hello.size(), 2u);
  EXPECT_EQ(hello[0].Colour & 0xFFFFFF, 0u);
  EXPECT_EQ(hello[1].Colour & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(hello[1].X - hello[0].X, -2);
  const auto kill = Find(q, "PFont", "a kill");
  ASSERT_EQ(kill.size(), 1u);
  EXPECT_EQ(kill[0].Y, 96);  // no shift under a bonus menu
  EXPECT_EQ(Find(q, "ScoreFont", "L67").size(), 2u);
  EXPECT_EQ(Find(q, "BigFont", "Centre").size(), 1u);
  EXPECT_EQ(Find(q, "Counter", "FPS: 77").size(), 1u);
  EXPECT_EQ(OfBank(q, imgHudTeamScore).size(), 1u);
  // The spectator lines: points through the centre, black and red.
  std::set<uint32_t> lineColours;
  for (const gfx::Call& c : s.rig.Log())
    if (c.kind == gfx::Call::Draw && c.primitive == gfx::Primitive::PointList)
      lineColours.insert(SwapRedBlue(c.vertices[0].Color) & 0xFFFFFF);
  EXPECT_EQ(lineColours.count(0), 1u);
  EXPECT_EQ(lineColours.count(0x0000FF), 1u);

  for (int32_t b : {imgArmor, imgHudNoTeam, imgHudRedTeam, imgHudBlueTeam, imgAdrenaline, imgAdrenalineRed,
                    imgAdrenalineBlue, imgLocalPlayer, imgCrossMDP4, imgGrenadeGauge, imgNokto})
    EXPECT_TRUE(OfBank(q, b).empty()) << "bank " << b;
  for (const char* text : {"NO AMMO", "MD-P4SUB", "L59", "L72", "L73", "40"})
    EXPECT_TRUE(Find(q, "Counter", text).empty() && Find(q, "BigFont", text).empty() &&
                Find(q, "PFont", text).empty())
        << text;
  for (const TQuad& x : q) {
    EXPECT_FALSE(x.Image.empty() && x.Effect == 1 && x.Colors[0] == 0x00FF00) << "a meter";
    EXPECT_FALSE(x.Image.empty() && x.Effect == 4 && x.Colors[0] == 0x00FF00) << "night vision";
  }
}

}  // namespace

namespace {

// Where a text's first glyph sits and in which colour, in a frame of the given state.
struct TextCase {
  const char* what;
  std::function<void(Frame&)> set;
  const char* font;
  std::string text;
  std::function<TFloatPoint(Frame&, const TBitmapFont&, const std::string&)> at;
  uint32_t colour;
};

TFloatPoint CentreX(const TBitmapFont& f, const std::string& t, float y) {
  return {float(Trunc(320 - f.TextWidth(t) / 2.0)), y};
}

TEST_F(Frame, HudTextsSitWhereTheyBelong) {
  auto at = [](float x, float y) { return [x, y](Frame&, const TBitmapFont&, const std::string&) { return TFloatPoint{x, y}; }; };
  auto row = [](float x, float y, int32_t rows) {
    return [=](Frame&, const TBitmapFont& f, const std::string&) { return TFloatPoint{x, y + float(rows * f.TextHeight("Wy"))}; };
  };
  auto dead = [](int32_t delay, uint8_t mutators) {
    return [=](Frame& t) {
      TPlayer& p = t.Local();
      p.Dead = 1;
      p.RespawnDelay = delay;
      t.s.m().MutatorFlags = mutators;
    };
  };
  auto deathAt = [](Frame&, const TBitmapFont& f, const std::string& t) {
    const int32_t h = f.TextHeight(t);
    return CentreX(f, t, float(Trunc(240 - h / 2.0 - 2.0 * h)));
  };
  const TextCase cases[] = {
      {"armour", [](Frame& t) { t.Local().Armour = 40; }, "BigFont", "40", at(640 - 80, 480 - 128), 0x00FFFF},
      {"frame rate", [](Frame& t) { t.input.FrameRate = 60; }, "Counter", "FPS: 60", at(20, 440), 0xFFFFFF},
      {"reserve", [](Frame& t) { t.Local(); }, "Counter", "90", at(640 - 76, 480 - 24), 0xFFFFFF},
      {"clip", [](Frame& t) { t.Local(); }, "Counter", "20", at(640 - 28, 480 - 24), 0xFFFFFF},
      {"weapon name", [](Frame& t) { t.Local(); }, "Counter", "AK-47", row(640 - 92, 480 - 64 + 9, -1), 0xFFFFFF},
      {"knife mutator", [](Frame& t) {
         t.Local().Weapon = 1;
         t.s.m().MutatorFlags = mutKnifeEncounter;
       },
       "Counter", "Knife", row(640 - 92, 480 - 64 + 9, -1), 0xFFFFFF},
      {"radio title", [](Frame& t) { t.s.m().RadioMenuState = 1; }, "PFont", "L92", row(20, 240, 0), 0xFFFFFF},
      {"radio close", [](Frame& t) { t.s.m().RadioMenuState = 1; }, "PFont", "0 - L114", row(20, 240, 8), 0xFFFFFF},
      {"radio answers", [](Frame& t) { t.s.m().RadioMenuState = 2; }, "PFont", "7 - L102", row(20, 240, 6), 0xFFFFFF},
      {"radio back", [](Frame& t) { t.s.m().RadioMenuState = 3; }, "PFont", "0 - L113", row(20, 240, 8), 0xFFFFFF},
      {"radio orders", [](Frame& t) { t.s.m().RadioMenuState = 4; }, "PFont", "8 - L112", row(20, 240, 7), 0xFFFFFF},
      {"bonus menu", [](Frame& t) { t.Local().BonusMeter = 100; }, "PFont", "L66", at(640 - 254, 208), 0xFFFFFF},
      {"respawn", dead(50, 0), "BigFont", "L72 1.25 sec", deathAt, 0x00FF00},
      {"last man standing", dead(50, mutLastManStanding), "BigFont", "L89", deathAt, 0x00FF00},
      {"centre", [](Frame& t) {
         t.s.m().CentreText = "Go go";
         t.s.m().CentreTicks = 3;
       },
       "BigFont", "Go go",
       [](Frame&, const TBitmapFont& f, const std::string& t) {
         return CentreX(f, t, float(Trunc(240 - f.TextHeight("Wy") / 2.0)));
       },
       0x00FFFF},
      {"notice", [](Frame& t) {
         t.s.m().NoticeLines = {"first", "second", "third", "fourth", "fifth"};
         t.s.m().NoticeTicks = 100;
       },
       "BigFont", "fourth",
       [](Frame&, const TBitmapFont& f, const std::string& t) {
         return CentreX(f, t, float(Trunc(240 - 2.0 * f.TextHeight("Wy") + 3.0 * f.TextHeight("Wy"))));
       },
       0x00FFFF},
      {"chat prompt", [](Frame& t) { t.front.Chat = true; }, "PFont", "Say [ Nick", row(4, 480, -2), 0x00FF00},
      {"team chat prompt", [](Frame& t) {
         t.front.Chat = true;
         t.input.ChatTeam = true;
         t.s.w().OwnTeam = 1;
       },
       "PFont", "Team Say [ Nick", row(4, 480, -2), 0xFFFF00},
      {"chat line", [](Frame& t) {
         t.front.Chat = true;
         t.input.ChatLine = "typing";
       },
       "PFont", "typing", row(4, 480, -1), 0x00FF00},
      {"name tag", [](Frame& t) {
         t.Local();
         Spawn(t.s.w(), 4, 410, 310).Health = 80;
         t.s.m().PlayerList[4] = {44, 10, "Bob", 0};
       },
       "PFont", "[ Bob 80",
       [](Frame& t, const TBitmapFont& f, const std::string&) {
         return TFloatPoint{float(Trunc(400 - RichTextWidth(t.s.r, &f, "[ Bob 80^9HP ]") / 2.0)), 316};
       },
       0xFFFFFF},
      {"name tag of the dead", [](Frame& t) {
         t.Local();
         TPlayer& p = Spawn(t.s.w(), 4, 100, 100);
         p.Dead = 1;
         p.Ragdoll[0].X = 390;
         p.Ragdoll[0].Y = 290;
         t.s.m().PlayerList[4] = {44, 10, "Bob", 0};
       },
       "PFont", "L117 ]",
       [](Frame& t, const TBitmapFont& f, const std::string&) {
         return TFloatPoint{float(Trunc(400 - RichTextWidth(t.s.r, &f, "[ Bob^3L117 ]") / 2.0) + f.TextWidth("[ Bob")), 316};
       },
       0x00FF00},
  };
  for (const TextCase& c : cases) {
    s.m() = TMatchState{};
    s.m().ZoomX = s.m().ZoomY = 1;
    s.w().OwnTeam = -1;
    front = fixture::TFrameFrontEnd{};
    input = TFrameInput{};
    c.set(*this);
    const auto q = Draw();
    const TBitmapFont& font = *bank().Font(c.font);
    const auto hits = Find(q, c.font, c.text);
    ASSERT_EQ(hits.size(), 1u) << c.what;
    const TFloatPoint want = c.at(*this, font, c.text);
    EXPECT_EQ(hits[0].X, want.X) << c.what;
    EXPECT_EQ(hits[0].Y, want.Y) << c.what;
    EXPECT_EQ(hits[0].Colour & 0xFFFFFF, c.colour) << c.what;
  }
}

TEST_F(Frame, PulsingAndFadingTextsBlendAsTheyShould) {
  TPlayer& me = Local();
  me.Dead = 1;
  me.RespawnDelay = 0;
  s.w().GameClockTenths = 0;  // sine 0: alpha 170
  s.m().AnnouncerText = "Go";
  s.m().AnnouncerTicks = 60;
  const auto q = Draw();
  const auto respawn = Find(q, "BigFont", "L73");
  ASSERT_EQ(respawn.size(), 1u);
  EXPECT_EQ(respawn[0].Colour, 170u << 24 | 0x00FF00);
  EXPECT_EQ(respawn[0].Effect, int32_t(fxBlend));
  EXPECT_TRUE(respawn[0].Modulate);
  const auto go = Find(q, "BigFont", "Go");
  ASSERT_EQ(go.size(), 2u);
  EXPECT_EQ(go[0].Effect, int32_t(fxAddColor));
  EXPECT_EQ(go[0].Colour & 0xFFFFFF, GreyColor(0.5f));
  EXPECT_EQ(go[1].Effect, int32_t(fxAdd));
  EXPECT_EQ(go[1].Colour & 0xFFFFFF, GreyColor(0.5f) & 0xFF);
  EXPECT_EQ(go[0].Y, float(Trunc(240 + bank().BigFont->TextHeight("Go") / 2.0)));
}

// A picture of the bank: where it lands, in which colour and blend.
struct PictureCase {
  const char* what;
  std::function<void(Frame&)> set;
  int32_t bank;
  TRect rect;  // device corners with the half-pixel shift taken out
  int32_t effect;
};

TEST_F(Frame, HudPicturesFillTheirPlaces) {
  auto team = [](int32_t gameType, int8_t t) {
    return [=](Frame& f) {
      f.s.w().GameType = gameType;
      f.Local().Team = t;
    };
  };
  const PictureCase cases[] = {
      {"armour", [](Frame& f) { f.Local().Armour = 1; }, imgArmor, {512, 342, 560, 390}, fxBlend},
      {"team panel, red", team(1, 0), imgHudRedTeam, {512, 416, 640, 480}, fxBlend},
      {"team panel, blue", team(2, 1), imgHudBlueTeam, {512, 416, 640, 480}, fxBlend},
      {"team panel, none", team(0, 0), imgHudNoTeam, {512, 416, 640, 480}, fxBlend},
      {"bonus icon, red", team(1, 0), imgAdrenalineRed, {576, 0, 640, 80}, fxBlend},
      {"bonus icon, blue", team(1, 1), imgAdrenalineBlue, {576, 0, 640, 80}, fxBlend},
      {"bonus icon, none", team(0, 1), imgAdrenaline, {576, 0, 640, 80}, fxBlend},
      {"score panel", team(1, 0), imgHudTeamScore, {256, 416, 384, 480}, fxBlend},
      {"free-for-all panel", team(0, 0), imgHudScore, {256, 416, 384, 480}, fxBlend},
      {"battery", [](Frame& f) { f.s.m().NoctoBattery = 400; }, imgBattery, {480, 464, 512, 480}, fxBlend},
      {"crosshair", [](Frame& f) { f.Local().Spread = 50; }, imgCrossAK, {373, 273, 373 + 54, 273 + 54}, fxBlend},
  };
  for (const PictureCase& c : cases) {
    s.m() = TMatchState{};
    s.m().ZoomX = s.m().ZoomY = 1;
    c.set(*this);
    const auto q = Draw();
    const auto found = OfBank(q, c.bank);
    ASSERT_EQ(found.size(), 1u) << c.what;
    const TQuad& p = *found[0];
    EXPECT_EQ(p.Corners[0].X + 0.5f, float(c.rect.Left)) << c.what;
    EXPECT_EQ(p.Corners[0].Y + 0.5f, float(c.rect.Top)) << c.what;
    EXPECT_EQ(p.Corners[2].X + 0.5f, float(c.rect.Right)) << c.what;
    EXPECT_EQ(p.Corners[2].Y + 0.5f, float(c.rect.Bottom)) << c.what;
    EXPECT_EQ(p.Effect, c.effect) << c.what;
  }
}

TEST_F(Frame, MetersFlashesAndGaugesTakeTheirShape) {
  TPlayer& me = Local();
  me.BonusMeter = 50;
  me.GrenadeTimer = 200;
  s.m().DamageFlash = 80;
  s.m().FlashBrightness = 100;
  const auto q = Draw();
  const TQuad* meter = nullptr;
  const TQuad *damage = nullptr, *blast = nullptr;
  for (const TQuad& x : q) {
    if (!x.Image.empty() || x.Effect != 1) continue;
    if (x.Colors[0] == 0x00FF00 && x.Colors[3] == 0x008000) meter = &x;
    if (x.Colors[0] == 0 && x.Colors[3] == 80) damage = &x;
    if (x.Colors[0] == Rgb(150, 150, 100)) blast = &x;
  }
  ASSERT_TRUE(meter && damage && blast);
  EXPECT_EQ(meter->Corners[0].X + 0.5f, 592);
  EXPECT_EQ(meter->Corners[0].Y + 0.5f, 35);  // 12 + 46 x (1 - 0.5)
  EXPECT_EQ(meter->Corners[2].X + 0.5f, 627);
  EXPECT_EQ(meter->Corners[2].Y + 0.5f, 58);
  EXPECT_EQ(damage->Corners[2].X + 0.5f, 640);
  EXPECT_EQ(blast->Colors[3], Rgb(150, 150, 50));
  const auto gauge = OfBank(q, imgGrenadeGauge);
  ASSERT_EQ(gauge.size(), 16u);  // 200 / 400 x 32
  for (size_t v = 0; v < gauge.size(); ++v) {
    EXPECT_EQ(gauge[v]->Pattern, 31 - int32_t(v));
    EXPECT_EQ(gauge[v]->Effect, int32_t(fxAddColor));
    EXPECT_EQ(gauge[v]->Corners[0].Y + 0.5f, float(Trunc(300 + (60 - 4.0 * double(v)) * 0.4)));
  }
  EXPECT_EQ(gauge[0]->Corners[0].X + 0.5f, float(Trunc(400 - 64 * 0.4)));
}

TEST_F(Frame, ChargeSquaresGrowOnTheCursorWhileACannonIsHeld) {
  TPlayer& me = Local();
  me.Weapon = wpnSpa25;
  me.WeaponSlots[3] = {1, 5, 1, 0, 0};
  me.FireInterval = 0;
  me.FireCooldown = 10;  // k = 0.5: 60 pixels a side
  Draw();
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  size_t points = 0;
  for (const gfx::Call& c : s.rig.Log())
    if (c.kind == gfx::Call::Draw && c.primitive == gfx::Primitive::PointList)
      for (const gfx::TVertex& v : c.vertices)
        if ((SwapRedBlue(v.Color) & 0xFFFFFF) == 0x0000FF) {
          ++points;
          x0 = std::min(x0, v.X), x1 = std::max(x1, v.X), y0 = std::min(y0, v.Y), y1 = std::max(y1, v.Y);
        }
  EXPECT_GT(points, 400u);  // two frames of 60
  EXPECT_EQ(x0, 370);
  EXPECT_EQ(x1, 429);
  EXPECT_EQ(y0, 270);
  EXPECT_EQ(y1, 329);
}

TEST_F(Frame, MarkersAndGlowsWearTheirTeamsColours) {
  s.w().GameClockTenths = 0;  // sine 0
  struct Case {
    int32_t gameType;
    int8_t team;
    std::vector<uint32_t> own;  // colours of the own marker's sprites
    std::vector<uint32_t> mates;
  };
  const Case cases[] = {{0, -1, {60u << 24 | 0x00FFFF}, {}},
                        {1, 0, {60u << 24 | 0xFFFFFF, 60u << 24 | 0x0000FF}, {160u << 24 | 0x0000FF}},
                        {2, 1, {60u << 24 | 0xFFFFFF, 60u << 24 | 0xFF8000}, {160u << 24 | 0xFF8000}}};
  for (const Case& c : cases) {
    s.w().GameType = c.gameType;
    Local(320, 240).Team = c.team;
    Spawn(s.w(), 1, 100, 100, c.team);      // a mate
    Spawn(s.w(), 2, 200, 100, 1 - c.team);  // a foe
    Spawn(s.w(), 3, 150, 150, c.team).Dead = 1;
    std::vector<uint32_t> own, mates;
    const auto q = Draw();
    for (const TQuad* m : OfBank(q, imgLocalPlayer)) {
      EXPECT_EQ(m->Effect, int32_t(fxBlend));
      EXPECT_TRUE(m->Modulate);
      (std::fabs(m->Centre().X + 0.5f - 320) < 1 ? own : mates).push_back(m->Colors[0]);
    }
    EXPECT_EQ(own, c.own) << "game type " << c.gameType;
    EXPECT_EQ(mates, c.mates) << "game type " << c.gameType;
  }
  // The dropped-flag glows in capture the flag.
  std::vector<uint32_t> glows;
  const auto q = Draw();
  for (const TQuad* g : OfBank(q, imgFlagDropped)) glows.push_back(g->Colors[0]);
  EXPECT_EQ(glows, (std::vector<uint32_t>{0x640000FF, 0x64FF8000}));
}

TEST_F(Frame, ChatBubblesShowTypingInNetworkGamesOnly) {
  Spawn(s.w(), 5, 200, 200).BotFire = 1;
  Spawn(s.w(), 6, 300, 200);
  Spawn(s.w(), 7, 400, 200).BotFire = 1;
  s.m().Players[7].Dead = 1;
  for (bool local : {false, true}) {
    s.w().LocalGame = local;
    const auto q = Draw();
    const auto bubbles = OfBank(q, imgSayMode);
    ASSERT_EQ(bubbles.size(), local ? 0u : 1u);
    if (!local) {
      // Pinned at its bottom middle on the player, at three tenths of its size.
      EXPECT_NEAR(bubbles[0]->Corners[2].Y + 0.5f, 200, 0.01f);
      EXPECT_NEAR(Width(*bubbles[0]), 64 * 0.3f, 0.01f);
    }
  }
}

TEST_F(Frame, GroundDecorationsSwayAndShade) {
  s.w().Map.MapGrid[4][4].WaveAngle = 90;
  s.w().Map.MapGrid[6][4].Vegetation = 3;
  s.w().Map.MapGrid[8][4].Vegetation = 2;
  s.m().DroppedItems = {{3, 300, 300, 5}, {4, 310, 300, 0}, {5, 320, 300, 10}};
  const auto q = Draw();
  const auto waves = OfBank(q, imgWaves);
  ASSERT_EQ(waves.size(), 2u);
  EXPECT_TRUE(waves[0]->Mirror);
  EXPECT_FALSE(waves[1]->Mirror);
  // The two alphas share the whole between them (up to truncation).
  const uint32_t a = waves[0]->Colors[0] >> 24, b = waves[1]->Colors[0] >> 24;
  EXPECT_GE(a + b, 254u);
  EXPECT_LE(a + b, 255u);
  EXPECT_EQ(OfBank(q, img3DGrass).size(), 2u);
  const auto shadow = OfBank(q, imgTreeShadow);
  ASSERT_EQ(shadow.size(), 1u);
  EXPECT_EQ(shadow[0]->Effect, int32_t(fxInvMultiply));
  EXPECT_EQ(shadow[0]->Colors[0] & 0xFFFFFF, Rgb(180, 180, 180));
  // Dropped items: only kinds 1..9, each turned by its id x 20 degrees, at half size.
  const auto item = OfBank(q, imgPickupSAT);
  ASSERT_EQ(item.size(), 1u);
  const TFloatPoint down{item[0]->Corners[3].X - item[0]->Corners[0].X, item[0]->Corners[3].Y - item[0]->Corners[0].Y};
  EXPECT_NEAR(std::atan2(down.X, down.Y) * 180 / 3.14159265, 60, 0.2);
  EXPECT_NEAR(std::hypot(down.X, down.Y), 32, 0.01);
  size_t pickups = 0;
  for (int32_t b2 : {imgPickupMDP4, imgPickupSMG, imgPickupSPA, imgPickupGlock, imgPickupSAT, imgPickupAK,
                     imgPickupDeathmaker, imgPickupHMG, imgPickupGauss})
    pickups += OfBank(q, b2).size();
  EXPECT_EQ(pickups, 1u);
}

}  // namespace
