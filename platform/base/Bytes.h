#pragma once
// Little-endian reading and writing of binary files and messages, field by
// field. A read past the end gives 0 and marks the reader failed; the flag
// sticks, so a caller reads every field and checks Ok() once at the end.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace bytes {

class Reader {
 public:
  Reader() = default;
  Reader(const void* data, size_t size) : p_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}
  explicit Reader(std::span<const uint8_t> s) : Reader(s.data(), s.size()) {}
  explicit Reader(const std::vector<uint8_t>& v) : Reader(v.data(), v.size()) {}
  explicit Reader(const std::string& s) : Reader(s.data(), s.size()) {}

  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  size_t Pos() const { return pos_; }
  size_t Size() const { return size_; }
  size_t Left() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ >= size_; }
  const uint8_t* Data() const { return p_; }

  // Moves to an absolute offset; past the end fails.
  void Seek(size_t pos) {
    if (pos > size_) {
      ok_ = false;
      pos_ = size_;
    } else {
      pos_ = pos;
    }
  }
  void Skip(size_t n) { Seek(n > Left() ? size_ + 1 : pos_ + n); }

  // True when n more bytes can be read; otherwise fails and consumes the rest.
  bool Need(size_t n) {
    if (ok_ && n <= Left()) return true;
    ok_ = false;
    pos_ = size_;
    return false;
  }

  uint8_t U8() { return Need(1) ? p_[pos_++] : 0; }
  uint16_t U16() {
    if (!Need(2)) return 0;
    uint16_t v = uint16_t(p_[pos_] | p_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = uint32_t(p_[pos_]) | uint32_t(p_[pos_ + 1]) << 8 | uint32_t(p_[pos_ + 2]) << 16 |
                 uint32_t(p_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
  }
  uint64_t U64() {
    uint64_t lo = U32();
    uint64_t hi = U32();
    return lo | hi << 32;
  }
  int8_t I8() { return int8_t(U8()); }
  int16_t I16() { return int16_t(U16()); }
  int32_t I32() { return int32_t(U32()); }
  int64_t I64() { return int64_t(U64()); }
  float F32() { return std::bit_cast<float>(U32()); }
  double F64() { return std::bit_cast<double>(U64()); }

  // n raw bytes; all or nothing.
  bool Read(void* out, size_t n) {
    if (n == 0) return ok_;
    if (!Need(n)) {
      std::memset(out, 0, n);
      return false;
    }
    std::memcpy(out, p_ + pos_, n);
    pos_ += n;
    return true;
  }
  std::span<const uint8_t> Take(size_t n) {
    if (!Need(n)) return {};
    std::span<const uint8_t> s(p_ + pos_, n);
    pos_ += n;
    return s;
  }
  std::string Str(size_t n) {
    auto s = Take(n);
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
  }

  // Reads at an absolute offset without moving; past the end fails.
  uint8_t U8At(size_t at) { return At(at, 1) ? p_[at] : 0; }
  uint16_t U16At(size_t at) { return At(at, 2) ? uint16_t(p_[at] | p_[at + 1] << 8) : 0; }
  uint32_t U32At(size_t at) {
    if (!At(at, 4)) return 0;
    return uint32_t(p_[at]) | uint32_t(p_[at + 1]) << 8 | uint32_t(p_[at + 2]) << 16 | uint32_t(p_[at + 3]) << 24;
  }
  int32_t I32At(size_t at) { return int32_t(U32At(at)); }
  float F32At(size_t at) { return std::bit_cast<float>(U32At(at)); }

 private:
  bool At(size_t at, size_t n) {
    if (ok_ && at <= size_ && n <= size_ - at) return true;
    ok_ = false;
    return false;
  }

  const uint8_t* p_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Appends little-endian fields to a byte vector or string; Put*At
// overwrites in place (a write past the end fails and leaves the bytes as
// they were).
template <class Out>
class BasicWriter {
 public:
  explicit BasicWriter(Out& out) : out_(out) {}

  bool Ok() const { return ok_; }
  size_t Size() const { return out_.size(); }

  void U8(uint8_t v) { out_.push_back(Byte(v)); }
  void U16(uint16_t v) {
    out_.push_back(Byte(uint8_t(v)));
    out_.push_back(Byte(uint8_t(v >> 8)));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(Byte(uint8_t(v >> (8 * i))));
  }
  void U64(uint64_t v) {
    U32(uint32_t(v));
    U32(uint32_t(v >> 32));
  }
  void I8(int8_t v) { U8(uint8_t(v)); }
  void I16(int16_t v) { U16(uint16_t(v)); }
  void I32(int32_t v) { U32(uint32_t(v)); }
  void I64(int64_t v) { U64(uint64_t(v)); }
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void F64(double v) { U64(std::bit_cast<uint64_t>(v)); }
  void Write(const void* data, size_t n) {
    const auto* b = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), b, b + n);
  }
  void Str(const std::string& s) { Write(s.data(), s.size()); }
  void Zeros(size_t n) { out_.insert(out_.end(), n, Byte(0)); }

  void U8At(size_t at, uint8_t v) {
    if (Room(at, 1)) out_[at] = Byte(v);
  }
  void U16At(size_t at, uint16_t v) {
    if (!Room(at, 2)) return;
    out_[at] = Byte(uint8_t(v));
    out_[at + 1] = Byte(uint8_t(v >> 8));
  }
  void U32At(size_t at, uint32_t v) {
    if (!Room(at, 4)) return;
    for (int i = 0; i < 4; ++i) out_[at + i] = Byte(uint8_t(v >> (8 * i)));
  }
  void I32At(size_t at, int32_t v) { U32At(at, uint32_t(v)); }
  void F32At(size_t at, float v) { U32At(at, std::bit_cast<uint32_t>(v)); }

 private:
  static typename Out::value_type Byte(uint8_t v) { return static_cast<typename Out::value_type>(v); }
  bool Room(size_t at, size_t n) {
    if (at <= out_.size() && n <= out_.size() - at) return true;
    ok_ = false;
    return false;
  }
  Out& out_;
  bool ok_ = true;
};

using Writer = BasicWriter<std::vector<uint8_t>>;
// Straight into a byte string: a short field needs no allocation.
using StringWriter = BasicWriter<std::string>;

}  // namespace bytes
