#pragma once
// "config.dat": the 152-byte settings record, little-endian at fixed offsets.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "world/Actions.h"

constexpr size_t kConfigSize = 152;

struct TGameConfig {
  uint8_t DetailLevel = 0;
  std::array<uint8_t, 3> Pad1{};
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  uint8_t FullScreen = 0;
  std::array<uint8_t, 3> Pad13{};
  int32_t ColorDepth = 0;
  int32_t TextureFilter = 0;
  uint8_t LowObjectTextures = 0;
  std::array<uint8_t, 3> Pad25{};
  int32_t SoundVolume = 0;
  int32_t MusicVolume = 0;
  int32_t Reserved36 = 0;
  int32_t SoundOutput = 0;
  int32_t SoundBufferSize = 0;
  int32_t WheelJump = 0;  // read through UsableWheelJump
  std::array<int32_t, kActionCount> Keys{};  // key of each TAction
  int32_t Reserved116 = 0;
  int64_t Gamma = 0;
  uint8_t EffectsLevel = 0;
  std::array<uint8_t, 3> Pad129{};
  float MouseSensitivity = 0.0f;
  // A length byte and up to 15 characters; the bytes past the length are kept as read.
  std::array<uint8_t, 16> Language{};

  // The language folder name: the length byte is clamped to 15.
  std::string LanguageName() const;
  void SetLanguage(std::string_view name);  // cut to 15 characters
};

// The wheel-jump setting as the game uses it: a stored value below 1 (which
// would switch weapons every tick) counts as 1.
inline int32_t UsableWheelJump(const TGameConfig& c) { return c.WheelJump < 1 ? 1 : c.WheelJump; }

// Every field with a default gets it; Reserved116 and MouseSensitivity stay as they are.
void SetDefaultConfig(TGameConfig& Config);

std::array<uint8_t, kConfigSize> ConfigToBytes(const TGameConfig& c);
TGameConfig ConfigFromBytes(const std::array<uint8_t, kConfigSize>& b);

// Repairs a "config.dat" of the wrong size: defaults, overlaid by up to its
// first 152 bytes, written back as exactly 152. Nothing happens when the file
// is missing or already 152 bytes. False when the repair could not be written.
bool CheckConfigFile(const std::string& path);
// Reads the 152-byte record; false when the file is missing or short.
bool LoadConfig(const std::string& path, TGameConfig& Config);
// Writes the whole record through a temporary file.
bool SaveConfig(const std::string& path, const TGameConfig& Config);
