#include "editor/core/Pictures.h"

#include <algorithm>
#include <vector>

#include "platform/os/Paths.h"

namespace tessel {

uint32_t PixelColor(const TBitmap& b, int32_t x, int32_t y) {
  const size_t bytes = size_t(b.BitsPerPixel() / 8);
  const uint8_t* p = b.ScanLine(y) + size_t(x) * bytes;
  return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
}

TBitmapEx To24(const TBitmap& b) {
  TBitmapEx out;
  out.SetSize(b.Width(), b.Height(), 24);
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) {
      const uint32_t c = PixelColor(b, x, y);
      uint8_t* q = out.ScanLine(y) + size_t(x) * 3;
      q[0] = uint8_t(c >> 16);
      q[1] = uint8_t(c >> 8);
      q[2] = uint8_t(c);
    }
  return out;
}

namespace {

template <class Color>
TBitmapEx GridPicture(const TMapGrid& grid, Color color) {
  TBitmapEx out;
  out.SetSize(kMapCells, kMapCells, 24);
  for (int32_t y = 0; y < kMapCells; ++y)
    for (int32_t x = 0; x < kMapCells; ++x) {
      const uint32_t c = color(grid[size_t(x)][size_t(y)]);
      uint8_t* q = out.ScanLine(y) + size_t(x) * 3;
      q[0] = uint8_t(c >> 16);
      q[1] = uint8_t(c >> 8);
      q[2] = uint8_t(c);
    }
  return out;
}

std::string Extension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\"), dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return os::UpperCase(path.substr(dot));
}

}  // namespace

TBitmapEx ColorTableBitmap(const TMapGrid& grid) {
  return GridPicture(grid, [](const TMapCell& c) { return uint32_t(c.Color) & 0xFFFFFFu; });
}

TBitmapEx WaterTableBitmap(const TMapGrid& grid) {
  return GridPicture(grid, [](const TMapCell& c) { return uint32_t(c.Depth & 0xFF) * 0x010101u; });
}

bool ReadPicture(const std::string& path, int32_t width, int32_t height, TBitmapEx& out, std::string& error) {
  TBitmapEx picture;
  try {
    picture.LoadFromFile(path);
    if (picture.BitsPerPixel() != 24 && picture.BitsPerPixel() != 32) throw EImageError("Invalid pixel format!");
  } catch (const EImageError& e) {
    error = "The picture " + path + " cannot be read: " + e.what();
    return false;
  }
  if (width > 0 && (picture.Width() != width || picture.Height() != height)) {
    error = "Expected size: " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  out = std::move(picture);
  return true;
}

std::string BmpBytes(const std::string& path, const TBitmapEx& picture) {
  std::string bytes;
  if (Extension(path) == ".BMP" && os::ReadFile(path, bytes)) return bytes;
  return picture.SaveBMP();
}

TBitmapEx StretchRect(const TBitmap& source, int32_t left, int32_t top, int32_t width, int32_t height, int32_t outWidth,
                      int32_t outHeight) {
  TBitmapEx out;
  out.SetSize(outWidth, outHeight, 24);
  // Sums over whole source pixels, each weighted by the part of it that
  // falls into the output pixel.
  for (int32_t oy = 0; oy < outHeight; ++oy) {
    const double y0 = double(oy) * height / outHeight, y1 = double(oy + 1) * height / outHeight;
    for (int32_t ox = 0; ox < outWidth; ++ox) {
      const double x0 = double(ox) * width / outWidth, x1 = double(ox + 1) * width / outWidth;
      double sum[3] = {0, 0, 0}, weight = 0;
      for (int32_t sy = int32_t(y0); sy < height && sy < y1; ++sy) {
        const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
        for (int32_t sx = int32_t(x0); sx < width && sx < x1; ++sx) {
          const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
          if (w <= 0) continue;
          const uint32_t c = PixelColor(source, left + sx, top + sy);
          sum[0] += w * double(c >> 16 & 0xFF);
          sum[1] += w * double(c >> 8 & 0xFF);
          sum[2] += w * double(c & 0xFF);
          weight += w;
        }
      }
      uint8_t* q = out.ScanLine(oy) + size_t(ox) * 3;
      for (int i = 0; i < 3; ++i) q[i] = weight > 0 ? uint8_t(std::clamp(sum[i] / weight + 0.5, 0.0, 255.0)) : 0;
    }
  }
  return out;
}

}  // namespace tessel
