#pragma once
// Entering and leaving a game: the front end's share of a local match's
// start, and leaving whatever game runs, back to the menus.
#include <cstdint>
#include <string>
#include <string_view>

#include "world/LocalMatch.h"

struct TClient;

// How long leaving waits for the server to close the game connection.
constexpr uint32_t kLeaveWaitMs = 1000;

// Starts a local match against bots from the local-game window's fields
// (the map given, or the rotation's first, or the selected one). False, in
// the menus, when the map name has no known prefix or the match could not
// be set up.
bool StartLocalGame(TClient& c, bool Teams, const std::string& Map, uint8_t Mutators);
// The same from the values a start button hands over.
bool StartLocalGame(TClient& c, const TLocalGameSetup& Setup);

// Leaves the running game: frees the map's objects, lights and particles,
// stops every sound, tells the server (waiting at most kLeaveWaitMs, with
// only the game connection's socket events pumped), restarts the menu music
// and gives the menus back their join button, mouse latch and font scale.
void LeaveGame(TClient& c);
// Stops the looping weapon sounds and then every channel.
void StopAllSounds(TClient& c);

// "map bots" of the local-match hook: the map and the bot count (0 when
// left out). False for anything else.
bool ParseLocalMatch(std::string_view Text, std::string& Map, int32_t& Bots);
