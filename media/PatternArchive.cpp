#include "media/PatternArchive.h"

#include <vector>

int32_t LoadFromArchive(TPatternImage& Image, const TRecordArchive& Archive, gfx::Device* Device,
                        std::string_view Name, uint32_t Format) {
  if (Image.Loaded()) return -5;
  std::vector<uint8_t> record;
  uint32_t size = 0;
  if (Archive.ReadRecordByName(Name.substr(0, TRecordArchive::MaxNameLength), record, size) != 0) return -11;
  return Image.LoadFromMemory(Device, record.data(), size, Format);
}
