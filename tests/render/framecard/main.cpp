// framecard [--nocto] [--detail N] [--storm] [--spectator] [--scores] [--calm] OUT.tga [OUT.png]
// framecard --sheet OUT.tga [OUT.png]
// On the GL device (a hidden window on the offscreen video driver when no
// other is asked for), 640 x 480.
// By default one composed frame of a crowded capture-the-flag match: the
// world's layers, the weather and vision, the head-up display with full
// feeds and the bonus menu. The map is the first map
// of the game folder when it has one, else the fixture's full map. The
// options turn night vision on, choose the detail level (default 2), bring
// the storm with rain and lightning, take the local player away, hold the
// score-table key, and clear the particles and shots so that the ground,
// plants and objects show.
// With --sheet, a sheet of 2 x 4 panels of every drawing routine alone:
// terrain at each detail level with water, sky and the world border; players
// in each pose; every particle kind; the light map over a dark scene; shots,
// flags and a map object; rich text in the five fonts and the crosshairs.
// Pictures come from the game folder where it has them, else the fixture's
// flat ones. Exit code 2 when something cannot be done.
#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "media/TGAReader.h"
#include "platform/gl/SdlDriver.h"
#include "render/Frame.h"
#include "render/ImageBank.h"
#include "render/LightMap.h"
#include "render/ObjectDraw.h"
#include "render/PlayerDraw.h"
#include "render/Renderer.h"
#include "render/RichText.h"
#include "render/Sprites.h"
#include "render/Terrain.h"
#include "world/Geometry.h"
#include "world/Map.h"
#include "world/World.h"

namespace {

// The sheet as a PNG (8-bit RGB, no filter), for viewers that read no TGA.
std::string Png(const TBitmap& b) {
  auto be32 = [](std::string& s, uint32_t v) {
    for (int k = 3; k >= 0; --k) s.push_back(char((v >> (8 * k)) & 0xFF));
  };
  auto chunk = [&](std::string& out, const char* type, const std::string& data) {
    be32(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
  };
  std::string raw;
  for (int y = 0; y < b.Height(); ++y) {
    raw.push_back(0);
    const uint8_t* row = b.ScanLine(y);
    for (int x = 0; x < b.Width(); ++x) {
      raw.push_back(char(row[x * 3 + 2]));
      raw.push_back(char(row[x * 3 + 1]));
      raw.push_back(char(row[x * 3]));
    }
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                uLong(raw.size()), 6) != Z_OK)
    throw EImageError("cannot compress the sheet");
  packed.resize(size);
  std::string header;
  be32(header, uint32_t(b.Width()));
  be32(header, uint32_t(b.Height()));
  header += std::string("\x08\x02\x00\x00\x00", 5);
  std::string out = "\x89PNG\r\n\x1a\n";
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", "");
  return out;
}

constexpr int kW = 640, kH = 480, kColumns = 2, kRows = 4;

// The ground of detail 0 and 1: one texel per cell in its baked colour.
std::unique_ptr<TPatternImage> BakedGround(TQuadGraph& graph, const TMapGrid& grid) {
  auto baked = std::make_unique<TPatternImage>();
  baked->AllocateTextures(graph.Device(), 128, 128, 1, 128, 128, D3DFMT_X8R8G8B8);
  TLockedRect rect;
  if (baked->LockTexture(0, rect) == 0) {
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x)
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rect.Bits) + y * rect.Pitch)[x] =
            SwapRedBlue(BakedGroundColor(grid[size_t(x)][size_t(y)]));
    baked->UnlockTexture(0);
  }
  return baked;
}

// The first map folder of the game folder (by name) holding a grid; "" for none.
std::string DefaultMap(const std::string& gameDir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(gameDir) / "Maps", ec))
    if (e.is_directory(ec) && std::filesystem::exists(e.path() / "map.kav3", ec))
      names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names.empty() ? std::string() : names.front();
}

struct Options {
  bool sheet = false, nocto = false, storm = false, spectator = false, scores = false, calm = false;
  int32_t detail = 2;
  std::string tga, png;
};

