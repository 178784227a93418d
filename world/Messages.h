#pragma once
// Codes of the game messages. A payload starts with its code as a 16-bit
// integer; the fields that follow are written with TCodeConverter. The same
// frame carries them over TCP and UDP: the mark 0xCE, the payload length as
// a 16-bit integer, the payload.
#include <cstdint>

constexpr int32_t msgDataCheck = -2;       // s->c  map sums: grid, objects, settings
constexpr int32_t msgPlayerJoined = -1;    // s->c  id, name
constexpr int32_t msgKillNotice = 0;       // both  killer name, victim name, kind, weapon
constexpr int32_t msgWelcome = 1;          // s->c  own id, game type, team counts, flags
constexpr int32_t msgPlayerLeft = 2;       // both  id
constexpr int32_t msgServerClosing = 3;    // s->c
constexpr int32_t msgPlayerState = 4;      // both  UDP: id, x, y, moving, velocity, dead, health, armour
constexpr int32_t msgChat = 5;             // both  name, text
constexpr int32_t msgShot = 6;             // both  UDP: id, x, y, shot id, kind, angle, time seed
constexpr int32_t msgKill = 7;             // both  killer id, victim id
constexpr int32_t msgMatchEnd = 8;         // s->c  result, next map
constexpr int32_t msgPickupState = 9;      // both  power-up index, type, present
constexpr int32_t msgPickupTouched = 10;   // s->c  power-up index, type
constexpr int32_t msgPlayerDied = 11;      // both  id, x, y
constexpr int32_t msgKicked = 12;          // s->c
constexpr int32_t msgImpact = 13;          // both  owner id, shot id, x, y
constexpr int32_t msgFlagTaken = 14;       // s->c  player id, flag
constexpr int32_t msgFlagDropped = 15;     // s->c  flag, x, y
constexpr int32_t msgFlagReturned = 16;    // s->c  flag
constexpr int32_t msgFlagCaptured = 17;    // s->c  player id, flag
constexpr int32_t msgTeamChat = 18;        // both  team, name, text
constexpr int32_t msgFlagRestored = 19;    // s->c  flag
constexpr int32_t msgAdminSay = 20;        // s->c  name, text
constexpr int32_t msgHit = 21;             // both  victim id, attacker id, weapon, damage
constexpr int32_t msgPlayerInfo = 22;      // both  UDP: id, name, team, frags, skin, weapon, typing
constexpr int32_t msgPing = 23;            // s->c  id
constexpr int32_t msgPlayerPing = 24;      // s->c  id, ping
constexpr int32_t msgPong = 25;            // c->s  own id
constexpr int32_t msgKillSound = 26;       // both  id
constexpr int32_t msgMatchStart = 27;      // s->c  four notice lines, mutator bits
constexpr int32_t msgRespawn = 28;         // s->c
constexpr int32_t msgRopeState = 29;       // both  UDP: id, rope out, anchor x, anchor y
constexpr int32_t msgRopePull = 30;        // both  UDP: id, sliding
constexpr int32_t msgAim = 31;             // both  UDP: id, (moved x, moved y,) angle / 100
constexpr int32_t msgItemDropped = 32;     // both  item id, x, y, type, ammunition
constexpr int32_t msgItemRemoved = 33;     // s->c  item id
constexpr int32_t msgGiveAmmo = 34;        // s->c  weapon, amount
constexpr int32_t msgPowerUpPickup = 35;   // c->s  own id, power-up index
constexpr int32_t msgItemPickup = 36;      // c->s  own id, item id
constexpr int32_t msgMapLoaded = 37;       // c->s  own id
constexpr int32_t msgRadio = 38;           // both  voice, group, item, team, name
constexpr int32_t msgRoundResult = 39;     // s->c  winner
constexpr int32_t msgMoveKeys = 40;        // both  UDP: id, key bits
constexpr int32_t msgJump = 41;            // both  UDP: id, dash bits
constexpr int32_t msgSetName = 42;         // s->c  name

constexpr uint8_t kFrameMark = 0xCE;
// The length field is signed: a longer payload cannot be framed.
constexpr int32_t kMaxPayload = 32767;
