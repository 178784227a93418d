// Damaged files must give an error, never a crash or a read past the end:
// valid files of each kind, cut short and with bytes changed, seeded so a
// failure repeats.
#include <gtest/gtest.h>

#include <random>

#include "../os/TestDir.h"
#include "media/ArchiveUnit.h"
#include "media/BitmapFont.h"
#include "media/PatternUnit.h"
#include "media/TGAReader.h"
#include "platform/gl/RecordingDevice.h"

namespace {

TBitmapEx Gradient(int w, int h, int bits) {
  TBitmapEx b;
  b.SetSize(w, h, bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * bits / 8; ++x) b.ScanLine(y)[x] = uint8_t(x * 7 + y * 3);
  return b;
}

// Damaged copies of `good`: cut at every length in a sample, and with up to
// eight bytes set to random or extreme values.
std::vector<std::string> Damaged(const std::string& good, uint32_t seed, int count = 150) {
  std::mt19937 rng(seed);
  std::vector<std::string> out;
  for (size_t cut : {size_t(0), size_t(1), size_t(17), size_t(18), size_t(53), size_t(54), good.size() / 2,
                     good.size() - 1})
    if (cut < good.size()) out.push_back(good.substr(0, cut));
  const uint8_t extremes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
  for (int i = 0; i < count; ++i) {
    std::string s = good;
    // Headers hold the sizes and counts: damage them most.
    const size_t span = (i % 2) ? std::min<size_t>(s.size(), 80) : s.size();
    for (int k = 1 + int(rng() % 8); k > 0; --k) {
      size_t at = rng() % span;
      s[at] = char((rng() % 2) ? extremes[rng() % 5] : uint8_t(rng()));
    }
    if (i % 5 == 0) s.resize(rng() % s.size());
    out.push_back(s);
  }
  return out;
}

// The picture loaders either load or throw EImageError.
void LoadEach(const std::vector<std::string>& files, void (TBitmapEx::*load)(const std::string&)) {
  for (const auto& f : files) {
    TBitmapEx b;
    try {
      (b.*load)(f);
      EXPECT_LE(int64_t(b.Width()) * b.Height(), int64_t(8192) * 8192);
    } catch (const EImageError&) {
    }
  }
}

}  // namespace

TEST(CorruptInput, PictureFiles) {
  LoadEach(Damaged(Gradient(13, 9, 24).SaveTGA(), 1), &TBitmapEx::LoadTGA);
  LoadEach(Damaged(Gradient(13, 9, 32).SaveTGA(), 2), &TBitmapEx::LoadTGA);
  // A run-length file: type 10, one packet of 117 copies of one pixel.
  std::string rle(18, '\0');
  rle[2] = 10;
  rle[12] = 13;
  rle[14] = 9;
  rle[16] = 24;
  rle += "\xF4\x10\x20\x30";
  LoadEach(Damaged(rle, 3), &TBitmapEx::LoadTGA);
  LoadEach(Damaged(Gradient(13, 9, 24).SaveBMP(), 4), &TBitmapEx::LoadBMP);
  LoadEach(Damaged(Gradient(13, 9, 32).SaveBMP(), 5), &TBitmapEx::LoadBMP);
  LoadEach(Damaged(Gradient(24, 16, 24).SaveJPEG(), 6, 60), &TBitmapEx::LoadJPEG);
}

TEST(CorruptInput, MemoryImagesAndArchives) {
  gfx::RecordingDevice device{640, 480, nullptr};
  // A PIMG image of two 8 x 8 textures.
  std::string pimg = "PIMG";
  for (int32_t v : {8, 8, 4, 4, 2}) pimg += std::string{char(v), 0, 0, 0};
  pimg += std::string(2 * 8 * 8 * 4, '\x5A');
  for (const auto& f : Damaged(pimg, 7)) {
    TPatternImage img;
    int32_t rc = img.LoadFromMemory(&device, f.data(), f.size(), 21);
    if (rc == 0) {
      EXPECT_GT(img.PatternCount(), 0);
    }
  }

  // An archive with a stored and a packed record, read back after damage.
  TestDir d;
  {
    TRecordArchive a;
    a.SetFileName(d / "good.rec");
    a.SetOpenMode(opOverwrite);
    ASSERT_EQ(a.Open(), 0);
    ASSERT_EQ(a.AddRecord("plain", std::string(300, 'p'), 0), 0);
    ASSERT_EQ(a.AddRecord("packed", std::string(5000, 'z'), 1), 0);
  }
  const std::string good = d.Read("good.rec");
  int loaded = 0;
  for (const auto& f : Damaged(good, 8, 300)) {
    d.Write("bad.rec", f);
    TRecordArchive a;
    a.SetFileName(d / "bad.rec");
    a.SetOpenMode(opReadOnly);
    if (a.Open() != 0) continue;
    for (const char* name : {"plain", "packed"}) {
      std::vector<uint8_t> buf;
      uint32_t size = 0, kind = 0;
      if (a.ReadRecord(name, buf, size, kind) == 0) {
        EXPECT_LE(size, buf.size());
        ++loaded;
      } else {
        EXPECT_TRUE(buf.empty());
      }
    }
  }
  EXPECT_GT(loaded, 0);  // damage outside the records still reads

  // A font whose size table is damaged: loads or refuses, and draws safely.
  TQuadGraph graph;
  for (const auto& sizes : Damaged(std::string("\x03\0\0\0 \0\0\0\0\0\0\0", 12) + std::string(24, '\x09'), 9, 60)) {
    TRecordArchive a;
    a.SetFileName(d / "f.fnt");
    a.SetSignature(TRecordArchive::FontSignature);
    a.SetOpenMode(opOverwrite);
    ASSERT_EQ(a.Open(), 0);
    ASSERT_EQ(a.AddRecord("font", pimg, 1), 0);
    ASSERT_EQ(a.AddRecord("sizedata", sizes, 0), 0);
    TBitmapFont font(&graph);
    if (font.LoadFromFile(d / "f.fnt", 21)) {
      EXPECT_GE(font.TextWidth("   !\"#"), 0);
      font.TextOut("   !\"#", 0, 0, 0xFFFFFFFF);
    }
  }
}
