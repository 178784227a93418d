#include "client/GameConfig.h"

#include <cstring>

#include "platform/os/Paths.h"

namespace {

constexpr int32_t kDefaultKeys[16] = {16, 17, 31, 30, 32, 44, 34, 25, 19, 15, 16, 0x70, 33, 47, 45, 46};

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void Put64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t Get64(const uint8_t* p) { return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32; }

}  // namespace

std::string TGameConfig::LanguageName() const {
  size_t n = Language[0] > 15 ? 15 : Language[0];
  return std::string(reinterpret_cast<const char*>(Language.data() + 1), n);
}

void TGameConfig::SetLanguage(std::string_view name) {
  size_t n = name.size() > 15 ? 15 : name.size();
  Language[0] = uint8_t(n);
  for (size_t i = 0; i < 15; ++i) Language[i + 1] = i < n ? uint8_t(name[i]) : Language[i + 1];
}

void SetDefaultConfig(TGameConfig& c) {
  c.DetailLevel = 2;
  c.ScreenWidth = 640;
  c.ScreenHeight = 480;
  c.FullScreen = 1;
  c.ColorDepth = 16;
  c.TextureFilter = 0;
  c.LowObjectTextures = 1;
  c.SoundVolume = 128;
  c.MusicVolume = 255;
  c.Reserved36 = 1;
  c.SoundOutput = 1;
  c.SoundBufferSize = 0;
  c.WheelJump = 1;
  for (int i = 0; i < 16; ++i) c.Keys[size_t(i)] = kDefaultKeys[i];
  c.Gamma = 10000;
  c.EffectsLevel = 3;
  c.SetLanguage("Polish");
}

std::array<uint8_t, kConfigSize> ConfigToBytes(const TGameConfig& c) {
  std::array<uint8_t, kConfigSize> b{};
  uint8_t* p = b.data();
  p[0] = c.DetailLevel;
  std::memcpy(p + 1, c.Pad1.data(), 3);
  Put32(p + 4, uint32_t(c.ScreenWidth));
  Put32(p + 8, uint32_t(c.ScreenHeight));
  p[12] = c.FullScreen;
  std::memcpy(p + 13, c.Pad13.data(), 3);
  Put32(p + 16, uint32_t(c.ColorDepth));
  Put32(p + 20, uint32_t(c.TextureFilter));
  p[24] = c.LowObjectTextures;
  std::memcpy(p + 25, c.Pad25.data(), 3);
  Put32(p + 28, uint32_t(c.SoundVolume));
  Put32(p + 32, uint32_t(c.MusicVolume));
  Put32(p + 36, uint32_t(c.Reserved36));
  Put32(p + 40, uint32_t(c.SoundOutput));
  Put32(p + 44, uint32_t(c.SoundBufferSize));
  Put32(p + 48, uint32_t(c.WheelJump));
  for (size_t i = 0; i < 16; ++i) Put32(p + 52 + 4 * i, uint32_t(c.Keys[i]));
  Put32(p + 116, uint32_t(c.Reserved116));
  Put64(p + 120, uint64_t(c.Gamma));
  p[128] = c.EffectsLevel;
  std::memcpy(p + 129, c.Pad129.data(), 3);
  uint32_t f;
  std::memcpy(&f, &c.MouseSensitivity, 4);
  Put32(p + 132, f);
  std::memcpy(p + 136, c.Language.data(), 16);
  return b;
}

TGameConfig ConfigFromBytes(const std::array<uint8_t, kConfigSize>& b) {
  TGameConfig c;
  const uint8_t* p = b.data();
  c.DetailLevel = p[0];
  std::memcpy(c.Pad1.data(), p + 1, 3);
  c.ScreenWidth = int32_t(Get32(p + 4));
  c.ScreenHeight = int32_t(Get32(p + 8));
  c.FullScreen = p[12];
  std::memcpy(c.Pad13.data(), p + 13, 3);
  c.ColorDepth = int32_t(Get32(p + 16));
  c.TextureFilter = int32_t(Get32(p + 20));
  c.LowObjectTextures = p[24];
  std::memcpy(c.Pad25.data(), p + 25, 3);
  c.SoundVolume = int32_t(Get32(p + 28));
  c.MusicVolume = int32_t(Get32(p + 32));
  c.Reserved36 = int32_t(Get32(p + 36));
  c.SoundOutput = int32_t(Get32(p + 40));
  c.SoundBufferSize = int32_t(Get32(p + 44));
  c.WheelJump = int32_t(Get32(p + 48));
  for (size_t i = 0; i < 16; ++i) c.Keys[i] = int32_t(Get32(p + 52 + 4 * i));
  c.Reserved116 = int32_t(Get32(p + 116));
  c.Gamma = int64_t(Get64(p + 120));
  c.EffectsLevel = p[128];
  std::memcpy(c.Pad129.data(), p + 129, 3);
  uint32_t f = Get32(p + 132);
  std::memcpy(&c.MouseSensitivity, &f, 4);
  std::memcpy(c.Language.data(), p + 136, 16);
  return c;
}

bool CheckConfigFile(const std::string& path) {
  std::string data;
  if (!os::FileExists(path) || !os::ReadFile(path, data)) return true;
  if (data.size() == kConfigSize) return true;
  TGameConfig c;
  SetDefaultConfig(c);
  auto bytes = ConfigToBytes(c);
  std::memcpy(bytes.data(), data.data(), data.size() < kConfigSize ? data.size() : kConfigSize);
  bytes = ConfigToBytes(ConfigFromBytes(bytes));
  return os::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool LoadConfig(const std::string& path, TGameConfig& Config) {
  std::string data;
  if (!os::ReadFile(path, data) || data.size() < kConfigSize) return false;
  std::array<uint8_t, kConfigSize> b;
  std::memcpy(b.data(), data.data(), kConfigSize);
  Config = ConfigFromBytes(b);
  return true;
}

bool SaveConfig(const std::string& path, const TGameConfig& Config) {
  auto b = ConfigToBytes(Config);
  return os::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}
