#pragma once
// The ground of the world: terrain at three detail levels, tinted rippling
// water with the sky mirrored in it, and the dark band round the world. Also
// the crosshair picture of a weapon and zero-padded numbers.
#include <array>
#include <cstdint>
#include <string>

#include "media/MediaTypes.h"
#include "render/Colors.h"

class TPatternImage;
struct TRenderer;

// A water quad waiting for its sky reflection. Corners top-left, top-right,
// bottom-right, bottom-left; each alpha belongs to the corner of the same
// index (its cell's depth halved).
struct TWaterQuad {
  struct Corner {
    float X = 0, Y = 0;    // screen position
    float DX = 0, DY = 0;  // ripple offset
  };
  std::array<Corner, 4> Corners{};
  std::array<uint8_t, 4> Alpha{};
};

constexpr uint32_t kWaterColor = 72 | 117 << 8 | 183 << 16;  // RGB(72, 117, 183)

// The visible terrain. Detail 2 refills the water-quad queue.
void DrawTerrain(TRenderer& r);
// Draws a water quad tinted by each corner's depth and queues it for the sky.
void DrawWaterQuad(TRenderer& r, const std::array<TFloatPoint, 4>& corners, const std::array<TFloatPoint, 4>& ripple,
                   const std::array<uint32_t, 4>& colors, const std::array<int32_t, 4>& depths, int32_t pattern,
                   float u0, float v0, float u1, float v1);
// The sky on the last queued water quad, which it removes; nothing on an
// empty queue.
void DrawSkyReflection(TRenderer& r);
// The fading band round the world and the black beyond it.
void DrawWorldBorder(TRenderer& r);

// The crosshair picture of weapon 0..9; null for any other id.
TPatternImage* CrosshairImage(const TRenderer& r, int32_t weapon);
// The number with "0" put in front until it is `width` long.
std::string ZeroPad(int32_t width, int32_t number);
