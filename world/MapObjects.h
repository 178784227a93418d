#pragma once
// Placed map objects: a textured mesh from "shape.dxf" and the obstacle
// triangles from "collision.shpe" that the collision queries test.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/Services.h"

struct TWorld;

struct TObjectVertex {
  float X = 0;  // to the right
  float Y = 0;  // down the screen
  float Z = 0;  // depth
  uint32_t Color = 0;  // a grey, alpha 0
  float U = 0;
  float V = 0;
};

struct TQuadBounds {
  float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

struct TObstaclePoint {
  int32_t X = 0;
  int32_t Y = 0;
};

struct TObstacleBounds {
  float MaxX = 0, MaxY = 0, MinX = 0, MinY = 0;
};

struct T3DObject {
  std::vector<TObjectVertex> Vertices;     // 4 per quad, model units, rotated
  std::vector<TQuadBounds> QuadBounds;     // one per quad, model units
  std::vector<TObstaclePoint> Obstacles;   // 4 per triangle (4th = 3rd), world pixels
  std::vector<TObstacleBounds> ObstacleBounds;  // one per triangle, world pixels
  int32_t TextureIndex = -1;               // entry of ObjectTextures, -1 = none
  // Model bounds of the mesh (all 0 without a mesh).
  double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0, MinZ = 0, MaxZ = 0;
  float TexScale = 1;
  double PosX = 0, PosY = 0;  // world position of the model origin
  double SizeX = 0, SizeY = 0, SizeZ = 0;
  double Angle = 0;  // degrees
  double Scale = 1;  // pixels per model unit
  uint8_t Fore = 0, Back = 0;
  std::string Name;
  // The box of all obstacle triangles, the first gate of the collision
  // queries (UpdateObstacleBox); it covers ObstacleBoxCount triangles, and
  // the queries test every triangle while that differs from the count.
  TObstacleBounds ObstacleBox;
  int32_t ObstacleBoxCount = -1;

  int32_t TriangleCount() const { return int32_t(Obstacles.size() / 4); }
  int32_t QuadCount() const { return int32_t(Vertices.size() / 4); }
};

struct TObjectTexture {
  int32_t Image = -1;  // index in the image bank
  std::string Name;
  TTextureFormat Format = TTextureFormat::Solid;
};

// Obstacle triangles are read up to this many; a larger count in a file is
// taken as this.
constexpr int32_t kMaxObstacles = 65536;

// The files of an object folder "../Object/<name>" as read from disk; a map
// load reads them once per name however often the object is placed.
struct TObjectFiles {
  bool HasMesh = false;                           // "shape.dxf" exists
  std::vector<std::array<double, 12>> Faces;      // x, y, z of four corners
  std::vector<std::array<int32_t, 6>> Triangles;  // x1, y1, x2, y2, x3, y3
  // The texture entry once looked up during this load (-1 failed), so a
  // failing texture is tried once per load, not once per placement.
  std::optional<int32_t> TextureIndex;
};

// Throws TMapError on a mesh that cannot be read or ends inside a face.
TObjectFiles ReadObjectFiles(const TWorld& world, const std::string& name);

// Builds an object from its folder "../Object/<name>" (or from files read
// before); scaleB scales the mesh's vertical axis, scaleA its horizontal
// one. Throws TMapError on a malformed mesh.
T3DObject Create3DObject(TWorld& world, const std::string& name, double angle, float texScale, float scale,
                         float scaleB, float scaleA, int32_t x, int32_t y, bool fore, bool back,
                         TObjectFiles* files = nullptr);

// The texture entry for an object name (shared across letter case); -1 when
// no texture could be loaded. A failed load is not cached.
int32_t ObjectTextureIndex(TWorld& world, const std::string& name);

// Frees the images of the texture cache and empties it (start of a match).
void FreeObjectTextures(TWorld& world);

// The triangles (x1, y1, x2, y2, x3, y3) of a "collision.shpe"; none for a
// missing file, 0 for a missing key.
std::vector<std::array<int32_t, 6>> ReadObstacleFile(const std::string& path);

// A number with '.' as the decimal separator; false for anything else.
bool ParseDotNumber(std::string_view text, double& value);
