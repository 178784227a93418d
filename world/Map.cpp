#include "world/Map.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>

#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/base/Numbers.h"
#include "world/World.h"

namespace {

constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kRed = 0x0000FF;

int32_t ReadI32(const unsigned char* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void WriteI32(std::string& out, size_t at, int32_t v) {
  uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out[at + i] = char((u >> (8 * i)) & 0xFF);
}

TMapCell DecodeCell(const unsigned char* p) {
  TMapCell c;
  c.Color = ReadI32(p);
  c.Depth = ReadI32(p + 4);
  c.Water = p[8];
  c.Unused = p[9];
  c.WaveAngle = int16_t(uint16_t(p[10]) | uint16_t(p[11]) << 8);
  c.Vegetation = ReadI32(p + 12);
  return c;
}

void Notice(TWorld& w, const std::string& text, int32_t color) {
  w.ChatFeed.Add(text, color);
  w.HistoryFeed.Add(text, color);
}

// A name from "map.ini" that goes into a path. Empty means "none"; anything
// that is not a plain name is refused with a message line.
bool PathName(TWorld& w, const std::string& name, const char* what) {
  if (name.empty()) return false;
  if (os::IsPlainName(name)) return true;
  Notice(w, std::string("Refused ") + what + " name in map.ini: " + name, kRed);
  return false;
}

// The name with its extension replaced by ".jpg" (appended when it has none).
std::string JpgName(const std::string& name) {
  size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ".jpg";
}

std::string Section(const char* prefix, int32_t n) { return prefix + std::to_string(n); }

// The section names of an INI file, looked up without a scan of the file each.
class SectionSet {
 public:
  explicit SectionSet(const os::IniFile& ini) {
    for (const auto& s : ini.ReadSections()) names_.insert(os::UpperCase(s));
  }
  bool Has(const std::string& section) const { return names_.count(os::UpperCase(section)) != 0; }

 private:
  std::unordered_set<std::string> names_;
};

void FreeMapLights(TWorld& w) {
  for (auto& l : w.MapLights) {
    if (l.Normal >= 0) w.Services.Render->FreeLightBitmap(l.Normal);
    if (l.Nocto >= 0) w.Services.Render->FreeLightBitmap(l.Nocto);
    l = TMapLight{};
  }
  w.MapLightCount = 0;
}

void StopAmbient(TWorld& w) {
  if (w.AmbientStream == 0) return;
  w.Services.Sound->StopStream(w.AmbientStream);
  w.Services.Sound->CloseStream(w.AmbientStream);
  w.AmbientStream = 0;
}

// One power-up slot: from its section, or empty when there is none.
void SetPowerUp(TWorld& w, TPowerUpSlot& slot, const os::IniFile* ini, const SectionSet* sections,
                const std::string& section) {
  if (!ini || !sections->Has(section) || (w.MutatorFlags & (mutInstaGib | mutKnifeEncounter))) {
    slot.Type = puEmpty;
    slot.X = 0;
    slot.Y = 0;
  } else {
    slot.X = ini->ReadInteger(section, "xpos", 0);
    slot.Y = ini->ReadInteger(section, "ypos", 0);
    slot.Type = (w.MutatorFlags & mutRocketFrenzy) ? 3 : ini->ReadInteger(section, "type", 0);
  }
  slot.RespawnTimer = 0;
  if (w.LocalSlot == -1) slot.Present = 1;
}

void ReadFlagBases(TWorld& w, const os::IniFile* ini) {
  w.FlagBases[0] = ini ? ini->ReadInteger("RedFlagBase", "xpos", 0) : 0;
  w.FlagBases[1] = ini ? ini->ReadInteger("RedFlagBase", "ypos", 0) : 0;
  w.FlagBases[2] = ini ? ini->ReadInteger("BlueFlagBase", "xpos", 0) : 0;
  w.FlagBases[3] = ini ? ini->ReadInteger("BlueFlagBase", "ypos", 0) : 0;
  ResetFlag(w, w.Flags[0]);
  ResetFlag(w, w.Flags[1]);
}

void ReadPowerUps(TWorld& w, const os::IniFile* ini, const SectionSet* sections) {
  for (int32_t n = 0; n < kPowerUpSlots; ++n) SetPowerUp(w, w.PowerUps[n], ini, sections, Section("PowerUp_", n));
}

// Picture scaled to size x size by nearest pixel.
TPixels Stretch(const TPixels& src, int32_t size) {
  TPixels out;
  out.Width = out.Height = size;
  out.Pixels.resize(size_t(size) * size_t(size));
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x)
      out.Pixels[size_t(y) * size_t(size) + size_t(x)] =
          src.At(int32_t(int64_t(x) * src.Width / size), int32_t(int64_t(y) * src.Height / size));
  return out;
}

}  // namespace

