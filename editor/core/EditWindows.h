#pragma once
// What the mouse reads of the edit windows: which of them is visible and
// what is checked in it, taken once per mouse event. The windows hold no
// document data; the mouse applies their checked action to the map.
#include <cstdint>
#include <string>

namespace tessel {

// The Scene window's "Natural elements" group.
enum class TNatureMode { DoNothing, Tree, Palm, Grass, Billows, RemovePlant, RemoveBillows };
// The Way-Points window's "Management" group.
enum class TWayMode { SelectOnly, Create, Remove, Join, DeleteJoint };
// The Spawn-Points window's "Management" group.
enum class TSpawnMode { Create, Remove, RedBase, BlueBase };
// Create or remove, in the Power-Ups and Static Lights windows.
enum class TMarkMode { Create, Remove };

struct TEditSnapshot {
  bool SceneVisible = false;
  bool WayPointsVisible = false;
  bool SpawnPointsVisible = false;
  bool PowerUpsVisible = false;
  bool LightsVisible = false;

  TNatureMode Nature = TNatureMode::DoNothing;
  // The name Add object was last given: both buttons copy it.
  std::string LastObjectName;

  TWayMode Way = TWayMode::SelectOnly;
  int32_t WayTeam = -1;  // -1 both teams, 0 red, 1 blue
  bool FlagWay = false;  // links are emergency links

  TSpawnMode Spawn = TSpawnMode::Create;
  int32_t SpawnTeam = -1;

  TMarkMode PowerUp = TMarkMode::Create;
  int32_t PowerUpType = 0;  // 0 medkit, 1..6 the weapon

  TMarkMode Light = TMarkMode::Create;
  // The chosen light shape, a folder under "Texture/Light/Custom"; empty
  // while none is chosen, and then the lights cannot be edited.
  std::string LightFolder;

  bool AnyVisible() const {
    return SceneVisible || WayPointsVisible || SpawnPointsVisible || PowerUpsVisible || LightsVisible;
  }
};

// The buttons held during a mouse event (not the one that changed).
struct TShiftState {
  bool Left = false;
  bool Right = false;
};

}  // namespace tessel
