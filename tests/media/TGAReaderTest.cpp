#include <gtest/gtest.h>

#include <cstring>

#include "../os/TestDir.h"
#include "media/TGAReader.h"

namespace {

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
