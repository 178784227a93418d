#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "world/Codec.h"

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += char(uint8_t(v));
  return s;
}

TEST(Codec, WritersGiveTheFieldBytes) {
  TCodeConverter c;
  struct Case {
    const char* what;
    std::string got, want;
  };
  const std::vector<Case> cases = {
      {"empty text", c.PackString(""), Bytes({0x01, 0xFF})},
      {"text", c.PackString("ab"), Bytes({0x01, 'a', 'b', 0xFF})},
      {"text with 0xFF", c.PackString(std::string("a\xFF" "b\xFF", 4)), Bytes({0x01, 'a', 'b', 0xFF})},
      {"text with NUL", c.PackString(std::string("a\0b", 3)), Bytes({0x01, 'a', 0, 'b', 0xFF})},
      {"int16 low bits", c.PackInt16(70000), Bytes({0x70, 0x11})},
      {"int16 -2", c.PackInt16(-2), Bytes({0xFE, 0xFF})},
      {"byte low bits", c.PackByte(0x1FF), Bytes({0xFF})},
      {"byte -1", c.PackByte(-1), Bytes({0xFF})},
      {"bool true", c.PackBool(true), Bytes({0xFF})},
      {"bool false", c.PackBool(false), Bytes({0x00})},
      {"single 1.5", c.PackSingle(1.5), Bytes({0x00, 0x00, 0xC0, 0x3F})},
      {"single rounds", c.PackSingle(0.1), SingleToBin(0.1f)},
      {"fixed 1.239", c.PackFixed100(1.239), Int16ToBin(123)},
      {"fixed -1.239", c.PackFixed100(-1.239), Int16ToBin(-123)},
      {"fixed 0.7 exact product", c.PackFixed100(0.7), Int16ToBin(69)},
      {"fixed 400 wraps", c.PackFixed100(400.0), Int16ToBin(int16_t(40000 - 65536))},
      {"fixed NaN", c.PackFixed100(std::nan("")), Int16ToBin(0)},
      {"fixed huge", c.PackFixed100(1e30), Int16ToBin(0)},
      {"int16 conversion", Int16ToBin(-32768), Bytes({0x00, 0x80})},
      {"byte conversion", ByteToBin(7), Bytes({7})},
  };
  for (const auto& k : cases) EXPECT_EQ(k.got, k.want) << k.what;
}

TEST(Codec, ConversionsNeedTheExactLength) {
  EXPECT_EQ(BinToInt16(Bytes({0xFE, 0xFF})), -2);
  EXPECT_EQ(BinToInt16(Bytes({0xFE})), 0);
  EXPECT_EQ(BinToInt16(Bytes({0xFE, 0xFF, 0})), 0);
  EXPECT_EQ(BinToInt32(Bytes({0x78, 0x56, 0x34, 0x12})), 0x12345678);
  EXPECT_EQ(BinToInt32(Bytes({0x78, 0x56, 0x34})), 0);
  EXPECT_EQ(BinToSingle(Bytes({0x00, 0x00, 0xC0, 0x3F})), 1.5f);
  EXPECT_EQ(BinToSingle(Bytes({0x00, 0xC0, 0x3F})), 0.0f);
  EXPECT_DOUBLE_EQ(BinToFixed100(Int16ToBin(-12345)), -123.45);
  EXPECT_EQ(BinToFixed100(Bytes({1})), 0.0);
  EXPECT_TRUE(BinToBool(Bytes({0x01})));
  EXPECT_FALSE(BinToBool(Bytes({0x00})));
  EXPECT_FALSE(BinToBool(Bytes({0x01, 0x01})));
}

// One reader case: a buffer, a start position, one read, and what it gives.
struct ReadCase {
  const char* what;
  std::string buffer;
  int32_t start;
  std::function<std::string(TCodeConverter&)> read;  // the value, printed
  std::string value;
  int32_t position;
};

std::string Num(double v) { return std::to_string(v); }

