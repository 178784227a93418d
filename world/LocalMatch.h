#pragma once
// An offline match: this client simulates the local player in slot 0 and
// the bots after it, on a map whose name prefix chooses the game type.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TWorld;

// What the local-game and join windows hold when a start button is pressed.
struct TLocalGameSetup {
  bool Teams = false;
  std::string Map;  // a map to start on (replay playback); empty: the window's choice
  uint8_t Mutators = 0;
  std::vector<std::string> Rotation;  // entries of the rotation list
  std::string SelectedMap;            // the map selected in the window
  std::string ScoreLimit;             // text of the score limit edit
  std::string BotCount;               // text of the bot count edit
  std::string PlayerName;             // text of the join window's name edit
  int32_t PreferredTeam = -1;         // -1 none, 0 red, 1 blue
  int32_t Skin = 0;                   // the chosen skin
  int32_t SkinCount = 0;              // entries of the skin list
};

constexpr int32_t kLocalPlayerId = 1000;
constexpr int32_t kMaxNameLength = 23;
constexpr int32_t kMaxBotNameLength = 31;

// Starts the match, or changes nothing and gives false when the map name
// has no DM_ or CTF_ prefix or is no plain name. The front end keeps its
// own part: windows, menus, chat line, input devices and its PlayerName,
// which is the name the local player got (PlayerList[0].Name).
bool StartLocalGame(TWorld& world, const TLocalGameSetup& setup);

// The name edit as the local player's name: at most 23 characters, an
// empty one "[Anonymous]".
std::string LocalPlayerName(std::string_view edit);
// The whole text as a decimal integer, else the fallback.
int32_t EditInteger(std::string_view text, int32_t fallback);
// The usable lines of a bot-name list: not empty, at most 31 characters,
// each name once.
std::vector<std::string> BotNames(std::string_view text);
