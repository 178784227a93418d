// The pictures: sprites, HUD parts, effects, skins, tiles and backgrounds.
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "tools/gamedata/Generate.h"
#include "tools/gamedata/Text.h"

namespace gamedata {

namespace {

constexpr float kPi = 3.14159265358979f;

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{1, 1, 1};
const Rgb kDarkMetal = RGB8(45, 48, 52);
const Rgb kMetal = RGB8(95, 100, 108);
const Rgb kLightMetal = RGB8(160, 166, 172);
const Rgb kWood = RGB8(120, 78, 42);
const Rgb kBlood = RGB8(150, 10, 8);

using Sd = std::function<float(float, float)>;

// ---- weapons ----------------------------------------------------------------

// One part of a weapon in its own frame: u along the barrel from the grip
// (0) to the muzzle (1), v across, both in units of the weapon's length.
struct Part {
  float U0, U1, V, HalfWidth;
  int Tone;  // 0 dark metal, 1 metal, 2 wood, 3 light metal, 4 accent
  bool Round = false;
};

struct WeaponShape {
  float Length;  // in pixels at scale 1 when held
  std::vector<Part> Parts;
  Rgb Accent = RGB8(200, 60, 40);
};

WeaponShape Weapon(const std::string& kind) {
  if (kind == "glock") return {15, {{-0.1f, 1.0f, 0, 0.16f, 0}, {-0.1f, 0.35f, 0.22f, 0.12f, 1}, {0.7f, 1.0f, 0, 0.1f, 3}}};
  if (kind == "mdp4")
    return {40,
            {{-0.05f, 0.55f, 0, 0.09f, 0}, {0.55f, 1.0f, 0, 0.04f, 1}, {0.15f, 0.3f, 0.14f, 0.05f, 1},
             {-0.05f, 0.1f, -0.08f, 0.05f, 2}, {0.9f, 1.0f, 0, 0.06f, 3}}};
  if (kind == "smg")
    return {24, {{-0.1f, 0.7f, 0, 0.14f, 0}, {0.7f, 1.0f, 0, 0.07f, 1}, {0.25f, 0.45f, 0.2f, 0.08f, 1}}};
  if (kind == "spa25")
    return {26, {{-0.2f, 1.0f, 0, 0.2f, 1}, {0.85f, 1.0f, 0, 0.24f, 0}, {0.2f, 0.4f, 0.26f, 0.08f, 4}},
            RGB8(80, 110, 60)};
  if (kind == "sat8")
    return {26, {{-0.2f, 0.45f, 0, 0.12f, 2}, {0.45f, 1.0f, -0.05f, 0.06f, 0}, {0.45f, 0.9f, 0.08f, 0.06f, 1}}};
  if (kind == "ak47")
    return {26,
            {{-0.25f, 0.2f, 0, 0.11f, 2}, {0.2f, 0.75f, 0, 0.08f, 0}, {0.75f, 1.0f, 0, 0.04f, 1},
             {0.35f, 0.5f, 0.16f, 0.08f, 0}, {0.55f, 0.7f, 0, 0.1f, 2}}};
  if (kind == "dmf4020")
    return {50,
            {{-0.05f, 0.35f, 0, 0.08f, 2}, {0.35f, 1.0f, 0, 0.035f, 0}, {0.3f, 0.55f, -0.09f, 0.045f, 3},
             {0.93f, 1.0f, 0, 0.05f, 1}}};
  if (kind == "hmg")
    return {48,
            {{-0.05f, 0.5f, 0, 0.13f, 0}, {0.5f, 1.0f, 0, 0.06f, 1}, {0.2f, 0.35f, 0.18f, 0.1f, 4},
             {0.85f, 1.0f, 0, 0.08f, 0}},
            RGB8(170, 140, 50)};
  if (kind == "gauss")
    return {48,
            {{-0.05f, 1.0f, 0, 0.06f, 0}, {0.4f, 0.47f, 0, 0.12f, 4}, {0.55f, 0.62f, 0, 0.12f, 4},
             {0.7f, 0.77f, 0, 0.12f, 4}, {-0.05f, 0.3f, 0, 0.1f, 1}},
            RGB8(60, 200, 230)};
  if (kind == "harpoon")
    return {46,
            {{-0.05f, 0.6f, 0, 0.08f, 1}, {0.6f, 0.9f, 0, 0.035f, 0}, {0.9f, 1.0f, 0, 0.09f, 3},
             {0.1f, 0.3f, 0.12f, 0.06f, 2}}};
  if (kind == "knife" || kind == "knifestab")
    return {kind == "knife" ? 16.f : 22.f, {{-0.1f, 0.3f, 0, 0.1f, 2}, {0.3f, 0.36f, 0, 0.2f, 0}, {0.36f, 1.0f, 0, 0.09f, 3}}};
  if (kind == "grenade") return {14, {{0.0f, 1.0f, 0, 0.38f, 4, true}, {0.75f, 1.05f, 0.1f, 0.1f, 1}}, RGB8(70, 95, 55)};
  throw std::runtime_error("unknown weapon " + kind);
}

Rgb Tone(const WeaponShape& w, int tone, bool light) {
  Rgb c = tone == 0 ? kDarkMetal : tone == 1 ? kMetal : tone == 2 ? kWood : tone == 3 ? kLightMetal : w.Accent;
  return light ? Mix(c, kWhite, 0.55f) : c;
}

// Draws a weapon with its grip at (ox, oy), the barrel along (dx, dy).
void DrawWeapon(Canvas& c, const std::string& kind, float ox, float oy, float dx, float dy, float length,
                bool light = false) {
  const WeaponShape w = Weapon(kind);
  for (const Part& p : w.Parts) {
    const float u0 = p.U0 * length, u1 = p.U1 * length, vc = p.V * length, hw = std::max(1.0f, p.HalfWidth * length);
    const bool round = p.Round;
    Sd sd = [=](float x, float y) {
      const float rx = x - ox, ry = y - oy;
      const float u = rx * dx + ry * dy, v = -rx * dy + ry * dx;
      if (round) return SdEllipse(u, v, (u0 + u1) / 2, vc, (u1 - u0) / 2, hw);
      return SdBox(u, v, (u0 + u1) / 2, vc, (u1 - u0) / 2, hw, std::min(1.0f, hw * 0.5f));
    };
    c.Shape(sd, Tone(w, p.Tone, light));
  }
}

// ---- figures ----------------------------------------------------------------

struct SkinColors {
  Rgb Main, Second, Skin;
};

SkinColors SkinOf(const std::string& skin) {
  static const std::map<std::string, SkinColors> known = {
      {"Trooper", {RGB8(95, 110, 55), RGB8(70, 80, 45), RGB8(215, 170, 130)}},
      {"Ranger", {RGB8(180, 155, 105), RGB8(130, 110, 70), RGB8(200, 150, 110)}},
      {"Scout", {RGB8(40, 55, 100), RGB8(130, 135, 145), RGB8(225, 185, 150)}},
      {"Raider", {RGB8(35, 35, 38), RGB8(170, 30, 30), RGB8(190, 140, 100)}}};
  auto it = known.find(skin);
  if (it != known.end()) return it->second;
  Random r(HashText(skin));
  return {Rgb{r.Range(0.2f, 0.7f), r.Range(0.2f, 0.7f), r.Range(0.2f, 0.7f)},
          Rgb{r.Range(0.2f, 0.7f), r.Range(0.2f, 0.7f), r.Range(0.2f, 0.7f)}, RGB8(210, 165, 125)};
}

// The shared figure layout in a 53 x 53 cell: pivot (0.4, 0.5), facing down.
constexpr float kFigX = 21.2f, kFigY = 26.5f;

void DrawTorso(Canvas& c, const SkinColors& s, bool longWeapon, float ox = 0) {
  const float cx = kFigX + ox, cy = kFigY;
  // Arms first, under the shoulders.
  const float hx1 = longWeapon ? cx + 2 : cx + 3, hy1 = longWeapon ? cy + 14 : cy + 17;
  const float hx2 = cx + 5, hy2 = cy + 20;
  c.Shape([=](float x, float y) { return SdSegment(x, y, cx + 11, cy + 1, hx1 + 1, hy1, 3.2f); }, s.Main);
  c.Shape([=](float x, float y) { return SdCircle(x, y, hx1 + 1, hy1, 2.6f); }, s.Skin);
  if (longWeapon) {
    c.Shape([=](float x, float y) { return SdSegment(x, y, cx - 11, cy + 1, hx2 - 2, hy2 - 1, 3.2f); }, s.Main);
    c.Shape([=](float x, float y) { return SdCircle(x, y, hx2 - 2, hy2 - 1, 2.6f); }, s.Skin);
  } else {
    c.Shape([=](float x, float y) { return SdSegment(x, y, cx - 11, cy + 1, cx - 12, cy + 9, 3.2f); }, s.Main);
    c.Shape([=](float x, float y) { return SdCircle(x, y, cx - 12, cy + 10, 2.6f); }, s.Skin);
  }
  c.Shape([=](float x, float y) { return SdEllipse(x, y, cx, cy, 14, 7.5f); }, s.Main);
  c.Shape([=](float x, float y) { return SdEllipse(x, y, cx, cy - 1, 10, 4.5f); }, s.Second, 0.6f);
  c.Shape([=](float x, float y) { return SdCircle(x, y, cx, cy + 1, 6); }, s.Skin);
  c.Shape([=](float x, float y) { return SdEllipse(x, y, cx, cy - 0.5f, 5.5f, 4.5f); }, s.Second);
}

void DrawLegs(Canvas& c, const SkinColors& s, float ox, float phase, bool strafe, float side) {
  const float cx = kFigX + ox, cy = kFigY;
  const float sw = std::sin(phase);
  for (int k = -1; k <= 1; k += 2) {
    float fx = cx + 5.5f * float(k), fy = cy;
    if (strafe) {
      fx += side * 5 * sw * float(k) + side * 3 * std::cos(phase);
      fy += 2.5f * float(k) * sw;
    } else {
      fy += 10 * sw * float(k);
    }
    c.Shape([=](float x, float y) { return SdSegment(x, y, cx + 4.5f * float(k), cy - 2, fx, fy, 3.5f); }, s.Second);
    c.Shape([=](float x, float y) { return SdEllipse(x, y, fx, fy + 2, 3.2f, 4.2f); }, RGB8(30, 28, 26));
  }
}

// ---- effects ------------------------------------------------------------------

// Alpha from brightness: for alpha pictures drawn like light.
void AlphaFromColor(Canvas& c) {
  c.Each([](int, int, float* p) {
    const float m = std::max({p[0], p[1], p[2]});
    p[3] = Clamp01(m);
    if (m > 0) {
      p[0] = Clamp01(p[0] / m);
      p[1] = Clamp01(p[1] / m);
      p[2] = Clamp01(p[2] / m);
    }
  });
}

void Crosshair(Canvas& c, const std::string& style) {
  const float cx = c.W() / 2.0f, cy = c.H() / 2.0f;
  const Rgb g = RGB8(120, 255, 120);
  auto tick = [&](float x0, float y0, float x1, float y1, float r = 1.1f) {
    c.Shape([=](float x, float y) { return SdSegment(x, y, x0, y0, x1, y1, r); }, g, 0.9f);
  };
  auto ring = [&](float r, float w) {
    c.Shape([=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r)) - w; }, g, 0.9f);
  };
  auto cross = [&](float gap, float len, float w = 1.1f) {
    tick(cx, cy - gap, cx, cy - gap - len, w);
    tick(cx, cy + gap, cx, cy + gap + len, w);
    tick(cx - gap, cy, cx - gap - len, cy, w);
    tick(cx + gap, cy, cx + gap + len, cy, w);
  };
  if (style == "dot") {
    cross(6, 10);
    c.Shape([=](float x, float y) { return SdCircle(x, y, cx, cy, 1.5f); }, g);
  } else if (style == "bracket") {
    cross(9, 8);
    ring(20, 0.8f);
  } else if (style == "circle") {
    ring(14, 1.2f);
    ring(30, 0.7f);
    c.Shape([=](float x, float y) { return SdCircle(x, y, cx, cy, 1.5f); }, g);
  } else if (style == "small") {
    cross(4, 6);
  } else if (style == "wide") {
    ring(34, 1.0f);
    cross(24, 8);
  } else if (style == "cross") {
    cross(5, 14, 0.9f);
  } else if (style == "chevron") {
    tick(cx - 8, cy + 8, cx, cy);
    tick(cx + 8, cy + 8, cx, cy);
    tick(cx, cy - 6, cx, cy - 18);
  } else if (style == "heavy") {
    cross(8, 14, 1.8f);
    ring(26, 1.0f);
  } else if (style == "gauss") {
    ring(10, 0.8f);
    ring(18, 0.6f);
    cross(20, 12, 0.8f);
  } else if (style == "hook") {
    ring(12, 1.0f);
    tick(cx, cy + 12, cx, cy + 28);
    tick(cx - 6, cy + 22, cx, cy + 28);
    tick(cx + 6, cy + 22, cx, cy + 28);
  } else {
    cross(6, 10);
  }
}

