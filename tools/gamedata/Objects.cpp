#include "tools/gamedata/Objects.h"

#include <cmath>
#include <stdexcept>

namespace gamedata {

namespace {

constexpr double kUnit = 50;  // pixels per model unit at objscale 50000
constexpr double kPi = 3.141592653589793;

using V3 = std::array<double, 3>;

TMeshFace Quad(V3 a, V3 b, V3 c, V3 d) { return TMeshFace{{{a, b, c, d}}}; }
TMeshFace Tri(V3 a, V3 b, V3 c) { return TMeshFace{{{a, b, c, c}}}; }

// A box seen from above: a top face inset by `inset` at height h and four
// bevels down to the footprint's edge at height `edge`.
void Box(ObjectModel& o, double hx, double hz, double inset, double h, double edge) {
  const double tx = hx - inset, tz = hz - inset;
  o.Faces.push_back(Quad({-tx, h, -tz}, {tx, h, -tz}, {tx, h, tz}, {-tx, h, tz}));
  o.Faces.push_back(Quad({-hx, edge, -hz}, {hx, edge, -hz}, {tx, h, -tz}, {-tx, h, -tz}));
  o.Faces.push_back(Quad({hx, edge, -hz}, {hx, edge, hz}, {tx, h, tz}, {tx, h, -tz}));
  o.Faces.push_back(Quad({hx, edge, hz}, {-hx, edge, hz}, {-tx, h, tz}, {tx, h, tz}));
  o.Faces.push_back(Quad({-hx, edge, hz}, {-hx, edge, -hz}, {-tx, h, -tz}, {-tx, h, tz}));
}

// Two triangles covering the rectangle (pixels, model space).
void SolidRect(ObjectModel& o, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  o.Triangles.push_back({x0, y0, x1, y0, x1, y1});
  o.Triangles.push_back({x0, y0, x1, y1, x0, y1});
}

void RectFootprint(ObjectModel& o, double hx, double hz) {
  const float x = float(hx * kUnit), y = float(hz * kUnit);
  o.Footprint = {-x, -y, x, -y, x, y, -x, y};
}

// Eight corners at the radii given (units), first corner straight down the screen.
std::vector<std::array<double, 2>> Octagon(const double (&radius)[8]) {
  std::vector<std::array<double, 2>> p;
  for (int i = 0; i < 8; ++i) {
    const double a = 2 * kPi * (i + 0.5) / 8;
    p.push_back({radius[i] * std::sin(a), radius[i] * std::cos(a)});
  }
  return p;
}

void SolidPolygon(ObjectModel& o, const std::vector<std::array<double, 2>>& p) {
  o.Footprint.clear();
  for (const auto& c : p) {
    o.Footprint.push_back(float(c[0] * kUnit));
    o.Footprint.push_back(float(c[1] * kUnit));
  }
  // A fan: n - 2 triangles.
  for (size_t i = 1; i + 1 < p.size(); ++i)
    o.Triangles.push_back({int32_t(std::lround(p[0][0] * kUnit)), int32_t(std::lround(p[0][1] * kUnit)),
                           int32_t(std::lround(p[i][0] * kUnit)), int32_t(std::lround(p[i][1] * kUnit)),
                           int32_t(std::lround(p[i + 1][0] * kUnit)), int32_t(std::lround(p[i + 1][1] * kUnit))});
}

}  // namespace

ObjectModel ObjectOf(const std::string& name) {
  ObjectModel o;
  if (name == "Crate") {
    Box(o, 0.64, 0.64, 0.12, 1.0, 0.75);
    SolidRect(o, -32, -32, 32, 32);
    RectFootprint(o, 0.64, 0.64);
    o.MapColor = RGB8(130, 90, 50);
  } else if (name == "Wall") {
    Box(o, 3.2, 0.32, 0.1, 1.2, 0.9);
    SolidRect(o, -160, -16, 160, 16);
    RectFootprint(o, 3.2, 0.32);
    o.MapColor = RGB8(110, 108, 104);
  } else if (name == "Hut") {
    const double hx = 1.6, hz = 1.28, rx = 0.8;
    o.Faces.push_back(Quad({-hx, 1.5, -hz}, {hx, 1.5, -hz}, {rx, 2.5, 0}, {-rx, 2.5, 0}));
    o.Faces.push_back(Quad({hx, 1.5, hz}, {-hx, 1.5, hz}, {-rx, 2.5, 0}, {rx, 2.5, 0}));
    o.Faces.push_back(Tri({-hx, 1.5, hz}, {-hx, 1.5, -hz}, {-rx, 2.5, 0}));
    o.Faces.push_back(Tri({hx, 1.5, -hz}, {hx, 1.5, hz}, {rx, 2.5, 0}));
    SolidRect(o, -80, -64, 80, 64);
    RectFootprint(o, hx, hz);
    o.MapColor = RGB8(150, 120, 60);
  } else if (name == "Rock") {
    const double r[8] = {0.96, 0.86, 0.92, 0.8, 0.95, 0.84, 0.9, 0.82};
    const auto p = Octagon(r);
    for (int i = 0; i < 8; ++i) {
      const auto& a = p[size_t(i)];
      const auto& b = p[size_t((i + 1) % 8)];
      o.Faces.push_back(Tri({a[0], 0, a[1]}, {b[0], 0, b[1]}, {0.08, 1.5, -0.05}));
    }
    SolidPolygon(o, p);
    o.MapColor = RGB8(100, 100, 102);
  } else if (name == "Pillar") {
    const double outer[8] = {0.48, 0.48, 0.48, 0.48, 0.48, 0.48, 0.48, 0.48};
    const double inner[8] = {0.38, 0.38, 0.38, 0.38, 0.38, 0.38, 0.38, 0.38};
    const auto po = Octagon(outer), pi = Octagon(inner);
    auto top = [&](int i) { return V3{pi[size_t(i)][0], 3.0, pi[size_t(i)][1]}; };
    o.Faces.push_back(Quad(top(0), top(1), top(2), top(3)));
    o.Faces.push_back(Quad(top(0), top(3), top(4), top(7)));
    o.Faces.push_back(Quad(top(4), top(5), top(6), top(7)));
    for (int i = 0; i < 8; ++i) {
      const int j = (i + 1) % 8;
      o.Faces.push_back(Quad({po[size_t(i)][0], 2.7, po[size_t(i)][1]}, {po[size_t(j)][0], 2.7, po[size_t(j)][1]}, top(j),
                             top(i)));
    }
    SolidPolygon(o, po);
    o.MapColor = RGB8(175, 172, 165);
  } else if (name == "Canopy") {
    // Cloth over a 3 x 3 grid, sagging in the middle.
    const double xs[4] = {-2.0, -0.7, 0.7, 2.0}, zs[4] = {-1.5, -0.5, 0.5, 1.5};
    auto h = [&](int i, int j) { return (i == 0 || i == 3 || j == 0 || j == 3) ? 3.0 : 2.6; };
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        o.Faces.push_back(Quad({xs[i], h(i, j), zs[j]}, {xs[i + 1], h(i + 1, j), zs[j]},
                               {xs[i + 1], h(i + 1, j + 1), zs[j + 1]}, {xs[i], h(i, j + 1), zs[j + 1]}));
    for (int sx = -1; sx <= 1; sx += 2)
      for (int sy = -1; sy <= 1; sy += 2) SolidRect(o, 94 * sx - 6, 69 * sy - 6, 94 * sx + 6, 69 * sy + 6);
    RectFootprint(o, 2.0, 1.5);
    o.MapColor = RGB8(200, 80, 70);
  } else if (name == "Bridge") {
    const double hx = 0.96, hz = 2.56, deck = 0.8;
    o.Faces.push_back(Quad({-deck, 0.2, -hz}, {deck, 0.2, -hz}, {deck, 0.2, hz}, {-deck, 0.2, hz}));
    o.Faces.push_back(Quad({-hx, 0.3, -hz}, {-deck, 0.3, -hz}, {-deck, 0.3, hz}, {-hx, 0.3, hz}));
    o.Faces.push_back(Quad({deck, 0.3, -hz}, {hx, 0.3, -hz}, {hx, 0.3, hz}, {deck, 0.3, hz}));
    RectFootprint(o, hx, hz);
    o.MapColor = RGB8(140, 100, 60);
  } else {
    throw std::runtime_error("unknown object " + name);
  }
  return o;
}

}  // namespace gamedata
