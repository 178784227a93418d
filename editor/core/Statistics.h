#pragma once
// The Statistics window's five rows, rebuilt from the document on each call.
#include <array>
#include <string>

#include "editor/core/MapDocument.h"

namespace tessel {

struct TStatisticsRow {
  std::string Label, Value;
};
using TStatistics = std::array<TStatisticsRow, 5>;

// Lights, power-ups in use, spawn points, objects and their mesh vertices
// (four per face), as "[3/32]", "[2/16]", "[4]", "[2]", "[48]".
TStatistics UpdateStatistics(const TMapDocument& doc);

}  // namespace tessel
