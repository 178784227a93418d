#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/base/Bytes.h"

namespace {

const std::vector<uint8_t> kFields = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0xC0, 0x3F, 0xFE, 0xFF};

TEST(Bytes, ReadsLittleEndianFieldsInOrder) {
  bytes::Reader r(kFields);
  EXPECT_EQ(r.U8(), 0x01);
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.U32(), 0x12345678u);
  EXPECT_EQ(r.F32(), 1.5f);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_TRUE(r.Ok());
}

TEST(Bytes, FailureSticksAndReadsGiveZero) {
  bytes::Reader r(kFields);
  r.Skip(11);
  EXPECT_EQ(r.U32(), 0u);  // two bytes left: nothing is taken
  EXPECT_FALSE(r.Ok());
  EXPECT_TRUE(r.AtEnd());
  // Later reads that would fit on their own fail too.
  EXPECT_EQ(r.U8(), 0);
  EXPECT_EQ(r.U8At(0), 0);
  EXPECT_TRUE(r.Take(0).empty());
  EXPECT_FALSE(r.Ok());

  struct Case {
    const char* what;
    void (*read)(bytes::Reader&);
  } cases[] = {
      {"seek past the end", [](bytes::Reader& x) { x.Seek(14); }},
      {"skip past the end", [](bytes::Reader& x) { x.Skip(SIZE_MAX); }},
      {"take more than is left", [](bytes::Reader& x) { x.Take(14); }},
      {"string past the end", [](bytes::Reader& x) { x.Str(20); }},
      {"64 bits over the end",
       [](bytes::Reader& x) {
         x.Skip(6);
         x.U64();
       }},
      {"no data at all",
       [](bytes::Reader& x) {
         x = bytes::Reader(nullptr, 5);
         x.U8();
       }},
  };
  for (const Case& c : cases) {
    bytes::Reader x(kFields);
    c.read(x);
    EXPECT_FALSE(x.Ok()) << c.what;
    EXPECT_EQ(x.U8(), 0) << c.what;
  }

  uint8_t out[4] = {9, 9, 9, 9};
  bytes::Reader shortRead(kFields.data(), 3);
  EXPECT_FALSE(shortRead.Read(out, 4));
  EXPECT_EQ(out[0], 0);  // all or nothing: the target is cleared
  EXPECT_EQ(shortRead.Pos(), 3u);
}

TEST(Bytes, AtReadsLeaveThePositionAndCheckTheEnd) {
  bytes::Reader r(kFields);
  r.U8();
  EXPECT_EQ(r.U16At(1), 0x1234);
  EXPECT_EQ(r.U32At(3), 0x12345678u);
  EXPECT_EQ(r.F32At(7), 1.5f);
  EXPECT_EQ(r.I32At(9), int32_t(0xFFFE3FC0));
  EXPECT_EQ(r.U8At(12), 0xFF);
  EXPECT_EQ(r.Pos(), 1u);
  EXPECT_TRUE(r.Ok());

  for (size_t at : {size_t(10), size_t(13), SIZE_MAX - 1}) {
    bytes::Reader x(kFields);
    EXPECT_EQ(x.U32At(at), 0u) << at;  // would end past the last byte, or wrap
    EXPECT_FALSE(x.Ok()) << at;
  }
}

TEST(Bytes, WriterAppendsAndOverwritesOnlyInside) {
  std::vector<uint8_t> out;
  bytes::Writer w(out);
  w.U8(0x01);
  w.U16(0x1234);
  w.U32(0x12345678);
  w.F32(1.5f);
  w.I16(-2);
  EXPECT_EQ(out, kFields);
  w.Zeros(2);
  w.Str("ab");
  w.I64(-1);
  EXPECT_EQ(w.Size(), kFields.size() + 12);

  w.U16At(1, 0xBEEF);
  w.F32At(7, -0.0f);
  EXPECT_EQ(out[1], 0xEF);
  EXPECT_EQ(out[2], 0xBE);
  EXPECT_EQ(out[10], 0x80);
  EXPECT_TRUE(w.Ok());

  // Past the end nothing changes, nothing grows, and the writer reports it.
  const std::vector<uint8_t> before = out;
  w.U32At(out.size() - 3, 0xFFFFFFFF);
  w.U8At(out.size(), 1);
  w.U16At(SIZE_MAX, 1);
  EXPECT_EQ(out, before);
  EXPECT_FALSE(w.Ok());
}

}  // namespace
