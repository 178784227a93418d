#include "world/Map.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>

#include "platform/base/Bytes.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/base/Numbers.h"
#include "world/World.h"

namespace {

constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kRed = 0x0000FF;

TMapCell DecodeCell(bytes::Reader& r) {
  TMapCell c;
  c.Color = r.I32();
  c.Depth = r.I32();
  c.Water = r.U8();
  c.Unused = r.U8();
  c.WaveAngle = r.I16();
  c.Vegetation = r.I32();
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

// "map.ini" as read, with its section list.
struct TMapIni {
  const os::IniFile& Ini;
  SectionSet Sections;
};

// The readers of "map.ini", one per section kind. They only fill the new
// map block: nothing of the running map changes until the whole map is read.

void ReadSky(const TMapIni& f, TMapState& m) {
  m.SkyVelocityX = float(f.Ini.ReadInteger("Sky", "velocity_x", 100) / 100.0);
  m.SkyVelocityY = float(f.Ini.ReadInteger("Sky", "velocity_y", 50) / 100.0);
  m.SkyCamSensit = float(f.Ini.ReadInteger("Sky", "cam_sensit", 0) / 100.0);
  m.SkyName = f.Ini.ReadString("Sky", "name", "sky_cloudy.bmp");
}

void ReadTexture(TWorld& w, const TMapIni& f, TMapState& m) {
  m.TerrainName = f.Ini.ReadString("Texture", "name", "");
  if (!PathName(w, m.TerrainName, "texture")) m.TerrainName.clear();
}

void ReadMusic(TWorld& w, const TMapIni& f, TMapState& m) {
  m.MapMusic = f.Ini.ReadString("Music", "name", "");
  if (!PathName(w, m.MapMusic, "music")) m.MapMusic.clear();
}

void ReadWeather(TWorld& w, const TMapIni& f, TMapState& m) {
  m.Storm = f.Ini.ReadBool("Weather", "storm", false) && !w.Services.FrontEnd->Overview();
}

void ReadAmbient(TWorld& w, const TMapIni& f, TMapState& m) {
  const uint32_t red = uint32_t(f.Ini.ReadInteger("Ambient", "red", 255));
  const uint32_t green = uint32_t(f.Ini.ReadInteger("Ambient", "green", 255));
  const uint32_t blue = uint32_t(f.Ini.ReadInteger("Ambient", "blue", 255));
  m.AmbientColor = int32_t(red + 256u * green + 65536u * blue);
  m.AmbientName = f.Ini.ReadString("Ambient", "name", "");
  if (!PathName(w, m.AmbientName, "ambient")) m.AmbientName.clear();
}

// Positions and picture names; the pictures load once the map is whole.
void ReadLights(TWorld& w, const TMapIni& f, TMapState& m) {
  m.MapLightCount = 0;
  for (int32_t n = 0; n < kMaxMapLights; ++n) {
    const std::string sec = Section("Light_", n);
    if (!f.Sections.Has(sec)) continue;
    TMapLight& light = m.MapLights[size_t(m.MapLightCount++)];
    light = TMapLight{};
    light.Name = f.Ini.ReadString(sec, "name", "");
    if (!PathName(w, light.Name, "light")) light.Name.clear();
    light.X = f.Ini.ReadInteger(sec, "xpos", 0);
    light.Y = f.Ini.ReadInteger(sec, "ypos", 0);
  }
}

void ReadFlagBases(const TMapIni* f, TMapState& m) {
  m.FlagBases[0] = f ? f->Ini.ReadInteger("RedFlagBase", "xpos", 0) : 0;
  m.FlagBases[1] = f ? f->Ini.ReadInteger("RedFlagBase", "ypos", 0) : 0;
  m.FlagBases[2] = f ? f->Ini.ReadInteger("BlueFlagBase", "xpos", 0) : 0;
  m.FlagBases[3] = f ? f->Ini.ReadInteger("BlueFlagBase", "ypos", 0) : 0;
}

// Every slot from its section, or empty when there is none. A slot's present
// flag carries over from the running map while a local player exists.
void ReadPowerUps(const TWorld& w, const TMapIni* f, TMapState& m) {
  for (int32_t n = 0; n < kPowerUpSlots; ++n) {
    TPowerUpSlot& slot = m.PowerUps[size_t(n)];
    slot.Present = w.Map.PowerUps[size_t(n)].Present;
    const std::string section = Section("PowerUp_", n);
    if (!f || !f->Sections.Has(section) || (w.Match.MutatorFlags & (mutInstaGib | mutKnifeEncounter))) {
      slot.Type = puEmpty;
      slot.X = 0;
      slot.Y = 0;
    } else {
      slot.X = f->Ini.ReadInteger(section, "xpos", 0);
      slot.Y = f->Ini.ReadInteger(section, "ypos", 0);
      slot.Type = (w.Match.MutatorFlags & mutRocketFrenzy) ? 3 : f->Ini.ReadInteger(section, "type", 0);
    }
    slot.RespawnTimer = 0;
    if (w.Match.LocalSlot == -1) slot.Present = 1;
  }
}

void ReadSpawnPoints(const TMapIni& f, TMapState& m) {
  for (int32_t n = 0;; ++n) {
    const std::string sec = Section("SpawnPt_", n);
    if (!f.Sections.Has(sec)) break;
    TSpawnPoint p;
    p.X = f.Ini.ReadInteger(sec, "xpos", 0);
    p.Y = f.Ini.ReadInteger(sec, "ypos", 0);
    p.Team = f.Ini.ReadInteger(sec, "team", -1);
    m.SpawnPoints.push_back(p);
  }
}

void ReadWayPoints(const TMapIni& f, TMapState& m) {
  for (int32_t n = 0;; ++n) {
    const std::string sec = Section("WayPt_", n);
    if (!f.Sections.Has(sec)) break;
    TWayPoint p;
    p.X = f.Ini.ReadInteger(sec, "xpos", 0);
    p.Y = f.Ini.ReadInteger(sec, "ypos", 0);
    p.Team = f.Ini.ReadInteger(sec, "team", -1);
    p.Emergency = f.Ini.ReadInteger(sec, "emergency", -1);
    for (int32_t j = 0; j < 8; ++j) p.Joints[size_t(j)] = f.Ini.ReadInteger(sec, "joint" + std::to_string(j), -1);
    m.WayPoints.push_back(p);
  }
  // Links that lead nowhere become "none", so the bots can follow any link.
  const int32_t count = int32_t(m.WayPoints.size());
  for (auto& p : m.WayPoints) {
    for (auto& j : p.Joints)
      if (j < -1 || j >= count) j = -1;
    if (p.Emergency < -1 || p.Emergency >= count) p.Emergency = -1;
  }
}

// Throws TMapError on an object that cannot be built.
void ReadObjects(TWorld& w, const TMapIni& f, TMapState& m) {
  const os::IniFile& ini = f.Ini;
  std::map<std::string, TObjectFiles> files;  // by name, read once per load
  for (int32_t n = 0;; ++n) {
    const std::string sec = Section("Object_", n);
    if (!f.Sections.Has(sec)) break;
    const std::string objectName = ini.ReadString(sec, "name", "");
    auto it = files.find(objectName);
    if (it == files.end()) it = files.emplace(objectName, ReadObjectFiles(w, objectName)).first;
    m.WorldObjects.push_back(Create3DObject(
        w, objectName, ini.ReadInteger(sec, "angle", 0) / 10000.0,
        float(ini.ReadInteger(sec, "texscale", 512) / 512.0), float(ini.ReadInteger(sec, "objscale", 50000) / 1000.0),
        float(ini.ReadInteger(sec, "objscalex", 1000) / 1000.0), float(ini.ReadInteger(sec, "objscaley", 1000) / 1000.0),
        ini.ReadInteger(sec, "xpos", 0), ini.ReadInteger(sec, "ypos", 0), ini.ReadBool(sec, "fore", false),
        ini.ReadBool(sec, "back", false), &it->second));
  }
  for (int32_t i = 0; i < int32_t(m.WorldObjects.size()); ++i) {
    const T3DObject& o = m.WorldObjects[size_t(i)];
    if (o.Back)
      m.BackObjects.push_back(i);
    else if (o.Fore)
      m.FrontObjects.push_back(i);
    else
      m.MidObjects.push_back(i);
  }
}

// Reads "map.ini" of the map into the new block. Without the file the new
// map keeps the running map's settings, but nothing of its lists, lights,
// flag bases or power-ups. False when there is no file.
bool ReadMapIni(TWorld& w, const std::string& name, TMapState& m) {
  const std::string path = os::IsPlainName(name) ? MapFilePath(w, name, "map.ini") : std::string();
  if (path.empty() || !os::FileExists(path)) {
    const TMapState& cur = w.Map;
    m.SkyVelocityX = cur.SkyVelocityX;
    m.SkyVelocityY = cur.SkyVelocityY;
    m.SkyCamSensit = cur.SkyCamSensit;
    m.SkyName = cur.SkyName;
    m.TerrainName = cur.TerrainName;
    m.MapMusic = cur.MapMusic;
    m.Storm = cur.Storm;
    m.AmbientColor = cur.AmbientColor;
    m.AmbientName = cur.AmbientName;
    ReadFlagBases(nullptr, m);
    ReadPowerUps(w, nullptr, m);
    return false;
  }
  const os::IniFile ini(path, os::IniMode::Snapshot);
  const TMapIni f{ini, SectionSet(ini)};
  ReadSky(f, m);
  ReadTexture(w, f, m);
  ReadMusic(w, f, m);
  ReadWeather(w, f, m);
  ReadAmbient(w, f, m);
  ReadLights(w, f, m);
  ReadFlagBases(&f, m);
  ReadPowerUps(w, &f, m);
  ReadSpawnPoints(f, m);
  ReadWayPoints(f, m);
  ReadObjects(w, f, m);
  return true;
}

void FreeMapLights(TWorld& w) {
  for (int32_t i = 0; i < w.Map.MapLightCount; ++i) {
    TMapLight& l = w.Map.MapLights[size_t(i)];
    if (l.Normal >= 0) w.Services.Render->FreeLightBitmap(l.Normal);
    if (l.Nocto >= 0) w.Services.Render->FreeLightBitmap(l.Nocto);
    l.Normal = l.Nocto = -1;
  }
}

void StopAmbient(TWorld& w, int32_t& stream) {
  if (stream == 0) return;
  w.Services.Sound->StopStream(stream);
  w.Services.Sound->CloseStream(stream);
  stream = 0;
}

// Puts a completely read map in place of the running one, with its
// pictures, ambient sound and lights.
void SwapInMap(TWorld& w, TMapState& next, bool hadIni) {
  TServices& s = w.Services;
  s.Render->ClearFrameLights();
  next.AmbientStream = w.Map.AmbientStream;
  FreeMapLights(w);

  if (hadIni) {
    if (PathName(w, next.SkyName, "sky"))
      s.Assets->LoadMapImage(TMapImage::Sky, s.DataPath("Texture/Skies/" + next.SkyName), TTextureFormat::Solid, 256);
    if (s.FrontEnd->DetailLevel() == 2) {
      if (!next.TerrainName.empty()) {
        s.Assets->LoadMapImage(TMapImage::Terrain, s.DataPath("Texture/terrain/" + JpgName(next.TerrainName)),
                               TTextureFormat::Solid, 64);
        s.Assets->BuildAnimatedGround(next.TerrainName);
      }
    } else {
      BakeGroundTexture(w, next.MapGrid, next.TerrainName);
    }

    if (next.AmbientName.empty()) {
      StopAmbient(w, next.AmbientStream);
    } else if (s.Sound->Enabled()) {
      StopAmbient(w, next.AmbientStream);
      next.AmbientStream = s.Sound->OpenStream(s.DataPath("Sound/Ambients/" + next.AmbientName), true);
      if (next.AmbientStream != 0) {
        const int32_t channel = s.Sound->PlayStreamPaused(next.AmbientStream);
        if (channel >= 0) {
          s.Sound->SetVolume(channel, s.Sound->Volume());
          s.Sound->SetPaused(channel, false);
        }
      }
    }

    // A light whose pictures cannot be had keeps its place but draws nothing.
    for (int32_t i = 0; i < next.MapLightCount; ++i) {
      TMapLight& light = next.MapLights[size_t(i)];
      if (light.Name.empty()) continue;
      const std::string folder = "Texture/Light/Custom/" + light.Name;
      light.Normal = s.Render->LoadLightBitmap(s.DataPath(folder + "/norm.bmp"));
      light.Nocto = s.Render->LoadLightBitmap(s.DataPath(folder + "/nocto.bmp"));
    }
  }

  w.Map = std::move(next);
  w.Match.Particles.clear();
  ResetFlag(w, w.Match.Flags[0]);
  ResetFlag(w, w.Match.Flags[1]);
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

bool DecodeMapGrid(std::string_view data, TMapGrid& grid) {
  if (data.size() != size_t(kMapFileSize)) return false;
  bytes::Reader r(data.data(), data.size());
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) grid[x][y] = DecodeCell(r);
  return r.Ok();
}

bool ConvertOldMapGrid(std::string_view data, TMapGrid& grid) {
  if (data.size() != size_t(kOldMapFileSize)) return false;
  bytes::Reader r(data.data(), data.size());
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) {
      r.Seek(size_t(8192) * size_t(x) + size_t(32) * size_t(y));
      grid[x][y] = DecodeCell(r);
    }
  return r.Ok();
}

std::string EncodeMapGrid(const TMapGrid& grid) {
  std::vector<uint8_t> out;
  out.reserve(size_t(kMapFileSize));
  bytes::Writer wr(out);
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) {
      const TMapCell& c = grid[x][y];
      wr.I32(c.Color);
      wr.I32(c.Depth);
      wr.U8(c.Water);
      wr.U8(c.Unused);
      wr.I16(c.WaveAngle);
      wr.I32(c.Vegetation);
    }
  return std::string(out.begin(), out.end());
}

