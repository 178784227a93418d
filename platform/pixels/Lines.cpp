#include "platform/pixels/Lines.h"

#include <cstring>

namespace pix {

namespace {

// An 8-bit channel scaled to `levels` steps (levels = 2^bits - 1), rounded.
inline uint32_t Q(uint32_t v, uint32_t levels) { return (v * levels + 127) / 255; }

inline uint32_t To565(const uint8_t* s) { return Q(s[2], 31) << 11 | Q(s[1], 63) << 5 | Q(s[0], 31); }
inline uint32_t To555(const uint8_t* s) { return Q(s[2], 31) << 10 | Q(s[1], 31) << 5 | Q(s[0], 31); }
inline uint32_t To444(const uint8_t* s) { return Q(s[2], 15) << 8 | Q(s[1], 15) << 4 | Q(s[0], 15); }
inline uint32_t To332(const uint8_t* s) { return Q(s[2], 7) << 5 | Q(s[1], 7) << 2 | Q(s[0], 3); }

inline uint8_t MeanAlpha(const uint8_t* a) { return uint8_t((a[0] + a[1] + a[2] + 1) / 3); }

inline void Put16(uint8_t* d, uint32_t v) {
  d[0] = uint8_t(v);
  d[1] = uint8_t(v >> 8);
}

}  // namespace

void pixLine24to24(const void* source, void* dest, int count) {
  auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(dest);
  for (int i = 0; i < count; ++i, s += 4, d += 4) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = 0xFF;
  }
}

void pixLineCopy32(const void* source, void* dest, int count) {
  if (count > 0) std::memcpy(dest, source, size_t(count) * 4);
}

void pixLine32to24Packed(const void* source, void* dest, int count) {
  auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(dest);
  for (int i = 0; i < count; ++i, s += 4, d += 3) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  }
}

void pixLine24to16(const void* source, void* dest, int count) {
  auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(dest);
  for (int i = 0; i < count; ++i, s += 4, d += 2) Put16(d, To565(s));
}

void pixLine24to15(const void* source, void* dest, int count) {
  auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(dest);
  for (int i = 0; i < count; ++i, s += 4, d += 2) Put16(d, 0x8000 | To555(s));
}

void pixLine24to12(const void* source, void* dest, int count) {
  auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(dest);
  for (int i = 0; i < count; ++i, s += 4, d += 2) Put16(d, 0xF000 | To444(s));
}

void pixLine24to8(const void* source, void* dest, int count) {
  auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(dest);
  for (int i = 0; i < count; ++i, s += 4, ++d) *d = uint8_t(To332(s));
}

void pixLine32to15(const void* source, void* dest, int count) {
  auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(dest);
  for (int i = 0; i < count; ++i, s += 4, d += 2) Put16(d, (s[3] >= 128 ? 0x8000u : 0u) | To555(s));
}

void pixLine32to12(const void* source, void* dest, int count) {
  auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(dest);
  for (int i = 0; i < count; ++i, s += 4, d += 2) Put16(d, Q(s[3], 15) << 12 | To444(s));
}

void pixLine32to8(const void* source, void* dest, int count) {
  auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(dest);
  for (int i = 0; i < count; ++i, s += 4, d += 2) Put16(d, uint32_t(s[3]) << 8 | To332(s));
}

void pixLineAlpha24to24(const void* colour, const void* alpha, void* dest, int count) {
  auto* s = static_cast<const uint8_t*>(colour);
  auto* a = static_cast<const uint8_t*>(alpha);
  auto* d = static_cast<uint8_t*>(dest);
  for (int i = 0; i < count; ++i, s += 4, a += 4, d += 4) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = MeanAlpha(a);
  }
}

void pixLineAlpha24to15(const void* colour, const void* alpha, void* dest, int count) {
  auto* s = static_cast<const uint8_t*>(colour);
  auto* a = static_cast<const uint8_t*>(alpha);
  auto* d = static_cast<uint8_t*>(dest);
  for (int i = 0; i < count; ++i, s += 4, a += 4, d += 2)
    Put16(d, (MeanAlpha(a) >= 128 ? 0x8000u : 0u) | To555(s));
}

void pixLineAlpha24to12(const void* colour, const void* alpha, void* dest, int count) {
  auto* s = static_cast<const uint8_t*>(colour);
  auto* a = static_cast<const uint8_t*>(alpha);
  auto* d = static_cast<uint8_t*>(dest);
  for (int i = 0; i < count; ++i, s += 4, a += 4, d += 2) Put16(d, Q(MeanAlpha(a), 15) << 12 | To444(s));
}

void pixLineAlpha24to8(const void* colour, const void* alpha, void* dest, int count) {
  auto* s = static_cast<const uint8_t*>(colour);
  auto* a = static_cast<const uint8_t*>(alpha);
  auto* d = static_cast<uint8_t*>(dest);
  for (int i = 0; i < count; ++i, s += 4, a += 4, d += 2) Put16(d, uint32_t(MeanAlpha(a)) << 8 | To332(s));
}

namespace {
// 0x00RRGGBB as the byte row blue, green, red, alpha.
inline void Bytes(uint32_t color, uint8_t* b) {
  b[0] = uint8_t(color);
  b[1] = uint8_t(color >> 8);
  b[2] = uint8_t(color >> 16);
  b[3] = 0xFF;
}
}  // namespace

uint32_t pixConv24to15(uint32_t color) {
  uint8_t b[4];
  Bytes(color, b);
  return To555(b);
}

uint32_t pixConv24to12(uint32_t color) {
  uint8_t b[4];
  Bytes(color, b);
  return To444(b);
}

uint32_t pixConv24to8(uint32_t color) {
  uint8_t b[4];
  Bytes(color, b);
  return To332(b);
}

}  // namespace pix
