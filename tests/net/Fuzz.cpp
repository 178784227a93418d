#include "Fuzz.h"

#include <algorithm>
#include <string>

#include "NetRig.h"

namespace {

// Read sizes 1..1460 from the first four bytes, a fresh one per read.
struct Sizes {
  uint32_t state = 1;
  size_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return 1 + state % 1460;
  }
};

size_t Seed(const uint8_t*& data, size_t& size, Sizes& s) {
  uint32_t seed = 0;
  size_t n = 0;
  for (; n < 4 && n < size; ++n) seed = seed << 8 | data[n];
  data += n;
  size -= n;
  s.state = seed | 1;
  return n;
}

// A session with players on both sides of the id range.
void Prepare(NetRig& rig) {
  rig.StartSession(2);
  rig.w->Match.PlayerList[31].Id = 32767;
  rig.w->Match.PlayerList[31].Name = "Last";
}

}  // namespace

int FuzzGameStream(const uint8_t* data, size_t size) {
  NetRig rig;
  Prepare(rig);
  Sizes sizes;
  Seed(data, size, sizes);
  while (size > 0) {
    const size_t n = std::min(size, sizes.Next());
    rig.Read(std::string(reinterpret_cast<const char*>(data), n));
    data += n;
    size -= n;
    // A message may have ended the session: read on as a fresh one.
    if (!rig.w->InGame) Prepare(rig);
  }
  rig.net->SessionTick();
  return 0;
}

int FuzzDatagram(const uint8_t* data, size_t size) {
  NetRig rig;
  Prepare(rig);
  Sizes sizes;
  Seed(data, size, sizes);
  while (size > 0) {
    const size_t n = std::min(size, sizes.Next() % 64 + 1);
    rig.Datagram(std::string(reinterpret_cast<const char*>(data), n));
    data += n;
    size -= n;
  }
  return 0;
}
