#include "world/MapObjects.h"

#include <algorithm>
#include <cmath>

#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "world/Collision.h"
#include "world/Geometry.h"
#include "platform/base/Numbers.h"
#include "world/World.h"

namespace {

constexpr int32_t kFirstValueLine = 19;  // x of the first face's first corner
constexpr int32_t kFaceLines = 30;       // from one face's first value to the next one's
// Far beyond any real mesh, yet small enough that turning stays finite.
constexpr double kMaxMeshCoordinate = 1e9;

struct TextureChoice {
  const char* file;
  const char* alpha;  // second file of a colour + alpha pair, or null
  TTextureFormat format;
};

constexpr TextureChoice kHighQuality[] = {{"texture.bmp", nullptr, TTextureFormat::Solid},
                                          {"texture.jpg", nullptr, TTextureFormat::Solid},
                                          {"a1texture.jpg", "a2texture.jpg", TTextureFormat::Alpha}};
constexpr TextureChoice kLowQuality[] = {{"texture_lo.bmp", nullptr, TTextureFormat::Solid},
                                         {"texture_lo.jpg", nullptr, TTextureFormat::Solid},
                                         {"a1texture_lo.jpg", "a2texture_lo.jpg", TTextureFormat::Alpha}};

// Loads the texture of an object name as the choice table says; the image
// index, or negative.
int32_t LoadObjectTexture(TWorld& w, const std::string& name, TTextureFormat& format) {
  TServices& s = w.Services;
  const std::string folder = "Texture/Object/" + name + "/";
  auto exists = [&](const TextureChoice& c) { return os::FileExists(s.DataPath(folder + c.file)); };
  auto load = [&](const TextureChoice& c, int32_t size) {
    format = c.format;
    if (c.alpha)
      return s.Assets->LoadImagePair(s.DataPath(folder + c.file), s.DataPath(folder + c.alpha), c.format, size);
    return s.Assets->LoadImage(s.DataPath(folder + c.file), c.format, size);
  };
  if (!s.FrontEnd->LowObjectTextures())
    for (const auto& c : kHighQuality)
      if (exists(c)) return load(c, 512);
  for (const auto& c : kLowQuality)
    if (exists(c)) return load(c, 256);
  format = TTextureFormat::Alpha;
  return s.Assets->LoadImage(s.DataPath("Texture/Object/notexture.tga"), TTextureFormat::Alpha, 256);
}

void Notice(TWorld& w, const std::string& text) {
  w.ChatFeed.Add(text, 0x0000FF);
  w.HistoryFeed.Add(text, 0x0000FF);
}

// Turns a model point about the origin by angle degrees.
void Rotate(double x, double y, double angle, double& rx, double& ry) {
  const float theta = PointAngle(0, 0, float(x), float(y));
  const float r = Distance(0, 0, float(x), float(y));
  rx = r * SinDeg(theta + angle);
  ry = r * CosDeg(theta + angle);
}

void ReadMesh(TObjectFiles& files, const std::string& path, const std::string& text) {
  const std::vector<std::string> lines = os::SplitLines(text);
  const int64_t count = int64_t(lines.size());
  for (int64_t s = kFirstValueLine; s < count - 1; s += kFaceLines) {
    if (s + 22 >= count) throw TMapError("The mesh " + path + " ends inside a face");
    std::array<double, 12> v;
    for (int i = 0; i < 12; ++i) {
      const std::string& t = lines[size_t(s + 2 * i)];
      if (!ParseDotNumber(t, v[i]))
        throw TMapError("Not a number in " + path + " line " + std::to_string(s + 2 * i + 1) + ": " + t);
    }
    files.Faces.push_back(v);
  }
}

void ExtendBounds(T3DObject& o, const TObjectVertex& v) {
  o.MinX = std::min(o.MinX, double(v.X));
  o.MaxX = std::max(o.MaxX, double(v.X));
  o.MinY = std::min(o.MinY, double(v.Y));
  o.MaxY = std::max(o.MaxY, double(v.Y));
  o.MinZ = std::min(o.MinZ, double(v.Z));
  o.MaxZ = std::max(o.MaxZ, double(v.Z));
}

void AddVertex(T3DObject& o, const TObjectVertex& vx) {
  if (o.Vertices.empty()) {
    o.MinX = o.MaxX = vx.X;
    o.MinZ = o.MaxZ = vx.Z;
  }
  // The y range always includes 0.
  ExtendBounds(o, vx);
  o.Vertices.push_back(vx);
}

void UpdateSizes(T3DObject& o) {
  o.SizeX = std::fabs(o.MaxX - o.MinX);
  o.SizeY = std::fabs(o.MaxY - o.MinY);
  o.SizeZ = std::fabs(o.MaxZ - o.MinZ);
}

}  // namespace