void Panel(Canvas& c, Rgb col, float alpha) {
  const float w = c.W(), h = c.H();
  c.Shape([=](float x, float y) { return SdBox(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2, 8); }, Scale(col, 0.5f), alpha);
  c.Shape([=](float x, float y) { return std::fabs(SdBox(x, y, w / 2, h / 2, w / 2 - 3, h / 2 - 3, 7)) - 0.8f; },
          Mix(col, kWhite, 0.5f), 0.9f);
  c.Each([&](int x, int y, float* p) {
    if (p[3] <= 0) return;
    const float t = float(y) / h;
    p[0] = Clamp01(p[0] * (1.2f - 0.4f * t));
    p[1] = Clamp01(p[1] * (1.2f - 0.4f * t));
    p[2] = Clamp01(p[2] * (1.2f - 0.4f * t));
    (void)x;
  });
}

void Adrenaline(Canvas& c, Rgb trim) {
  // Frame with a transparent window at x 16..50, y 12..57.
  c.Shape([](float x, float y) { return SdBox(x, y, 33, 40, 30, 38, 6); }, RGB8(40, 42, 46), 0.85f);
  c.Shape([](float x, float y) { return std::fabs(SdBox(x, y, 33, 40, 29, 37, 6)) - 1.0f; }, trim);
  c.Each([](int x, int y, float* p) {
    if (x >= 16 && x <= 50 && y >= 12 && y <= 57) p[3] = 0;
  });
  c.Shape([](float x, float y) { return std::fabs(SdBox(x, y, 33.5f, 35, 18.5f, 24, 1)) - 0.6f; }, Mix(trim, kWhite, 0.4f));
  c.Each([](int x, int y, float* p) {
    if (x >= 16 && x <= 50 && y >= 12 && y <= 57) p[3] = 0;
  });
  // A heart-beat mark under the window.
  c.Shape([](float x, float y) { return SdSegment(x, y, 20, 68, 30, 68, 1); }, trim);
  c.Shape([](float x, float y) { return SdSegment(x, y, 30, 68, 34, 62, 1); }, trim);
  c.Shape([](float x, float y) { return SdSegment(x, y, 34, 62, 38, 72, 1); }, trim);
  c.Shape([](float x, float y) { return SdSegment(x, y, 38, 72, 46, 68, 1); }, trim);
}