std::string MapFilePath(const TWorld& world, const std::string& name, const std::string& file) {
  return world.Services.DataPath("Maps/" + name + "/" + file);
}

bool SaveMapItems(const TWorld& w, std::string& error) {
  const std::string& name = w.Map.MapName;
  if (!os::IsPlainName(name)) {
    error = "Refused map name: " + name;
    return false;
  }
  // These matches empty or retype every power-up: saving them would rewrite the map's.
  if (w.Match.MutatorFlags & (mutInstaGib | mutKnifeEncounter | mutRocketFrenzy)) {
    error = "Map items are not saved while a mutator changes the power-ups.";
    return false;
  }
  const std::string grid = MapFilePath(w, name, "map.kav3");
  if (!os::WriteFileAtomic(grid, EncodeMapGrid(w.Map.MapGrid))) {
    error = "Could not write " + grid;
    return false;
  }
  os::IniFile ini(MapFilePath(w, name, "map.ini"));
  auto batch = ini.BeginBatch();
  bool ok = true;
  for (int32_t n = 0; n < kPowerUpSlots; ++n) {
    const TPowerUpSlot& slot = w.Map.PowerUps[size_t(n)];
    const std::string section = Section("PowerUp_", n);
    if (slot.Type == puEmpty) {
      if (ini.SectionExists(section)) ok = ini.EraseSection(section) && ok;
    } else {
      ok = ini.WriteInteger(section, "xpos", slot.X) && ok;
      ok = ini.WriteInteger(section, "ypos", slot.Y) && ok;
      ok = ini.WriteInteger(section, "type", slot.Type) && ok;
    }
  }
  if (!(batch.Commit() && ok)) {
    error = "Could not write " + ini.FileName();
    return false;
  }
  return true;
}

