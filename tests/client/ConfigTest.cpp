#include <gtest/gtest.h>

#include <cstring>

#include "client/GameConfig.h"
#include "TestDir.h"

namespace {

std::string Bytes(const TGameConfig& c) {
  auto b = ConfigToBytes(c);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

uint32_t At32(const std::string& s, size_t off) {
  return uint32_t(uint8_t(s[off])) | uint32_t(uint8_t(s[off + 1])) << 8 | uint32_t(uint8_t(s[off + 2])) << 16 |
         uint32_t(uint8_t(s[off + 3])) << 24;
}

}  // namespace

TEST(GameConfig, DefaultsLandAtTheirOffsets) {
  TGameConfig c;
  c.MouseSensitivity = 0.5f;
  c.Reserved116 = 77;
  SetDefaultConfig(c);
  const std::string b = Bytes(c);
  ASSERT_EQ(b.size(), 152u);
  struct Field {
    size_t off;
    uint32_t value;
  } fields[] = {{4, 640},  {8, 480},  {16, 16}, {20, 0},  {28, 128}, {32, 255},  {36, 1},    {40, 1},
                {44, 0},   {48, 1},   {52, 16}, {56, 17}, {92, 16},  {96, 0x70}, {112, 46},  {116, 77},
                {120, 10000}, {124, 0}};
  for (const auto& f : fields) EXPECT_EQ(At32(b, f.off), f.value) << "offset " << f.off;
  EXPECT_EQ(uint8_t(b[0]), 2);
  EXPECT_EQ(uint8_t(b[12]), 1);
  EXPECT_EQ(uint8_t(b[24]), 1);
  EXPECT_EQ(uint8_t(b[128]), 3);
  EXPECT_EQ(b.substr(136, 7), std::string("\x06Polish"));
  EXPECT_EQ(c.MouseSensitivity, 0.5f);  // left as it was
  // The bytes read back to the same record, padding included.
  std::string raw = b;
  raw[1] = 9;
  raw[150] = 'x';
  std::array<uint8_t, kConfigSize> arr;
  std::memcpy(arr.data(), raw.data(), kConfigSize);
  EXPECT_EQ(Bytes(ConfigFromBytes(arr)), raw);
}

TEST(GameConfig, RepairOfWrongSizes) {
  TestDir d;
  TGameConfig defaults;
  SetDefaultConfig(defaults);
  const std::string def = Bytes(defaults);

  // 100 bytes: the file's bytes, then defaults from key slot 12 on.
  std::string hundred(100, '\x07');
  d.Write("short.dat", hundred);
  ASSERT_TRUE(CheckConfigFile(d / "short.dat"));
  std::string got = d.Read("short.dat");
  ASSERT_EQ(got.size(), 152u);
  EXPECT_EQ(got.substr(0, 100), hundred);
  EXPECT_EQ(got.substr(100), def.substr(100));
  TGameConfig c;
  ASSERT_TRUE(LoadConfig(d / "short.dat", c));
  EXPECT_EQ(c.LanguageName(), "Polish");
  EXPECT_EQ(c.Keys[12], 33);

  // 200 bytes are cut to the first 152.
  std::string big;
  for (int i = 0; i < 200; ++i) big += char(i);
  d.Write("long.dat", big);
  ASSERT_TRUE(CheckConfigFile(d / "long.dat"));
  EXPECT_EQ(d.Read("long.dat"), big.substr(0, 152));

  // 152 bytes are left alone; a missing file is not created.
  std::string exact(152, '\x01');
  d.Write("ok.dat", exact);
  ASSERT_TRUE(CheckConfigFile(d / "ok.dat"));
  EXPECT_EQ(d.Read("ok.dat"), exact);
  ASSERT_TRUE(CheckConfigFile(d / "none.dat"));
  EXPECT_FALSE(std::filesystem::exists(d.path / "none.dat"));
  EXPECT_FALSE(LoadConfig(d / "none.dat", c));
}

TEST(GameConfig, LanguageLengthIsClamped) {
  TGameConfig c;
  c.Language[0] = 200;
  for (int i = 1; i < 16; ++i) c.Language[size_t(i)] = 'a';
  EXPECT_EQ(c.LanguageName(), std::string(15, 'a'));
  c.SetLanguage("English");
  EXPECT_EQ(c.LanguageName(), "English");
  c.SetLanguage("AVeryLongLanguageName");
  EXPECT_EQ(c.LanguageName(), "AVeryLongLangua");
}
