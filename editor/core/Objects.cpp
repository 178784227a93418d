#include "editor/core/Objects.h"

#include <algorithm>
#include <cmath>

#include "editor/core/EditorMath.h"
#include "media/QuadD3D.h"
#include "media/TGAReader.h"
#include "platform/base/Numbers.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"

namespace tessel {

namespace {

constexpr int64_t kFirstValueLine = 19;  // x of the first face's first corner
constexpr int64_t kFaceLines = 30;       // from one face's first value to the next one's
constexpr int32_t kTextureSize = 256;

bool Exists(const std::string& path) { return os::FileExists(path); }

// Only the low-quality set, as the view draws at most 256 texels wide. A
// picture that cannot be read is no failure: the next choice is tried.
void LoadTexture(const TAssets& a, const std::string& name, TPatternImage& image) {
  if (!a.Device) return;
  auto single = [&](const std::string& file) {
    try {
      return image.LoadFromFile(a.Device, file, kTextureSize, kTextureSize, kTextureSize, kTextureSize,
                                D3DFMT_R5G6B5) == 0;
    } catch (const EImageError&) {
      return false;
    }
  };
  auto pair = [&](const std::string& colour, const std::string& alpha) {
    try {
      return image.LoadFromFilePair(a.Device, colour, alpha, kTextureSize, kTextureSize, kTextureSize, kTextureSize,
                                    D3DFMT_A4R4G4B4) == 0;
    } catch (const EImageError&) {
      return false;
    }
  };
  if (os::IsPlainName(name)) {
    const std::string t = "Texture/Object/" + name + "/";
    for (const char* f : {"texture_lo.bmp", "texture_lo.jpg"}) {
      const std::string path = a.DataPath(t + f);
      if (Exists(path)) {
        if (single(path)) return;
        break;
      }
    }
    const std::string colour = a.DataPath(t + "a1texture_lo.jpg");
    if (!image.Loaded() && Exists(colour) && pair(colour, a.DataPath(t + "a2texture_lo.jpg"))) return;
  }
  const std::string standIn = a.DataPath("Texture/Object/notexture.tga");
  if (Exists(standIn)) {
    try {
      image.LoadFromFile(a.Device, standIn, kTextureSize, kTextureSize, kTextureSize, kTextureSize, D3DFMT_A4R4G4B4);
    } catch (const EImageError&) {
    }
  }
}

void ReadMesh(T3DObject& o, const std::string& path) {
  std::string text;
  if (!os::ReadFile(path, text)) throw TEditorError(path + ": the file cannot be read");
  const std::vector<std::string> lines = os::SplitLines(text);
  const int64_t count = int64_t(lines.size());
  bool first = true;
  for (int64_t s = kFirstValueLine; s < count - 1; s += kFaceLines) {
    if (s + 22 >= count)
      throw TEditorError(path + ": the mesh ends inside a face (line " + std::to_string(s + 1) + ")");
    double v[12];
    for (int i = 0; i < 12; ++i) {
      const int64_t at = s + 2 * i;
      try {
        v[i] = double(ParseFixed4(lines[size_t(at)])) / 10000.0;
      } catch (const EConvertError& e) {
        throw TEditorError(path + " line " + std::to_string(at + 1) + ": " + e.what());
      }
      if (!(std::fabs(v[i]) <= kMaxMeshValue))
        throw TEditorError(path + " line " + std::to_string(at + 1) + ": the value " + lines[size_t(at)] +
                           " is out of range");
    }
    for (int c = 0; c < 4; ++c) {
      TVertex vx;
      vx.X = float(v[3 * c]);
      vx.Z = float(v[3 * c + 1]);
      vx.Y = float(v[3 * c + 2]);
      if (first) {
        o.XMin = o.XMax = vx.X;
        o.ZMin = o.ZMax = vx.Z;
        first = false;
      }
      // The y range starts at 0, so it always holds 0.
      o.XMin = std::min(o.XMin, double(vx.X));
      o.XMax = std::max(o.XMax, double(vx.X));
      o.YMin = std::min(o.YMin, double(vx.Y));
      o.YMax = std::max(o.YMax, double(vx.Y));
      o.ZMin = std::min(o.ZMin, double(vx.Z));
      o.ZMax = std::max(o.ZMax, double(vx.Z));
      o.Vertices.push_back(vx);
    }
  }
}

void ReadCollision(T3DObject& o, const std::string& path) {
  if (!Exists(path)) return;
  const os::IniFile ini(path, os::IniMode::Snapshot);
  const int32_t count = std::clamp(ini.ReadInteger("Obstacles_main", "count", 0), 0, kMaxCollisionTriangles);
  static constexpr const char* kKeys[6] = {"x1", "y1", "x2", "y2", "x3", "y3"};
  o.CollisionPoints.reserve(size_t(count) * 4);
  for (int32_t i = 0; i < count; ++i) {
    const std::string sec = "Obstacle_" + std::to_string(i);
    int32_t c[6];
    for (int k = 0; k < 6; ++k) c[k] = ini.ReadInteger(sec, kKeys[k], 0);
    for (int p = 0; p < 4; ++p) {
      TVertex v;
      v.X = float(c[2 * std::min(p, 2)]);
      v.Y = float(c[2 * std::min(p, 2) + 1]);
      o.CollisionPoints.push_back(v);
    }
  }
}

// Turns a model point about the origin by a degrees.
void Rotate(float& x, float& y, double a) {
  const double t = PointAngle(0, 0, x, y);
  const double r = PointDistance(0, 0, x, y);
  const double nx = r * SinDeg(t + a), ny = r * CosDeg(t + a);
  x = float(nx);
  y = float(ny);
}

void Recompute(T3DObject& o) {
  o.XMin = o.XMax = o.YMin = o.YMax = o.ZMin = o.ZMax = 0;
  if (!o.Vertices.empty()) {
    o.XMin = o.XMax = o.Vertices[0].X;
    o.YMin = o.YMax = o.Vertices[0].Y;
    o.ZMin = o.ZMax = o.Vertices[0].Z;
  }
  for (const auto& v : o.Vertices) {
    o.XMin = std::min(o.XMin, double(v.X));
    o.XMax = std::max(o.XMax, double(v.X));
    o.YMin = std::min(o.YMin, double(v.Y));
    o.YMax = std::max(o.YMax, double(v.Y));
    o.ZMin = std::min(o.ZMin, double(v.Z));
    o.ZMax = std::max(o.ZMax, double(v.Z));
  }
  o.Width = std::fabs(o.XMax - o.XMin);
  o.Height = std::fabs(o.YMax - o.YMin);
  o.Depth = std::fabs(o.ZMax - o.ZMin);
}

}  // namespace

std::unique_ptr<T3DObject> T3DObject::Create(const TAssets& assets, const std::string& name, double angle,
                                             float textureScale, double objectScale, bool fore, bool back) {
  auto obj = std::make_unique<T3DObject>();
  T3DObject& o = *obj;
  o.TextureScale = textureScale;
  o.ObjectScale = objectScale;
  // Name and layer are kept even without a mesh, so a save keeps them.
  o.Name = name;
  o.Back = back;
  o.Fore = fore && !back;
  LoadTexture(assets, name, *o.Texture);

  // A name that is not plain reads no file (the loader refuses such names).
  if (os::IsPlainName(name)) {
    const std::string folder = "Object/" + name + "/";
    const std::string mesh = assets.DataPath(folder + "shape.dxf");
    if (Exists(mesh)) ReadMesh(o, mesh);
    ReadCollision(o, assets.DataPath(folder + "collision.shpe"));
  }

  o.Angle = Round64(angle * 10000.0);
  o.Width = std::fabs(o.XMax - o.XMin);
  o.Height = std::fabs(o.YMax - o.YMin);
  o.Depth = std::fabs(o.ZMax - o.ZMin);
  o.XMaxUnrotated = o.XMax;
  o.YMaxUnrotated = o.YMax;
  o.ZMaxUnrotated = o.ZMax;
  o.WidthUnrotated = o.Width;
  o.HeightUnrotated = o.Height;
  o.DepthUnrotated = o.Depth;

  // A flat mesh has no extent to spread the texture over: u or v stays 0.
  o.TexCoords.resize(o.Vertices.size());
  for (size_t i = 0; i < o.Vertices.size(); ++i) {
    TVertex& v = o.Vertices[i];
    const float u = o.Width > 0 ? float(std::fabs(v.X - o.XMin) / o.Width) : 0.0f;
    const float w = o.Height > 0 ? float(std::fabs(v.Y - o.YMin) / o.Height) : 0.0f;
    o.TexCoords[i] = {u, w};
    v.U = u * textureScale;
    v.V = w * textureScale;
  }

  const double a = double(o.Angle) / 10000.0;
  for (auto& v : o.Vertices) Rotate(v.X, v.Y, a);
  Recompute(o);

  for (auto& v : o.Vertices) v.Color = DepthGrey(o.Depth == 0 ? 1.0 : std::fabs((v.Z - o.ZMin) / o.Depth));

  for (auto& p : o.CollisionPoints) Rotate(p.X, p.Y, a);
  const float s = float(objectScale / 50);
  for (size_t t = 0; t + 4 <= o.CollisionPoints.size(); t += 4) {
    const TVertex* p = &o.CollisionPoints[t];
    TCollisionBox b;
    b.MinX = std::min({s * p[0].X, s * p[1].X, s * p[2].X});
    b.MaxX = std::max({s * p[0].X, s * p[1].X, s * p[2].X});
    b.MinY = std::min({s * p[0].Y, s * p[1].Y, s * p[2].Y});
    b.MaxY = std::max({s * p[0].Y, s * p[1].Y, s * p[2].Y});
    o.CollisionBoxes.push_back(b);
  }
  return obj;
}

void TurnObject(T3DObject& o, int64_t newAngle) {
  const double from = double(o.Angle) / 10000.0, to = double(newAngle) / 10000.0;
  o.Angle = newAngle;
  for (auto* points : {&o.Vertices, &o.CollisionPoints})
    for (auto& v : *points) {
      Rotate(v.X, v.Y, -from);
      Rotate(v.X, v.Y, to);
    }
  RecomputeBox(o);
}

void RecomputeBox(T3DObject& o) {
  // Extents and depth are those of creation.
  const double w = o.Width, h = o.Height, d = o.Depth;
  Recompute(o);
  o.Width = w;
  o.Height = h;
  o.Depth = d;
}

void ApplyTextureScale(T3DObject& o, float textureScale) {
  o.TextureScale = textureScale;
  for (size_t i = 0; i < o.Vertices.size() && i < o.TexCoords.size(); ++i) {
    o.Vertices[i].U = o.TexCoords[i].U * textureScale;
    o.Vertices[i].V = o.TexCoords[i].V * textureScale;
  }
}

int32_t CheckShapeFile(const std::string& path, std::string& error) {
  T3DObject probe;
  try {
    ReadMesh(probe, path);
  } catch (const TEditorError& e) {
    error = e.what();
    return -1;
  }
  return probe.FaceCount();
}

void DrawObject(TQuadGraph& graph, const T3DObject& object, bool selected, float x, float y, float scale,
                const TObjectView& view) {
  const TPatternImage* texture = object.Texture.get();
  const bool textured = texture && texture->Loaded();
  const uint32_t effect = textured && texture->Format() == D3DFMT_A4R4G4B4 ? fxBlend : fxNone;
  // Without a texture the faces draw in their depth greys alone.
  if (!textured || !graph.SetPatternTexture(const_cast<TPatternImage*>(texture), 0, effect))
    graph.SetPatternTexture(nullptr, 0, effect);
  const float sx = scale * view.ScaleX, sy = scale * view.ScaleY;
  const float ox = x * view.ScaleX - view.CameraX, oy = y * view.ScaleY - view.CameraY;
  const int32_t faces = object.FaceCount();
  for (int32_t f = 0; f < faces; ++f) graph.VertexQuad(&object.Vertices[size_t(f) * 4], sx, sy, ox, oy, effect);

  os::Clock& clock = view.Clock ? *view.Clock : os::SystemClock();
  if (selected && std::sin(double(clock.TickCount()) / 50.0) > 0) {
    graph.SetPatternTexture(nullptr, 0, fxAdd);
    for (int32_t f = 0; f < faces; ++f) graph.VertexQuad(&object.Vertices[size_t(f) * 4], sx, sy, ox, oy, fxAdd, true);
  }

  if (view.ShowCollisionShapes) {
    // The outline follows the mesh at any view scale.
    const double k = double(scale) / 50;
    auto at = [&](const TVertex& p, float& px, float& py) {
      px = float(Trunc((x + k * p.X) * view.ScaleX - view.CameraX));
      py = float(Trunc((y + k * p.Y) * view.ScaleY - view.CameraY));
    };
    const auto& pts = object.CollisionPoints;
    for (size_t t = 0; t + 4 <= pts.size(); t += 4) {
      float px[3], py[3];
      for (int i = 0; i < 3; ++i) at(pts[t + size_t(i)], px[i], py[i]);
      for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        graph.Line(0xFFFFFF, fxNone, px[i], py[i], px[j], py[j]);
      }
    }
  }
}

}  // namespace tessel