void LoadMap(TWorld& w, const std::string& name) {
  // The name may come from a server: it must not lead out of the map folder.
  if (!os::IsPlainName(name)) throw TMapError("Refused map name: " + name);
  w.Services.Loading->ShowMapLoading(name);
  Notice(w, w.Services.Language->Line(80) + " " + name, kYellow);

  auto next = std::make_unique<TMapState>();
  next->MapName = name;
  const std::string path = MapFilePath(w, name, "map.kav3");
  std::string data;
  if (!os::ReadFile(path, data)) throw TMapError("Could not read the map file " + path);
  bool oldForm = false;
  if (data.size() == size_t(kMapFileSize)) {
    DecodeMapGrid(data, next->MapGrid);
  } else if (data.size() == size_t(kOldMapFileSize)) {
    ConvertOldMapGrid(data, next->MapGrid);
    oldForm = true;
  } else {
    throw TMapError("The map file " + path + " has an unknown size (" + std::to_string(data.size()) + " bytes)");
  }

  const bool hadIni = ReadMapIni(w, name, *next);
  // The grid is in use either way; a failed rewrite is tried again next time.
  if (oldForm && !os::WriteFileAtomic(path, EncodeMapGrid(next->MapGrid)))
    Notice(w, "Could not rewrite the map file " + path, kRed);
  SwapInMap(w, *next, hadIni);

  if (!w.LocalGame && w.Services.Net->Connected()) {
    w.Services.Net->SendMapLoaded(w.Match.MyId);
    w.MapReadyWait = true;
  }
}

