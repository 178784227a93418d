#pragma once
// The map the editor works on: the 128 x 128 cell grid and everything that
// "map.ini" holds, in one struct that a load replaces whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/Objects.h"
#include "media/PatternUnit.h"
#include "media/TGAReader.h"

namespace tessel {

inline constexpr int32_t kMapCells = 128;
inline constexpr int32_t kCellBytes = 16;
inline constexpr size_t kGridBytes = 262144;      // 128 x 128 cells
inline constexpr size_t kOldGridBytes = 1048576;  // the older 256 x 256 form
inline constexpr int32_t kMaxLights = 32;
inline constexpr int32_t kPowerUpSlots = 16;
inline constexpr int32_t puEmpty = 255;
// The name of a map that was never saved.
inline constexpr std::string_view kNoName = "|noname|";
// The map New starts from, under "Maps".
inline constexpr std::string_view kTemplateMap = "Editor/Template";

// One 16-byte cell; every byte is kept, including the one the game ignores.
struct TMapCell {
  int32_t Color = 0;       // ground colour 0x00BBGGRR
  int32_t Depth = 0;       // water depth 0..255, 0 = dry
  uint8_t Water = 0;       // non-zero: the cell is water
  uint8_t Unused = 0;      // not read by the game, kept as found
  int16_t WaveAngle = -1;  // direction of the shore-wave sprite, -1 = none
  int32_t Vegetation = 0;  // 0 none, 1 palm, 2 tree, 3 grass
};

// Indexed [x][y]: columns first, as the file stores them.
using TMapGrid = std::array<std::array<TMapCell, kMapCells>, kMapCells>;

struct TSpawnPoint {
  int32_t X = 0, Y = 0;
  int32_t Team = -1;  // -1 both teams, 0 red, 1 blue
};

struct TWayPoint {
  int32_t X = 0, Y = 0;
  int32_t Team = -1;
  std::array<int32_t, 8> Joints{-1, -1, -1, -1, -1, -1, -1, -1};  // indices into WayPoints, -1 none
  int32_t Emergency = -1;
};

struct TPowerUpSlot {
  int32_t X = 0, Y = 0;
  int32_t Type = puEmpty;  // 0 medkit, 1..6 a weapon, 255 empty
  bool Loaded = false;
};

// A light picture at a tenth of the light's size.
struct TLightBitmap {
  TBitmap Bitmap;
  int32_t Width = 0, Height = 0;
  bool Loaded = false;
};
// Throws EImageError when the picture cannot be read.
void LoadLightBitmap(TLightBitmap& light, const std::string& fileName);
void FreeLightBitmap(TLightBitmap& light);

struct TMapLight {
  TLightBitmap Normal;
  TLightBitmap Nocto;  // night vision
  std::string Name;    // folder under "Texture/Light/Custom"
  int32_t X = 0, Y = 0;
};

// Every editing operation keeps: lights in slots 0..LightCount-1 without a
// gap, no holes in spawn points, waypoints and objects, and type 255 in an
// empty power-up slot. Every edit sets Modified.
struct TMapDocument {
  std::string MapName{kNoName};  // folder under "Maps"
  TMapGrid MapGrid = EmptyGrid();
  std::vector<TSpawnPoint> SpawnPoints;
  std::vector<TWayPoint> WayPoints;
  std::vector<std::unique_ptr<T3DObject>> WorldObjects;  // file order, also the drawing order in a layer
  std::array<TPowerUpSlot, kPowerUpSlots> PowerUps{};
  std::array<int32_t, 4> FlagBases{};  // red x, y, blue x, y
  int32_t AmbientColor = 0xFFFFFF;     // 0x00BBGGRR
  bool Storm = false;
  std::string GroundTexture;  // terrain picture as typed, extension included
  std::unique_ptr<TPatternImage> GroundImage = std::make_unique<TPatternImage>();
  int32_t LightCount = 0;
  std::array<TMapLight, kMaxLights> MapLights;
  // Changed since the last load or save.
  bool Modified = false;

  // Dry cells with no shore waves.
  static TMapGrid EmptyGrid();
};

// The grid as "map.kav3" holds it, field by field, little-endian.
std::string EncodeMapGrid(const TMapGrid& grid);
// Exactly kGridBytes bytes.
bool DecodeMapGrid(std::string_view bytes, TMapGrid& grid);
// Exactly kOldGridBytes bytes: every second cell both ways.
bool ConvertOldMapGrid(std::string_view bytes, TMapGrid& grid);

}  // namespace tessel
