#pragma once
// Match set-up: the player list and the globals a fresh match starts from.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TWorld;

// One entry of the score table; the index is the player slot.
struct TPlayerListEntry {
  int32_t Id = -1;    // network id, -1 free
  int32_t Ping = -1;  // milliseconds, -1 unknown
  std::string Name;   // at most 31 characters
  int32_t Score = 0;
};

// An item lying on the map, added by the server.
struct TDroppedItem {
  int32_t Id = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Kind = 0;
};

constexpr int32_t kWaterFrames = 114;
constexpr int32_t kWaterFrameSide = 32;
// Frame f, byte x * 32 + y: the blue channel of pixel (x, y) minus 128.
using TWaterFrame = std::array<int8_t, kWaterFrameSide * kWaterFrameSide>;

// Globals of a match; the defaults are those a match set-up gives them.
struct TMatchGlobals {
  std::array<TPlayerListEntry, 32> PlayerList{};
  std::vector<TDroppedItem> DroppedItems;

  float ZoomTarget = 1.0f;
  float Zoom = 1.0f;   // the view zoom, eased towards ZoomTarget
  float ZoomX = 1.0f;  // ScaleX * Zoom
  float ZoomY = 1.0f;
  int32_t ViewCellsX = 20;
  int32_t ViewCellsY = 15;
  float ViewCentreX = 0, ViewCentreY = 0;
  float ViewZoom = 1.0f;  // the zoom the last frame was drawn with
  float CameraTargetX = 0, CameraTargetY = 0;  // where the camera eases to
  float SkyOffsetX = 0, SkyOffsetY = 0;        // sky drift, in texture widths
  uint8_t MySkin = 0;                          // the local player's skin
  int32_t RedTotal = 0, BlueTotal = 0;         // team sums shown by the HUD
  int32_t ChatOpenTicks = 0;                   // ticks the chat line has been open

  int32_t ActiveSlots = 0;  // slots simulated here
  int32_t MyFrags = 0;
  int32_t LmsRestartTicks = -1;
  bool NumberKeyLatch = false;
  int32_t RadioMenuState = 0;
  int32_t MenuCloseDelay = 0;  // ticks after the menu closed in which fire is ignored
  bool NoctoOn = false;
  int32_t NoctoBattery = 0;
  int32_t DamageFlash = 0;
  int32_t FlashBrightness = 0;
  std::string DefaultSkinName = "Male1";
  int32_t RedFlagIdleTicks = 0, BlueFlagIdleTicks = 0;
  int32_t RopeFireLatch = 0;
  bool RopeKeyLatch = false;
  float SwayAngle = 0, SwayVelocity = 0;
  // Per slot: the enemy a bot chose at the start of its update, -1 none;
  // its aim and steering later in the same update follow that choice.
  std::array<int32_t, 32> BotTarget = [] {
    std::array<int32_t, 32> none{};
    none.fill(-1);
    return none;
  }();
  int32_t ProbeHits = 0;  // movement probes of the last player update that met the world

  std::string CentreText;
  int32_t CentreTicks = 0;
  std::string AnnouncerText;
  int32_t AnnouncerTicks = 0;
  std::vector<std::string> NoticeLines;
  int32_t NoticeTicks = 0;
};

// Puts the world into a fresh match on MapName. Any failure is answered by
// a message line and the front end's LeaveGame; false then.
bool InitGame(TWorld& world, uint8_t modeFlags);