void LoadMapIni(TWorld& w, const std::string& name) {
  auto next = std::make_unique<TMapState>();
  next->MapName = w.Map.MapName;
  next->MapGrid = w.Map.MapGrid;
  const bool hadIni = ReadMapIni(w, name, *next);
  SwapInMap(w, *next, hadIni);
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
  auto next = std::make_unique<TMapState>();
  next->MapName = w.Map.MapName;
  TMapGrid& grid = next->MapGrid;
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) {
      TMapCell& cell = grid[x][y];
      const int32_t depth = int32_t((water.At(x, y) >> 16) & 0xFF);
      cell.WaveAngle = -1;
      cell.Vegetation = 0;
      if (depth > 0) {
        TMapCell& right = grid[std::min(kMapCells - 1, x + 1)][y];
        right.Water = 1;
        right.Depth = 0;
        cell.Water = 1;
        cell.Depth = std::max(32, depth);
      }
      cell.Color = int32_t(hills.At(x, y) & 0xFFFFFF);
    }
  const bool hadIni = ReadMapIni(w, name, *next);
  SwapInMap(w, *next, hadIni);
  w.Match.CameraX = 0;
  w.Match.CameraY = 0;
}

int32_t FileByteSum(const std::string& path) {
  std::string bytes;
  if (!os::ReadFile(os::ResolvePath(path), bytes)) return 0;
  uint32_t sum = 0;
  for (unsigned char c : bytes) sum += c;
  return int32_t(sum);
}

int32_t MapCollisionSum(const TWorld& w) {
  if (!os::IsPlainName(w.Map.MapName)) return 0;
  const os::IniFile ini(MapFilePath(w, w.Map.MapName, "map.ini"), os::IniMode::Snapshot);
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
