#pragma once
// Pictures standing in the world: one pattern at a world point, turned,
// scaled along its two axes and pinned at a point of the picture; the
// projectiles; and the vertex helper of hand-built quads.
#include <cstdint>

#include "media/MediaTypes.h"

class TPatternImage;
class TQuadGraph;
struct TProjectile;
struct TRenderer;
struct TView;

// Draws pattern `pattern` of `image` with its point (PivotX x width, PivotY x
// height) on the world point (X, Y), turned by Angle (degrees, counter-
// clockwise on the screen), scaled by ScaleX and ScaleY, tinted by Colour
// (0xAABBGGRR) with the draw flags. A sprite wholly off the screen is skipped
// (true). False when there is no device, no image or the pattern cannot be
// bound.
bool DrawSpriteRotatedPattern(TQuadGraph& graph, const TView& view, TPatternImage* image, int32_t pattern, float X,
                              float Y, float Angle, float PivotX, float PivotY, float ScaleX, float ScaleY,
                              uint32_t Colour, uint32_t Flags);
// The same, untinted and opaque.
bool DrawSpriteRotated(TQuadGraph& graph, const TView& view, TPatternImage* image, int32_t pattern, float X, float Y,
                       float Angle, float PivotX, float PivotY, float ScaleX, float ScaleY, uint32_t Flags);
// The same with the renderer's device and the world's camera.
bool DrawSpriteRotatedPattern(TRenderer& r, TPatternImage* image, int32_t pattern, float X, float Y, float Angle,
                              float PivotX, float PivotY, float ScaleX, float ScaleY, uint32_t Colour, uint32_t Flags);
bool DrawSpriteRotated(TRenderer& r, TPatternImage* image, int32_t pattern, float X, float Y, float Angle,
                       float PivotX, float PivotY, float ScaleX, float ScaleY, uint32_t Flags);

// The same turned to the bearing of the direction (DX, DY) (the picture's
// bottom points along it), without working out the angle.
bool DrawSpriteAlong(TRenderer& r, TPatternImage* image, int32_t pattern, float X, float Y, float DX, float DY,
                     float PivotX, float PivotY, float ScaleX, float ScaleY, uint32_t Colour, uint32_t Flags);

// One shot by its kind: streak, grenade or rocket; a free slot draws nothing.
void DrawProjectile(TRenderer& r, const TProjectile& projectile);

// Position, texture coordinates and Colour (0xAABBGGRR, stored swapped for
// the device); Z and RHW stay as they were.
void MakeVertex(uint32_t Colour, TVertex& Vertex, float X, float Y, float U, float V);
