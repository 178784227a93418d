#pragma once
// Types shared by the media layer: colours, vertices, rectangles, draw flags.
#include <cstdint>

#include "platform/gl/Device.h"

// Colours are given as 0xAABBGGRR (red in the low byte); the device takes
// 0xAARRGGBB. Swaps bytes 0 and 2.
constexpr uint32_t SwapRedBlue(uint32_t color) {
  return (color & 0xFF00FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu);
}

using TVertex = gfx::TVertex;

struct TFloatRect {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

inline TFloatRect FloatRectBounds(float Left, float Top, float Width, float Height) {
  return {Left, Top, Left + Width, Top + Height};
}
inline TFloatRect FloatRect(float Left, float Top, float Right, float Bottom) { return {Left, Top, Right, Bottom}; }

struct TFloatPoint {
  float X = 0, Y = 0;
};

struct TPoint {
  int32_t X = 0, Y = 0;
};

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Draw flags: the low byte is the blend effect.
enum : uint32_t {
  fxNone = 0,
  fxAdd = 1,
  fxBlend = 2,
  fxAddAlpha = 3,
  fxMultiply = 4,
  fxSrcColor = 5,
  fxAddColor = 6,
  fxInvMultiply = 7,
  fxShadow = 8,
  fxBlendAlt = 9,
  fxModulateAlpha = 0x100,
  fxMirror = 0x200,
  fxFlip = 0x400,
};

// Texture formats, by the device's codes.
enum : uint32_t {
  D3DFMT_R8G8B8 = 20,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
  D3DFMT_A4R4G4B4 = 26,
  D3DFMT_R3G3B2 = 27,
  D3DFMT_A8 = 28,
  D3DFMT_A8R3G3B2 = 29,
  D3DFMT_X4R4G4B4 = 30,
};

using TLockedRect = gfx::LockedRect;
