#pragma once
// The game window's hotkeys: the radio menu and its messages, screenshots,
// the music player keys, the chat line and the watcher's map-item save.
// The main form's key handlers call these in their order.
#include <cstdint>
#include <string>

struct TClient;
class TBitmapEx;

// Virtual keys the hotkeys use.
constexpr int32_t kVkBack = 8, kVkReturn = 13, kVkEscape = 27, kVkF1 = 0x70, kVkF5 = 0x74, kVkF6 = 0x75, kVkF7 = 0x76,
                  kVkF8 = 0x77, kVkF12 = 0x7B;
constexpr size_t kChatLineLength = 127;
constexpr uint32_t kMusicColour = 0x808000;

// A key while the radio menu is open (the console closed): the digits turn
// the pages and pick the messages.
void RadioMenuKey(TClient& c, int32_t key);
// Queued to the server while connected, else played here; closes the menu.
void SendRadioMessage(TClient& c, const std::string& voice, int32_t group, int32_t item);
// Plays "Sound/Voices/Radio/<voice>/<language>/<group>/<item>.wav" and gives
// the message's caption; nothing and "" for names or numbers out of range.
std::string PlayRadioMessage(TClient& c, const std::string& voice, int32_t group, int32_t item);

// F5..F8 while a game runs: the CD and MP3 players.
void MusicKey(TClient& c, int32_t key);
// The map's own music, when it has one.
void PlayMapMusic(TClient& c);

// "<folder>/screen<n>.jpg" with the smallest n from 1 that is free.
std::string NextScreenshotPath(const std::string& folder);
// The picture as JPEG into "Screens" (made when missing); the path written,
// or "" with a red console line.
std::string SaveScreenshot(TClient& c, const TBitmapEx& shot);

// The chat key: the line opens empty, its opening time noted (ms).
void OpenChatLine(TClient& c, uint32_t nowMs);
// A typed character while the chat line is open.
void ChatKeyPress(TClient& c, char key, uint32_t nowMs);
// The line the user closed with text in it: taken (and emptied) once.
bool TakeChatLine(TClient& c, std::string& text, bool& team);

// F1 while watching: the map items saved; a red line when that fails.
void SaveWatchedMapItems(TClient& c);
