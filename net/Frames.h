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
#include <string>
#include <string_view>

#include "world/Codec.h"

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
TFind FindFrame(std::string_view bytes, size_t& pos, std::string_view& payload, uint64_t& rejected);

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
// conversions take safely.
class TFieldReader {
 public:
  TFieldReader(TCodeConverter& codec, std::string_view payload);
  int32_t I16();
  int32_t I32();
  uint8_t U8();
  bool Bool();
  float Float();
  double Fixed();
  std::string Text();
  bool Ok() const { return problem_ == nullptr; }
  const char* Problem() const { return problem_ ? problem_ : ""; }

 private:
  bool Has(size_t n);
  TCodeConverter& c_;
  const char* problem_ = nullptr;
};

}  // namespace net
