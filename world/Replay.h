#pragma once
// The replay stream: a header, then per tick the records from which a
// client plays the match back without a server. Files are untrusted: every
// slot, count, length and float is checked, and a bad record ends playback.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct TWorld;
struct TPlayer;
struct TFlag;
struct TPlayerListEntry;

// Record types.
constexpr uint8_t recShot = 0;
constexpr uint8_t recPlayerState = 1;
constexpr uint8_t recRedFlag = 2;
constexpr uint8_t recBlueFlag = 3;
constexpr uint8_t recPlayerStatus = 4;
constexpr uint8_t recPlayerName = 5;
constexpr uint8_t recMatchEnd = 6;
constexpr uint8_t recHeadShot = 7;
constexpr uint8_t recKillStreak = 8;
constexpr uint8_t recCentreMessage = 9;
constexpr uint8_t recJump = 10;
constexpr uint8_t recEndOfTick = 255;

// The replay file being written or read; it lasts as long as the session.
struct TReplayState {
  std::shared_ptr<std::FILE> DemoFile;  // the temporary file being recorded
  std::string DemoPath, DemoTempPath;
  std::vector<uint8_t> DemoStream;      // records of the tick not yet written
  std::vector<uint8_t> ReplayData;      // the whole file being played
  size_t ReplayPos = 0;
  float ReplayScaleX = 1, ReplayScaleY = 1;
};

// A line for the console: text and colour.
struct TReplayLine {
  std::string Text;
  int32_t Color = 0xFFFFFF;
};

// The console commands. Names pass the plain-name check.
TReplayLine RecReplay(TWorld& world, const std::string& name);
std::vector<TReplayLine> PlayReplay(TWorld& world, const std::string& name);
TReplayLine StopReplay(TWorld& world);

// The writers; each does nothing unless recording.
// A fired shot as FireWeapon received it; the weapon is kept as a byte.
void RecordShot(TWorld& world, float angle, float timeSeed, float x, float y, uint8_t value, int32_t weapon,
                int32_t shotId, int32_t slot);
void RecordPlayerState(TWorld& world, int32_t slot);
void RecordFlag(TWorld& world, int32_t team);
void RecordPlayerStatus(TWorld& world, int32_t slot);
void RecordPlayerName(TWorld& world, int32_t slot, const std::string& name, bool joined, bool left);
void RecordMatchEnd(TWorld& world);
void RecordHeadShot(TWorld& world);
void RecordKillStreak(TWorld& world, int32_t count);
// The centre message as it stands now.
void RecordCentreMessage(TWorld& world);
// A raised dash of the slot: Dash and the three bytes after it.
void RecordJump(TWorld& world, int32_t slot, const TPlayer& player);
// Ends the tick's records and writes them to the file.
void RecordEndOfTick(TWorld& world);

// Reads and applies one tick of the replay being played; false when it
// ended (its end, a damaged record): playback is then over.
bool PlayBackTick(TWorld& world);

// The byte forms shared by the stream and its tests.
void WritePlayerListEntry(std::vector<uint8_t>& out, const TPlayerListEntry& e);
void WriteFlag(std::vector<uint8_t>& out, const TFlag& f);
