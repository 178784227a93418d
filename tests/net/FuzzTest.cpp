#include <gtest/gtest.h>

#include "Fuzz.h"
#include "Script.h"
#include "world/Services.h"

namespace {

// The script with a few seeded faults: bytes changed, marks put in, parts
// cut out or repeated.
std::string Damage(std::string s, TSeededRandom& r) {
  const int32_t faults = 1 + r.Below(6);
  for (int32_t i = 0; i < faults && !s.empty(); ++i) {
    const size_t at = size_t(r.Below(int32_t(s.size())));
    switch (r.Below(5)) {
      case 0: s[at] = char(r.Below(256)); break;
      case 1: s.insert(at, 1, '\xCE'); break;
      case 2: s.erase(at, size_t(1 + r.Below(8))); break;
      case 3: s.insert(at, s.substr(at, size_t(1 + r.Below(16)))); break;
      default: s[at] = char(s[at] ^ (1 << r.Below(8))); break;
    }
  }
  return s;
}

std::string WithSizes(uint32_t seed, const std::string& bytes) {
  std::string in;
  for (int i = 3; i >= 0; --i) in += char((seed >> (8 * i)) & 0xFF);
  return in + bytes;
}

TEST(Fuzz, DamagedStreamsAndDatagramsAreReadSafely) {
  TSeededRandom r(2024);
  const std::string stream = MatchStream();
  std::string datagrams;
  for (const std::string& d : MatchDatagrams()) datagrams += d;
  for (int32_t i = 0; i < 300; ++i) {
    const std::string s = WithSizes(uint32_t(r.Next()), Damage(stream, r));
    EXPECT_EQ(FuzzGameStream(reinterpret_cast<const uint8_t*>(s.data()), s.size()), 0);
    const std::string d = WithSizes(uint32_t(r.Next()), Damage(datagrams, r));
    EXPECT_EQ(FuzzDatagram(reinterpret_cast<const uint8_t*>(d.data()), d.size()), 0);
  }
  // The undamaged inputs and nothing at all.
  const std::string whole = WithSizes(7, stream);
  EXPECT_EQ(FuzzGameStream(reinterpret_cast<const uint8_t*>(whole.data()), whole.size()), 0);
  EXPECT_EQ(FuzzGameStream(nullptr, 0), 0);
  EXPECT_EQ(FuzzDatagram(nullptr, 0), 0);
}

}  // namespace
