#include "client/GameConfig.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/os/Paths.h"

namespace {

constexpr int32_t kDefaultKeys[16] = {16, 17, 31, 30, 32, 44, 34, 25, 19, 15, 16, 0x70, 33, 47, 45, 46};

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
  std::vector<uint8_t> out;
  out.reserve(kConfigSize);
  bytes::Writer w(out);
  w.U8(c.DetailLevel);
  w.Write(c.Pad1.data(), c.Pad1.size());
  w.I32(c.ScreenWidth);
  w.I32(c.ScreenHeight);
  w.U8(c.FullScreen);
  w.Write(c.Pad13.data(), c.Pad13.size());
  w.I32(c.ColorDepth);
  w.I32(c.TextureFilter);
  w.U8(c.LowObjectTextures);
  w.Write(c.Pad25.data(), c.Pad25.size());
  w.I32(c.SoundVolume);
  w.I32(c.MusicVolume);
  w.I32(c.Reserved36);
  w.I32(c.SoundOutput);
  w.I32(c.SoundBufferSize);
  w.I32(c.WheelJump);
  for (int32_t key : c.Keys) w.I32(key);
  w.I32(c.Reserved116);
  w.I64(c.Gamma);
  w.U8(c.EffectsLevel);
  w.Write(c.Pad129.data(), c.Pad129.size());
  w.F32(c.MouseSensitivity);
  w.Write(c.Language.data(), c.Language.size());
  std::array<uint8_t, kConfigSize> b{};
  std::copy_n(out.begin(), std::min(out.size(), b.size()), b.begin());
  return b;
}

TGameConfig ConfigFromBytes(const std::array<uint8_t, kConfigSize>& b) {
  TGameConfig c;
  bytes::Reader r(b.data(), b.size());
  c.DetailLevel = r.U8();
  r.Read(c.Pad1.data(), c.Pad1.size());
  c.ScreenWidth = r.I32();
  c.ScreenHeight = r.I32();
  c.FullScreen = r.U8();
  r.Read(c.Pad13.data(), c.Pad13.size());
  c.ColorDepth = r.I32();
  c.TextureFilter = r.I32();
  c.LowObjectTextures = r.U8();
  r.Read(c.Pad25.data(), c.Pad25.size());
  c.SoundVolume = r.I32();
  c.MusicVolume = r.I32();
  c.Reserved36 = r.I32();
  c.SoundOutput = r.I32();
  c.SoundBufferSize = r.I32();
  c.WheelJump = r.I32();
  for (int32_t& key : c.Keys) key = r.I32();
  c.Reserved116 = r.I32();
  c.Gamma = r.I64();
  c.EffectsLevel = r.U8();
  r.Read(c.Pad129.data(), c.Pad129.size());
  c.MouseSensitivity = r.F32();
  r.Read(c.Language.data(), c.Language.size());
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
