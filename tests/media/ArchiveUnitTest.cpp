#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "media/ArchiveUnit.h"
#include "media/PixOps.h"
#include "platform/pixels/Records.h"
#include "tests/os/TestDir.h"

namespace {

void Put32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

uint32_t Get32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + i]);
  return v;
}

std::string AsText(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

struct ArchiveTest : ::testing::Test {
  TestDir dir;
  std::string path = dir / "test.dat";

  TRecordArchive Archive(const std::string& file, uint32_t signature = TRecordArchive::DefaultSignature,
                         TOpenModes mode = opUpdate) {
    TRecordArchive a;
    a.SetFileName(file);
    a.SetSignature(signature);
    a.SetOpenMode(mode);
    return a;
  }

  // One stored record: header at 0, its entry at 64, its copy at 128, payload at 192.
  std::string OneRecord(const std::string& data = "hello record", uint32_t kind = 0) {
    TRecordArchive a = Archive(path);
    EXPECT_EQ(a.Open(), 0);
    EXPECT_EQ(a.AddRecord("data", data, kind), 0);
    return dir.Read("test.dat");
  }
};

TEST_F(ArchiveTest, RoundTripThroughTheWriter) {
  std::string big(5000, 'x');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 % 251);
  TRecordArchive w = Archive(path, TRecordArchive::FontSignature);
  ASSERT_EQ(w.Open(), 0);
  ASSERT_EQ(w.AddRecord("font", "first", 0), 0);
  ASSERT_EQ(w.AddRecord("sizedata", "second", 0), 0);
  ASSERT_EQ(w.AddRecord("Font", big, 1), 0);  // replaces it where it stands
  ASSERT_EQ(w.AddRecord("empty", "", 1), 0);

  TRecordArchive r = Archive(path, TRecordArchive::FontSignature, opReadOnly);
  ASSERT_EQ(r.Open(), 0);
  ASSERT_EQ(r.RecordCount(), 3);
  EXPECT_EQ(r.Entry(0).Name, "FONT");
  EXPECT_EQ(r.Entry(1).Name, "SIZEDATA");
  EXPECT_EQ(r.Entry(2).Name, "EMPTY");
  EXPECT_EQ(r.FileSize(), int64_t(dir.Read("test.dat").size()));

  std::vector<uint8_t> buf;
  uint32_t size = 0, kind = 99;
  ASSERT_EQ(r.ReadRecord("Font", buf, size, kind), 0);
  EXPECT_EQ(kind, 1u);
  EXPECT_EQ(size, big.size());
  EXPECT_EQ(AsText(buf), big);
  ASSERT_EQ(r.ReadRecordByName("sizedata", buf, size), 0);
  EXPECT_EQ(AsText(buf), "second");
  ASSERT_EQ(r.ReadRecordByName("empty", buf, size), 0);
  EXPECT_EQ(size, 0u);

  // The same records give the same bytes.
  std::string again = dir / "again.dat";
  TRecordArchive w2 = Archive(again, TRecordArchive::FontSignature);
  ASSERT_EQ(w2.Open(), 0);
  ASSERT_EQ(w2.AddRecord("font", big, 1), 0);
  ASSERT_EQ(w2.AddRecord("sizedata", "second", 0), 0);
  ASSERT_EQ(w2.AddRecord("empty", "", 1), 0);
  EXPECT_EQ(dir.Read("again.dat"), dir.Read("test.dat"));
}

