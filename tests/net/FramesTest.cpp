#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Wire.h"
#include "net/Frames.h"

namespace {

struct Scan {
  std::vector<std::string> payloads;
  uint64_t rejected = 0;
  size_t pending = 0;
};

Scan ScanReads(const std::vector<std::string>& reads) {
  net::TFrameScanner s;
  Scan out;
  for (const std::string& r : reads) {
    s.Append(r);
    std::string_view p;
    while (s.Next(p)) out.payloads.emplace_back(p);
  }
  out.rejected = s.Rejected();
  out.pending = s.Pending();
  return out;
}

std::vector<std::string> Hexes(const std::vector<std::string>& v) {
  std::vector<std::string> out;
  for (const auto& s : v) out.push_back(ToHex(s));
  return out;
}

TEST(FrameScanner, CasesOfTheStream) {
  const std::string big = Msg(50).Raw(std::string(1300, '\0'));
  struct Row {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> payloads;  // hex
    uint64_t rejected;
    size_t pending;
  };
  const Row rows[] = {
      {"two frames glued", {Hex("ce 02 00 05 00 ce 03 00 07 00 01")}, {"05 00", "07 00 01"}, 0, 0},
      {"length 0, resumes after the mark", {Hex("ce 00 00 ce 02 00 05 00")}, {"05 00"}, 1, 0},
      {"negative length", {Hex("ce ff ff 11 ce 02 00 05 00")}, {"05 00"}, 1, 0},
      {"stray mark whose length is negative", {Hex("ce 00 ce 02 00 05 00")}, {"05 00"}, 1, 0},
      {"whole but followed by another byte: its inside is scanned",
       {Hex("ce 04 00 aa ce 01 00 7f")}, {"7f"}, 1, 0},
      {"garbage behind a frame in the same read rejects it", {Hex("ce 02 00 05 00 00 11")}, {}, 1, 0},
      {"garbage in the next read comes too late", {Hex("ce 02 00 05 00"), Hex("00 11")}, {"05 00"}, 0, 0},
      {"a frame cut between reads is put together", {Hex("ce 03 00 07"), Hex("00 01")}, {"07 00 01"}, 0, 0},
      {"a cut length field waits", {Hex("00 ce"), Hex("02"), Hex("00 05 00")}, {"05 00"}, 0, 0},
      {"a frame never finished stays pending", {Hex("ce 05 00 01 02")}, {}, 0, 5},
      {"bytes before the first mark are passed", {Hex("01 02 03 ce 02 00 05 00")}, {"05 00"}, 0, 0},
      {"a stray mark reaching far holds what follows until it is disproved",
       {"\xCE" + std::string(Msg(5).I16(1)), big}, {"05 00 01 00", ToHex(Msg(50).Raw(std::string(1300, '\0')).Payload())},
       1, 0},
  };
  for (const Row& r : rows) {
    const Scan s = ScanReads(r.reads);
    EXPECT_EQ(Hexes(s.payloads), std::vector<std::string>(r.payloads)) << r.name;
    EXPECT_EQ(s.rejected, r.rejected) << r.name;
    EXPECT_EQ(s.pending, r.pending) << r.name;
  }
}

TEST(FrameScanner, EverySplitOfAStreamGivesTheSameFrames) {
  const std::string stream = std::string(Msg(1).I16(5).Text("x\xCE\x02")) + std::string(Msg(5).Text("a").Text("b")) +
                             std::string(Msg(13).I16(7).I16(1).F32(1.5).F32(-2));
  const Scan whole = ScanReads({stream});
  ASSERT_EQ(whole.payloads.size(), 3u);
  for (size_t cut = 1; cut < stream.size(); ++cut)
    EXPECT_EQ(ScanReads({stream.substr(0, cut), stream.substr(cut)}).payloads, whole.payloads) << cut;
  std::vector<std::string> bytes;
  for (char c : stream) bytes.emplace_back(1, c);
  EXPECT_EQ(ScanReads(bytes).payloads, whole.payloads);
}

TEST(FrameScanner, DatagramsHoldNoPartOfAnother) {
  struct Row {
    const char* name;
    std::string datagram;
    std::vector<std::string> payloads;
    uint64_t rejected;
  };
  const Row rows[] = {
      {"one frame", Hex("ce 02 00 1f 00"), {"1f 00"}, 0},
      {"cut frame", Hex("ce 05 00 1f 00"), {}, 1},
      {"cut length", Hex("00 ce 02"), {}, 1},
      {"own frame then another", Hex("ce 02 00 1f 00 ce 01 00 04"), {"1f 00", "04"}, 0},
  };
  for (const Row& r : rows) {
    std::vector<std::string> got;
    uint64_t rejected = 0;
    net::ForEachDatagramFrame(r.datagram, rejected, [&](std::string_view p) {
      got.push_back(ToHex(std::string(p)));
      return true;
    });
    EXPECT_EQ(got, r.payloads) << r.name;
    EXPECT_EQ(rejected, r.rejected) << r.name;
  }
}

TEST(Frame, LengthFieldLimits) {
  EXPECT_EQ(net::Frame(""), "");
  EXPECT_EQ(ToHex(net::Frame(Hex("19 00 05 00"))), "ce 04 00 19 00 05 00");
  EXPECT_EQ(net::Frame(std::string(32767, 'a')).size(), 32770u);
  EXPECT_EQ(net::Frame(std::string(32768, 'a')), "");
}

TEST(FieldReader, BadFieldsSpoilTheMessage) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Row {
    const char* name;
    std::string payload;
    bool ok;
  };
  const Row rows[] = {
      {"whole", Msg(5).I16(1).Text("a").F32(2).Payload(), true},
      {"cut 16-bit field", Msg(5).I16(1).Text("a").F32(2).Payload().substr(0, 3), false},
      {"text without end mark", Msg(5).I16(1).Raw("\x01" "abc").Payload(), false},
      {"text without start mark", Msg(5).I16(1).Raw("abc\xFF").Payload(), false},
      {"NaN", Msg(5).I16(1).Text("a").F32(nan).Payload(), false},
      {"infinity", Msg(5).I16(1).Text("a").F32(-inf).Payload(), false},
  };
  for (const Row& r : rows) {
    net::TFieldReader f(r.payload);
    f.I16();
    f.I16();
    f.Text();
    f.Float();
    EXPECT_EQ(f.Ok(), r.ok) << r.name << ": " << f.Problem();
  }
  const std::string floats = Msg(0).F32(3e7).F32(-5e9).F32(12.5).Payload().substr(2);
  net::TFieldReader f(floats);
  EXPECT_EQ(f.Float(), 1e6f);
  EXPECT_EQ(f.Float(), -1e6f);
  EXPECT_EQ(f.Float(), 12.5f);
  EXPECT_TRUE(f.Ok());
}

}  // namespace
