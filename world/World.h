#pragma once
// The state of the game world. The program holds one TWorld; world routines
// take it by reference, so a test builds a fresh one.
//
// State is grouped by lifetime: `Map` is what a map load replaces (as a
// whole, once the new map has been read), `Match` is what a match set-up
// resets (one assignment of a fresh block), and the rest lasts as long as
// the program. New state goes into the block whose lifetime it has.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/Feeds.h"
#include "world/Flags.h"
#include "world/GameTick.h"
#include "world/Map.h"
#include "world/MapObjects.h"
#include "world/Match.h"
#include "world/Particles.h"
#include "world/Player.h"
#include "world/Replay.h"
#include "world/Services.h"
#include "world/Shots.h"
#include "world/Sound.h"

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

// Everything a map folder defines; a map load builds a fresh one and swaps it in.
struct TMapState {
  std::string MapName;
  TMapGrid MapGrid{};

  float SkyVelocityX = 1.0f;
  float SkyVelocityY = 0.5f;
  float SkyCamSensit = 0.0f;
  std::string SkyName = "sky_cloudy.bmp";
  std::string TerrainName;
  std::string MapMusic;
  bool Storm = false;
  int32_t AmbientColor = 0xFFFFFF;
  std::string AmbientName;
  int32_t AmbientStream = 0;  // 0 = none

  std::array<TMapLight, kMaxMapLights> MapLights{};
  int32_t MapLightCount = 0;
  std::array<int32_t, 4> FlagBases{};  // red x, y, blue x, y
  std::array<TPowerUpSlot, kPowerUpSlots> PowerUps{};
  std::vector<TSpawnPoint> SpawnPoints;
  std::vector<TWayPoint> WayPoints;

  std::vector<T3DObject> WorldObjects;
  std::vector<int32_t> BackObjects, MidObjects, FrontObjects;  // indices into WorldObjects
};

// The state of one match; the defaults are those of a fresh match. Each
// part of the simulation keeps its share in a base of its own file.
struct TMatchState : TMatchGlobals, TGameTickMatch, TShotsMatch, TParticlesMatch, TSoundMatch {
  int32_t LocalSlot = -1;  // slot of the local player, -1 none
  int32_t MyId = 0;        // own network id
  uint8_t MutatorFlags = 0;
  bool MatchOver = false;  // the pause after a match

  // Periodic sends: the first of each goes out on the next ticks.
  int32_t StateSendCounter = 13;
  int32_t InfoSendCounter = 79;
  int32_t AimSendCounter = 3;

  std::array<TPlayer, kMaxPlayers> Players{};
  std::array<TFlag, 2> Flags{TFlag{0, 100, 100}, TFlag{1, 200, 200}};

  // Camera (world to screen: world x * ZoomX - CameraX)
  float CameraX = 0;
  float CameraY = 0;
};

struct TWorld : TSoundProgram {
  TServices Services;

  TMapState Map;
  TMatchState Match;

  // The session: set by the join or the local game, kept across matches.
  bool InGame = false;        // a network or local session runs
  bool LocalGame = false;     // this client simulates every player
  bool MapReadyWait = false;  // the tick waits for the server's data check
  int32_t GameType = 0;       // 0 free-for-all, 1 team game, 2 capture the flag
  bool AwaitingWelcome = false;  // the join waits for the server's welcome
  int32_t OwnTeam = -1;       // own team: 0 red, 1 blue, -1 none
  bool Recording = false;     // a replay is being recorded
  bool PlayingBack = false;   // a replay is being played
  // Chosen in the local-game window; the match end walks the rotation.
  int32_t ScoreLimit = 10;    // frag or capture limit
  std::vector<std::string> MapRotation;

  // The replay file being recorded or played.
  TReplayState Replay;

  // The water animation, loaded by the match set-up.
  std::vector<TWaterFrame> WaterFrames;

  // Animation phase in tenths of a degree: +1 a tick, back to 0 at 3600, so
  // that Trunc(GameClock * 10) stays exact.
  int32_t GameClockTenths = 0;
  float GameClock() const { return float(GameClockTenths) / 10.0f; }

  // Object textures by name; a match set-up frees them.
  std::vector<TObjectTexture> ObjectTextures;

  // Message feeds
  TCommunicator ChatFeed;
  TCommunicator HistoryFeed;
  TWpnEvents KillFeed;
};

// Advances the animation phase by one tick.
inline void AdvanceGameClock(TWorld& w) {
  if (++w.GameClockTenths >= 3600) w.GameClockTenths = 0;
}