struct Card {
  os::FakeClock clock;
  TQuadGraph graph{clock};
  std::unique_ptr<fixture::TFixtureBank> bank;
  std::unique_ptr<TWorld> world = std::make_unique<TWorld>();
  std::unique_ptr<TRenderer> r;
  std::unique_ptr<TPatternImage> baked;  // the one-texel-per-cell ground of detail 0 and 1
  TPatternImage* tiles = nullptr;        // the detail-2 tiles
  TBitmapEx sheet;

  TWorld& w() { return *world; }
  TMatchState& m() { return world->Match; }

  void View(float zoom, float cameraX, float cameraY) {
    m().Zoom = zoom;
    m().ZoomX = m().ZoomY = zoom;
    m().CameraX = cameraX;
    m().CameraY = cameraY;
    r->UpdateCameraCells();
  }

  void Label(int32_t x, int32_t y, const std::string& text) {
    TBitmapFont* font = bank->PFont.get();
    DrawRichText(*r, font, x + 2, y + 2, text, 0, true);
    DrawRichText(*r, font, x, y, text, 0xFFFFFF, false);
  }

  bool Panel(int index, const std::string& title, uint32_t background, void (Card::*draw)()) {
    graph.BeginScene();
    graph.Clear(background);
    (this->*draw)();
    Label(8, kH - 24, "^7" + title);
    graph.EndScene();
    TBitmap shot;
    if (!graph.CaptureBackBuffer(shot) || shot.Width() != kW || shot.Height() != kH) return false;
    graph.Present();
    const int ox = (index % kColumns) * kW, oy = (index / kColumns) * kH;
    for (int y = 0; y < kH; ++y) std::copy_n(shot.ScanLine(y), kW * 3, sheet.ScanLine(oy + y) + ox * 3);
    return true;
  }

  // A green land with a lake near the world's top-left corner, its shore
  // rippling, and a ripple animation in the water frames.
  void MakeMap() {
    for (int x = 0; x < kMapCells; ++x)
      for (int y = 0; y < kMapCells; ++y) {
        TMapCell& c = w().Map.MapGrid[size_t(x)][size_t(y)];
        c = TMapCell{};
        c.Color = int32_t((70 + (x * 7) % 40) | (120 + (y * 11) % 50) << 8 | 60 << 16);
        const double d = std::hypot((x - 9.5) / 5.0, (y - 7.5) / 3.5);
        if (d < 1.25) c.Water = 1;
        if (d < 1) c.Depth = int32_t(std::min(255.0, (1 - d) * 400));
      }
    w().WaterFrames.assign(size_t(kWaterFrames), TWaterFrame{});
    for (int f = 0; f < kWaterFrames; ++f)
      for (int x = 0; x < kWaterFrameSide; ++x)
        for (int y = 0; y < kWaterFrameSide; ++y)
          w().WaterFrames[size_t(f)][size_t(x * kWaterFrameSide + y)] =
              int8_t(100 * std::sin(2 * std::numbers::pi * (x / 16.0 + f / 114.0)) * std::cos(2 * std::numbers::pi * y / 16.0));
    w().Map.SkyCamSensit = 0.5f;
    m().SkyOffsetX = 0.1f;
    m().SkyOffsetY = 0.2f;

    baked = BakedGround(graph, w().Map.MapGrid);
    tiles = bank->Assets.Images[imgTerrain];
  }

  void Terrain(int32_t detail) {
    bank->Assets.Images[imgTerrain] = detail == 2 ? tiles : baked.get();
    r->DetailLevel = detail;
    View(1, -160, -120);
    DrawTerrain(*r);
    while (!r->WaterQuadQueue.empty()) DrawSkyReflection(*r);
    DrawWorldBorder(*r);
    bank->Assets.Images[imgTerrain] = tiles;
  }
  void Terrain0() {
    Terrain(0);
    Label(8, 8, "detail 0: the baked ground, border band");
  }
  void Terrain1() {
    Terrain(1);
    Label(8, 8, "detail 1: the detail tiles multiplied over it");
  }
  void Terrain2() {
    Terrain(2);
    Label(8, 8, "detail 2: cells, rippling tinted water, sky in it");
  }

