#include "world/Services.h"

#include "platform/os/Paths.h"

// The null implementations carry no state, so sharing them is safe.
TAssets& NullAssets() {
  static TNullAssets n;
  return n;
}
TSounds& NullSounds() {
  static TNullSounds n;
  return n;
}
TRenderHooks& NullRenderHooks() {
  static TNullRenderHooks n;
  return n;
}
TLoadingFrame& NullLoadingFrame() {
  static TNullLoadingFrame n;
  return n;
}
TLanguage& NullLanguage() {
  static TNullLanguage n;
  return n;
}
TNetLink& NullNetLink() {
  static TNullNetLink n;
  return n;
}
TFrontEnd& NullFrontEnd() {
  static TNullFrontEnd n;
  return n;
}
TInput& NullInput() {
  static TNullInput n;
  return n;
}
os::Clock& NullClock() {
  static TNullClock n;
  return n;
}

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// One step of the generator; inline in the draws, which run in bursts.
inline uint64_t Step(uint64_t (&s)[4]) {
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}
}  // namespace

void TSeededRandom::Seed(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

uint64_t TSeededRandom::Next() { return Step(s_); }

double TSeededRandom::Uniform() { return double(Step(s_) >> 11) * 0x1.0p-53; }

int32_t TSeededRandom::Below(int32_t n) {
  if (n <= 1) return 0;
  // Rejection keeps every value equally likely.
  const uint64_t range = uint64_t(n);
  const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t v;
  do v = Step(s_);
  while (v >= limit);
  return int32_t(v % range);
}

std::string TServices::DataPath(const std::string& relative) const {
  return os::ResolvePath(DataRoot + "/" + relative);
}
