#pragma once
// The state of the game world. The program holds one TWorld; world routines
// take it by reference, so a test builds a fresh one. Later parts of the
// world add their state here, in their own block.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/Feeds.h"
#include "world/Flags.h"
#include "world/Map.h"
#include "world/MapObjects.h"
#include "world/Player.h"
#include "world/Services.h"

constexpr int32_t kMaxPlayers = 32;

// MutatorFlags
constexpr uint8_t mutInstaGib = 0x01;
constexpr uint8_t mutNoRope = 0x02;
constexpr uint8_t mutRocketFrenzy = 0x04;
constexpr uint8_t mutLastManStanding = 0x08;
constexpr uint8_t mutKnifeEncounter = 0x10;

constexpr int32_t teamNone = -1;
constexpr int32_t teamRed = 0;
constexpr int32_t teamBlue = 1;

struct TWorld {
  TServices Services;

  // Match
  bool LocalGame = false;
  int32_t LocalSlot = -1;  // slot of the local player, -1 none
  int32_t MyId = 0;        // own network id
  int32_t GameType = 0;    // 0 free-for-all, 1 team game, 2 capture the flag
  uint8_t MutatorFlags = 0;
  bool MapReadyWait = false;  // the tick waits for the server's data check

  // Map grid and map settings
  std::string MapName;
  TMapGrid MapGrid{};
  float SkyVelocityX = 1.0f;
  float SkyVelocityY = 0.5f;
  float SkyCamSensit = 0.0f;
  std::string TerrainName;
  std::string MapMusic;
  bool Storm = false;
  int32_t AmbientColor = 0xFFFFFF;
  int32_t AmbientStream = 0;  // 0 = none
  std::array<TMapLight, kMaxMapLights> MapLights{};
  int32_t MapLightCount = 0;
  std::array<int32_t, 4> FlagBases{};  // red x, y, blue x, y
  std::array<TPowerUpSlot, kPowerUpSlots> PowerUps{};
  std::vector<TSpawnPoint> SpawnPoints;
  std::vector<TWayPoint> WayPoints;

  // Map objects
  std::vector<T3DObject> WorldObjects;
  std::vector<int32_t> BackObjects, MidObjects, FrontObjects;  // indices into WorldObjects
  std::vector<TObjectTexture> ObjectTextures;  // kept across map changes of a match

  // Players
  std::array<TPlayer, kMaxPlayers> Players{};

  // Flags
  std::array<TFlag, 2> Flags{TFlag{0}, TFlag{1}};

  // Camera (world to screen: world x * ZoomX - CameraX)
  float CameraX = 0;
  float CameraY = 0;

  // Message feeds
  TCommunicator ChatFeed;
  TCommunicator HistoryFeed;

  // Projectiles, particles, scores and the rest of the match state follow.
};
