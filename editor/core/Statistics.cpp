#include "editor/core/Statistics.h"

#include <algorithm>
#include <cstdint>

namespace tessel {

TStatistics UpdateStatistics(const TMapDocument& d) {
  const auto powerUps =
      std::count_if(d.PowerUps.begin(), d.PowerUps.end(), [](const TPowerUpSlot& s) { return s.Type != puEmpty; });
  size_t vertices = 0;
  for (const auto& o : d.WorldObjects) vertices += o->Vertices.size();
  auto n = [](auto v) { return std::to_string(v); };
  return {{{"Static lights:", "[" + n(std::clamp(d.LightCount, 0, kMaxLights)) + "/32]"},
           {"Power-Ups:", "[" + n(powerUps) + "/16]"},
           {"Player Spawn-Points:", "[" + n(d.SpawnPoints.size()) + "]"},
           {"Vertex objects:", "[" + n(d.WorldObjects.size()) + "]"},
           {"Triangles in objects:", "[" + n(vertices) + "]"}}};
}

}  // namespace tessel
