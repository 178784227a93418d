#include "net/Frames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "world/NetApply.h"
#include "world/Messages.h"

namespace net {

std::string Frame(std::string_view payload) {
  if (payload.empty() || payload.size() > size_t(kMaxPayload)) return std::string();
  const auto n = uint16_t(payload.size());
  std::string f;
  f.reserve(payload.size() + 3);
  f += char(kFrameMark);
  f += char(n & 0xFF);
  f += char(n >> 8);
  f.append(payload);
  return f;
}

TFind FindFrame(std::string_view b, size_t& pos, std::string_view& payload, uint64_t& rejected) {
  const size_t n = b.size();
  while (pos < n) {
    const void* hit = std::memchr(b.data() + pos, char(kFrameMark), n - pos);
    if (!hit) break;
    const size_t at = size_t(static_cast<const char*>(hit) - b.data());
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

void TFrameScanner::Append(std::string_view bytes) {
  if (pos_ == buf_.size()) {
    buf_.clear();
    pos_ = 0;
  }
  buf_.append(bytes);
}

bool TFrameScanner::Next(std::string_view& payload) {
  if (FindFrame(buf_, pos_, payload, rejected_) == TFind::Frame) return true;
  // Keep only what a frame still waits for.
  if (pos_ == buf_.size()) {
    buf_.clear();
    pos_ = 0;
  } else if (pos_ >= 4096 && pos_ * 2 >= buf_.size()) {
    buf_.erase(0, pos_);
    pos_ = 0;
  }
  return false;
}

void TFrameScanner::Clear() {
  buf_.clear();
  pos_ = 0;
}

TFieldReader::TFieldReader(TCodeConverter& codec, std::string_view payload) : c_(codec) {
  c_.ResetReader();
  c_.Buffer.assign(payload);
}

bool TFieldReader::Has(size_t n) {
  if (problem_) return false;
  const size_t used = size_t(c_.Position) - 1;
  if (c_.Position >= 1 && used <= c_.Buffer.size() && c_.Buffer.size() - used >= n) return true;
  problem_ = "a field is cut short";
  return false;
}

int32_t TFieldReader::I16() { return Has(2) ? c_.ReadInt16() : 0; }
int32_t TFieldReader::I32() { return Has(4) ? c_.ReadInt32() : 0; }
uint8_t TFieldReader::U8() { return Has(1) ? c_.ReadByte() : 0; }
bool TFieldReader::Bool() { return Has(1) && c_.ReadBool(); }
double TFieldReader::Fixed() { return Has(2) ? c_.ReadFixed100() : 0; }

float TFieldReader::Float() {
  if (!Has(4)) return 0;
  const double v = c_.ReadSingle();
  if (!std::isfinite(v)) {
    problem_ = "a number is not finite";
    return 0;
  }
  return float(std::clamp(v, -kNetFloatLimit, kNetFloatLimit));
}

std::string TFieldReader::Text() {
  if (!Has(1)) return std::string();
  if (c_.Buffer[size_t(c_.Position) - 1] != kTextStart) {
    problem_ = "a text field has no start mark";
    return std::string();
  }
  std::string t = c_.ReadString();
  if (size_t(c_.Position) - 1 > c_.Buffer.size()) {
    problem_ = "a text field has no end mark";
    return std::string();
  }
  return t;
}

}  // namespace net
