#pragma once
// Frames of the game protocol on the bytes of a stream or a datagram, and
// the fields of one frame's payload. No sockets here.
//
// A mark 0xCE, the payload length L (16-bit, signed), L bytes of payload. A
// frame is taken when L > 0, all L bytes are there and the byte after them
// is a mark or is not there yet. A rejected mark is passed by one byte and
// the scan goes on; a taken frame is passed whole, so no byte inside it is
// ever read as a mark.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/Bytes.h"
#include "world/Messages.h"

namespace net {

// The frame of a payload; "" for an empty payload or one too long for the
// length field.
std::string Frame(std::string_view payload);

enum class TFind : uint8_t {
  Frame,    // payload set, pos moved past the frame
  Partial,  // a frame may start at pos but its bytes are not all there
  None,     // no mark left; pos at the end
};
// Looks for the next frame from pos on; rejected counts the marks passed.
// Inline: the stream reader calls it once a frame.
inline TFind FindFrame(std::string_view b, size_t& pos, std::string_view& payload, uint64_t& rejected) {
  const size_t n = b.size();
  while (pos < n) {
    // A taken frame is most often followed by the next one's mark.
    size_t at = pos;
    if (uint8_t(b[at]) != kFrameMark) {
      const void* hit = std::memchr(b.data() + pos, char(kFrameMark), n - pos);
      if (!hit) break;
      at = size_t(static_cast<const char*>(hit) - b.data());
    }
    pos = at;
    if (n - at < 3) return TFind::Partial;
    const auto length = int16_t(uint16_t(uint8_t(b[at + 1]) | uint8_t(b[at + 2]) << 8));
    if (length <= 0) {
      ++rejected;
      pos = at + 1;
      continue;
    }
    const size_t end = at + 3 + size_t(length);
    if (end > n) return TFind::Partial;
    if (end < n && uint8_t(b[end]) != kFrameMark) {
      ++rejected;
      pos = at + 1;
      continue;
    }
    payload = b.substr(at + 3, size_t(length));
    pos = end;
    return TFind::Frame;
  }
  pos = n;
  return TFind::None;
}

// The stream side: bytes of reads in, whole frames out. A frame cut between
// reads waits for its remaining bytes.
class TFrameScanner {
 public:
  void Append(std::string_view bytes);
  // The payload of the next frame; false when the bytes so far hold no
  // whole frame. The view lasts until the next call.
  bool Next(std::string_view& payload);
  void Clear();
  size_t Pending() const { return buf_.size() - pos_; }
  uint64_t Rejected() const { return rejected_; }

 private:
  std::string buf_;
  size_t pos_ = 0;
  uint64_t rejected_ = 0;
};

// Every frame of a datagram, which holds no part of another one.
template <class F>
void ForEachDatagramFrame(std::string_view bytes, uint64_t& rejected, F&& onFrame) {
  size_t pos = 0;
  std::string_view payload;
  for (;;) {
    const TFind f = FindFrame(bytes, pos, payload, rejected);
    if (f == TFind::None) return;
    if (f == TFind::Partial) {
      ++rejected;
      ++pos;
      continue;
    }
    if (!onFrame(payload)) return;
  }
}

// The fields of one payload in order. A field that is missing or cut short,
// a text without its start or end mark, and a float that is not finite make
// the message bad; its values are then not to be used. Finite floats are
// clamped to +-1e6, a range far beyond the world that traces and integer
// conversions take safely. The reader reads the payload where it stands,
// so the bytes must outlive it.
class TFieldReader {
 public:
  explicit TFieldReader(std::string_view payload) : r_(payload.data(), payload.size()) {}
  int32_t I16() { return Has(2) ? r_.I16() : 0; }
  int32_t I32() { return Has(4) ? r_.I32() : 0; }
  uint8_t U8() { return Has(1) ? r_.U8() : 0; }
  bool Bool() { return Has(1) && r_.U8() != 0; }
  double Fixed() { return Has(2) ? r_.I16() / 100.0 : 0; }
  float Float();
  std::string Text();
  bool Ok() const { return problem_ == nullptr; }
  const char* Problem() const { return problem_ ? problem_ : ""; }

 private:
  bool Has(size_t n) {
    if (problem_) return false;
    if (r_.Left() >= n) return true;
    problem_ = "a field is cut short";
    return false;
  }
  bytes::Reader r_;
  const char* problem_ = nullptr;
};

}  // namespace net
