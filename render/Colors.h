#pragma once
// Colour operations of lighting and terrain shading. Colours are four bytes;
// the operations work per byte, so they serve 0x00BBGGRR values and texels
// in the texture's own order alike.
#include <cstdint>

// RGB(g, g, g) with g = Trunc(level x 255), the level clamped to 0..1 (NaN
// counts as 0).
uint32_t GreyColor(float Level);
// Per byte min(255, a + b), all four bytes.
uint32_t ColorAdd(uint32_t A, uint32_t B);
// Per byte max(0, a - b), all four bytes.
uint32_t ColorSub(uint32_t A, uint32_t B);
// Per byte Trunc(0.1 a + 0.9 b), byte 1 Trunc(0.06 a + 0.94 b): one step of
// B towards A. Exact in integers, so a texel at A stays at A.
uint32_t ColorMix(uint32_t A, uint32_t B);
// Bytes 0..2 become min(255, byte + V), never below 0; byte 3 becomes 255.
uint32_t ColorAddRGB(uint32_t Color, int32_t V0, int32_t V1, int32_t V2);
// (red + green + blue) / 3 / 255, red the low byte.
float ColorBrightness(uint32_t Color);
