#pragma once
// An editor on a temporary game folder, with the world's map loader beside
// it to read back what the editor wrote.
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "MapFixture.h"
#include "ScriptedUi.h"
#include "editor/core/MapEditor.h"
#include "world/World.h"

struct EditorRig {
  MapFixture fx;
  ScriptedUi ui;
  std::unique_ptr<tessel::TMapEditor> editor;

  EditorRig() : editor(std::make_unique<tessel::TMapEditor>(ui, tessel::TAssets{nullptr, fx.Root()})) {}
  tessel::TMapDocument& Doc() { return editor->Doc; }

  // Every file under a folder of the game folder, by relative name.
  std::map<std::string, std::string> Files(const std::string& folder) const {
    std::map<std::string, std::string> out;
    const std::filesystem::path root = fx.Path(folder);
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (!e.is_regular_file()) continue;
      const std::string rel = std::filesystem::relative(e.path(), root).string();
      out[rel] = fx.Read(folder + "/" + rel);
    }
    return out;
  }

  // The map as the game loads it.
  std::unique_ptr<TWorld> GameLoad(const std::string& map) const {
    auto w = std::make_unique<TWorld>();
    fx.Use(*w);
    LoadMap(*w, map);
    return w;
  }
};

// Everything of a loaded map that the game reads, as text, so two loads
// compare in one assertion that shows the difference.
inline std::string GameView(const TWorld& w) {
  std::ostringstream s;
  const TMapState& m = w.Map;
  s << "grid " << std::hash<std::string>{}(EncodeMapGrid(m.MapGrid)) << "\n";
  s << "sky " << m.SkyName << " " << m.SkyVelocityX << " " << m.SkyVelocityY << " " << m.SkyCamSensit << "\n";
  s << "terrain " << m.TerrainName << " music " << m.MapMusic << " storm " << m.Storm << " ambient " << m.AmbientColor
    << " " << m.AmbientName << "\n";
  for (int32_t i = 0; i < m.MapLightCount; ++i)
    s << "light " << m.MapLights[size_t(i)].Name << " " << m.MapLights[size_t(i)].X << " " << m.MapLights[size_t(i)].Y
      << "\n";
  s << "bases " << m.FlagBases[0] << " " << m.FlagBases[1] << " " << m.FlagBases[2] << " " << m.FlagBases[3] << "\n";
  for (const auto& p : m.PowerUps) s << "powerup " << p.X << " " << p.Y << " " << p.Type << "\n";
  for (const auto& p : m.SpawnPoints) s << "spawn " << p.X << " " << p.Y << " " << p.Team << "\n";
  for (const auto& p : m.WayPoints) {
    s << "way " << p.X << " " << p.Y << " " << p.Team << " " << p.Emergency;
    for (int32_t j : p.Joints) s << " " << j;
    s << "\n";
  }
  for (const auto& o : m.WorldObjects) {
    s << "object " << o.Name << " " << o.PosX << " " << o.PosY << " " << o.Angle << " " << o.Scale << " " << o.TexScale
      << " " << int(o.Fore) << int(o.Back) << " quads " << o.QuadCount() << "\n";
    for (const auto& v : o.Vertices) s << " v " << v.X << " " << v.Y << " " << v.Z << " " << v.U << " " << v.V << "\n";
    for (const auto& p : o.Obstacles) s << " o " << p.X << " " << p.Y << "\n";
  }
  s << "layers";
  for (const auto* list : {&m.BackObjects, &m.MidObjects, &m.FrontObjects}) {
    s << " |";
    for (int32_t i : *list) s << " " << i;
  }
  s << "\ncollision sum " << MapCollisionSum(w) << "\n";
  return s.str();
}
