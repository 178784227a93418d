#pragma once
// Pictures the editor's windows show and write: the grid's two tables as
// pictures, pictures read with a size check, and the mini-map's scaling.
#include <cstdint>
#include <string>

#include "editor/core/MapDocument.h"
#include "media/TGAReader.h"

namespace tessel {

// Pixel (x, y) of a 24-bit bitmap as 0x00BBGGRR (also from 32 bits).
uint32_t PixelColor(const TBitmap& bitmap, int32_t x, int32_t y);
// The same picture in 24 bits.
TBitmapEx To24(const TBitmap& bitmap);

// 128 x 128, 24 bits: pixel (x, y) is cell (x, y)'s colour.
TBitmapEx ColorTableBitmap(const TMapGrid& grid);
// 128 x 128, 24 bits: pixel (x, y) is grey with the low byte of cell
// (x, y)'s water depth.
TBitmapEx WaterTableBitmap(const TMapGrid& grid);

// Reads a picture the user chose. False with a message naming the file when
// it cannot be read, or (width and height above 0) has another size:
// "Expected size: WxH".
bool ReadPicture(const std::string& path, int32_t width, int32_t height, TBitmapEx& out, std::string& error);
// The bytes to store for a picture read from path as a ".bmp" file: the
// file itself when it is a BMP, else the picture written as one.
std::string BmpBytes(const std::string& path, const TBitmapEx& picture);

// The rectangle (left, top, width, height) of source stretched to
// outWidth x outHeight in 24 bits, each pixel the mean of the source pixels
// it covers.
TBitmapEx StretchRect(const TBitmap& source, int32_t left, int32_t top, int32_t width, int32_t height, int32_t outWidth,
                      int32_t outHeight);

}  // namespace tessel
