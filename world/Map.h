#pragma once
// The map: the cell grid "map.kav3", the settings "map.ini", the two older
// grid forms, the baked ground texture and the map checksums.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct TWorld;

constexpr int32_t kMapCells = 128;                 // cells per side
constexpr int32_t kCellBytes = 16;
constexpr int32_t kMapFileSize = 262144;           // 128 x 128 cells
constexpr int32_t kOldMapFileSize = 1048576;       // 256 x 256 cells
constexpr int32_t kMaxMapLights = 32;
constexpr int32_t kPowerUpSlots = 16;
constexpr int32_t puEmpty = 255;

struct TMapCell {
  int32_t Color = 0;       // ground colour 0x00BBGGRR
  int32_t Depth = 0;       // water depth 0..255, 0 = dry
  uint8_t Water = 0;       // non-zero: the cell is water
  uint8_t Unused = 0;      // kept as found
  int16_t WaveAngle = 0;   // direction of the shore-wave sprite, -1 = none
  int32_t Vegetation = 0;  // 0 none, 1 palm, 2 tree, 3 grass
};

// Indexed [x][y]: columns first, as the file stores them.
using TMapGrid = std::array<std::array<TMapCell, kMapCells>, kMapCells>;

struct TSpawnPoint {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Team = -1;  // -1: any team
};

struct TWayPoint {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Team = -1;
  std::array<int32_t, 8> Joints{-1, -1, -1, -1, -1, -1, -1, -1};  // linked waypoints, -1 = none
  int32_t Emergency = -1;  // waypoint to flee to, -1 = none
};

struct TPowerUpSlot {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Type = puEmpty;
  int32_t RespawnTimer = 0;
  uint8_t Present = 0;
};

struct TMapLight {
  int32_t Normal = -1;  // light pictures (handles of the render hooks), -1 = none
  int32_t Nocto = -1;   // night-vision picture
  int32_t X = 0;
  int32_t Y = 0;
  std::string Name;  // folder of the pictures under Texture/Light/Custom
};

// A map that cannot be loaded; the text is the message line.
struct TMapError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Grid bytes <-> grid, field by field, little-endian. Decode takes exactly
// kMapFileSize bytes.
bool DecodeMapGrid(std::string_view bytes, TMapGrid& grid);
std::string EncodeMapGrid(const TMapGrid& grid);
// The 256 x 256 form: keeps every second cell both ways. Needs exactly
// kOldMapFileSize bytes.
bool ConvertOldMapGrid(std::string_view bytes, TMapGrid& grid);

// Loads the map folder "../Maps/<name>": grid, settings, objects. Throws
// TMapError (a bad name, a missing or malformed file).
void LoadMap(TWorld& world, const std::string& name);
// Reads "map.ini" of the map into the world.
void LoadMapIni(TWorld& world, const std::string& name);
// A map folder without "map.kav3": its "hills.bmp" and "water.bmp" become
// the grid (not written back), then the settings are read.
void LoadLegacyMapBitmaps(TWorld& world, const std::string& name);
// The ground textures made from the grid and the terrain picture.
void BakeGroundTexture(TWorld& world, const TMapGrid& grid, const std::string& terrainName);
// The colour of one baked ground pixel.
uint32_t BakedGroundColor(const TMapCell& cell);

// The wrapping byte sum of a file; 0 for a file that cannot be read.
int32_t FileByteSum(const std::string& path);
// The sum of the obstacle coordinates of every object of the current map.
int32_t MapCollisionSum(const TWorld& world);

// The watcher's save of the map items: the cell grid over "map.kav3" and the
// 16 power-up slots into "map.ini" (an empty slot erases its section). Not
// in a match whose mutators rewrite the power-ups; false with the reason.
bool SaveMapItems(const TWorld& world, std::string& error);

// "Maps/<name>" + file, resolved under the world's data root.
std::string MapFilePath(const TWorld& world, const std::string& name, const std::string& file);