  void Players() {
    View(1.5f, 0, 0);
    struct Pose {
      const char* name;
      void (*set)(TPlayer&);
    };
    const Pose poses[12] = {
        {"standing", [](TPlayer&) {}},
        {"walking", [](TPlayer& p) { p.WalkMode = 0, p.WalkFrame = 6, p.Moving = 1; }},
        {"strafe 1", [](TPlayer& p) { p.WalkMode = 1, p.WalkFrame = 10, p.Moving = 1; }},
        {"strafe 2", [](TPlayer& p) { p.WalkMode = 2, p.WalkFrame = 14, p.Moving = 1; }},
        {"rope", [](TPlayer& p) { p.RopeOut = 1, p.RopeAnchorX = p.X + 40, p.RopeAnchorY = p.Y - 40; }},
        {"pistol, red", [](TPlayer& p) { p.Weapon = 4, p.Team = 0; }},
        {"health 50, blue", [](TPlayer& p) { p.Health = 50, p.Team = 1; }},
        {"health 0", [](TPlayer& p) { p.Health = 0; }},
        {"shield", [](TPlayer& p) { p.SpawnProtection = 60; }},
        {"hurt", [](TPlayer& p) { p.HurtTimer = 40; }},
        {"dead", [](TPlayer& p) {
           p.Dead = 1;
           static const float pts[11][2] = {{0, -22}, {0, -12}, {-10, -6}, {-18, 4}, {10, -6}, {18, 4},
                                            {0, 8},   {-6, 20}, {-8, 32}, {6, 20},  {8, 32}};
           for (size_t i = 0; i < 11; ++i) p.Ragdoll[i].X = p.X + pts[i][0], p.Ragdoll[i].Y = p.Y + pts[i][1];
         }},
        {"no ragdoll skin", [](TPlayer& p) { p.Dead = 1, p.Skin = 1; }},
    };
    for (int i = 0; i < 12; ++i) {
      const int cx = (i % 4) * 160 + 80, cy = (i / 4) * 150 + 80;
      TPlayer p;
      p.Absent = 0;
      p.Spawned = 1;
      p.Dead = 0;
      p.X = float(cx) / 1.5f;
      p.Y = float(cy) / 1.5f;
      p.AimAngle = 150;
      p.Weapon = 2;
      poses[i].set(p);
      DrawPlayer(*r, p, false);
      Label(cx - 60, cy - 72, poses[i].name);
    }
  }

  void Particles() {
    struct Kind {
      int32_t kind, life;
    };
    const Kind small[] = {{0, 2},   {1, 5},   {2, 50},  {4, 15},  {5, 15},  {6, 15},  {7, 15},  {7, 25},
                          {8, 10},  {9, 40},  {10, 20}, {13, 300}, {14, 25}, {17, 15}, {18, 15}, {19, 15},
                          {20, 20}, {21, 150}, {22, 15}, {23, 10}, {24, 10}, {25, 3},  {26, 3}};
    View(1, 0, 0);
    int i = 0;
    for (const Kind& k : small) {
      const float cx = float((i % 9) * 70 + 35), cy = float((i / 9) * 100 + 60);
      TParticle p;
      p.Kind = k.kind;
      p.Life = k.life;
      p.X = cx;
      p.Y = cy;
      p.VX = 0.6f;
      p.VY = 1;
      p.Colour = int32_t(fixture::IndexColour(k.kind));
      if (k.kind == 14) {
        p.X = cx - 25;
        p.VX = cx + 25;
        p.VY = cy + 10;
      }
      DrawParticle(*r, p);
      Label(int32_t(cx) - 30, int32_t(cy) - 48, std::to_string(k.kind) + "/" + std::to_string(k.life));
      ++i;
    }
    // The blasts and the big marks at a smaller zoom.
    View(0.4f, 0, 0);
    const Kind big[] = {{3, 55}, {3, 35}, {15, 36}, {11, 150}, {12, 300}, {16, 150}};
    i = 0;
    for (const Kind& k : big) {
      TParticle p;
      p.Kind = k.kind;
      p.Life = k.life;
      p.X = 150 + 270 * float(i++);
      p.Y = 930;
      DrawParticle(*r, p);
      Label(int32_t(p.X * 0.4f) - 30, 310, std::to_string(k.kind) + "/" + std::to_string(k.life));
    }
  }

