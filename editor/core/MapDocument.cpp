#include "editor/core/MapDocument.h"

#include "platform/base/Bytes.h"

namespace tessel {

namespace {

TMapCell DecodeCell(bytes::Reader& r) {
  TMapCell c;
  c.Color = r.I32();
  c.Depth = r.I32();
  c.Water = r.U8();
  c.Unused = r.U8();
  c.WaveAngle = r.I16();
  c.Vegetation = r.I32();
  return c;
}

}  // namespace

TMapGrid TMapDocument::EmptyGrid() {
  TMapGrid g;
  for (auto& column : g) column.fill(TMapCell{});
  return g;
}

void LoadLightBitmap(TLightBitmap& light, const std::string& fileName) {
  TBitmapEx picture;
  picture.LoadFromFile(fileName);
  light.Bitmap = std::move(static_cast<TBitmap&>(picture));
  light.Width = light.Bitmap.Width();
  light.Height = light.Bitmap.Height();
  light.Loaded = true;
}

void FreeLightBitmap(TLightBitmap& light) {
  light.Bitmap = TBitmap();
  light.Width = light.Height = 0;
  light.Loaded = false;
}

std::string EncodeMapGrid(const TMapGrid& grid) {
  std::vector<uint8_t> out;
  out.reserve(kGridBytes);
  bytes::Writer w(out);
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) {
      const TMapCell& c = grid[size_t(x)][size_t(y)];
      w.I32(c.Color);
      w.I32(c.Depth);
      w.U8(c.Water);
      w.U8(c.Unused);
      w.I16(c.WaveAngle);
      w.I32(c.Vegetation);
    }
  return std::string(out.begin(), out.end());
}

bool DecodeMapGrid(std::string_view data, TMapGrid& grid) {
  if (data.size() != kGridBytes) return false;
  bytes::Reader r(data.data(), data.size());
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) grid[size_t(x)][size_t(y)] = DecodeCell(r);
  return r.Ok();
}

bool ConvertOldMapGrid(std::string_view data, TMapGrid& grid) {
  if (data.size() != kOldGridBytes) return false;
  bytes::Reader r(data.data(), data.size());
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) {
      r.Seek(size_t(8192) * size_t(x) + size_t(32) * size_t(y));
      grid[size_t(x)][size_t(y)] = DecodeCell(r);
    }
  return r.Ok();
}

}  // namespace tessel