void Fireball(Canvas& c, Random& rnd) {
  const int frames = 20, across = 5;
  for (int f = 0; f < frames; ++f) {
    const float ox = float(f % across) * 128 + 64, oy = float(f / across) * 128 + 64;
    const float t = float(f) / 18.0f;
    const float r = 14 + 46 * std::sqrt(Clamp01(t));
    const float fade = Clamp01(1.1f - t);
    Random local(rnd.Next());
    for (int k = 0; k < 14; ++k) {
      const float a = local.Range(0, 2 * kPi), d = local.Range(0, r * 0.55f);
      const float br = r * local.Range(0.35f, 0.6f);
      Rgb col = Mix(RGB8(255, 240, 170), RGB8(200, 40, 10), Clamp01(t * 1.3f + d / r * 0.5f));
      col = Mix(col, RGB8(60, 40, 35), Clamp01((t - 0.55f) * 2));
      const float cx = ox + d * std::cos(a), cy = oy + d * std::sin(a);
      c.Shape([=](float x, float y) { return SdCircle(x, y, cx, cy, br); }, col, 0.45f * fade + 0.1f, br * 0.8f,
              int(cx - br - 2), int(cy - br - 2), int(cx + br + 2), int(cy + br + 2));
    }
    if (t < 0.6f) {
      const float core = r * (0.5f - 0.6f * t);
      if (core > 1)
        c.Shape([=](float x, float y) { return SdCircle(x, y, ox, oy, core); }, RGB8(255, 250, 220), 0.9f, core * 0.8f,
                int(ox - 64), int(oy - 64), int(ox + 63), int(oy + 63));
    }
  }
  // Keep each frame inside its cell.
  c.Each([](int x, int y, float* p) {
    const int lx = x % 128, ly = y % 128;
    if (lx < 1 || ly < 1 || lx > 126 || ly > 126) p[3] = 0;
  });
}

// Light-like frames in a row, black outside.
void Frames(Canvas& c, int frames, const std::function<void(Canvas&, float, float, float, int)>& draw) {
  const float pw = float(c.W() / frames), ph = float(c.H());
  for (int f = 0; f < frames; ++f) draw(c, pw * float(f) + pw / 2, ph / 2, float(f) / float(frames - 1), f);
  // Black rim of every frame (frames are drawn additively).
  const int w = c.W() / frames;
  c.Each([&](int x, int y, float* p) {
    const int lx = x % w;
    if (lx == 0 || lx == w - 1 || y == 0 || y == c.H() - 1) p[0] = p[1] = p[2] = 0;
  });
}

void Emoticon(Canvas& c, const std::string& face) {
  c.Fill(RGB8(255, 0, 0));
  const Rgb yellow = RGB8(250, 215, 40), dark = RGB8(60, 40, 10);
  const float edge = 0.001f;  // hard edges: the key must stay pure red
  c.Shape([](float x, float y) { return SdCircle(x, y, 8, 8, 6.6f); }, dark, 1, edge);
  c.Shape([](float x, float y) { return SdCircle(x, y, 8, 8, 5.8f); }, face == "angry" ? RGB8(240, 120, 40) : yellow, 1, edge);
  auto dot = [&](float x0, float y0, float r) {
    c.Shape([=](float x, float y) { return SdCircle(x, y, x0, y0, r); }, dark, 1, edge);
  };
  auto line = [&](float x0, float y0, float x1, float y1) {
    c.Shape([=](float x, float y) { return SdSegment(x, y, x0, y0, x1, y1, 0.6f); }, dark, 1, edge);
  };
  if (face == "cool") {
    line(4, 6.5f, 12, 6.5f);
    c.Shape([](float x, float y) { return SdBox(x, y, 6, 7, 1.6f, 1.2f); }, dark, 1, edge);
    c.Shape([](float x, float y) { return SdBox(x, y, 10, 7, 1.6f, 1.2f); }, dark, 1, edge);
  } else if (face == "wink") {
    dot(6, 6.5f, 1);
    line(9, 6.5f, 11, 6.5f);
  } else if (face == "angry") {
    dot(6, 7, 1);
    dot(10, 7, 1);
    line(4.5f, 4.5f, 7, 5.5f);
    line(11.5f, 4.5f, 9, 5.5f);
  } else {
    dot(6, 6.5f, 1);
    dot(10, 6.5f, 1);
  }
  if (face == "sad" || face == "angry") {
    line(5.5f, 11.5f, 8, 10.2f);
    line(8, 10.2f, 10.5f, 11.5f);
  } else if (face == "grin") {
    c.Shape([](float x, float y) { return std::max(SdCircle(x, y, 8, 9, 3.6f), 9.0f - y); }, dark, 1, edge);
  } else if (face == "surprise") {
    c.Shape([](float x, float y) { return std::fabs(SdCircle(x, y, 8, 11, 1.6f)) - 0.5f; }, dark, 1, edge);
  } else if (face == "tongue") {
    line(5.5f, 10, 10.5f, 10);
    c.Shape([](float x, float y) { return SdCircle(x, y, 9, 11.3f, 1.4f); }, RGB8(220, 60, 80), 1, edge);
  } else {
    line(5, 9.8f, 8, 11.3f);
    line(8, 11.3f, 11, 9.8f);
  }
  // Snap: every pixel is either the exact key or clearly not it, also
  // at 5 bits a channel, where the key test of the 16-bit texture runs.
  c.Each([](int, int, float* p) {
    const bool key = p[0] >= 1.0f && p[1] <= 0.0f && p[2] <= 0.0f;
    if (!key && p[0] > 0.96f && p[1] < 0.04f && p[2] < 0.04f) p[1] = 0.1f;
  });
}

// ---- tiles --------------------------------------------------------------------

void Terrain(Canvas& c, const std::string& kind, uint32_t seed) {
  const int w = c.W();
  const bool grass = kind == "grass";
  c.Each([&](int x, int y, float* p) {
    const float u = float(x) / float(w) * 8, v = float(y) / float(w) * 8;
    const float n = TileFbm(u, v, 8, 5, seed);
    float m;
    if (grass) {
      const float blades = TileNoise(float(x) / float(w) * 128, float(y) / float(w) * 32, 128, 32, seed + 9);
      m = 0.84f + 0.12f * (n - 0.5f) + 0.06f * (blades - 0.5f);
      p[0] = Clamp01(m * 0.95f);
      p[1] = Clamp01(m * 1.0f);
      p[2] = Clamp01(m * 0.88f);
    } else {
      const float ripple = std::sin((v * 6 + 0.8f * std::sin(u * 2 * kPi / 8 * 2)) * 2 * kPi / 8 * 4);
      m = 0.83f + 0.10f * (n - 0.5f) + 0.025f * ripple;
      const float grain = Hash01(x, y, seed + 3) - 0.5f;
      m += 0.04f * grain;
      p[0] = Clamp01(m * 1.0f);
      p[1] = Clamp01(m * 0.96f);
      p[2] = Clamp01(m * 0.86f);
    }
    p[3] = 1;
  });
}

void Sky(Canvas& c, bool night, uint32_t seed) {
  const int w = c.W();
  c.Each([&](int x, int y, float* p) {
    const float u = float(x) / float(w) * 4, v = float(y) / float(w) * 4;
    const float n = TileFbm(u, v, 4, 5, seed);
    if (night) {
      const float s = Hash01(x, y, seed + 5);
      const float star = s > 0.996f ? (s - 0.996f) / 0.004f : 0;
      const float haze = 0.05f * n;
      p[0] = Clamp01(0.03f + haze + star);
      p[1] = Clamp01(0.05f + haze + star);
      p[2] = Clamp01(0.16f + 2 * haze + star);
    } else {
      const float cloud = SmoothStep(0.45f, 0.75f, n);
      const Rgb sky = RGB8(90, 150, 225);
      const Rgb col = Mix(sky, RGB8(245, 248, 252), cloud);
      p[0] = col.R;
      p[1] = col.G;
      p[2] = col.B;
    }
    p[3] = 1;
  });
}

void MenuTile(Canvas& c, uint32_t seed) {
  const int w = c.W();
  c.Each([&](int x, int y, float* p) {
    const float n = TileFbm(float(x) / float(w) * 4, float(y) / float(w) * 4, 4, 4, seed);
    const float lines = 0.5f + 0.5f * std::sin(float(x + y) / float(w) * 2 * kPi * 8);
    const float m = 0.18f + 0.12f * n + 0.03f * lines;
    p[0] = Clamp01(m * 0.8f);
    p[1] = Clamp01(m * 0.9f);
    p[2] = Clamp01(m * 1.25f);
    p[3] = 1;
  });
}