  void Lights() {
    r->DetailLevel = 2;
    View(1, 2000, 2000);
    for (int x = 60; x < 80; ++x)
      for (int y = 60; y < 80; ++y) w().Map.MapGrid[size_t(x)][size_t(y)] = TMapCell{0x00A0C0A0};
    DrawTerrain(*r);
    TPlayer p;
    p.Absent = p.Dead = 0;
    p.X = 2320;
    p.Y = 2240;
    p.Team = 0;
    DrawPlayer(*r, p, false);
    w().Map.AmbientColor = 0x302018;
    TLightMap lights(w(), bank->LightMap.get());
    lights.BuiltIn[2] = fixture::RadialLight(32, 255);
    lights.AddLight(fixture::RadialLight(16, 255), 160, 120, 1);
    lights.AddLight(fixture::RadialLight(16, 255), 480, 120, 0.5f);
    lights.AddBuiltInLight(2, 1, 320, 240);
    lights.AddLight(fixture::RadialLight(8, 200), 160, 380, 1);
    lights.AddLight(fixture::RadialLight(8, 200), 176, 380, 1);
    lights.RenderLightMap(false);
    graph.StretchPatternWhite(bank->LightMap.get(), {0, 0, kW, kH}, 0, fxMultiply);
    w().Map.AmbientColor = 0xFFFFFF;
    Label(8, 8, "light map over a dark ambient: 5 lights, two overlapping");
  }

  void ShotsFlagsObjects() {
    View(1, 0, 0);
    TProjectile shot;
    shot.Free = 0;
    shot.Kind = 0;
    for (int i = 0; i < 4; ++i) {
      shot.X = float(60 + i * 50);
      shot.Y = 150;
      shot.VX = float(i * 8);
      shot.VY = float(-20 - i * 20);
      shot.Weapon = i == 3 ? 5 : 1;
      DrawProjectile(*r, shot);
    }
    Label(40, 20, "bullets");
    m().Players[1].Team = 0;
    m().Players[2].Team = 1;
    for (auto [life, owner, x] : {std::tuple{200, 1, 300.0f}, std::tuple{80, 1, 350.0f}, std::tuple{80, 2, 400.0f}}) {
      shot.Kind = 1;
      shot.Life = life;
      shot.Owner = owner;
      shot.X = x;
      shot.Y = 120;
      shot.VX = 0.01f;
      shot.VY = 0.02f;
      DrawProjectile(*r, shot);
    }
    Label(290, 60, "grenades");
    shot.Kind = 2;
    for (int i = 0; i < 3; ++i) {
      shot.X = float(480 + i * 50);
      shot.Y = 120;
      shot.VX = float(std::sin(i * 1.1)) * 10;
      shot.VY = float(std::cos(i * 1.1)) * 10;
      DrawProjectile(*r, shot);
    }
    Label(470, 60, "rockets");

    TFlag red{0, 120, 330};
    red.ClothX = -12;
    red.ClothY = 6;
    TFlag blue{1, 240, 330};
    blue.ClothX = 8;
    blue.ClothY = 4;
    m().ZoomX = m().ZoomY = 3;
    red.X /= 3, red.Y /= 3, blue.X /= 3, blue.Y /= 3;
    DrawFlag(*r, red);
    DrawFlag(*r, blue);
    m().ZoomX = m().ZoomY = 1;
    Label(90, 250, "flags (zoom 3)");

    // A box seen from the side: its faces shaded by depth, one alpha texture.
    T3DObject box;
    const float faces[3][4][2] = {{{0, 0}, {60, 0}, {60, 60}, {0, 60}},
                                  {{60, 0}, {80, -20}, {80, 40}, {60, 60}},
                                  {{0, 0}, {20, -20}, {80, -20}, {60, 0}}};
    const uint32_t shade[3] = {0x00C0C0C0, 0x00707070, 0x00FFFFFF};
    for (int f = 0; f < 3; ++f) {
      TQuadBounds b{1e9f, 1e9f, -1e9f, -1e9f};
      for (int k = 0; k < 4; ++k) {
        const float x = faces[f][k][0], y = faces[f][k][1];
        box.Vertices.push_back({x, y, 0, shade[f], x / 60, y / 60});
        b = {std::min(b.MinX, x), std::min(b.MinY, y), std::max(b.MaxX, x), std::max(b.MaxY, y)};
      }
      box.QuadBounds.push_back(b);
    }
    const int32_t image =
        bank->AddImage(fixture::FlatImage(graph.Device(), 64, 64, 64, 64, 1, D3DFMT_X8R8G8B8, 0xC0E0FF), "box");
    w().ObjectTextures = {{image, "box", TTextureFormat::Solid}};
    box.TextureIndex = 0;
    DrawObject3D(*r, box, 400, 300, 1.5);
    box.TextureIndex = -1;  // a texture that failed: shading alone
    DrawObject3D(*r, box, 520, 300, 1.5);
    Label(400, 250, "object, and without texture");
  }

