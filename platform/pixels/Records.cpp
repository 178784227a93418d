#include "platform/pixels/Records.h"

#include <zlib.h>

#include <cstring>

namespace pix {

uint32_t Crc32(const void* data, size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto* p = static_cast<const Bytef*>(data);
  while (size > 0) {
    uInt chunk = size > 0x40000000u ? 0x40000000u : uInt(size);
    crc = crc32(crc, p, chunk);
    p += chunk;
    size -= chunk;
  }
  return uint32_t(crc);
}

bool DecodeBlock(const void* source, size_t sourceSize, uint8_t kind, void* dest, size_t capacity, size_t& size) {
  size = 0;
  if (kind == 0) {
    if (sourceSize > capacity) return false;
    if (sourceSize) std::memcpy(dest, source, sourceSize);
    size = sourceSize;
    return true;
  }
  if (kind != 1) return false;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(source));
  z.avail_in = uInt(sourceSize);
  z.next_out = static_cast<Bytef*>(dest);
  z.avail_out = uInt(capacity);
  int rc = inflate(&z, Z_FINISH);
  size = capacity - z.avail_out;
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

bool EncodeBlock(std::string_view data, uint8_t kind, std::string& out) {
  if (kind == 0) {
    out.assign(data);
    return true;
  }
  if (kind != 1) return false;
  uLongf len = compressBound(uLong(data.size()));
  out.resize(len);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(data.data()),
                uLong(data.size()), 9) != Z_OK)
    return false;
  out.resize(len);
  return true;
}

}  // namespace pix
