#pragma once
// Archives of named records: a 64-byte header, a directory of 64-byte entries
// and the records, each a copy of its entry followed by the encoded payload.
//
// Result codes (0 = success):
//   -1 signature mismatch            -7 CRC-32 mismatch after decoding
//   -3 pixel library not bound       -8 the file cannot be opened or read, or
//   -4 format value above 1.0           an entry points past the file's end
//   -5 no record of that name        -9 unknown open mode, or the archive
//   -6 a record's copy of its entry     cannot be written
//      differs from the directory   -11 the header cannot be read
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TOpenModes : int32_t { opUpdate, opOverwrite, opReadOnly };

struct TRecordEntry {
  std::string Name;  // as stored (our writer stores upper case), at most 31 characters
  uint32_t Kind = 0;
  uint32_t DataOffset = 0;
  uint32_t CRC = 0;
  uint32_t StoredLength = 0;   // 64 + the encoded payload
  uint32_t DecodedLength = 0;
};

class TRecordArchive {
 public:
  static constexpr uint32_t DefaultSignature = 0x42444352;  // "RCDB"
  static constexpr uint32_t FontSignature = 0x544E4642;     // "BFNT"
  static constexpr size_t MaxNameLength = 31;
  // Decoded records above this are refused as damaged rather than allocated.
  static constexpr uint32_t MaxDecodedLength = 64u << 20;

  const std::string& FileName() const { return FileName_; }
  void SetFileName(std::string Value) { FileName_ = std::move(Value); }
  TOpenModes OpenMode() const { return OpenMode_; }
  void SetOpenMode(TOpenModes Value) { OpenMode_ = Value; }
  uint32_t Signature() const { return Signature_; }
  void SetSignature(uint32_t Value) { Signature_ = Value; }

  int32_t Open();
  int32_t CreateArchive();
  int32_t ReadDirectory();

  int32_t RecordCount() const { return int32_t(Directory_.size()); }
  // The directory read by Open; Index must be below RecordCount.
  const TRecordEntry& Entry(int32_t Index) const { return Directory_.at(size_t(Index)); }
  int64_t FileSize() const { return FileSize_; }
  float FormatValue1() const { return Format1_; }
  float FormatValue2() const { return Format2_; }

  // Reads, decodes and checks one record. On failure Buffer is empty and Size 0.
  // Kind receives the low byte of the record's kind.
  int32_t ReadRecord(std::string_view Name, std::vector<uint8_t>& Buffer, uint32_t& Size, uint32_t& Kind) const;
  int32_t ReadRecordByName(std::string_view Name, std::vector<uint8_t>& Buffer, uint32_t& Size) const;

  // For our own tools: adds a record (kind 0 stored, 1 zlib), replacing one of
  // the same name, and rewrites the file through a temporary file. An existing
  // file must be a sound archive of this signature; it is never left half
  // written. Codes as Open, -9 also for a bad kind or an empty name.
  int32_t AddRecord(std::string_view Name, std::string_view Data, uint32_t Kind);

  // The name as the directory stores it: cut to 31 characters, upper case.
  static std::string RecordName(std::string_view Name);

 private:
  std::string FileName_;
  TOpenModes OpenMode_ = opUpdate;
  uint32_t Signature_ = DefaultSignature;
  std::vector<TRecordEntry> Directory_;
  int64_t FileSize_ = 0;
  float Format1_ = 0.0f;
  float Format2_ = 0.0f;
};