TEST_F(ArchiveTest, NamesAreCutTo31AndMatchedWithoutCase) {
  const std::string name40 = "abcdefghijklmnopqrstuvwxyz0123456789wxyz";
  TRecordArchive a = Archive(path);
  ASSERT_EQ(a.Open(), 0);
  ASSERT_EQ(a.AddRecord(name40, "payload", 0), 0);
  EXPECT_EQ(a.Entry(0).Name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");

  std::vector<uint8_t> buf;
  uint32_t size = 0;
  for (std::string asked : {name40, name40.substr(0, 31), std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234ZZZ")}) {
    EXPECT_EQ(a.ReadRecordByName(asked, buf, size), 0) << asked;
    EXPECT_EQ(AsText(buf), "payload");
  }
  EXPECT_EQ(a.ReadRecordByName(name40.substr(0, 30), buf, size), -5);
}

TEST_F(ArchiveTest, UpdateOnAMissingFileCreatesAnEmptyArchive) {
  TRecordArchive a = Archive(path);
  ASSERT_EQ(a.Open(), 0);
  EXPECT_EQ(a.RecordCount(), 0);
  std::string bytes = dir.Read("test.dat");
  ASSERT_EQ(bytes.size(), 64u);
  EXPECT_EQ(bytes.substr(0, 4), "RCDB");
  EXPECT_EQ(Get32(bytes, 4), std::bit_cast<uint32_t>(1.0f));
  EXPECT_EQ(Get32(bytes, 8), std::bit_cast<uint32_t>(1.0f));
  EXPECT_EQ(Get32(bytes, 12), 0u);
  EXPECT_EQ(Get32(bytes, 16), 64u);
  EXPECT_EQ(bytes.substr(20), std::string(44, '\0'));

  // Update on an existing file reads it; overwrite empties it.
  ASSERT_EQ(a.AddRecord("x", "1", 0), 0);
  TRecordArchive u = Archive(path);
  ASSERT_EQ(u.Open(), 0);
  EXPECT_EQ(u.RecordCount(), 1);
  TRecordArchive o = Archive(path, TRecordArchive::DefaultSignature, opOverwrite);
  ASSERT_EQ(o.Open(), 0);
  EXPECT_EQ(o.RecordCount(), 0);
  EXPECT_EQ(dir.Read("test.dat").size(), 64u);
}

TEST_F(ArchiveTest, OpenCodes) {
  OneRecord();
  EXPECT_EQ(Archive(path, TRecordArchive::FontSignature, opReadOnly).Open(), -1);
  EXPECT_EQ(Archive(dir / "missing.dat", TRecordArchive::DefaultSignature, opReadOnly).Open(), -8);
  EXPECT_EQ(Archive(path, TRecordArchive::DefaultSignature, TOpenModes(7)).Open(), -9);
  EXPECT_EQ(Archive(dir / "no/such/folder/a.dat", TRecordArchive::DefaultSignature, opOverwrite).Open(), -9);

  std::string bytes = dir.Read("test.dat");
  dir.Write("short.dat", bytes.substr(0, 40));
  EXPECT_EQ(Archive(dir / "short.dat", TRecordArchive::DefaultSignature, opReadOnly).Open(), -8);
  std::string huge = bytes;
  Put32(huge, 12, 0x7FFFFFFF);  // directory count far past the end
  dir.Write("huge.dat", huge);
  EXPECT_EQ(Archive(dir / "huge.dat", TRecordArchive::DefaultSignature, opReadOnly).Open(), -8);
  std::string far = bytes;
  Put32(far, 16, 0xFFFFFFF0);  // directory offset past the end
  dir.Write("far.dat", far);
  EXPECT_EQ(Archive(dir / "far.dat", TRecordArchive::DefaultSignature, opReadOnly).Open(), -8);
}

TEST_F(ArchiveTest, AFontFileNeedsTheFontSignature) {
  TRecordArchive w = Archive(path, TRecordArchive::FontSignature);
  ASSERT_EQ(w.Open(), 0);
  ASSERT_EQ(w.AddRecord("font", "glyphs", 1), 0);
  std::vector<uint8_t> buf;
  uint32_t size = 0;
  TRecordArchive plain = Archive(path, TRecordArchive::DefaultSignature, opReadOnly);
  EXPECT_EQ(plain.Open(), -1);
  EXPECT_EQ(plain.ReadRecordByName("font", buf, size), -1);
  // Nor does the writer add to an archive of another kind.
  TRecordArchive other = Archive(path);
  EXPECT_EQ(other.AddRecord("x", "y", 0), -1);
  EXPECT_EQ(Archive(path, TRecordArchive::FontSignature, opReadOnly).Open(), 0);
}

// Each case damages the one-record archive and names the code ReadRecord gives.
struct Damage {
  const char* what;
  std::function<void(std::string&)> change;
  int32_t code;
};

TEST_F(ArchiveTest, ReadRecordCodesFromCraftedFiles) {
  const std::string good = OneRecord();
  ASSERT_EQ(good.size(), 192u + 12u);
  // Sets a field in both the entry and its copy, so the copy check passes.
  auto both = [](size_t field, uint32_t v) {
    return [=](std::string& b) {
      Put32(b, 64 + field, v);
      Put32(b, 128 + field, v);
    };
  };
  const std::vector<Damage> cases = {
      {"sound", [](std::string&) {}, 0},
      {"signature", [](std::string& b) { b[0] = 'X'; }, -1},
      {"format value", [](std::string& b) { Put32(b, 8, std::bit_cast<uint32_t>(1.5f)); }, -4},
      {"no such name", [](std::string& b) { b[65] = 'Q'; b[129] = 'Q'; }, -5},
      {"copy's name", [](std::string& b) { b[129] = 'Q'; }, -6},
      {"copy's name in lower case", [](std::string& b) { b[129] = 'd'; }, -6},
      {"copy's CRC", [](std::string& b) { Put32(b, 128 + 40, 1); }, -6},
      {"copy's stored length", [](std::string& b) { Put32(b, 128 + 44, 70); }, -6},
      {"payload byte", [](std::string& b) { b[195] ^= 1; }, -7},
      {"CRC", both(40, 12345), -7},
      {"unknown kind", both(32, 7), -7},
      {"zlib kind on stored bytes", both(32, 1), -7},
      {"file cut in the payload", [](std::string& b) { b.resize(200); }, -8},
      {"file cut in the copy", [](std::string& b) { b.resize(150); }, -8},
      {"file cut in the directory", [](std::string& b) { b.resize(100); }, -8},
      {"file cut in the header", [](std::string& b) { b.resize(63); }, -11},
      {"directory past the end", [](std::string& b) { Put32(b, 16, 0xFFFFFFC0); }, -8},
      {"count past the end", [](std::string& b) { Put32(b, 12, 0xFFFFFFFF); b[65] = 'Q'; b[129] = 'Q'; }, -8},
      {"data offset past the end", [](std::string& b) { Put32(b, 64 + 36, 0xFFFFFFF0); }, -8},
      {"stored length under 64", both(44, 10), -8},
      {"stored length past the end", both(44, 0xFFFFFFFF), -8},
      {"decoded length absurd", both(48, 0xFFFFFFFF), -8},
      {"decoded length beyond any ratio", both(48, 1u << 20), -8},
  };
  for (const Damage& d : cases) {
    std::string bytes = good;
    d.change(bytes);
    dir.Write("crafted.dat", bytes);
    TRecordArchive a = Archive(dir / "crafted.dat");
    std::vector<uint8_t> buf = {1, 2, 3};
    uint32_t size = 77, kind = 0;
    EXPECT_EQ(a.ReadRecord("data", buf, size, kind), d.code) << d.what;
    if (d.code != 0) {
      EXPECT_TRUE(buf.empty()) << d.what;
      EXPECT_EQ(size, 0u) << d.what;
    } else {
      EXPECT_EQ(AsText(buf), "hello record");
    }
  }
  std::vector<uint8_t> buf;
  uint32_t size = 0;
  EXPECT_EQ(Archive(dir / "missing.dat").ReadRecordByName("data", buf, size), -8);
}

TEST_F(ArchiveTest, UnboundPixelLibrary) {
  OneRecord();
  std::vector<uint8_t> buf;
  uint32_t size = 0;
  SetPixOpsAvailable(false);
  EXPECT_EQ(Archive(path).ReadRecordByName("data", buf, size), -3);
  SetPixOpsAvailable(true);
  EXPECT_EQ(Archive(path).ReadRecordByName("data", buf, size), 0);
}

TEST_F(ArchiveTest, ShortDecodeIsCheckedOverTheBytesDecoded) {
  // A stored record that claims more decoded bytes than it holds: the check
  // covers only what was decoded, and Size says how much that is.
  std::string bytes = OneRecord("0123456789");
  Put32(bytes, 64 + 48, 100);
  Put32(bytes, 128 + 48, 100);
  dir.Write("test.dat", bytes);
  std::vector<uint8_t> buf;
  uint32_t size = 0;
  ASSERT_EQ(Archive(path).ReadRecordByName("data", buf, size), 0);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(AsText(buf), "0123456789");
}

TEST_F(ArchiveTest, WriterRefusesBadInputAndKeepsTheFile) {
  const std::string good = OneRecord();
  TRecordArchive a = Archive(path);
  EXPECT_EQ(a.AddRecord("", "x", 0), -9);
  EXPECT_EQ(a.AddRecord("y", "x", 2), -9);
  TRecordArchive ro = Archive(path, TRecordArchive::DefaultSignature, opReadOnly);
  EXPECT_EQ(ro.AddRecord("y", "x", 0), -9);
  std::string damaged = good;
  Put32(damaged, 64 + 44, 0xFFFF);  // a kept record that runs past the end
  dir.Write("test.dat", damaged);
  EXPECT_EQ(a.AddRecord("y", "x", 0), -8);
  EXPECT_EQ(dir.Read("test.dat"), damaged);
}

}  // namespace
