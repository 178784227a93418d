#pragma once
// Record coding of named-record archives: kind 0 is stored as it is, kind 1 is
// zlib. CRC-32 is zlib's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pix {

uint32_t Crc32(const void* data, size_t size);

// Decodes a payload of the given kind into at most `capacity` bytes of dest and
// sets `size` to the bytes written. False on an unknown kind, broken data, or a
// result that would not fit.
bool DecodeBlock(const void* source, size_t sourceSize, uint8_t kind, void* dest, size_t capacity, size_t& size);

// The inverse, for the tools that write archives.
bool EncodeBlock(std::string_view data, uint8_t kind, std::string& out);

}  // namespace pix