bool ParseDotNumber(std::string_view text, double& value) { return os::ParseFloat(text, value); }

std::vector<std::array<int32_t, 6>> ReadObstacleFile(const std::string& path) {
  std::vector<std::array<int32_t, 6>> out;
  if (!os::FileExists(path)) return out;
  const os::IniFile ini(path, os::IniMode::Snapshot);
  const int32_t count = std::clamp(ini.ReadInteger("Obstacles_main", "count", 0), 0, kMaxObstacles);
  static constexpr const char* kKeys[6] = {"x1", "y1", "x2", "y2", "x3", "y3"};
  out.resize(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    const std::string sec = "Obstacle_" + std::to_string(i);
    for (int k = 0; k < 6; ++k) out[size_t(i)][k] = ini.ReadInteger(sec, kKeys[k], 0);
  }
  return out;
}

int32_t ObjectTextureIndex(TWorld& w, const std::string& name) {
  if (!os::IsPlainName(name)) return -1;
  for (size_t i = 0; i < w.ObjectTextures.size(); ++i)
    if (os::SameText(w.ObjectTextures[i].Name, name)) return int32_t(i);
  // Only a loaded texture is kept, so a failure is tried again next time.
  TObjectTexture entry;
  entry.Name = name;
  entry.Image = LoadObjectTexture(w, name, entry.Format);
  if (entry.Image < 0) return -1;
  w.ObjectTextures.push_back(std::move(entry));
  return int32_t(w.ObjectTextures.size() - 1);
}

TObjectFiles ReadObjectFiles(const TWorld& w, const std::string& name) {
  TObjectFiles files;
  if (!os::IsPlainName(name)) return files;
  const std::string folder = "Object/" + name + "/";
  const std::string meshPath = w.Services.DataPath(folder + "shape.dxf");
  if (os::FileExists(meshPath)) {
    std::string text;
    if (!os::ReadFile(meshPath, text)) throw TMapError("Could not read " + meshPath);
    files.HasMesh = true;
    ReadMesh(files, meshPath, text);
  }
  files.Triangles = ReadObstacleFile(w.Services.DataPath(folder + "collision.shpe"));
  return files;
}

void FreeObjectTextures(TWorld& w) {
  for (const auto& t : w.ObjectTextures)
    if (t.Image >= 0) w.Services.Assets->FreeImage(t.Image);
  w.ObjectTextures.clear();
}