  void Text() {
    View(1, 0, 0);
    struct Line {
      TBitmapFont* font;
      const char* text;
    };
    const Line lines[] = {{bank->PFont.get(), "PFont: ^2red ^3green ^4yellow ^5blue ^9white :) xD"},
                          {bank->ScoreFont.get(), "ScoreFont: ^6magenta ^7cyan ^8navy ^1silver"},
                          {bank->Counter.get(), "Counter: 0123456789"},
                          {bank->BigFont.get(), "BigFont ^4:D"},
                          {bank->Counter2.get(), "42 007"}};
    int32_t y = 16;
    for (const Line& l : lines) {
      if (!l.font) continue;
      DrawRichText(*r, l.font, 18, y + 2, l.text, 0, true);
      DrawRichText(*r, l.font, 16, y, l.text, 0xFFFFFF, false);
      y += std::max(l.font->TextHeight("Wy"), 16) + 10;
    }
    Label(16, y, "ZeroPad(3, 7) = " + ZeroPad(3, 7) + ", width of the first line " +
                     std::to_string(RichTextWidth(*r, bank->PFont.get(), lines[0].text)));
    for (int32_t wpn = 0; wpn < 10; ++wpn)
      if (TPatternImage* cross = CrosshairImage(*r, wpn))
        graph.StretchPatternWhite(cross, {16 + wpn * 62, 330, 16 + wpn * 62 + 56, 386}, 0, fxBlend);
    Label(16, 300, "crosshairs 0..9");
  }
};

}  // namespace