TEST(Codec, ReadersWalkTheBufferAndNeverPassItsEnd) {
  auto str = [](TCodeConverter& c) { return c.ReadString(); };
  auto i16 = [](TCodeConverter& c) { return Num(c.ReadInt16()); };
  auto i32 = [](TCodeConverter& c) { return Num(c.ReadInt32()); };
  auto byte = [](TCodeConverter& c) { return Num(c.ReadByte()); };
  auto boolean = [](TCodeConverter& c) { return Num(c.ReadBool()); };
  auto single = [](TCodeConverter& c) { return Num(c.ReadSingle()); };
  auto fixed = [](TCodeConverter& c) { return Num(c.ReadFixed100()); };
  const std::vector<ReadCase> cases = {
      {"empty text", Bytes({0x01, 0xFF, 7}), 1, str, "", 3},
      {"text", Bytes({0x01, 'h', 'i', 0xFF}), 1, str, "hi", 5},
      {"text cut at 0xFF", Bytes({0x01, 'a', 0xFF, 'b', 0xFF}), 1, str, "a", 4},
      {"text without end mark runs out", Bytes({0x01, 'a', 'b'}), 1, str, "ab", 5},
      {"lone start mark", Bytes({0x01}), 1, str, "", 3},
      {"not a text", Bytes({0x02, 'a', 0xFF}), 1, str, "", 1},
      {"text at end", Bytes({0x01, 0xFF}), 3, str, "", 3},
      {"text before start", Bytes({0x01, 0xFF}), 0, str, "", 0},
      {"int16", Bytes({9, 0xFE, 0xFF}), 2, i16, Num(-2), 4},
      {"int16 at end", Bytes({9}), 2, i16, Num(0), 2},
      {"int16 cut short", Bytes({0xFE}), 1, i16, Num(0), 3},
      {"int32", Bytes({0xFF, 0xFF, 0xFF, 0x7F}), 1, i32, Num(INT32_MAX), 5},
      {"int32 cut short", Bytes({1, 2, 3}), 1, i32, Num(0), 5},
      {"int32 at end", Bytes({}), 1, i32, Num(0), 1},
      {"byte", Bytes({200}), 1, byte, Num(200), 2},
      {"byte at end", Bytes({200}), 2, byte, Num(0), 2},
      {"bool any non-zero", Bytes({0x01}), 1, boolean, Num(1), 2},
      {"bool zero", Bytes({0x00}), 1, boolean, Num(0), 2},
      {"bool at end", Bytes({}), 1, boolean, Num(0), 1},
      {"single", Bytes({0x00, 0x00, 0xC0, 0x3F}), 1, single, Num(1.5), 5},
      {"single cut short", Bytes({0x00, 0x00, 0xC0}), 1, single, Num(0), 5},
      {"fixed", Int16ToBin(123), 1, fixed, Num(1.23), 3},
      {"fixed wrapped", Int16ToBin(int16_t(40000 - 65536)), 1, fixed, Num(-255.36), 3},
      {"fixed cut short", Bytes({0x7B}), 1, fixed, Num(0), 3},
      {"fixed before start", Int16ToBin(123), -5, fixed, Num(0), -5},
  };
  for (const auto& k : cases) {
    TCodeConverter c;
    c.Buffer = k.buffer;
    c.Position = k.start;
    EXPECT_EQ(k.read(c), k.value) << k.what;
    EXPECT_EQ(c.Position, k.position) << k.what;
  }
}

TEST(Codec, WrittenFieldsReadBackInOrder) {
  TCodeConverter c;
  c.Buffer = c.PackString("say \xFF\x01 forged") + c.PackInt16(-300) + c.PackByte(42) + c.PackBool(true) +
             c.PackSingle(-2.25) + c.PackFixed100(-1.239);
  EXPECT_EQ(c.ReadString(), "say \x01 forged");
  EXPECT_EQ(c.ReadInt16(), -300);
  EXPECT_EQ(c.ReadByte(), 42);
  EXPECT_TRUE(c.ReadBool());
  EXPECT_EQ(c.ReadSingle(), -2.25);
  EXPECT_DOUBLE_EQ(c.ReadFixed100(), -1.23);
  EXPECT_TRUE(c.AtEnd());
  c.ResetReader();
  EXPECT_EQ(c.Position, 1);
  EXPECT_TRUE(c.Buffer.empty());
  EXPECT_TRUE(c.AtEnd());
}

}  // namespace
