#pragma once
// The manifest and the built game folder, shared by the data tests.
#include <string>
#include <vector>

#include "tools/gamedata/Manifest.h"

inline const std::string kGame = KAV_GAME_DIR;
inline const std::string kData = std::string(KAV_SOURCE_DIR) + "/data";

inline const std::vector<gamedata::ManifestRow>& Manifest() {
  static const std::vector<gamedata::ManifestRow> rows = gamedata::LoadManifest(kData);
  return rows;
}
