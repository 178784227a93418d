#pragma once
// The editor's map objects: a textured mesh from "shape.dxf" and a collision
// outline from "collision.shpe", placed with an angle, a texture scale and an
// object scale, and drawn with a blinking highlight and an optional outline.
// The game reads the same two files with its own class; this one keeps what
// editing needs (unrotated extents, texture coordinates before scaling).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/core/Assets.h"
#include "media/MediaTypes.h"
#include "media/PatternUnit.h"
#include "platform/os/Clock.h"

class TQuadGraph;

namespace tessel {

struct TCollisionBox {
  float MaxX = 0, MaxY = 0, MinX = 0, MinY = 0;
};

struct TTexCoord {
  float U = 0, V = 0;
};

// Triangles are read up to this many, as the game reads them.
inline constexpr int32_t kMaxCollisionTriangles = 65536;
// Mesh values beyond this are taken as a damaged file.
inline constexpr double kMaxMeshValue = 1e9;

struct T3DObject {
  // Builds the object from "Object/<name>/shape.dxf" and "collision.shpe"
  // and its texture from "Texture/Object/<name>/" (on the assets' device).
  // Missing files give no mesh, no outline or the stand-in texture; a mesh
  // that ends inside a face or holds a value that is not a number, or a
  // huge one, throws TEditorError. The caller sets X and Y.
  static std::unique_ptr<T3DObject> Create(const TAssets& assets, const std::string& name, double angle,
                                           float textureScale, double objectScale, bool fore, bool back);

  // 4 per collision triangle (the 4th repeats the 3rd); only X and Y are
  // used: pixels at object scale 50 relative to the position, rotated.
  std::vector<TVertex> CollisionPoints;
  std::vector<TCollisionBox> CollisionBoxes;  // one per triangle, at the object scale
  std::unique_ptr<TPatternImage> Texture = std::make_unique<TPatternImage>();
  // Bounds of the mesh vertices after rotation.
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0, ZMin = 0, ZMax = 0;
  double XMaxUnrotated = 0, YMaxUnrotated = 0, ZMaxUnrotated = 0;
  double Width = 0, Height = 0;
  std::vector<TTexCoord> TexCoords;  // per vertex, 0..1 before the texture scale
  // 4 per face: X, Y in model units (times the object scale when drawn), Z the depth.
  std::vector<TVertex> Vertices;
  float TextureScale = 1;  // 1.0: the texture once over the object
  double X = 0, Y = 0;     // world position
  double WidthUnrotated = 0, HeightUnrotated = 0;
  double Depth = 0, DepthUnrotated = 0;
  double ObjectScale = 50;  // pixels per model unit; 50 is 100 %
  int64_t Angle = 0;        // degrees x 10000, as "map.ini" stores it
  bool Fore = false;        // drawn in front of everything
  bool Back = false;        // drawn behind everything; forces Fore off
  std::string Name;         // folder under "Object" and "Texture/Object"
  // "map.ini" objscalex and objscaley as found, written back as they were.
  // The game applies them; the editor's view does not.
  std::optional<std::string> ScaleXText, ScaleYText;

  int32_t FaceCount() const { return int32_t(Vertices.size() / 4); }
  int32_t TriangleCount() const { return int32_t(CollisionPoints.size() / 4); }
};

// Turns the mesh and the collision outline from the stored angle to
// newAngle (degrees x 10000): each point back by the old angle, then forward
// by the new one; the bounds follow the mesh. Extents, texture coordinates,
// colours and collision boxes stay as they are.
void TurnObject(T3DObject& object, int64_t newAngle);
// The six bounds from the mesh vertices (all 0 without a vertex).
void RecomputeBox(T3DObject& object);
// The texture scale, and each vertex's U, V from its texture coordinates.
void ApplyTextureScale(T3DObject& object, float textureScale);
// The faces of a "shape.dxf" read as the loader reads it, or -1 with error
// naming the file and the reason.
int32_t CheckShapeFile(const std::string& path, std::string& error);

// The view an object is drawn into.
struct TObjectView {
  float CameraX = 0, CameraY = 0;    // world pixel at the top-left corner
  float ScaleX = 1, ScaleY = 1;      // world to screen
  bool ShowCollisionShapes = false;  // the Tools window's check box
  os::Clock* Clock = nullptr;        // the highlight's blink; the system clock when null
};

// Draws the mesh at world position (x, y) with the scale given (callers pass
// the object scale); a selected object flashes about three times a second.
void DrawObject(TQuadGraph& graph, const T3DObject& object, bool selected, float x, float y, float scale,
                const TObjectView& view);

}  // namespace tessel