void WindowBack(Canvas& c, Rgb base, uint32_t seed) {
  const float w = float(c.W()), h = float(c.H());
  c.Each([&](int x, int y, float* p) {
    const float u = float(x) / w, v = float(y) / h;
    // The same drawing at every size: everything in picture units.
    const float n = TileNoise(u * 6, v * 6, 6, seed);
    const float diag = 0.5f + 0.5f * std::sin((u * 1.333f + v) * 2 * kPi * 6);
    const float vig = 1 - 0.5f * ((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
    const float k = (0.75f + 0.25f * n + 0.08f * diag) * vig * (0.85f + 0.3f * (1 - v));
    p[0] = Clamp01(base.R * k);
    p[1] = Clamp01(base.G * k);
    p[2] = Clamp01(base.B * k);
    p[3] = 1;
  });
}

void Rope(Canvas& c) {
  // Strands across the width, repeating along the height.
  const float w = float(c.W()), h = float(c.H());
  c.Each([&](int x, int y, float* p) {
    const float u = (float(x) + 0.5f) / w, v = (float(y) + 0.5f) / h;
    const float twist = 0.5f + 0.5f * std::sin((u * 1.0f + v * 2.0f) * 2 * kPi * 1.5f);
    const float round = std::sin(u * kPi);
    const float m = 0.25f + 0.55f * round * (0.6f + 0.4f * twist);
    p[0] = Clamp01(m * 1.0f);
    p[1] = Clamp01(m * 0.85f);
    p[2] = Clamp01(m * 0.6f);
    p[3] = 1;
  });
}

void Water(Canvas& c, int frame, int frames, int period, uint32_t seed) {
  // Sums of waves whole in 16 samples and in the frame count: the picture
  // repeats every 16 pixels and frame `frames` runs into frame 1.
  const float t = float(frame - 1) / float(frames);
  struct Wave {
    int kx, ky, kt;
    float amp, phase;
  };
  Random r(seed);
  Wave waves[5] = {{1, 0, 1, 0, 0}, {0, 1, -2, 0, 0}, {1, 1, 1, 0, 0}, {2, -1, 3, 0, 0}, {1, -2, -1, 0, 0}};
  for (auto& wv : waves) {
    wv.amp = r.Range(10, 22);
    wv.phase = r.Range(0, 2 * kPi);
  }
  c.Each([&](int x, int y, float* p) {
    float hgt = 0;
    for (const auto& wv : waves)
      hgt += wv.amp * std::sin(2 * kPi * (float(wv.kx * x + wv.ky * y) / float(period) + float(wv.kt) * t) + wv.phase);
    const float v = (128 + std::round(hgt)) / 255.0f;
    p[0] = p[1] = p[2] = Clamp01(v);
    p[3] = 1;
  });
}

void LightPicture(Canvas& c, Rgb col, bool flicker, bool flat, uint32_t seed) {
  const float r = float(c.W()) / 2;
  c.Each([&](int x, int y, float* p) {
    float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / (r - 0.5f);
    if (flicker) d *= 0.9f + 0.2f * Hash01(x, y, seed);
    float k = Clamp01(1 - d);
    k = flat ? std::sqrt(k) * k : k * k;
    p[0] = col.R * k;
    p[1] = col.G * k;
    p[2] = col.B * k;
    p[3] = 1;
  });
  c.ClearRim(1, true);
}

// ---- objects ------------------------------------------------------------------

void ObjectTexture(Canvas& c, const std::string& kind, bool alpha, uint32_t seed) {
  const float w = float(c.W());
  c.Each([&](int x, int y, float* p) {
    const float u = float(x) / w, v = float(y) / w;
    const float n = TileFbm(u * 8, v * 8, 8, 4, seed);
    Rgb col;
    if (kind == "Crate" || kind == "Bridge") {
      const int planks = kind == "Crate" ? 6 : 10;
      const float along = kind == "Crate" ? v : u;  // planks across the bridge deck
      const float across = kind == "Crate" ? u : v;
      const int plank = int(along * float(planks));
      const float f = along * float(planks) - float(plank);
      const float grain = TileNoise(across * 40, along * 3 + float(plank) * 7, 40, 1 << 20, seed + uint32_t(plank));
      col = Mix(RGB8(150, 105, 60), RGB8(105, 70, 38), grain * 0.7f + 0.3f * n);
      if (f < 0.05f || f > 0.95f) col = Scale(col, 0.55f);
      if (kind == "Crate") {
        const float brace = std::min(std::fabs(u - v), std::fabs(u + v - 1));
        if (brace < 0.05f) col = Mix(RGB8(165, 120, 70), col, brace / 0.05f * 0.5f);
        if (u < 0.06f || u > 0.94f || v < 0.06f || v > 0.94f) col = RGB8(95, 62, 35);
      }
    } else if (kind == "Wall") {
      const float rows = 8;
      const int row = int(v * rows);
      const float bx = u * 4 + (row % 2 ? 0.5f : 0);
      const float fx = bx - std::floor(bx), fy = v * rows - float(row);
      col = Mix(RGB8(150, 145, 135), RGB8(115, 110, 105), n);
      col = Scale(col, 0.9f + 0.2f * Hash01(int(std::floor(bx)), row, seed));
      if (fx < 0.03f || fx > 0.97f || fy < 0.06f || fy > 0.94f) col = RGB8(80, 78, 74);
    } else if (kind == "Hut") {
      const float straw = TileNoise(u * 160, v * 12, 160, 12, seed);
      col = Mix(RGB8(190, 160, 90), RGB8(140, 110, 55), straw * 0.7f + n * 0.3f);
      const float f = v * 10 - std::floor(v * 10);
      if (f < 0.08f) col = Scale(col, 0.7f);
    } else if (kind == "Rock") {
      const float fine = Hash01(x, y, seed);
      col = Mix(RGB8(150, 148, 145), RGB8(95, 95, 98), n);
      col = Scale(col, 0.9f + 0.2f * fine);
    } else if (kind == "Pillar") {
      const float fine = Hash01(x, y, seed);
      col = Scale(RGB8(175, 172, 165), 0.85f + 0.15f * n + 0.08f * fine);
    } else if (kind == "Canopy") {
      const int stripe = int(u * 8);
      col = stripe % 2 ? RGB8(200, 60, 50) : RGB8(235, 225, 200);
      col = Scale(col, 0.85f + 0.15f * n);
      if (alpha) {
        // Cloth opaque, a few round holes.
        float a = 1;
        const float holes[3][3] = {{0.3f, 0.35f, 0.06f}, {0.7f, 0.6f, 0.05f}, {0.45f, 0.8f, 0.04f}};
        for (const auto& h : holes) {
          const float d = std::hypot(u - h[0], v - h[1]);
          if (d < h[2]) a = 0;
        }
        col = Rgb{a, a, a};
      }
    }
    p[0] = Clamp01(col.R);
    p[1] = Clamp01(col.G);
    p[2] = Clamp01(col.B);
    p[3] = 1;
  });
}

// ---- the recipes --------------------------------------------------------------

Canvas Draw(const ManifestRow& row, const Context& ctx) {
  const Recipe& m = row.Make;
  const std::string& k = m.Name;
  Canvas c(row.Width, row.Height);
  const float W = float(row.Width), H = float(row.Height), cx = W / 2, cy = H / 2;
  const uint32_t seed = uint32_t(SeedOf(row));
  Random rnd(SeedOf(row));

  if (k == "terrain") {
    Terrain(c, m.Get("kind"), uint32_t(HashText(m.Get("kind"))));
  } else if (k == "sky") {
    Sky(c, m.Get("kind") == "night", seed);
  } else if (k == "menutile") {
    MenuTile(c, seed);
  } else if (k == "windowback") {
    // Seeded by the colour, so every size shows the same drawing.
    WindowBack(c, ColorArg(m, "color", RGB8(20, 40, 110)), uint32_t(HashText(m.Get("color"))));
  } else if (k == "rope") {
    Rope(c);
  } else if (k == "water") {
    Water(c, row.Index, int(m.Num("frames", 114)), int(m.Num("period", 16)), uint32_t(HashText("water")));
  } else if (k == "light") {
    LightPicture(c, ColorArg(m, "color", kWhite), m.Has("flicker"), m.Has("power"), seed);
  } else if (k == "objtex") {
    ObjectTexture(c, m.Get("kind"), m.Has("alpha"), uint32_t(HashText(m.Get("kind"))));
  } else if (k == "checker") {
    c.Each([&](int x, int y, float* p) {
      const bool on = ((x / 32) + (y / 32)) % 2 == 0;
      p[0] = on ? 1 : 0;
      p[1] = 0;
      p[2] = on ? 1 : 0;
      p[3] = 1;
    });
  } else if (k == "foam") {
    for (int i = 0; i < 40; ++i) {
      const float x = rnd.Range(6, W - 6), y = cy + 6 * std::sin(x / W * 2 * kPi) + rnd.Range(-6, 6);
      const float r = rnd.Range(2, 6);
      c.Shape([=](float px, float py) { return SdCircle(px, py, x, y, r); }, kWhite, 0.35f, 2.5f);
    }
    c.Shape([&](float x, float y) { return std::fabs(y - (cy - 4 + 4 * std::sin(x / W * 2 * kPi))) - 2.5f + 0 * x; },
            kWhite, 0.8f, 2, 4, 0, int(W) - 5, int(H) - 1);
    c.ClearRim(2, false);
  } else if (k == "palm") {
    const bool small = m.Get("kind") == "small";
    const int fronds = small ? 6 : 9;
    const float len = small ? 30 : 58;
    for (int i = 0; i < fronds; ++i) {
      const float a = 2 * kPi * float(i) / float(fronds) + rnd.Range(-0.2f, 0.2f);
      const float ex = cx + len * std::cos(a), ey = cy + len * std::sin(a);
      const Rgb g = Mix(RGB8(40, 120, 35), RGB8(90, 160, 50), rnd.Unit());
      c.Shape([=](float x, float y) { return SdSegment(x, y, cx, cy, ex, ey, small ? 5.0f : 7.0f); }, g);
      for (int l = 1; l < 8; ++l) {
        const float t = float(l) / 8, bx = cx + (ex - cx) * t, by = cy + (ey - cy) * t;
        for (int s = -1; s <= 1; s += 2) {
          const float la = a + float(s) * 1.1f, ll = (small ? 6 : 11) * (1 - t * 0.5f);
          c.Shape([=](float x, float y) { return SdSegment(x, y, bx, by, bx + ll * std::cos(la), by + ll * std::sin(la), 1.4f); },
                  Scale(g, 0.85f));
        }
      }
    }
    c.Shape([=](float x, float y) { return SdCircle(x, y, cx, cy, small ? 6.0f : 9.0f); }, RGB8(110, 80, 40));
    c.ClearRim(1, false);
  } else if (k == "tree") {
    const float R = std::min(cx, cy) - 3;
    for (int i = 0; i < 40; ++i) {
      const float a = rnd.Range(0, 2 * kPi), d = R * std::sqrt(rnd.Unit()) * 0.7f;
      const float br = R * rnd.Range(0.22f, 0.36f);
      const float bx = cx + d * std::cos(a), by = cy + d * std::sin(a);
      const Rgb g = Mix(RGB8(30, 95, 30), RGB8(85, 150, 55), Clamp01(0.3f + 0.7f * (1 - d / R) * rnd.Unit()));
      c.Shape([=](float x, float y) { return SdCircle(x, y, bx, by, std::min(br, R - d)); }, g);
    }
    c.ClearRim(1, false);
  } else if (k == "shadow") {
    // Inverse-multiplied: light where it darkens, black elsewhere.
    const bool palm = m.Get("kind") == "palm";
    c.Fill(kBlack);
    c.Each([&](int x, int y, float* p) {
      const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      float d = std::hypot(dx, dy) / (cx - 4);
      if (palm) d *= 1 - 0.25f * std::cos(std::atan2(dy, dx) * 7);
      const float k2 = 0.6f * SmoothStep(1, 0.5f, d);
      p[0] = p[1] = p[2] = k2;
    });
    c.ClearRim(1, true);
  } else if (k == "crosshair") {
    Crosshair(c, m.Get("style"));
    c.ClearRim(1, false);
  } else if (k == "held") {
    const std::string wpn = m.Get("weapon");
    const bool tall = H > W * 1.5f;
    const float oy = tall ? H / 2 : cy;
    if (wpn == "knifestab")
      DrawWeapon(c, "knifestab", kFigX + 3, kFigY + 8, 0, 1, 20);
    else
      DrawWeapon(c, wpn, kFigX + 2, oy + 4, 0, 1, std::min(Weapon(wpn).Length, H - oy - 6));
    c.ClearRim(1, false);
  } else if (k == "pickup") {
    const std::string wpn = m.Get("weapon");
    const float len = 50;
    DrawWeapon(c, wpn, cx - len / 2, cy + 4, 1, 0, len, true);
    c.Outline(1.5f, RGB8(20, 20, 20), 0.8f);
    c.ClearRim(1, false);
  } else if (k == "icon") {
    const std::string wpn = m.Get("weapon");
    if (wpn == "atom") {
      const Rgb y = RGB8(240, 220, 60);
      c.Shape([=](float x, float yy) { return SdCircle(x, yy, cx, cy, 10); }, y);
      for (int i = 0; i < 3; ++i) {
        const float a0 = 2 * kPi * float(i) / 3 - kPi / 2;
        c.Shape([=](float x, float yy) {
          float a = std::atan2(yy - cy, x - cx) - a0;
          while (a > kPi) a -= 2 * kPi;
          while (a < -kPi) a += 2 * kPi;
          const float r = std::hypot(x - cx, yy - cy);
          return std::max({std::fabs(a) * r - r * 0.5f, 2.5f - r, r - 8.5f});
        }, RGB8(20, 20, 20));
      }
      c.Shape([=](float x, float yy) { return SdCircle(x, yy, cx, cy, 1.6f); }, RGB8(20, 20, 20));
    } else {
      DrawWeapon(c, wpn, 8, cy + 1, 1, 0, W - 16, true);
    }
    c.ClearRim(1, false);
  } else if (k == "teambody") {
    const Rgb col = ColorArg(m, "color", kWhite);
    for (int s = -1; s <= 1; s += 2)
      c.Shape([=](float x, float y) { return SdEllipse(x, y, kFigX + 10.5f * float(s), kFigY, 4, 5); }, col);
    c.Shape([=](float x, float y) { return std::fabs(SdEllipse(x, y, kFigX, kFigY, 12.5f, 6.5f)) - 0.9f; }, col, 0.9f);
    c.ClearRim(1, false);
  } else if (k == "wounds") {
    for (int i = 0; i < 7; ++i) {
      const float x0 = kFigX + rnd.Range(-11, 11), y0 = kFigY + rnd.Range(-5, 5), r = rnd.Range(1.2f, 2.6f);
      c.Shape([=](float x, float y) { return SdCircle(x, y, x0, y0, r); }, kBlood, 0.85f, 1.2f);
    }
    if (m.Get("pose") == "long")
      c.Shape([=](float x, float y) { return SdCircle(x, y, kFigX - 6, kFigY + 10, 1.6f); }, kBlood, 0.8f);
    else
      c.Shape([=](float x, float y) { return SdCircle(x, y, kFigX - 11, kFigY + 6, 1.6f); }, kBlood, 0.8f);
    c.ClearRim(1, false);
  } else if (k == "heat") {
    const SkinColors heat{RGB8(255, 200, 120), RGB8(255, 230, 170), RGB8(255, 245, 210)};
    DrawTorso(c, heat, true);
    c.Blur(1);
    c.Each([](int, int, float* p) { p[3] *= 0.8f; });
    c.ClearRim(1, false);
  } else if (k == "torso") {
    DrawTorso(c, SkinOf(row.Skin), m.Get("pose") == "long");
    c.Outline(0.8f, RGB8(15, 15, 15), 0.7f);
    c.ClearRim(1, false);
  } else if (k == "legs") {
    const SkinColors s = SkinOf(row.Skin);
    const bool strafe = m.Get("mode") == "strafe";
    const float side = float(m.Num("side", 1));
    for (int f = 0; f < 10; ++f) DrawLegs(c, s, 53.0f * float(f), 2 * kPi * float(f) / 10, strafe, side);
    c.Each([](int x, int y, float* p) {
      const int lx = x % 53;
      if (lx < 1 || lx > 51 || y < 1 || y > 51) p[3] = 0;
    });
  } else if (k == "avatar") {
    const SkinColors s = SkinOf(row.Skin);
    c.Each([&](int, int y, float* p) {
      const Rgb b = Mix(Scale(s.Main, 0.5f), Scale(s.Second, 0.3f), float(y) / H);
      p[0] = b.R;
      p[1] = b.G;
      p[2] = b.B;
      p[3] = 1;
    });
    c.Shape([=](float x, float y) { return SdEllipse(x, y, 64, 128, 52, 34); }, s.Main);
    c.Shape([=](float x, float y) { return SdBox(x, y, 64, 88, 12, 14, 4); }, Scale(s.Skin, 0.85f));
    c.Shape([=](float x, float y) { return SdEllipse(x, y, 64, 60, 24, 28); }, s.Skin);
    c.Shape([=](float x, float y) { return std::max(SdEllipse(x, y, 64, 52, 27, 26), y - 50); }, s.Second);
    c.Shape([=](float x, float y) { return SdBox(x, y, 64, 62, 18, 4, 2); }, RGB8(25, 25, 30), 0.9f);
    c.Shape([=](float x, float y) { return SdSegment(x, y, 56, 78, 72, 78, 1.5f); }, Scale(s.Skin, 0.6f));
  } else if (k == "ragdoll") {
    const SkinColors s = SkinOf(row.Skin);
    const std::string part = m.Get("part");
    if (part == "head") {
      c.Shape([=](float x, float y) { return SdSegment(x, y, cx, cy, cx, H - 3, 3.5f); }, s.Skin);
      c.Shape([=](float x, float y) { return SdCircle(x, y, cx, cy - 4, 7.5f); }, s.Skin);
      c.Shape([=](float x, float y) { return std::max(SdCircle(x, y, cx, cy - 5, 8), y - (cy - 4)); }, s.Second);
    } else if (part == "chest") {
      c.Shape([=](float x, float y) { return SdBox(x, y, cx, cy, 9.5f, 9.5f, 3); }, s.Main);
      c.Shape([=](float x, float y) { return SdBox(x, y, cx, cy - 2, 5, 4, 2); }, s.Second, 0.6f);
    } else {
      const bool arm = part == "forearm" || part == "upperarm";
      const bool end = part == "forearm" || part == "lowerleg";
      const Rgb col = arm ? s.Main : s.Second;
      c.Shape([=](float x, float y) { return SdSegment(x, y, cx, 4, cx, H - 5, 3.6f); }, col);
      if (end)
        c.Shape([=](float x, float y) { return SdCircle(x, y, cx, H - 5, 3.2f); }, arm ? s.Skin : RGB8(30, 28, 26));
    }
    c.ClearRim(1, false);
  } else if (k == "pad") {
    c.Shape([=](float x, float y) { return SdCircle(x, y, cx, cy, 14); }, RGB8(90, 95, 105));
    c.Shape([=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 11)) - 1; }, RGB8(170, 175, 185));
    c.Shape([=](float x, float y) { return SdCircle(x, y, cx, cy, 4); }, RGB8(60, 200, 240), 0.8f);
    c.ClearRim(1, false);
  } else if (k == "medkit") {
    c.Shape([=](float x, float y) { return SdBox(x, y, cx, cy, 12, 10, 2); }, RGB8(240, 240, 240));
    c.Shape([=](float x, float y) { return std::min(SdBox(x, y, cx, cy, 7, 2.5f), SdBox(x, y, cx, cy, 2.5f, 7)); },
            RGB8(220, 20, 20));
    c.Outline(0.8f, RGB8(40, 40, 40));
    c.ClearRim(1, false);
  } else if (k == "muzzleflash") {
    c.Shape([=](float x, float y) { return SdSegment(x, y, cx, 1.5f, cx, H - 2.5f, 1.5f + (H - y) / H * 1.5f); },
            RGB8(255, 240, 170), 1, 1.5f);
    c.Shape([=](float x, float y) { return SdSegment(x, y, cx, 1.5f, cx, H * 0.6f, 0.8f); }, kWhite);
    c.ClearRim(1, false);
  } else if (k == "puff") {
    Frames(c, 10, [](Canvas& cc, float x, float y, float t, int) {
      cc.Glow(x, y, 4 + 7 * t, Scale(RGB8(255, 230, 180), 1 - 0.85f * t), 1, 1.5f);
    });
  } else if (k == "casing") {
    const Rgb col = ColorArg(m, "color", kWhite);
    c.Shape([=](float x, float y) { return SdBox(x, y, cx, cy, 1.6f, 6, 1); }, col, 1);
    c.Shape([=](float x, float y) { return SdBox(x, y, cx, cy - 5.5f, 1.6f, 1.2f); }, Scale(col, 0.6f));
    c.Each([](int, int, float* p) {
      p[0] *= p[3];
      p[1] *= p[3];
      p[2] *= p[3];
      p[3] = 1;
    });
    c.ClearRim(1, true);
  } else if (k == "grenade") {
    DrawWeapon(c, "grenade", cx, 4, 0, 1, H - 8);
    const std::string light = m.Get("light");
    if (light != "none") {
      const Rgb l = light == "red" ? RGB8(255, 40, 30) : RGB8(40, 120, 255);
      c.Shape([=](float x, float y) { return SdCircle(x, y, cx, cy, 2.5f); }, l);
    }
    c.ClearRim(1, false);
  } else if (k == "grenadeglow") {
    c.Glow(cx, cy, std::min(cx, cy) - 1, ColorArg(m, "color", kWhite), 1, 2);
    AlphaFromColor(c);
    c.ClearRim(1, false);
  } else if (k == "fireball") {
    Fireball(c, rnd);
  } else if (k == "gib") {
    const int lumps = m.Get("variant") == "1" ? 4 : 6;
    for (int i = 0; i < lumps; ++i) {
      const float x0 = cx + rnd.Range(-7, 7), y0 = cy + rnd.Range(-7, 7), r = rnd.Range(3, 6);
      c.Shape([=](float x, float y) { return SdCircle(x, y, x0, y0, r); }, Mix(RGB8(160, 30, 30), RGB8(200, 90, 90), rnd.Unit()));
    }
    c.Outline(0.8f, RGB8(80, 5, 5));
    c.ClearRim(1, false);
  } else if (k == "bloodstreak") {
    c.Shape([=](float x, float y) { return SdSegment(x, y, cx, 4, cx, H - 5, 1.5f + 4 * y / H); }, kBlood, 0.9f, 1.5f);
    c.ClearRim(1, false);
  } else if (k == "panel") {
    Panel(c, ColorArg(m, "color", kWhite), 0.6f);
    c.ClearRim(1, false);
  } else if (k == "scorepanel") {
    Panel(c, RGB8(100, 100, 110), 0.6f);
    c.ClearRim(1, false);
  } else if (k == "teamscore") {
    Panel(c, RGB8(100, 100, 110), 0.6f);
    c.Each([&](int x, int, float* p) {
      if (p[3] <= 0) return;
      const Rgb t = x < c.W() / 2 ? RGB8(40, 70, 190) : RGB8(190, 40, 40);
      p[0] = Clamp01(p[0] * 0.4f + t.R * 0.7f);
      p[1] = Clamp01(p[1] * 0.4f + t.G * 0.7f);
      p[2] = Clamp01(p[2] * 0.4f + t.B * 0.7f);
    });
    c.ClearRim(1, false);
  } else if (k == "adrenaline") {
    Adrenaline(c, ColorArg(m, "trim", kWhite));
    c.ClearRim(1, false);
  } else if (k == "smokepuff") {
    c.Glow(cx, cy, cx - 2, RGB8(150, 150, 150), 1, 1.5f);
    c.ClearRim(1, true);
  } else if (k == "rockettail") {
    Frames(c, 10, [](Canvas& cc, float x, float y, float, int f) {
      if (f < 6) {
        const float t = float(f) / 5;
        cc.Glow(x, y, 10 - 2 * t, Mix(RGB8(255, 240, 140), RGB8(255, 120, 30), t), 1, 1.3f);
      } else {
        const float t = float(f - 6) / 3;
        cc.Glow(x, y, 8 + 3 * t, Scale(RGB8(130, 130, 130), 0.8f - 0.5f * t), 1, 1.6f);
      }
    });
  } else if (k == "rocket") {
    c.Shape([=](float x, float y) { return SdBox(x, y, cx, cy - 0.5f, 1.2f, 3); }, RGB8(170, 175, 160), 1, 0.6f);
    c.Shape([=](float x, float y) { return SdBox(x, y, cx, H - 1.5f, 1.0f, 0.6f); }, RGB8(200, 50, 30), 1, 0.6f);
  } else if (k == "baseplate") {
    const Rgb col = ColorArg(m, "color", kWhite);
    c.Shape([=](float x, float y) { return SdCircle(x, y, cx, cy, 28); }, RGB8(70, 72, 78));
    c.Shape([=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 24)) - 2; }, col);
    c.Shape([=](float x, float y) { return SdCircle(x, y, cx, cy, 9); }, Scale(col, 0.7f));
    c.ClearRim(1, false);
  } else if (k == "scorch") {
    const bool big = m.Get("size") == "big";
    c.Each([&](int x, int y, float* p) {
      const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      const float a = std::atan2(dy, dx);
      const float rr = (cx - 3) * (0.85f + 0.15f * TileNoise(a / (2 * kPi) * 12 + 12, 0.5f, 12, seed));
      const float d = std::hypot(dx, dy) / rr;
      const float k2 = (big ? 0.75f : 0.65f) * SmoothStep(1, 0.3f, d) * (0.8f + 0.2f * Hash01(x, y, seed));
      p[0] = p[1] = p[2] = k2;
      p[3] = 1;
    });
    c.ClearRim(1, true);
  } else if (k == "glowring") {
    const float r = std::min(cx, cy);
    c.Each([&](int x, int y, float* p) {
      const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / r;
      const float ring = std::exp(-((d - 0.7f) * (d - 0.7f)) / 0.02f) * (d < 0.98f ? 1 : 0);
      p[0] = p[1] = p[2] = 1;
      p[3] = ring;
      if (m.Has("add")) {
        p[0] = 0.6f * ring;
        p[1] = 0.85f * ring;
        p[2] = ring;
        p[3] = 1;
      }
    });
    c.ClearRim(1, m.Has("add"));
  } else if (k == "spark") {
    c.Shape([=](float x, float y) { return SdSegment(x, y, cx, 3, cx, H - 4, 0.4f + 2.2f * y / H); }, RGB8(255, 220, 120), 1, 1.5f);
    c.ClearRim(1, false);
  } else if (k == "ring") {
    c.Shape([=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, cx - 5)) - 1.8f; }, kWhite, 0.9f);
    c.ClearRim(1, false);
  } else if (k == "bubble") {
    c.Shape([=](float x, float y) {
      return std::min(SdBox(x, y, cx, cy - 6, 26, 16, 8),
                      SdPolygon(x, y, {cx - 6, cy + 9, cx + 6, cy + 9, cx, H - 4}));
    }, kWhite, 0.95f);
    for (int i = -1; i <= 1; ++i)
      c.Shape([=](float x, float y) { return SdCircle(x, y, cx + 11 * float(i), cy - 6, 3); }, RGB8(40, 40, 40));
    c.Outline(1, RGB8(30, 30, 30), 0.8f);
    c.ClearRim(1, false);
  } else if (k == "splashring") {
    c.Each([&](int x, int y, float* p) {
      const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / (cx - 2);
      const float ring = std::exp(-((d - 0.75f) * (d - 0.75f)) / 0.01f) * (d < 1 ? 1 : 0);
      p[0] = 0.7f * ring;
      p[1] = 0.85f * ring;
      p[2] = ring;
      p[3] = 1;
    });
    c.ClearRim(1, true);
  } else if (k == "bloodpool") {
    for (int i = 0; i < 18; ++i) {
      const float a = rnd.Range(0, 2 * kPi), d = rnd.Range(0, 60);
      const float r = rnd.Range(20, 48);
      const float x0 = cx + d * std::cos(a), y0 = cy + d * std::sin(a);
      c.Shape([=](float x, float y) { return SdCircle(x, y, x0, y0, r); }, Mix(kBlood, RGB8(90, 0, 0), rnd.Unit()), 0.5f, 4);
    }
    c.ClearRim(2, false);
  } else if (k == "scope") {
    const float r = cx - 24;
    c.Each([&](int x, int y, float* p) {
      const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      const float d = std::hypot(dx, dy);
      float v = SmoothStep(r - 1, r + 1, d);  // white outside the window
      if (d < r && (std::fabs(dx) < 0.8f || std::fabs(dy) < 0.8f)) v = 0.7f;
      p[0] = p[1] = p[2] = v;
      p[3] = 1;
    });
  } else if (k == "beamcore") {
    c.Glow(cx, cy, cx, RGB8(120, 255, 255), 1, 1);
    c.ClearRim(1, true);
  } else if (k == "flare") {
    c.Glow(cx, cy, cx - 1, kWhite, 1, 3);
    c.Glow(cx, cy, cx * 0.4f, RGB8(255, 250, 220), 1, 1);
    c.ClearRim(1, true);
  } else if (k == "shockring") {
    c.Each([&](int x, int y, float* p) {
      const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / (cx - 2);
      const float ring = std::exp(-((d - 0.8f) * (d - 0.8f)) / 0.006f) * (d < 1 ? 1 : 0);
      p[0] = ring;
      p[1] = 0.9f * ring;
      p[2] = 0.75f * ring;
      p[3] = 1;
    });
    c.ClearRim(1, true);
  } else if (k == "blast") {
    c.Glow(cx, cy, cx - 1, kWhite, 1, 1.5f);
    c.ClearRim(1, true);
  } else if (k == "shield") {
    c.Shape([=](float x, float y) {
      return SdPolygon(x, y, {cx - 16, 6, cx + 16, 6, cx + 16, 24, cx, H - 5, cx - 16, 24});
    }, RGB8(70, 130, 210));
    c.Shape([=](float x, float y) { return SdPolygon(x, y, {cx - 4, 10, cx + 4, 10, cx + 4, 36, cx - 4, 36}); },
            RGB8(200, 220, 250), 0.8f);
    c.Outline(1, RGB8(20, 30, 60));
    c.ClearRim(1, false);
  } else if (k == "tracer") {
    c.Each([&](int x, int y, float* p) {
      const float t = float(y) / H;
      const float across = std::exp(-std::pow((float(x) + 0.5f - cx) / 2.2f, 2.0f));
      const float k2 = across * t * t;
      p[0] = k2;
      p[1] = 0.9f * k2;
      p[2] = 0.6f * k2;
      p[3] = 1;
    });
    c.Glow(cx, H - 6, 5, kWhite, 1, 1);
    c.ClearRim(1, true);
  } else if (k == "debris") {
    const int v = int(m.Num("variant", 1));
    c.Shape([=](float x, float y) {
      return SdSegment(x, y, cx, 3, cx + float(v - 2) * 4, H - 8, 1.0f + 3.0f * y / H);
    }, kWhite, 0.9f, 2);
    for (int i = 0; i < 3 + v; ++i) {
      const float x0 = cx + rnd.Range(-6, 6), y0 = rnd.Range(10, H - 10);
      c.Shape([=](float x, float y) { return SdCircle(x, y, x0, y0, 1.5f); }, kWhite, 0.7f);
    }
    c.ClearRim(1, false);
  } else if (k == "grain") {
    c.Each([&](int x, int y, float* p) {
      const int frame = (x / 256) + 2 * (y / 256);
      const float g = 0.78f + 0.2f * Hash01(x, y, seed + uint32_t(frame) * 31u);
      p[0] = p[1] = p[2] = g;
      p[3] = 1;
    });
  } else if (k == "battery") {
    for (int f = 0; f < 4; ++f) {
      const float ox = 32.0f * float(f);
      c.Shape([=](float x, float y) { return std::fabs(SdBox(x, y, ox + 15, 8, 11, 5, 1)) - 0.8f; }, RGB8(200, 255, 200));
      c.Shape([=](float x, float y) { return SdBox(x, y, ox + 28, 8, 1.5f, 2.5f); }, RGB8(200, 255, 200));
      for (int b = 0; b <= f; ++b)
        c.Shape([=](float x, float y) { return SdBox(x, y, ox + 8 + 5 * float(b), 8, 1.6f, 3); }, RGB8(120, 255, 120));
    }
    c.Each([](int x, int y, float* p) {
      const int lx = x % 32;
      if (lx == 0 || lx == 31 || y == 0 || y == 15) p[3] = 0;
    });
  } else if (k == "grasstuft") {
    for (int i = 0; i < 14; ++i) {
      const float bx = rnd.Range(10, W - 10), top = rnd.Range(10, 35), lean = rnd.Range(-10, 10);
      c.Shape([=](float x, float y) { return SdSegment(x, y, bx, H - 2, bx + lean, top, 1.2f); },
              Mix(RGB8(60, 130, 40), RGB8(130, 190, 70), rnd.Unit()));
    }
    c.Each([&](int, int y, float* p) {
      if (y >= c.H() - 1) p[3] = 0;
    });
    c.ClearRim(1, false);
  } else if (k == "hook") {
    c.Shape([=](float x, float y) { return SdSegment(x, y, cx, 4, cx, 22, 1.8f); }, kLightMetal);
    for (int s = -1; s <= 1; s += 2)
      c.Shape([=](float x, float y) { return SdSegment(x, y, cx, 24, cx + 9 * float(s), 17, 1.6f); }, kLightMetal);
    c.Shape([=](float x, float y) { return std::fabs(SdCircle(x, y, cx, 5, 2.5f)) - 0.8f; }, kMetal);
    c.Outline(0.8f, RGB8(30, 30, 30));
    c.ClearRim(1, false);
  } else if (k == "gauge") {
    // 32 bars, red at the top to green at the bottom.
    c.Each([&](int, int y, float* p) {
      const int bar = y / 4;
      const float t = float(bar) / 31;
      const Rgb col = Mix(RGB8(230, 40, 30), RGB8(40, 220, 60), t);
      const bool gap = y % 4 == 3;
      p[0] = gap ? 0 : col.R;
      p[1] = gap ? 0 : col.G;
      p[2] = gap ? 0 : col.B;
      p[3] = 1;
    });
  } else if (k == "bullethole") {
    c.Shape([=](float x, float y) { return SdCircle(x, y, cx, cy, 2.3f); }, RGB8(15, 15, 15), 0.9f);
    c.ClearRim(1, false);
  } else if (k == "glowdot") {
    c.Glow(cx, cy, cx - 1, kWhite, 1, 2);
    c.ClearRim(1, true);
  } else if (k == "button") {
    c.Each([&](int x, int y, float* p) {
      const float brushed = Hash01(0, y, seed) * 0.05f + TileNoise(float(x) / 64, float(y) / 4, 4, seed) * 0.03f;
      const float v = 0.08f + 0.22f * (1 - float(y) / H) + brushed;
      p[0] = v * 0.9f;
      p[1] = v;
      p[2] = v * 1.2f;
      p[3] = 1;
    });
    c.ClearRim(1, true);
  } else if (k == "rain") {
    c.Each([&](int x, int y, float* p) {
      const float v = 0.12f + 0.04f * TileNoise(float(x) / 32, float(y) / 32, 8, seed);
      p[0] = p[1] = p[2] = v;
      p[3] = 1;
    });
    for (int i = 0; i < 160; ++i) {
      const float x0 = rnd.Range(0, W), y0 = rnd.Range(0, H), len = rnd.Range(8, 20);
      c.Shape([=](float x, float y) { return SdSegment(x, y, x0, y0, x0 - len * 0.35f, y0 + len, 0.4f); },
              RGB8(190, 195, 205), 0.5f);
    }
  } else if (k == "lightning") {
    for (int f = 0; f < 4; ++f) {
      const float ox = 256.0f * float(f % 2), oy = 256.0f * float(f / 2);
      c.Glow(ox + 128, oy + 128, 110, RGB8(60, 60, 110), 1, 2);
      float x = ox + rnd.Range(80, 176), y = oy + 8;
      while (y < oy + 240) {
        const float nx = x + rnd.Range(-18, 18), ny = y + rnd.Range(10, 24);
        const float ax = x, ay = y, bx = std::clamp(nx, ox + 10, ox + 246), by = std::min(ny, oy + 246);
        c.Shape([=](float px, float py) { return SdSegment(px, py, ax, ay, bx, by, 1.2f); }, RGB8(230, 230, 255), 1, 1.5f,
                int(std::min(ax, bx)) - 4, int(ay) - 4, int(std::max(ax, bx)) + 4, int(by) + 4);
        x = bx;
        y = by;
      }
    }
    c.Each([](int x, int y, float* p) {
      const int lx = x % 256, ly = y % 256;
      if (lx < 2 || ly < 2 || lx > 253 || ly > 253) p[0] = p[1] = p[2] = 0;
    });
  } else if (k == "title") {
    DrawTitle(c, m.Get("text", "KAV3"), ctx.FontDir, 84, RGB8(250, 200, 60), RGB8(120, 30, 10), true);
  } else if (k == "emblem") {
    DrawTitle(c, m.Get("text", "VEXMOOR"), ctx.FontDir, 40, RGB8(200, 210, 230), RGB8(30, 40, 70), false);
  } else if (k == "cursor") {
    c.Fill(RGB8(255, 0, 0));
    const std::vector<float> arrow = {0.5f, 0.5f, 0.5f, 22, 6, 17, 10, 26, 13, 25, 9.5f, 16.5f, 17, 16.5f};
    c.Shape([&](float x, float y) { return SdPolygon(x, y, arrow); }, RGB8(20, 20, 20), 1, 0.001f);
    const std::vector<float> inner = {2, 3.5f, 2, 19, 6.5f, 14.5f, 10.5f, 23, 11.5f, 22.5f, 7.5f, 14.5f, 13.5f, 14.5f};
    c.Shape([&](float x, float y) { return SdPolygon(x, y, inner); }, RGB8(250, 250, 250), 1, 0.001f);
    c.At(0, 0)[0] = c.At(0, 0)[1] = c.At(0, 0)[2] = 0.95f;  // the tip
  } else if (k == "emoticon") {
    Emoticon(c, m.Get("face"));
  } else if (k == "nomap" || k == "offline") {
    const bool off = k == "offline";
    c.Fill(off ? RGB8(90, 20, 20) : RGB8(60, 60, 64));
    const Rgb line = off ? RGB8(230, 150, 140) : RGB8(150, 150, 156);
    c.Shape([=](float x, float y) { return std::fabs(SdBox(x, y, cx, cy, cx - 6, cy - 6)) - 1.5f; }, line);
    if (off) {
      c.Shape([=](float x, float y) { return std::fabs(SdBox(x, y, cx - 26, cy, 20, 10, 9)) - 3; }, line);
      c.Shape([=](float x, float y) { return std::fabs(SdBox(x, y, cx + 26, cy, 20, 10, 9)) - 3; }, line);
      c.Shape([=](float x, float y) { return SdBox(x, y, cx, cy, 8, 30); }, RGB8(90, 20, 20));
      c.Shape([=](float x, float y) { return SdSegment(x, y, cx - 4, cy - 20, cx + 4, cy + 20, 1.5f); }, line);
    } else {
      c.Shape([=](float x, float y) { return SdSegment(x, y, 6, 6, W - 6, H - 6, 1.5f); }, line);
      c.Shape([=](float x, float y) { return SdSegment(x, y, W - 6, 6, 6, H - 6, 1.5f); }, line);
    }
  } else if (k == "preview" || k == "minimap") {
    return MakeMapPicture(row, ctx);
  } else {
    throw std::runtime_error("unknown picture recipe " + k);
  }
  return c;
}

}  // namespace

Rgb ColorArg(const Recipe& r, const std::string& key, Rgb fallback) {
  const std::string v = r.Get(key);
  int cr, cg, cb;
  if (v.empty() || std::sscanf(v.c_str(), "%d,%d,%d", &cr, &cg, &cb) != 3) return fallback;
  return RGB8(cr, cg, cb);
}

Canvas MakePicture(const ManifestRow& row, const Context& ctx) { return Draw(row, ctx); }

}  // namespace gamedata