T3DObject Create3DObject(TWorld& w, const std::string& name, double angle, float texScale, float scale,
                         float scaleB, float scaleA, int32_t x, int32_t y, bool fore, bool back,
                         TObjectFiles* files) {
  T3DObject o;
  o.TexScale = texScale;
  o.Scale = scale;
  o.PosX = x;
  o.PosY = y;
  o.Name = name;
  o.Angle = angle;
  // A name that is not plain touches no file: the object stays empty.
  const bool plain = os::IsPlainName(name);
  if (!plain && !name.empty()) Notice(w, "Refused object name in map.ini: " + name);
  if (plain) {
    TObjectFiles own;
    if (!files) {
      own = ReadObjectFiles(w, name);
      files = &own;
    }
    if (!files->TextureIndex) files->TextureIndex = ObjectTextureIndex(w, name);
    o.TextureIndex = *files->TextureIndex;
    if (files->HasMesh) {
      o.Fore = fore && !back;
      o.Back = back;
      for (const auto& f : files->Faces)
        for (int c = 0; c < 4; ++c) {
          TObjectVertex vx;
          vx.X = float(f[3 * c] * scaleA);
          vx.Z = float(f[3 * c + 1]);
          vx.Y = float(f[3 * c + 2] * scaleB);
          if (!(std::fabs(vx.X) <= kMaxMeshCoordinate && std::fabs(vx.Y) <= kMaxMeshCoordinate &&
                std::fabs(vx.Z) <= kMaxMeshCoordinate))
            throw TMapError("The mesh of object " + name + " has a coordinate out of range");
          AddVertex(o, vx);
        }
      o.Vertices.resize(o.Vertices.size() / 4 * 4);
    }
    for (const auto& t : files->Triangles) {
      o.Obstacles.push_back({t[0], t[1]});
      o.Obstacles.push_back({t[2], t[3]});
      o.Obstacles.push_back({t[4], t[5]});
      o.Obstacles.push_back({t[4], t[5]});
    }
  }
  UpdateSizes(o);

  // A flat mesh has no extent to spread the texture over: u or v stays 0.
  for (auto& v : o.Vertices) {
    v.U = o.SizeX > 0 ? float(std::fabs(v.X - o.MinX) / o.SizeX * texScale) : 0.0f;
    v.V = o.SizeY > 0 ? float(std::fabs(v.Y - o.MinY) / o.SizeY * texScale) : 0.0f;
  }

  for (auto& v : o.Vertices) {
    double rx, ry;
    Rotate(v.X, v.Y, angle, rx, ry);
    v.X = float(rx);
    v.Y = float(ry);
  }

  o.MinX = o.MaxX = o.MinY = o.MaxY = o.MinZ = o.MaxZ = 0;
  if (!o.Vertices.empty()) {
    o.MinX = o.MaxX = o.Vertices[0].X;
    o.MinY = o.MaxY = o.Vertices[0].Y;
    o.MinZ = o.MaxZ = o.Vertices[0].Z;
  }
  for (const auto& v : o.Vertices) ExtendBounds(o, v);
  UpdateSizes(o);

  for (auto& v : o.Vertices) {
    const double level = o.SizeZ == 0 ? 1.0 : std::fabs((v.Z - o.MinZ) / o.SizeZ);
    const uint32_t grey = uint32_t(Trunc(std::clamp(level, 0.0, 1.0) * 255));
    v.Color = grey | grey << 8 | grey << 16;
  }

  // A coordinate that leaves 32 bits stops its triangle where it got to.
  for (size_t t = 0; t + 4 <= o.Obstacles.size(); t += 4) {
    for (size_t k = t; k < t + 4; ++k) {
      double rx, ry;
      Rotate(o.Obstacles[k].X, o.Obstacles[k].Y, angle, rx, ry);
      const int32_t mx = Round(rx), my = Round(ry);
      if (mx == INT32_MIN || my == INT32_MIN) break;
      const int32_t px = Round(mx * o.Scale / 50 + o.PosX), py = Round(my * o.Scale / 50 + o.PosY);
      if (px == INT32_MIN || py == INT32_MIN) break;
      o.Obstacles[k] = {px, py};
    }
    const TObstaclePoint* p = &o.Obstacles[t];
    TObstacleBounds b;
    b.MaxX = float(std::max({p[0].X, p[1].X, p[2].X}));
    b.MaxY = float(std::max({p[0].Y, p[1].Y, p[2].Y}));
    b.MinX = float(std::min({p[0].X, p[1].X, p[2].X}));
    b.MinY = float(std::min({p[0].Y, p[1].Y, p[2].Y}));
    o.ObstacleBounds.push_back(b);
  }
  UpdateObstacleBox(o);

  for (size_t q = 0; q + 4 <= o.Vertices.size(); q += 4) {
    const TObjectVertex* v = &o.Vertices[q];
    TQuadBounds b;
    b.MinX = std::min({v[0].X, v[1].X, v[2].X, v[3].X});
    b.MinY = std::min({v[0].Y, v[1].Y, v[2].Y, v[3].Y});
    b.MaxX = std::max({v[0].X, v[1].X, v[2].X, v[3].X});
    b.MaxY = std::max({v[0].Y, v[1].Y, v[2].Y, v[3].Y});
    o.QuadBounds.push_back(b);
  }
  return o;
}