bool DecodeMapGrid(std::string_view bytes, TMapGrid& grid) {
  if (bytes.size() != size_t(kMapFileSize)) return false;
  auto p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) grid[x][y] = DecodeCell(p + x * 2048 + y * kCellBytes);
  return true;
}

bool ConvertOldMapGrid(std::string_view bytes, TMapGrid& grid) {
  if (bytes.size() != size_t(kOldMapFileSize)) return false;
  auto p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) grid[x][y] = DecodeCell(p + 8192 * x + 32 * y);
  return true;
}

std::string EncodeMapGrid(const TMapGrid& grid) {
  std::string out(size_t(kMapFileSize), '\0');
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) {
      const TMapCell& c = grid[x][y];
      size_t at = size_t(x) * 2048 + size_t(y) * kCellBytes;
      WriteI32(out, at, c.Color);
      WriteI32(out, at + 4, c.Depth);
      out[at + 8] = char(c.Water);
      out[at + 9] = char(c.Unused);
      out[at + 10] = char(uint16_t(c.WaveAngle) & 0xFF);
      out[at + 11] = char(uint16_t(c.WaveAngle) >> 8);
      WriteI32(out, at + 12, c.Vegetation);
    }
  return out;
}

std::string MapFilePath(const TWorld& world, const std::string& name, const std::string& file) {
  return world.Services.DataPath("Maps/" + name + "/" + file);
}

void LoadMap(TWorld& w, const std::string& name) {
  // The name may come from a server: it must not lead out of the map folder.
  if (!os::IsPlainName(name)) throw TMapError("Refused map name: " + name);
  w.MapName = name;
  w.Services.Loading->ShowMapLoading(name);
  Notice(w, w.Services.Language->Line(80) + " " + name, kYellow);

  const std::string path = MapFilePath(w, name, "map.kav3");
  std::string bytes;
  if (!os::ReadFile(path, bytes)) throw TMapError("Could not read the map file " + path);
  if (bytes.size() == size_t(kMapFileSize)) {
    DecodeMapGrid(bytes, w.MapGrid);
  } else if (bytes.size() == size_t(kOldMapFileSize)) {
    ConvertOldMapGrid(bytes, w.MapGrid);
    // The grid is loaded either way; a failed rewrite is tried again next time.
    if (!os::WriteFileAtomic(path, EncodeMapGrid(w.MapGrid)))
      Notice(w, "Could not rewrite the map file " + path, kRed);
  } else {
    throw TMapError("The map file " + path + " has an unknown size (" + std::to_string(bytes.size()) + " bytes)");
  }

  LoadMapIni(w, name);

  if (!w.LocalGame && w.Services.Net->Connected()) {
    w.Services.Net->SendMapLoaded(w.MyId);
    w.MapReadyWait = true;
  }
}

