#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>

#include "../os/TestDir.h"
#include "media/TGAReader.h"
#include "platform/base/Bytes.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (GCC ships it without the header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace {

std::atomic<bool> gWatching{false};
std::atomic<uint64_t> gAsked{0};
[[maybe_unused]] void OnMalloc(const volatile void*, size_t size) {
  if (gWatching) gAsked += size;
}
[[maybe_unused]] void OnFree(const volatile void*) {}

// Every byte asked of the allocator while `run` runs (frees not subtracted);
// nothing where the allocator has no hooks.
template <class Run>
std::optional<uint64_t> BytesAskedDuring(Run run) {
#if defined(__SANITIZE_ADDRESS__)
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  if (hooked) {
    gAsked = 0;
    gWatching = true;
    run();
    gWatching = false;
    return gAsked.load();
  }
#endif
  run();
  return std::nullopt;
}

// The message a loader throws, or "" when it loads.
template <class Load>
std::string ErrorOf(Load load) {
  try {
    load();
  } catch (const EImageError& e) {
    return e.what();
  }
  return "";
}

std::string Header(int type, int mapType, int w, int h, int bits, int descriptor, int idLength = 0) {
  std::string s(18, '\0');
  s[0] = char(idLength);
  s[1] = char(mapType);
  s[2] = char(type);
  s[12] = char(w);
  s[13] = char(w >> 8);
  s[14] = char(h);
  s[15] = char(h >> 8);
  s[16] = char(bits);
  s[17] = char(descriptor);
  return s + std::string(size_t(idLength), 'x');
}

std::string Px(uint8_t b, uint8_t g, uint8_t r) { return std::string{char(b), char(g), char(r)}; }

TEST(TGA, RunLengthPackets) {
  // 0x83 + one pixel gives four copies; 0x01 + two raw pixels; 2 x 3 picture.
  std::string f = Header(10, 0, 3, 2, 24, 0x20, 3) + "\x83" + Px(1, 2, 3) + "\x01" + Px(4, 5, 6) + Px(7, 8, 9);
  TBitmapEx b;
  b.LoadTGA(f);
  ASSERT_EQ(b.Width(), 3);
  ASSERT_EQ(b.BitsPerPixel(), 24);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.ScanLine(0)), 9), Px(1, 2, 3) + Px(1, 2, 3) + Px(1, 2, 3));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.ScanLine(1)), 9), Px(1, 2, 3) + Px(4, 5, 6) + Px(7, 8, 9));
}

TEST(TGA, PacketNeverWritesPastThePicture) {
  std::string f = Header(10, 0, 2, 1, 24, 0x20) + "\xFF" + Px(9, 9, 9);  // a run of 128 into 2 pixels
  TBitmapEx b;
  b.LoadTGA(f);
  EXPECT_EQ(b.ScanLine(0)[5], 9);
  EXPECT_THROW(b.LoadTGA(Header(10, 0, 2, 1, 24, 0) + "\x01" + Px(1, 1, 1)), EImageError);  // ends early
  EXPECT_THROW(b.LoadTGA(Header(2, 0, 2, 2, 24, 0) + Px(1, 1, 1)), EImageError);
  EXPECT_THROW(b.LoadTGA("short"), EImageError);
}

TEST(TGA, OrientationByDescriptor) {
  std::string rows = Px(1, 1, 1) + Px(2, 2, 2);  // 1 x 2: file rows 1 then 2
  TBitmapEx top, bottom;
  top.LoadTGA(Header(2, 0, 1, 2, 24, 0x20) + rows);
  bottom.LoadTGA(Header(2, 0, 1, 2, 24, 0) + rows);
  EXPECT_EQ(top.ScanLine(0)[0], 1);
  EXPECT_EQ(bottom.ScanLine(0)[0], 2);
  EXPECT_EQ(bottom.ScanLine(1)[0], 1);
}

