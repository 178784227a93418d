#pragma once
// The data generator: makes the bytes of one manifest row. Each file is a
// pure function of its row, its own inputs under data/ and a random source
// seeded from its path, so rows can be made in any order, on any thread.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/gamedata/Canvas.h"
#include "tools/gamedata/Manifest.h"

namespace gamedata {

struct Context {
  std::string DataDir;  // the source tree's data/
  std::string FontDir = "/usr/share/fonts/truetype/dejavu";
};

// The file's bytes; throws std::runtime_error with a reason.
std::string MakeFile(const ManifestRow& row, const Context& ctx);

// Pictures, sounds and map files, by the recipe's kind.
Canvas MakePicture(const ManifestRow& row, const Context& ctx);
std::string MakeSound(const ManifestRow& row, const Context& ctx);
std::string MakeMapFile(const ManifestRow& row, const Context& ctx);
Canvas MakeMapPicture(const ManifestRow& row, const Context& ctx);

// Speaks one line into 22050 Hz samples in this process (the generator's
// "--speak RATE PITCH TEXT" mode, one process per line).
bool SpeakHere(const std::string& text, int rate, int pitch, std::vector<int16_t>& out);

// The seed of a file: its path hashed.
uint64_t SeedOf(const ManifestRow& row);

// Recipe value "r,g,b" as a colour.
Rgb ColorArg(const Recipe& r, const std::string& key, Rgb fallback);

}  // namespace gamedata
