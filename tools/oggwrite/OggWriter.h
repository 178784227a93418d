#pragma once
// Encodes 16-bit PCM as Ogg Vorbis, for the tools that bake sounds.
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Mono samples at the given rate; the same input gives the same bytes.
bool EncodeOggVorbis(const std::vector<int16_t>& samples, int rate, std::string& out);

}  // namespace tools