TEST(TGA, ChecksInOrder) {
  struct Case {
    std::string header;
    const char* message;
  } cases[] = {
      {Header(1, 1, 1, 1, 8, 0x10), "TGA graphics is not in True-Color"},
      {Header(2, 1, 1, 1, 8, 0x10), "Color-mapped TGA is not supported"},
      {Header(10, 0, 1, 1, 16, 0x10), "Invalid TGA Bit-depth!"},
      {Header(2, 0, 1, 1, 32, 0x10), "Mirrored TGA is not supported!"},
  };
  for (const Case& c : cases) {
    TBitmapEx b;
    try {
      b.LoadTGA(c.header + std::string(16, '\0'));
      ADD_FAILURE() << c.message;
    } catch (const EImageError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(Pictures, RoundTrips) {
  TestDir dir;
  for (int bits : {24, 32}) {
    TBitmapEx b;
    b.SetSize(5, 3, bits);
    for (int y = 0; y < 3; ++y)
      for (size_t i = 0; i < b.RowBytes(); ++i) b.ScanLine(y)[i] = uint8_t(y * 40 + i * 3 + 1);
    for (const char* name : {"r.tga", "r.BMP"}) {
      b.SaveToFile(dir / name);
      TBitmapEx back;
      back.LoadFromFile(dir / name);
      ASSERT_EQ(back.Width(), 5) << name;
      ASSERT_EQ(back.Height(), 3);
      ASSERT_EQ(back.BitsPerPixel(), bits) << name;
      for (int y = 0; y < 3; ++y) EXPECT_EQ(std::memcmp(back.ScanLine(y), b.ScanLine(y), b.RowBytes()), 0) << name;
    }
  }
  std::string tga = dir.Read("r.tga");
  EXPECT_EQ(tga[2], 2);
  EXPECT_EQ(uint8_t(tga[17]), 0x20);
  EXPECT_EQ(tga.size(), 18u + 5 * 3 * 4);

  // JPEG is lossy: a flat picture comes back close.
  TBitmapEx flat;
  flat.SetSize(16, 16, 24);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) std::memcpy(flat.ScanLine(y) + x * 3, "\x20\x80\xC0", 3);
  dir.Write("f.jpeg", flat.SaveJPEG(95));
  TBitmapEx back;
  back.LoadFromFile(dir / "f.jpeg");
  ASSERT_EQ(back.Width(), 16);
  EXPECT_NEAR(back.ScanLine(8)[8 * 3 + 2], 0xC0, 3);
  EXPECT_NEAR(back.ScanLine(8)[8 * 3 + 0], 0x20, 3);
  EXPECT_THROW(back.LoadJPEG("not a jpeg"), EImageError);

  TBitmapEx odd;
  odd.SetSize(2, 2, 16);
  EXPECT_THROW(odd.SaveToFile(dir / "o.tga"), EImageError);
  try {
    odd.SaveToFile(dir / "o.bmp");
  } catch (const EImageError& e) {
    EXPECT_STREQ(e.what(), "Invalid pixel format!");
  }
}

// Headers that claim big pictures over a few bytes are refused before any
// pixel memory is asked for.
TEST(Pictures, DamagedHeadersAllocateNothingBig) {
  // A progressive JPEG of 60000 x 60000 (three components, 2 x 2 luma): its
  // header up to the first scan and nothing else. Decoding would start with
  // a whole-image coefficient buffer of about 10 GB.
  auto segment = [](uint8_t marker, std::string body) {
    const size_t n = body.size() + 2;
    return std::string{'\xFF', char(marker), char(n >> 8), char(n)} + body;
  };
  // SOF2: 8 bits, height and width 0xEA60, then {id, sampling, table} x 3.
  const std::string frame("\x08\xEA\x60\xEA\x60\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 15);
  // SOS: the three components with their code tables, then the DC-only band.
  const std::string scan("\x03\x01\x00\x02\x11\x03\x11\x00\x00\x00", 10);
  const std::string jpeg = std::string("\xFF\xD8", 2) + segment(0xC2, frame) + segment(0xDA, scan);

  struct Case {
    const char* what;
    std::string file;
    void (TBitmapEx::*load)(const std::string&);
    const char* message;
  } cases[] = {
      {"JPEG 60000 x 60000", jpeg, &TBitmapEx::LoadJPEG, "JPEG error: picture too large"},
      {"raw TGA 8192 x 8192 x 32, header only", Header(2, 0, 8192, 8192, 32, 0x20), &TBitmapEx::LoadTGA,
       "TGA file is truncated!"},
      {"run-length TGA 8192 x 8192, one packet", Header(10, 0, 8192, 8192, 24, 0x20) + "\xFF" + Px(1, 2, 3),
       &TBitmapEx::LoadTGA, "TGA file is truncated!"},
  };
  for (const Case& c : cases) {
    TBitmapEx b;
    std::string message;
    auto asked = BytesAskedDuring([&] { message = ErrorOf([&] { (b.*c.load)(c.file); }); });
    EXPECT_EQ(message, c.message) << c.what;
    if (asked) {
      EXPECT_LT(*asked, uint64_t(1) << 20) << c.what;
    }
  }
}

// A run-length TGA needs at least one packet (a header byte and a pixel) per
// 128 pixels, a raw one all its pixels: one byte less is refused up front.
TEST(TGA, ShortestFileThatCanHoldThePicture) {
  const std::string rle = Header(10, 0, 200, 1, 24, 0x20) + "\xFF" + Px(1, 2, 3) + "\xC7" + Px(4, 5, 6);
  const std::string raw = Header(2, 0, 2, 2, 32, 0x20) + std::string(16, '\x07');
  for (const std::string& f : {rle, raw}) {
    TBitmapEx b;
    EXPECT_EQ(ErrorOf([&] { b.LoadTGA(f); }), "");
    EXPECT_EQ(ErrorOf([&] { b.LoadTGA(f.substr(0, f.size() - 1)); }), "TGA file is truncated!");
  }
  TBitmapEx b;
  b.LoadTGA(rle);
  EXPECT_EQ(b.ScanLine(0)[127 * 3], 1);
  EXPECT_EQ(b.ScanLine(0)[199 * 3], 4);
}

// A picture with a side of 0 is refused by every loader and saver, so what
// is saved always loads back.
TEST(Pictures, SideOfZeroIsAnError) {
  auto bmp = [](int32_t w, int32_t h) {
    std::vector<uint8_t> out;
    bytes::Writer f(out);
    f.Str("BM");
    f.U32(0);
    f.U32(0);
    f.U32(54);
    f.U32(40);
    f.I32(w);
    f.I32(h);
    f.U16(1);
    f.U16(24);
    f.Zeros(24);
    f.Zeros(16);  // pixel bytes enough for either reading of the stride
    return std::string(out.begin(), out.end());
  };
  struct Case {
    const char* what;
    std::string file;
    void (TBitmapEx::*load)(const std::string&);
    const char* message;
  } cases[] = {
      {"BMP 0 wide", bmp(0, 2), &TBitmapEx::LoadBMP, "Bitmap image is not valid"},
      {"BMP 0 high", bmp(2, 0), &TBitmapEx::LoadBMP, "Bitmap image is not valid"},
      {"TGA 0 wide", Header(2, 0, 0, 2, 24, 0x20), &TBitmapEx::LoadTGA, "Invalid picture size!"},
      {"TGA 0 high", Header(10, 0, 2, 0, 24, 0x20), &TBitmapEx::LoadTGA, "Invalid picture size!"},
  };
  for (const Case& c : cases) {
    TBitmapEx b;
    EXPECT_EQ(ErrorOf([&] { (b.*c.load)(c.file); }), c.message) << c.what;
  }

  for (auto [w, h] : {std::pair{0, 3}, std::pair{3, 0}}) {
    TBitmapEx empty;
    empty.SetSize(w, h, 24);
    EXPECT_EQ(ErrorOf([&] { empty.SaveBMP(); }), "Invalid picture size!");
    EXPECT_EQ(ErrorOf([&] { empty.SaveTGA(); }), "Invalid picture size!");
  }
}

TEST(Pictures, PalettedAndMalformedBmp) {
  // A 2 x 1 picture with a 2-colour palette, 1 bit per pixel.
  std::string b = "BM";
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&](uint32_t v) {
    b += char(v & 0xFF);
    b += char(v >> 8);
  };
  u32(0);
  u32(0);
  u32(14 + 40 + 8);
  u32(40);
  u32(2);
  u32(1);
  u16(1);
  u16(1);
  u32(0);
  u32(4);
  u32(0);
  u32(0);
  u32(2);
  u32(0);
  b += std::string("\x10\x20\x30\x00\x40\x50\x60\x00", 8);
  b += std::string("\x40\x00\x00\x00", 4);  // pixel 0 index 0, pixel 1 index 1
  TBitmapEx bmp;
  bmp.LoadBMP(b);
  ASSERT_EQ(bmp.BitsPerPixel(), 24);
  EXPECT_EQ(bmp.ScanLine(0)[0], 0x10);
  EXPECT_EQ(bmp.ScanLine(0)[3], 0x40);
  EXPECT_THROW(bmp.LoadBMP(b.substr(0, b.size() - 1)), EImageError);
  EXPECT_THROW(bmp.LoadBMP(b.substr(0, 30)), EImageError);
}

}  // namespace
