// The plug-in's logic on plain byte strings, apart from the C exports, so
// the unit tests can build a fresh state with a fixed seed.
#ifndef WARDEN_CORE_H
#define WARDEN_CORE_H

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace warden {

inline constexpr int kPlayers = 32;
inline constexpr int kKinds = 2;
inline constexpr std::size_t kMaxText = 255;

struct State {
  explicit State(std::uint32_t seed) : Rng(seed) {}

  std::int32_t PlayerCount = 0;
  // [0][p]: swear credit, [1][p]: map-change vote.
  std::uint8_t Status[kKinds][kPlayers] = {};
  std::mt19937 Rng;
};

struct Outcome {
  std::string Command;
  std::string Reply;
};

std::string_view VerInfo();
void UpdatePlayerCount(State& s, std::int32_t count);
void ResetStatus(State& s, int index, int kind, std::uint8_t value);
Outcome Answer(State& s, std::string_view line, std::int32_t player);

// Counted-string buffers of the host: a length byte, then the characters.
std::string GetCounted(const unsigned char* buf);
void PutCounted(unsigned char* buf, std::string_view text);

}  // namespace warden

#endif
