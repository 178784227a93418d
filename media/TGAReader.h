#pragma once
// Picture files: TGA (read and write), BMP (read and write) and JPEG (read,
// and write for screenshots). Errors are thrown as EImageError with the
// message the user sees.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class EImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A picture in memory: 24 bits per pixel (blue, green, red) or 32 (blue,
// green, red, alpha); rows top to bottom with no padding.
class TBitmap {
 public:
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t BitsPerPixel() const { return bits_; }
  // Bits 24 or 32; other values make a bitmap that cannot be saved.
  void SetSize(int32_t Width, int32_t Height, int32_t Bits);
  uint8_t* ScanLine(int32_t Row) { return pixels_.data() + size_t(Row) * RowBytes(); }
  const uint8_t* ScanLine(int32_t Row) const { return pixels_.data() + size_t(Row) * RowBytes(); }
  size_t RowBytes() const { return size_t(width_) * size_t(bits_ / 8); }
  // To 32 bits; a 24-bit picture gets alpha 255.
  void ConvertTo32();

 private:
  int32_t width_ = 0, height_ = 0, bits_ = 32;
  std::vector<uint8_t> pixels_;
};

class TBitmapEx : public TBitmap {
 public:
  // By extension, ignoring case: ".jpg"/".jpeg" JPEG, ".tga" TGA, else BMP.
  void LoadFromFile(const std::string& FileName);
  // ".tga" TGA, else BMP. Written through a temporary file.
  void SaveToFile(const std::string& FileName) const;

  // The format readers on bytes already in memory.
  void LoadTGA(const std::string& Bytes);
  void LoadBMP(const std::string& Bytes);
  void LoadJPEG(const std::string& Bytes);
  std::string SaveTGA() const;
  std::string SaveBMP() const;
  // JPEG of the colour channels, quality 1..100.
  std::string SaveJPEG(int Quality = 90) const;
};
