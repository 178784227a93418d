// Map files: the cell grid from a character layout, the objects' meshes and
// obstacle triangles, and the map previews drawn from grid and objects.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/os/IniFile.h"
#include "tools/gamedata/Generate.h"
#include "tools/gamedata/Objects.h"
#include "tools/mapwrite/MapWrite.h"
#include "world/Map.h"

namespace gamedata {

namespace {

constexpr float kPi = 3.14159265358979f;

int32_t Pack(Rgb c) {
  auto b = [](float v) { return int32_t(std::lround(Clamp01(v) * 255)); };
  return b(c.R) | b(c.G) << 8 | b(c.B) << 16;
}

Rgb Unpack(int32_t c) { return RGB8(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The folder of a map row: "Maps/<name>/file" -> "<name>" (may hold a '/').
std::string MapOfPath(const std::string& path) {
  const size_t first = path.find('/'), last = path.rfind('/');
  return path.substr(first + 1, last - first - 1);
}

std::vector<std::string> GridLines(const Context& ctx, const std::string& map) {
  std::vector<std::string> lines = ReadLines(ctx.DataDir + "/Maps/" + map + "/grid.txt");
  if (lines.size() != size_t(kMapCells)) throw std::runtime_error(map + "/grid.txt: expected 128 lines");
  for (const auto& l : lines)
    if (l.size() != size_t(kMapCells)) throw std::runtime_error(map + "/grid.txt: a line is not 128 characters");
  return lines;
}

bool IsWaterChar(char c) { return c >= '1' && c <= '9'; }

}  // namespace

TMapGrid BuildGrid(const ManifestRow& row, const Context& ctx) {
  const Recipe& m = row.Make;
  const std::string map = MapOfPath(row.Path);
  const Rgb ground = ColorArg(m, "ground", RGB8(150, 185, 110)), dark = ColorArg(m, "dark", ground),
            sand = ColorArg(m, "sand", ground), stone = ColorArg(m, "stone", ground);
  std::vector<std::string> lines;
  if (m.Has("plain"))
    lines.assign(size_t(kMapCells), std::string(size_t(kMapCells), '.'));
  else
    lines = GridLines(ctx, map);
  const uint32_t seed = uint32_t(SeedOf(row));
  TMapGrid g{};
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) {
      const char ch = lines[size_t(y)][size_t(x)];
      TMapCell& c = g[x][y];
      c.WaveAngle = -1;
      Rgb col = ground;
      switch (ch) {
        case ',': col = dark; break;
        case ':': col = sand; break;
        case '_': col = stone; break;
        case 'P': c.Vegetation = 1; break;
        case 'T': c.Vegetation = 2; break;
        case 'g': c.Vegetation = 3; break;
        case '.': break;
        default:
          if (IsWaterChar(ch)) {
            c.Water = 1;
            c.Depth = 28 * (ch - '0');
            col = sand;
          } else {
            throw std::runtime_error(map + "/grid.txt: unknown cell '" + std::string(1, ch) + "'");
          }
      }
      if (!m.Has("plain")) {
        const float n = TileFbm(float(x) / 16, float(y) / 16, 8, 3, seed) - 0.5f;
        col = Scale(col, 1 + 0.12f * n);
      }
      c.Color = Pack(col);
    }
  // Shore waves: a water cell beside land turns its wave toward the land.
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) {
      TMapCell& c = g[x][y];
      if (!c.Water) continue;
      float vx = 0, vy = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= kMapCells || ny >= kMapCells) continue;
          if (g[nx][ny].Water) continue;
          const float w = (dx != 0 && dy != 0) ? 0.7071f : 1.0f;
          vx += float(dx) * w;
          vy += float(dy) * w;
        }
      if (vx == 0 && vy == 0) continue;
      // Degrees with 0 down the screen and 90 to the right.
      double a = std::atan2(double(vx), double(vy)) * 180.0 / 3.141592653589793;
      if (a < 0) a += 360;
      c.WaveAngle = int16_t(std::lround(a) % 360);
    }
  return g;
}

std::string MakeMapFile(const ManifestRow& row, const Context& ctx) {
  const std::string& k = row.Make.Name;
  if (k == "grid") return EncodeMapGrid(BuildGrid(row, ctx));
  if (k == "object") {
    const ObjectModel o = ObjectOf(row.Make.Get("kind"));
    if (row.Load == "mesh") return DxfText(o.Faces);
    if (row.Load == "collision") return CollisionText(o.Triangles);
  }
  throw std::runtime_error("unknown map recipe " + k + " for " + row.Path);
}

