#include "world/Match.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/base/Numbers.h"
#include "platform/os/Paths.h"
#include "world/World.h"

namespace {

constexpr int32_t kRed = 0x0000FF;

// Sound owner tags are numbered on from the world's own tag 1000.
constexpr int32_t kFirstPlayerOwner = 1001;
constexpr int32_t kFirstProjectileOwner = kFirstPlayerOwner + kMaxPlayers;
constexpr int32_t kFirstExtraOwner = kFirstProjectileOwner + kMaxPlayers * kShotsPerPlayer;

std::string WaterFramePath(const TWorld& w, int32_t number) {
  char name[16];
  std::snprintf(name, sizeof name, "wfx%04d.bmp", int(number));
  return w.Services.DataPath(std::string("Texture/Water/Effect/") + name);
}

// All frames or an exception: a missing file fails the set-up, while a file
// the assets cannot decode (always so without a device) stays flat, so a
// match also runs headless.
std::vector<TWaterFrame> LoadWaterFrames(TWorld& w) {
  std::vector<TWaterFrame> frames(size_t(kWaterFrames), TWaterFrame{});
  for (int32_t f = 0; f < kWaterFrames; ++f) {
    const std::string path = WaterFramePath(w, f + 1);
    if (!os::FileExists(path)) throw std::runtime_error("Could not read the water frame " + path);
    TPixels picture;
    if (!w.Services.Assets->ReadPicture(path, picture)) continue;
    TWaterFrame& frame = frames[size_t(f)];
    // Pixels beyond a smaller picture read as black.
    for (int32_t x = 0; x < kWaterFrameSide; ++x)
      for (int32_t y = 0; y < kWaterFrameSide; ++y) {
        const int32_t blue = int32_t((picture.At(x, y) >> 16) & 0xFF);
        frame[size_t(x * kWaterFrameSide + y)] = int8_t(blue - 128);
      }
  }
  return frames;
}

void GiveOwnerTags(TSoundMatch& s) {
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    s.PlayerSoundOwner[size_t(i)] = kFirstPlayerOwner + i;
    for (int32_t j = 0; j < kShotsPerPlayer; ++j)
      s.ProjectileSoundOwner[size_t(i)][size_t(j)] = kFirstProjectileOwner + kShotsPerPlayer * i + j;
  }
  for (size_t k = 0; k < s.ExtraSoundOwner.size(); ++k) s.ExtraSoundOwner[k] = kFirstExtraOwner + int32_t(k);
}

void LoadMatchMap(TWorld& w) {
  const std::string name = w.Map.MapName;  // the load replaces w.Map
  if (os::IsPlainName(name) && os::FileExists(MapFilePath(w, name, "map.kav3")))
    LoadMap(w, name);
  else
    LoadLegacyMapBitmaps(w, name);  // refuses a name that is not plain
}

}  // namespace

bool InitGame(TWorld& w, uint8_t modeFlags) {
  TServices& s = w.Services;
  try {
    s.Net->ClearQueue();

    // A fresh block carries every default of a new match: free loop sounds
    // and projectiles, zoom target and shot counter, the send counters, free
    // player list entries, absent players, both flags, no local slot. Old
    // channels are not stopped here, only forgotten.
    w.Match = TMatchState{};
    TMatchState& m = w.Match;

    if (s.FrontEnd->ServerAddressGiven()) w.AwaitingWelcome = true;

    m.ZoomX = s.FrontEnd->ScaleX() * m.Zoom;
    m.ZoomY = s.FrontEnd->ScaleY() * m.Zoom;
    m.ViewCellsX = Trunc(std::ceil(640.0f / (32.0f * m.Zoom)));
    m.ViewCellsY = Trunc(std::ceil(480.0f / (32.0f * m.Zoom)));

    m.MutatorFlags = modeFlags;

    // Before the map load, which fills the cache anew.
    FreeObjectTextures(w);

    GiveOwnerTags(m);

    w.WaterFrames = LoadWaterFrames(w);
    LoadMatchMap(w);
  } catch (const std::exception& e) {
    w.ChatFeed.Add(e.what(), kRed);
    w.HistoryFeed.Add(e.what(), kRed);
    s.FrontEnd->LeaveGame();
    return false;
  }
  return true;
}
