#pragma once
// Messages as a server writes them, built by hand field by field with the
// codec's writers (never with the client's own builders).
#include <cstdint>
#include <string>

#include "world/Codec.h"

struct Msg {
  explicit Msg(int32_t code) { p = c.PackInt16(code); }
  Msg& I16(int32_t v) {
    p += c.PackInt16(v);
    return *this;
  }
  Msg& I32(int32_t v) {
    const auto u = uint32_t(v);
    for (int i = 0; i < 4; ++i) p += char((u >> (8 * i)) & 0xFF);
    return *this;
  }
  Msg& F32(double v) {
    p += c.PackSingle(v);
    return *this;
  }
  Msg& Fx(double v) {
    p += c.PackFixed100(v);
    return *this;
  }
  Msg& Bool(bool v) {
    p += c.PackBool(v);
    return *this;
  }
  Msg& U8(int32_t v) {
    p += c.PackByte(v);
    return *this;
  }
  Msg& Text(const std::string& s) {
    p += c.PackString(s);
    return *this;
  }
  Msg& Raw(const std::string& bytes) {
    p += bytes;
    return *this;
  }
  const std::string& Payload() const { return p; }
  // 0xCE, the payload length, the payload.
  std::string Frame() const { return "\xCE" + c.PackInt16(int32_t(p.size())) + p; }
  operator std::string() const { return Frame(); }

  TCodeConverter c;
  std::string p;
};

// "ce 04 00 02 00" -> bytes; spaces are ignored.
inline std::string Hex(const std::string& text) {
  std::string out;
  int hi = -1;
  for (char ch : text) {
    int v = -1;
    if (ch >= '0' && ch <= '9') v = ch - '0';
    if (ch >= 'a' && ch <= 'f') v = ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') v = ch - 'A' + 10;
    if (v < 0) continue;
    if (hi < 0) {
      hi = v;
    } else {
      out += char(hi * 16 + v);
      hi = -1;
    }
  }
  return out;
}

inline std::string ToHex(const std::string& bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ' ';
    out += d[uint8_t(bytes[i]) >> 4];
    out += d[uint8_t(bytes[i]) & 15];
  }
  return out;
}
