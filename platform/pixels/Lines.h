#pragma once
// Pixel-row conversions into the texture formats of the drawing device.
// Source rows hold 32-bit pixels as bytes blue, green, red, alpha. Destination
// rows are in the device's texel layouts, little-endian:
//   24to24     X8R8G8B8 (4 bytes, X = 0xFF)      Alpha24to24  A8R8G8B8
//   24to16     R5G6B5 (2 bytes)
//   24to15     X1R5G5B5 (X = 1)                  32to15 / Alpha24to15  A1R5G5B5
//   24to12     X4R4G4B4 (X = 0xF)                32to12 / Alpha24to12  A4R4G4B4
//   24to8      R3G3B2 (1 byte)                   32to8 / Alpha24to8    A8R3G3B2 (2 bytes)
//   32to24Packed  R8G8B8 (3 bytes)
// Channels are rounded to the nearest level of the smaller format. The
// 1-bit alpha is set from source alpha 128 up. The pair converters take the
// alpha from the alpha row's colour bytes (their mean), so a grey picture
// gives its brightness as alpha.
#include <cstdint>

namespace pix {

void pixLine24to24(const void* source, void* dest, int count);
void pixLine24to16(const void* source, void* dest, int count);
void pixLine24to15(const void* source, void* dest, int count);
void pixLine24to12(const void* source, void* dest, int count);
void pixLine24to8(const void* source, void* dest, int count);
void pixLine32to15(const void* source, void* dest, int count);
void pixLine32to12(const void* source, void* dest, int count);
void pixLine32to8(const void* source, void* dest, int count);
void pixLine32to24Packed(const void* source, void* dest, int count);
// A8R8G8B8 as it is: the source layout already is the texel layout.
void pixLineCopy32(const void* source, void* dest, int count);

void pixLineAlpha24to24(const void* colour, const void* alpha, void* dest, int count);
void pixLineAlpha24to15(const void* colour, const void* alpha, void* dest, int count);
void pixLineAlpha24to12(const void* colour, const void* alpha, void* dest, int count);
void pixLineAlpha24to8(const void* colour, const void* alpha, void* dest, int count);

// One colour 0x00RRGGBB (the device's layout) as a 15-bit X1R5G5B5 value (low
// 15 bits), a 12-bit R4G4B4 value and an 8-bit R3G3B2 value, rounded as the
// row converters round.
uint32_t pixConv24to15(uint32_t color);
uint32_t pixConv24to12(uint32_t color);
uint32_t pixConv24to8(uint32_t color);

using LineConverter = void (*)(const void* source, void* dest, int count);
using PairConverter = void (*)(const void* colour, const void* alpha, void* dest, int count);

}  // namespace pix