namespace {

struct Placed {
  std::string Name;
  float X, Y, Angle, Scale;
  bool Back, Fore;
};

std::vector<Placed> ReadObjects(const std::string& iniPath) {
  std::vector<Placed> out;
  const os::IniFile ini(iniPath, os::IniMode::Snapshot);
  for (int n = 0;; ++n) {
    const std::string sec = "Object_" + std::to_string(n);
    if (ini.ReadString(sec, "name", "\x01") == "\x01") break;
    out.push_back({ini.ReadString(sec, "name", ""), float(ini.ReadInteger(sec, "xpos", 0)),
                   float(ini.ReadInteger(sec, "ypos", 0)), float(ini.ReadInteger(sec, "angle", 0) / 10000.0),
                   float(ini.ReadInteger(sec, "objscale", 50000) / 50000.0), ini.ReadBool(sec, "back", false),
                   ini.ReadBool(sec, "fore", false)});
  }
  return out;
}

// The grid and objects seen from above, `size` pixels for the 4096 px world.
Canvas MapView(const TMapGrid& g, const std::vector<Placed>& objects, const os::IniFile& ini, int size) {
  Canvas c(size, size);
  const float cell = float(size) / kMapCells;
  c.Each([&](int x, int y, float* p) {
    const int cx = std::min(kMapCells - 1, int(float(x) / cell)), cy = std::min(kMapCells - 1, int(float(y) / cell));
    const TMapCell& m = g[cx][cy];
    Rgb col = Unpack(int32_t(BakedGroundColor(m)));
    if (m.Vegetation == 1 || m.Vegetation == 2) col = Mix(col, RGB8(30, 90, 30), 0.6f);
    if (m.Vegetation == 3) col = Mix(col, RGB8(80, 150, 50), 0.3f);
    p[0] = col.R;
    p[1] = col.G;
    p[2] = col.B;
    p[3] = 1;
  });
  const float k = float(size) / 4096.0f;
  for (const Placed& o : objects) {
    ObjectModel model;
    try {
      model = ObjectOf(o.Name);
    } catch (const std::exception&) {
      continue;
    }
    // Footprint corners turned as the game turns them: (x, y) -> r (sin, cos)(theta + angle).
    std::vector<float> poly;
    for (size_t i = 0; i + 1 < model.Footprint.size(); i += 2) {
      const float mx = model.Footprint[i], my = model.Footprint[i + 1];
      const float a = o.Angle * kPi / 180;
      const float rx = mx * std::cos(a) + my * std::sin(a), ry = -mx * std::sin(a) + my * std::cos(a);
      poly.push_back((o.X + rx * o.Scale) * k);
      poly.push_back((o.Y + ry * o.Scale) * k);
    }
    c.Shape([&](float x, float y) { return SdPolygon(x, y, poly); }, model.MapColor, o.Back ? 0.7f : 1.0f, 0.8f);
  }
  for (int n = 0; n < 32; ++n) {
    const std::string sec = "Light_" + std::to_string(n);
    if (ini.ReadString(sec, "name", "").empty()) continue;
    const float lx = float(ini.ReadInteger(sec, "xpos", 0)) * k, ly = float(ini.ReadInteger(sec, "ypos", 0)) * k;
    c.Shape([=](float x, float y) { return SdCircle(x, y, lx, ly, 1.2f); }, RGB8(255, 230, 140));
  }
  const char* bases[2] = {"RedFlagBase", "BlueFlagBase"};
  const Rgb baseColors[2] = {RGB8(230, 40, 40), RGB8(50, 90, 240)};
  for (int t = 0; t < 2; ++t) {
    const int bx = ini.ReadInteger(bases[t], "xpos", -1), by = ini.ReadInteger(bases[t], "ypos", -1);
    if (bx < 0 || by < 0) continue;
    c.Shape([=](float x, float y) { return SdCircle(x, y, float(bx) * k, float(by) * k, 3); }, baseColors[t]);
  }
  return c;
}

}  // namespace

Canvas MakeMapPicture(const ManifestRow& row, const Context& ctx) {
  const std::string map = row.Make.Get("map");
  // The grid row of the same folder.
  ManifestRow gridRow;
  gridRow.Path = "Maps/" + map + "/map.kav3";
  gridRow.Make = ParseRecipe("grid");
  const std::string iniPath = ctx.DataDir + "/Maps/" + map + "/map.ini";
  const std::vector<ManifestRow> rows = LoadManifest(ctx.DataDir);
  for (const auto& r : rows)
    if (r.Path == gridRow.Path) gridRow = r;
  const TMapGrid g = BuildGrid(gridRow, ctx);
  const os::IniFile ini(iniPath, os::IniMode::Snapshot);
  const Canvas view = MapView(g, ReadObjects(iniPath), ini, 160);
  const bool blank = map.rfind("Editor/", 0) == 0;
  Canvas c(row.Width, row.Height);
  c.Fill(RGB8(28, 30, 36));
  const int ox = (row.Width - 160) / 2, oy = (row.Height - 160) / 2;
  c.Paste(view, ox, oy);
  if (blank) {
    // A new map: a plus sign on the empty field.
    const float cx = float(row.Width) / 2, cy = float(row.Height) / 2;
    c.Shape([=](float x, float y) { return std::min(SdBox(x, y, cx, cy, 28, 6, 2), SdBox(x, y, cx, cy, 6, 28, 2)); },
            RGB8(245, 245, 235), 0.9f);
  }
  if (row.Width > 160)
    c.Shape([=](float x, float y) { return std::fabs(SdBox(x, y, float(ox) + 80, float(oy) + 80, 80.5f, 80.5f)) - 0.6f; },
            RGB8(200, 200, 210), 0.8f);
  return c;
}

}  // namespace gamedata