void LoadMapIni(TWorld& w, const std::string& name) {
  TServices& s = w.Services;
  s.Render->ClearFrameLights();
  w.SpawnPoints.clear();
  w.WorldObjects.clear();
  w.WayPoints.clear();
  // Particles are cleared here as well once the world has them.
  w.BackObjects.clear();
  w.MidObjects.clear();
  w.FrontObjects.clear();

  const std::string path = os::IsPlainName(name) ? MapFilePath(w, name, "map.ini") : std::string();
  if (path.empty() || !os::FileExists(path)) {
    // No settings: nothing of the previous map may stay behind.
    FreeMapLights(w);
    ReadFlagBases(w, nullptr);
    ReadPowerUps(w, nullptr, nullptr);
    return;
  }
  const os::IniFile ini(path);
  const SectionSet sections(ini);

  w.SkyVelocityX = float(ini.ReadInteger("Sky", "velocity_x", 100) / 100.0);
  w.SkyVelocityY = float(ini.ReadInteger("Sky", "velocity_y", 50) / 100.0);
  w.SkyCamSensit = float(ini.ReadInteger("Sky", "cam_sensit", 0) / 100.0);
  const std::string sky = ini.ReadString("Sky", "name", "sky_cloudy.bmp");
  if (PathName(w, sky, "sky"))
    s.Assets->LoadMapImage(TMapImage::Sky, s.DataPath("Texture/Skies/" + sky), TTextureFormat::Solid, 256);

  std::string terrain = ini.ReadString("Texture", "name", "");
  if (!PathName(w, terrain, "texture")) terrain.clear();
  w.TerrainName = terrain;
  if (s.FrontEnd->DetailLevel() == 2) {
    if (!terrain.empty()) {
      s.Assets->LoadMapImage(TMapImage::Terrain, s.DataPath("Texture/terrain/" + JpgName(terrain)),
                             TTextureFormat::Solid, 64);
      s.Assets->BuildAnimatedGround(terrain);
    }
  } else {
    BakeGroundTexture(w, w.MapGrid, terrain);
  }

  std::string music = ini.ReadString("Music", "name", "");
  if (!PathName(w, music, "music")) music.clear();
  w.MapMusic = music;

  w.Storm = ini.ReadBool("Weather", "storm", false) && !s.FrontEnd->Overview();

  const uint32_t red = uint32_t(ini.ReadInteger("Ambient", "red", 255));
  const uint32_t green = uint32_t(ini.ReadInteger("Ambient", "green", 255));
  const uint32_t blue = uint32_t(ini.ReadInteger("Ambient", "blue", 255));
  w.AmbientColor = int32_t(red + 256u * green + 65536u * blue);
  const std::string ambient = ini.ReadString("Ambient", "name", "");
  if (!PathName(w, ambient, "ambient")) {
    StopAmbient(w);
  } else if (s.Sound->Enabled()) {
    StopAmbient(w);
    w.AmbientStream = s.Sound->OpenStream(s.DataPath("Sound/Ambients/" + ambient), true);
    if (w.AmbientStream != 0) {
      int32_t channel = s.Sound->PlayStreamPaused(w.AmbientStream);
      if (channel >= 0) {
        s.Sound->SetVolume(channel, s.Sound->Volume());
        s.Sound->SetPaused(channel, false);
      }
    }
  }

  FreeMapLights(w);
  for (int32_t n = 0; n < kMaxMapLights; ++n) {
    const std::string sec = Section("Light_", n);
    if (!sections.Has(sec)) continue;
    TMapLight& light = w.MapLights[w.MapLightCount];
    const std::string lightName = ini.ReadString(sec, "name", "");
    // A light whose pictures cannot be had keeps its place but draws nothing.
    if (PathName(w, lightName, "light")) {
      const std::string folder = "Texture/Light/Custom/" + lightName;
      light.Normal = s.Render->LoadLightBitmap(s.DataPath(folder + "/norm.bmp"));
      light.Nocto = s.Render->LoadLightBitmap(s.DataPath(folder + "/nocto.bmp"));
    }
    light.X = ini.ReadInteger(sec, "xpos", 0);
    light.Y = ini.ReadInteger(sec, "ypos", 0);
    ++w.MapLightCount;
  }

  ReadFlagBases(w, &ini);
  ReadPowerUps(w, &ini, &sections);

  for (int32_t n = 0;; ++n) {
    const std::string sec = Section("SpawnPt_", n);
    if (!sections.Has(sec)) break;
    TSpawnPoint p;
    p.X = ini.ReadInteger(sec, "xpos", 0);
    p.Y = ini.ReadInteger(sec, "ypos", 0);
    p.Team = ini.ReadInteger(sec, "team", -1);
    w.SpawnPoints.push_back(p);
  }
  for (int32_t n = 0;; ++n) {
    const std::string sec = Section("WayPt_", n);
    if (!sections.Has(sec)) break;
    TWayPoint p;
    p.X = ini.ReadInteger(sec, "xpos", 0);
    p.Y = ini.ReadInteger(sec, "ypos", 0);
    p.Team = ini.ReadInteger(sec, "team", -1);
    p.Emergency = ini.ReadInteger(sec, "emergency", -1);
    for (int32_t j = 0; j < 8; ++j) p.Joints[j] = ini.ReadInteger(sec, "joint" + std::to_string(j), -1);
    w.WayPoints.push_back(p);
  }
  // Links that lead nowhere become "none", so the bots can follow any link.
  const int32_t count = int32_t(w.WayPoints.size());
  for (auto& p : w.WayPoints) {
    for (auto& j : p.Joints)
      if (j < -1 || j >= count) j = -1;
    if (p.Emergency < -1 || p.Emergency >= count) p.Emergency = -1;
  }

  std::map<std::string, TObjectFiles> files;  // by name, read once per load
  for (int32_t n = 0;; ++n) {
    const std::string sec = Section("Object_", n);
    if (!sections.Has(sec)) break;
    const std::string objectName = ini.ReadString(sec, "name", "");
    auto it = files.find(objectName);
    if (it == files.end()) it = files.emplace(objectName, ReadObjectFiles(w, objectName)).first;
    w.WorldObjects.push_back(Create3DObject(
        w, objectName, ini.ReadInteger(sec, "angle", 0) / 10000.0,
        float(ini.ReadInteger(sec, "texscale", 512) / 512.0), float(ini.ReadInteger(sec, "objscale", 50000) / 1000.0),
        float(ini.ReadInteger(sec, "objscalex", 1000) / 1000.0), float(ini.ReadInteger(sec, "objscaley", 1000) / 1000.0),
        ini.ReadInteger(sec, "xpos", 0), ini.ReadInteger(sec, "ypos", 0), ini.ReadBool(sec, "fore", false),
        ini.ReadBool(sec, "back", false), &it->second));
  }

  for (int32_t i = 0; i < int32_t(w.WorldObjects.size()); ++i) {
    const T3DObject& o = w.WorldObjects[i];
    if (o.Back)
      w.BackObjects.push_back(i);
    else if (o.Fore)
      w.FrontObjects.push_back(i);
    else
      w.MidObjects.push_back(i);
  }
}

