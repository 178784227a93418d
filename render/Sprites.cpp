#include "render/Sprites.h"

#include <algorithm>
#include <cmath>

#include "media/PatternUnit.h"
#include "media/QuadD3D.h"
#include "render/ImageBank.h"
#include "render/Renderer.h"
#include "render/Trig.h"
#include "world/Geometry.h"

namespace {

// Angles far from 0 lose their tenths in the table index: wrapped first.
float Wrap(float angle) { return std::fabs(angle) < 1e6f ? angle : float(std::fmod(double(angle), 360.0)); }

bool OffScreen(const TQuadGraph& graph, const TFloatPoint (&p)[4]) {
  float x0 = p[0].X, x1 = p[0].X, y0 = p[0].Y, y1 = p[0].Y;
  for (const TFloatPoint& q : p) {
    x0 = std::min(x0, q.X);
    x1 = std::max(x1, q.X);
    y0 = std::min(y0, q.Y);
    y1 = std::max(y1, q.Y);
  }
  // NaN corners fail every comparison: nothing sensible to draw.
  if (!(x0 <= x1 && y0 <= y1)) return true;
  return x1 < -1 || y1 < -1 || x0 > float(graph.Width()) + 1 || y0 > float(graph.Height()) + 1;
}

enum class Tint { Colour, White };

bool Sprite(TQuadGraph& graph, const TView& view, TPatternImage* image, int32_t pattern, float X, float Y,
            TSinCos sc, float PivotX, float PivotY, float ScaleX, float ScaleY, uint32_t Colour, uint32_t Flags,
            Tint tint) {
  if (!image || !graph.Initialized()) return false;
  // v = (sin a, cos a) runs from the picture's top edge to its bottom, and
  // u = (sin(a - 90), cos(a - 90)) = (-cos a, sin a) from its right edge to its left.
  const float vx = sc.Sin, vy = sc.Cos;
  const float ux = -sc.Cos, uy = sc.Sin;
  const float w = float(image->PatternWidth()), h = float(image->PatternHeight());
  // The picture's top-right corner in the world, then on the screen.
  const float ox = X - (1 - PivotX) * w * ScaleX * ux - PivotY * h * ScaleY * vx;
  const float oy = Y - (1 - PivotX) * w * ScaleX * uy - PivotY * h * ScaleY * vy;
  const float sx = ox * view.ZoomX - view.CameraX, sy = oy * view.ZoomY - view.CameraY;
  // Each axis keeps its own zoom in both of its components (a sheared
  // picture when the zooms differ).
  const float wx = w * ScaleX * view.ZoomX * ux, wy = w * ScaleX * view.ZoomX * uy;
  const float hx = h * ScaleY * view.ZoomY * vx, hy = h * ScaleY * view.ZoomY * vy;
  const TFloatPoint p[4] = {{sx + wx, sy + wy}, {sx, sy}, {sx + hx, sy + hy}, {sx + wx + hx, sy + wy + hy}};
  if (OffScreen(graph, p)) return true;
  if (tint == Tint::White) return graph.PatternQuadWhite(image, p[0], p[1], p[2], p[3], pattern, Flags);
  return graph.PatternQuad(image, p[0], p[1], p[2], p[3], Colour, pattern, Flags);
}

}  // namespace

bool DrawSpriteRotatedPattern(TQuadGraph& graph, const TView& view, TPatternImage* image, int32_t pattern, float X,
                              float Y, float Angle, float PivotX, float PivotY, float ScaleX, float ScaleY,
                              uint32_t Colour, uint32_t Flags) {
  return Sprite(graph, view, image, pattern, X, Y, SinCosDeg(Wrap(Angle)), PivotX, PivotY, ScaleX, ScaleY, Colour,
                Flags, Tint::Colour);
}

bool DrawSpriteRotated(TQuadGraph& graph, const TView& view, TPatternImage* image, int32_t pattern, float X, float Y,
                       float Angle, float PivotX, float PivotY, float ScaleX, float ScaleY, uint32_t Flags) {
  return Sprite(graph, view, image, pattern, X, Y, SinCosDeg(Wrap(Angle)), PivotX, PivotY, ScaleX, ScaleY, 0, Flags,
                Tint::White);
}

bool DrawSpriteRotatedPattern(TRenderer& r, TPatternImage* image, int32_t pattern, float X, float Y, float Angle,
                              float PivotX, float PivotY, float ScaleX, float ScaleY, uint32_t Colour, uint32_t Flags) {
  return DrawSpriteRotatedPattern(r.Graph, r.View(), image, pattern, X, Y, Angle, PivotX, PivotY, ScaleX, ScaleY,
                                  Colour, Flags);
}

bool DrawSpriteRotated(TRenderer& r, TPatternImage* image, int32_t pattern, float X, float Y, float Angle,
                       float PivotX, float PivotY, float ScaleX, float ScaleY, uint32_t Flags) {
  return DrawSpriteRotated(r.Graph, r.View(), image, pattern, X, Y, Angle, PivotX, PivotY, ScaleX, ScaleY, Flags);
}

bool DrawSpriteAlong(TRenderer& r, TPatternImage* image, int32_t pattern, float X, float Y, float DX, float DY,
                     float PivotX, float PivotY, float ScaleX, float ScaleY, uint32_t Colour, uint32_t Flags) {
  const float length = std::sqrt(DX * DX + DY * DY);
  // No direction is bearing 90, as PointAngle has it.
  const TSinCos sc = length > 0 ? TSinCos{DX / length, DY / length} : TSinCos{1, 0};
  return Sprite(r.Graph, r.View(), image, pattern, X, Y, sc, PivotX, PivotY, ScaleX, ScaleY, Colour, Flags,
                Tint::Colour);
}

void DrawProjectile(TRenderer& r, const TProjectile& p) {
  if (p.Free) return;
  const float speed = Distance(0, 0, p.VX, p.VY);
  const float bearing = PointAngle(0, 0, p.VX, p.VY);
  switch (p.Kind) {
    case 0:
      // A bullet: a streak ending at the bullet, longer the faster it flies.
      if (p.Value != 0) return;
      DrawSpriteRotatedPattern(r, r.Assets.Image(imgBulletStreak), 0, p.X, p.Y, bearing, 0.5f, 1.0f, 0.3f,
                               speed / (p.Weapon == 5 ? 300.0f : 100.0f), 0x00FFFFFF, fxAdd);
      return;
    case 1: {
      int32_t image = imgGrenade;
      if (p.Life <= 100) {
        const bool red = p.Owner >= 0 && p.Owner < int32_t(r.World.Match.Players.size()) &&
                         r.World.Match.Players[size_t(p.Owner)].Team == 0;
        image = red ? imgGrenadeArmedRed : imgGrenadeArmedBlue;
      }
      DrawSpriteRotatedPattern(r, r.Assets.Image(image), 0, p.X, p.Y, 360 * 2 * speed, 0.5f, 0.5f, 0.35f, 0.35f,
                               0x00FFFFFF, fxBlend);
      return;
    }
    case 2:
      DrawSpriteRotatedPattern(r, r.Assets.Image(imgRocket), 0, p.X, p.Y, bearing, 0.5f, 0.5f, 1, 2, 0x00FFFFFF,
                               fxBlend);
      return;
    default:
      return;  // blasts and unknown kinds have no picture
  }
}

void MakeVertex(uint32_t Colour, TVertex& Vertex, float X, float Y, float U, float V) {
  Vertex.X = X;
  Vertex.Y = Y;
  Vertex.U = U;
  Vertex.V = V;
  Vertex.Color = SwapRedBlue(Colour);
}
