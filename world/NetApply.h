#pragma once
// What the messages of a game server do to the world, and the bodies of the
// messages this client sends on its own (the other senders build theirs
// where they send). The network reader decodes a frame's fields, refuses
// non-finite floats and hands the values here; every id, slot, index and
// count is checked here before it is used. A routine that returns false
// refused the message: nothing of the world changed.
#include <array>
#include <cstdint>
#include <string>

struct TWorld;

// Floats from the network are clamped to this range (finite ones; the
// reader refuses the others).
constexpr double kNetFloatLimit = 1e6;
// Items the server may lay down at once.
constexpr size_t kMaxDroppedItems = 1024;


// The text without its first prefix.size() characters, whatever they are.
std::string StripPrefix(const std::string& prefix, const std::string& text);

// ---- The stream ----

// The three sums of the server against the map files on this machine.
bool MapDataMatches(const TWorld& world, int32_t gridSum, int32_t collisionSum, int32_t iniSum);

struct TWelcome {
  int32_t Id = 0;
  int32_t GameType = 0;
  int32_t Team1Count = 0, Team0Count = 0;
  int32_t RedX = 0, RedY = 0, RedCarrier = -1;
  int32_t BlueX = 0, BlueY = 0, BlueCarrier = -1;
};
// Starts the session. preferredTeam -1 lets the team counts choose.
bool ApplyWelcome(TWorld& world, const TWelcome& welcome, int32_t preferredTeam);

bool ApplyPlayerJoined(TWorld& world, int32_t id, const std::string& name);
void ApplyPlayerLeft(TWorld& world, int32_t id);
void ApplyKillNotice(TWorld& world, const std::string& killer, const std::string& victim, int32_t kind,
                     int32_t weapon);
void ApplyChat(TWorld& world, const std::string& name, const std::string& text);
void ApplyTeamChat(TWorld& world, int32_t team, const std::string& name, const std::string& text);
void ApplyAdminSay(TWorld& world, const std::string& name, const std::string& text);
bool ApplyKill(TWorld& world, int32_t killerId, int32_t victimId);
// False when the next map's name is no plain name: the rest applies and the
// current map is played again.
bool ApplyMatchEnd(TWorld& world, const std::string& result, const std::string& nextMap);
bool ApplyPickupState(TWorld& world, int32_t index, int32_t type, bool present);
// Gives the pickup to the local player and queues the answer.
bool ApplyPickupTouched(TWorld& world, int32_t index, int32_t type);
bool ApplyPlayerDied(TWorld& world, int32_t id, int32_t x, int32_t y);
bool ApplyImpact(TWorld& world, int32_t ownerId, int32_t shotId, float x, float y);
bool ApplyFlagTaken(TWorld& world, int32_t playerId, int32_t flag);
void ApplyFlagDropped(TWorld& world, int32_t flag, int32_t x, int32_t y);
void ApplyFlagReturned(TWorld& world, int32_t flag);
void ApplyFlagRestored(TWorld& world, int32_t flag);
void ApplyFlagCaptured(TWorld& world, int32_t playerId, int32_t flag);
bool ApplyHit(TWorld& world, int32_t victimId, int32_t attackerId, int32_t weapon, int32_t damage);
// Answers a ping of the own id at once.
void ApplyPing(TWorld& world, int32_t id);
bool ApplyPlayerPing(TWorld& world, int32_t id, int32_t ping);
void ApplyKillSound(TWorld& world, int32_t id);
void ApplyMatchStart(TWorld& world, const std::array<std::string, 4>& lines, int32_t wireMutators);
void ApplyRespawn(TWorld& world);
bool ApplyItemDropped(TWorld& world, int32_t id, int32_t x, int32_t y, int32_t type);
void ApplyItemRemoved(TWorld& world, int32_t id);
bool ApplyGiveAmmo(TWorld& world, int32_t weapon, int32_t amount);
// Groups 2..4 and the items of their menu pages.
bool RadioItemValid(int32_t group, int32_t item);
// The line of a radio message whose voice was played; caption from the voice.
bool ApplyRadio(TWorld& world, int32_t group, int32_t team, const std::string& name, const std::string& caption);
bool ApplyRoundResult(TWorld& world, int32_t winner);

// ---- Datagrams ----
// A message about the own or an unknown id is skipped (true, no change).

struct TPlayerStateMsg {
  int32_t Id = 0;
  float X = 0, Y = 0;
  bool Moving = false;
  float VelX = 0, VelY = 0;
  bool Dead = false;
  int32_t Health = 0, Armour = 0;
};
bool ApplyPlayerState(TWorld& world, const TPlayerStateMsg& state);
bool ApplyShot(TWorld& world, int32_t id, float x, float y, int32_t shotId, int32_t kind, float angle,
               float timeSeed);
// skinCount: entries of the skin list (0: not known, any byte passes).
bool ApplyPlayerInfo(TWorld& world, int32_t id, const std::string& name, int32_t team, int32_t frags,
                     int32_t skin, int32_t weapon, bool typing, int32_t skinCount);
bool ApplyRopeState(TWorld& world, int32_t id, bool ropeOut, float anchorX, float anchorY);
bool ApplyRopePull(TWorld& world, int32_t id, bool sliding);
bool ApplyAim(TWorld& world, int32_t id, double angleHundredths);
bool ApplyMoveKeys(TWorld& world, int32_t id, uint8_t keys);
bool ApplyJump(TWorld& world, int32_t id, uint8_t dash);

// ---- What this client sends on its own ----

// The own list entry and skin, every tick of a network game.
void RefreshLocalEntry(TWorld& world, int32_t chosenSkin);
// "" while there is no local player.
std::string PlayerStatePayload(const TWorld& world);
std::string PlayerInfoPayload(const TWorld& world, bool typing);
// The angle is measured from the local player to the cursor's world point.
std::string AimPayload(const TWorld& world);
std::string PlayerLeftPayload(int32_t id);
std::string PongPayload(int32_t id);
std::string MapLoadedPayload(int32_t id);
std::string ChatPayload(const std::string& name, const std::string& text);
std::string TeamChatPayload(int32_t team, const std::string& name, const std::string& text);
std::string RadioPayload(const std::string& voice, int32_t group, int32_t item, int32_t team, const std::string& name);