uint32_t BakedGroundColor(const TMapCell& cell) {
  const uint32_t c = uint32_t(cell.Color);
  const double r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  // Depths outside 0..255 would push the channels out of range.
  const double w = std::clamp(cell.Depth, 0, 255) / 512.0;
  const uint32_t red = uint32_t(Trunc(r * (1 - w)));
  const uint32_t green = uint32_t(Trunc(g * (1 - w) + 128 * w));
  const uint32_t blue = uint32_t(Trunc(b * (1 - w) + 255 * w));
  return red | green << 8 | blue << 16;
}

void BakeGroundTexture(TWorld& w, const TMapGrid& grid, const std::string& terrainName) {
  TServices& s = w.Services;
  TPixels ground;
  ground.Width = ground.Height = kMapCells;
  ground.Pixels.resize(size_t(kMapCells) * kMapCells);
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) ground.Pixels[size_t(y) * kMapCells + x] = BakedGroundColor(grid[x][y]);
  s.Assets->LoadMapImagePixels(TMapImage::BakedGround, ground, TTextureFormat::Solid, 128);

  // The stretched terrain picture is only used for the tiles of detail level 1.
  if (s.FrontEnd->DetailLevel() != 1 || !os::IsPlainName(terrainName)) return;
  TPixels terrain;
  if (!s.Assets->ReadPicture(s.DataPath("Texture/terrain/" + JpgName(terrainName)), terrain)) return;
  s.Assets->LoadMapImagePixels(TMapImage::TerrainTile, Stretch(terrain, 256), TTextureFormat::Solid, 256);
}

void LoadLegacyMapBitmaps(TWorld& w, const std::string& name) {
  if (!os::IsPlainName(name)) throw TMapError("Refused map name: " + name);
  TPixels hills, water;
  const std::string hillsPath = MapFilePath(w, name, "hills.bmp");
  const std::string waterPath = MapFilePath(w, name, "water.bmp");
  if (!w.Services.Assets->ReadPicture(hillsPath, hills)) throw TMapError("Could not read " + hillsPath);
  if (!w.Services.Assets->ReadPicture(waterPath, water)) throw TMapError("Could not read " + waterPath);
  // Start from a clean grid, as a first game does; pixels outside a small
  // picture read as black.
  for (auto& column : w.MapGrid) column.fill(TMapCell{});
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) {
      TMapCell& cell = w.MapGrid[x][y];
      const int32_t depth = int32_t((water.At(x, y) >> 16) & 0xFF);
      cell.WaveAngle = -1;
      cell.Vegetation = 0;
      if (depth > 0) {
        TMapCell& right = w.MapGrid[std::min(kMapCells - 1, x + 1)][y];
        right.Water = 1;
        right.Depth = 0;
        cell.Water = 1;
        cell.Depth = std::max(32, depth);
      }
      cell.Color = int32_t(hills.At(x, y) & 0xFFFFFF);
    }
  w.CameraX = 0;
  w.CameraY = 0;
  LoadMapIni(w, name);
}

int32_t FileByteSum(const std::string& path) {
  std::string bytes;
  if (!os::ReadFile(os::ResolvePath(path), bytes)) return 0;
  uint32_t sum = 0;
  for (unsigned char c : bytes) sum += c;
  return int32_t(sum);
}

int32_t MapCollisionSum(const TWorld& w) {
  if (!os::IsPlainName(w.MapName)) return 0;
  const os::IniFile ini(MapFilePath(w, w.MapName, "map.ini"));
  const SectionSet sections(ini);
  std::map<std::string, uint32_t> sums;  // by object name
  uint32_t sum = 0;
  for (int32_t n = 0;; ++n) {
    const std::string sec = Section("Object_", n);
    if (!sections.Has(sec)) break;
    const std::string name = ini.ReadString(sec, "name", "");
    if (!os::IsPlainName(name)) continue;
    auto it = sums.find(name);
    if (it == sums.end()) {
      uint32_t s = 0;
      for (const auto& t : ReadObstacleFile(w.Services.DataPath("Object/" + name + "/collision.shpe")))
        for (int32_t v : t) s += uint32_t(v);
      it = sums.emplace(name, s).first;
    }
    sum += it->second;
  }
  return int32_t(sum);
}
