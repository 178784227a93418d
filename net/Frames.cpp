#include "net/Frames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "world/Codec.h"
#include "world/Messages.h"
#include "world/NetApply.h"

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

float TFieldReader::Float() {
  if (!Has(4)) return 0;
  const double v = r_.F32();
  if (!std::isfinite(v)) {
    problem_ = "a number is not finite";
    return 0;
  }
  return float(std::clamp(v, -kNetFloatLimit, kNetFloatLimit));
}

std::string TFieldReader::Text() {
  if (!Has(1)) return std::string();
  const char* at = reinterpret_cast<const char*>(r_.Data()) + r_.Pos();
  if (*at != kTextStart) {
    problem_ = "a text field has no start mark";
    return std::string();
  }
  // Texts are short: a plain walk beats a library search.
  const char* const begin = at + 1;
  const char* const stop = at + r_.Left();
  const char* end = begin;
  while (end != stop && *end != kTextEnd) ++end;
  if (end == stop) {
    problem_ = "a text field has no end mark";
    r_.Skip(r_.Left());
    return std::string();
  }
  const auto n = size_t(end - begin);
  r_.Skip(n + 2);
  return std::string(begin, n);
}

}  // namespace net