// The composed frame of the busy match into the sheet (one panel).
bool ComposedFrame(Card& card, const Options& o) {
  const std::string map = DefaultMap(KAV_GAME_DIR);
  fixture::TBusyFrame busy;
  try {
    fixture::MakeBusyFrame(card.w(), *card.bank, busy, o.nocto, 2024, map.empty() ? "" : KAV_GAME_DIR, map);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "framecard: %s\n", e.what());
    return false;
  }
  busy.Language.LoadFile(KAV_GAME_DIR "/Config/Languages/English/language.txt");
  busy.FrontEnd.Detail = o.detail;
  TWorld& w = card.w();
  if (!o.storm) {
    w.Map.Storm = false;
    w.Match.RainDrops.clear();
    w.Match.FlashBrightness = 0;
  }
  if (o.spectator) w.Match.LocalSlot = -1;
  busy.Input.ScoreTableHeld = o.scores;
  if (o.calm) {
    w.Match.Particles.clear();
    for (auto& shots : w.Match.Projectiles)
      for (TProjectile& p : shots) p.Free = 1;
  }
  // Detail 0 and 1 draw the baked ground in place of the tiles.
  std::unique_ptr<TPatternImage> baked;
  TPatternImage* tiles = card.bank->Assets.Images[imgTerrain];
  if (o.detail < 2) {
    baked = BakedGround(card.graph, w.Map.MapGrid);
    card.bank->Assets.Images[imgTerrain] = baked.get();
  }
  card.graph.BeginScene();
  card.graph.Clear(0xFF000000);
  const TFrameResult result = RenderFrame(*card.r, busy.Input);
  card.graph.EndScene();
  TBitmap shot;
  const bool ok = card.graph.CaptureBackBuffer(shot) && shot.Width() == kW && shot.Height() == kH;
  card.graph.Present();
  card.bank->Assets.Images[imgTerrain] = tiles;
  if (!ok) return false;
  for (int y = 0; y < kH; ++y) std::copy_n(shot.ScanLine(y), kW * 3, card.sheet.ScanLine(y));
  std::printf("framecard: the busy frame on %s, detail %d%s%s%s%s%s%s\n", map.empty() ? "the fixture map" : map.c_str(),
              o.detail, o.nocto ? ", night vision" : "", o.storm ? ", storm" : "", o.spectator ? ", spectating" : "",
              o.scores ? ", the score table open" : "", o.calm ? ", no particles or shots" : "",
              result.MoveCursor ? ", the cursor moved" : "");
  return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--sheet") {
      o.sheet = true;
    } else if (a == "--nocto") {
      o.nocto = true;
    } else if (a == "--storm") {
      o.storm = true;
    } else if (a == "--spectator") {
      o.spectator = true;
    } else if (a == "--scores") {
      o.scores = true;
    } else if (a == "--calm") {
      o.calm = true;
    } else if (a == "--detail" && i + 1 < argc) {
      const std::string v = argv[++i];
      if (v != "0" && v != "1" && v != "2") return false;
      o.detail = v[0] - '0';
    } else if (a.starts_with("--")) {
      return false;
    } else {
      files.push_back(a);
    }
  }
  if (files.empty() || files.size() > 2) return false;
  o.tga = files[0];
  if (files.size() > 1) o.png = files[1];
  return true;
}

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: framecard [--nocto] [--detail 0|1|2] [--storm] [--spectator] [--scores] [--calm]\n"
                 "                 OUT.tga [OUT.png]\n"
                 "       framecard --sheet OUT.tga [OUT.png]\n");
    return 2;
  }
  gfx::SdlGlWindow window(kW, kH);
  if (!window) {
    std::fprintf(stderr, "framecard: no GL context: %s\n", window.error.c_str());
    return 2;
  }
  int rc = 0;
  {
    Card card;
    card.clock.tick = 123456;
    card.graph.SetHost([&window] { return std::make_unique<gfx::SdlDriver>(window.window, window.context); });
    card.graph.SetWidth(kW);
    card.graph.SetHeight(kH);
    if (card.graph.Initialize() != 0) {
      std::fprintf(stderr, "framecard: the GL device could not be made\n");
      return 2;
    }
    card.bank = std::make_unique<fixture::TFixtureBank>(card.graph, KAV_GAME_DIR, KAV_GAME_DIR "/Fonts");
    card.r = std::make_unique<TRenderer>(card.graph, *card.world, card.bank->Assets, card.clock, 7);
    if (!options.sheet) {
      card.sheet.SetSize(kW, kH, 24);
      if (!ComposedFrame(card, options)) rc = 2;
    } else {
      card.sheet.SetSize(kW * kColumns, kH * kRows, 24);
      card.MakeMap();
    }
    struct P {
      const char* title;
      uint32_t background;
      void (Card::*draw)();
    };
    const P panels[] = {{"Terrain, detail 0", 0xFF000000, &Card::Terrain0},
                        {"Terrain, detail 1", 0xFF000000, &Card::Terrain1},
                        {"Terrain, detail 2", 0xFF000000, &Card::Terrain2},
                        {"Players", 0xFF305030, &Card::Players},
                        {"Particles, every kind (kind/life)", 0xFF606060, &Card::Particles},
                        {"Light map", 0xFF000000, &Card::Lights},
                        {"Shots, flags, objects", 0xFF405060, &Card::ShotsFlagsObjects},
                        {"Rich text and crosshairs", 0xFF202020, &Card::Text}};
    int index = 0;
    for (const P& p : panels)
      if (options.sheet && !card.Panel(index++, p.title, p.background, p.draw)) {
        std::fprintf(stderr, "framecard: cannot read the back buffer\n");
        rc = 2;
        break;
      }
    if (rc == 0) {
      try {
        card.sheet.SaveToFile(options.tga);
        if (!options.png.empty()) {
          const std::string png = Png(card.sheet);
          std::ofstream out(options.png, std::ios::binary | std::ios::trunc);
          out.write(png.data(), std::streamsize(png.size()));
          if (!out) throw EImageError("cannot write " + options.png);
        }
        std::printf("framecard: %d pictures from the game folder, %s\n", card.bank->FromFiles, options.tga.c_str());
      } catch (const std::exception& e) {
        std::fprintf(stderr, "framecard: %s\n", e.what());
        rc = 2;
      }
    }
    card.r.reset();
    card.bank.reset();
    card.baked.reset();
    card.graph.Finalize();
  }
  return rc;
}
