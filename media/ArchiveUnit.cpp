#include "media/ArchiveUnit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "media/PixOps.h"
#include "platform/base/Bytes.h"
#include "platform/os/Paths.h"
#include "platform/pixels/Records.h"

namespace {

constexpr size_t kHeaderSize = 64;
constexpr size_t kEntrySize = 64;
// zlib cannot expand its input by more than about 1032 times; a larger claim
// is a damaged entry, not a record worth allocating for.
constexpr uint64_t kMaxRatio = 1032;

// A file opened for reading whose size is known, so every read can be checked
// against the end before anything is allocated for it.
class InFile {
 public:
  explicit InFile(const std::string& path) {
    f_ = std::fopen(os::ResolvePath(path).c_str(), "rb");
    if (f_ && std::fseek(f_, 0, SEEK_END) == 0) size_ = std::ftell(f_);
    if (size_ < 0 && f_) {
      std::fclose(f_);
      f_ = nullptr;
    }
  }
  ~InFile() {
    if (f_) std::fclose(f_);
  }
  InFile(const InFile&) = delete;
  InFile& operator=(const InFile&) = delete;

  bool IsOpen() const { return f_ != nullptr; }
  int64_t Size() const { return size_; }
  bool Fits(uint64_t offset, uint64_t length) const {
    return offset <= uint64_t(size_) && length <= uint64_t(size_) - offset;
  }
  bool ReadAt(uint64_t offset, void* dest, size_t length) {
    if (!f_ || !Fits(offset, length)) return false;
    if (std::fseek(f_, long(offset), SEEK_SET) != 0) return false;
    return std::fread(dest, 1, length, f_) == length;
  }

 private:
  std::FILE* f_ = nullptr;
  int64_t size_ = -1;
};

// One 64-byte directory entry (or its copy in front of the record).
TRecordEntry ParseEntry(const uint8_t (&p)[kEntrySize]) {
  bytes::Reader r(p, sizeof p);
  TRecordEntry e;
  const size_t len = std::min<size_t>(r.U8(), TRecordArchive::MaxNameLength);
  e.Name = r.Str(len);
  r.Seek(32);
  e.Kind = r.U32();
  e.DataOffset = r.U32();
  e.CRC = r.U32();
  e.StoredLength = r.U32();
  e.DecodedLength = r.U32();
  return e;
}

void PutEntry(bytes::Writer& w, const TRecordEntry& e) {
  const std::string_view name = std::string_view(e.Name).substr(0, TRecordArchive::MaxNameLength);
  const size_t start = w.Size();
  w.U8(uint8_t(name.size()));
  w.Write(name.data(), name.size());
  w.Zeros(start + 32 - w.Size());
  w.U32(e.Kind);
  w.U32(e.DataOffset);
  w.U32(e.CRC);
  w.U32(e.StoredLength);
  w.U32(e.DecodedLength);
  w.Zeros(start + kEntrySize - w.Size());
}

void PutHeader(bytes::Writer& w, uint32_t signature, uint32_t count, uint32_t directoryOffset) {
  w.U32(signature);
  w.F32(1.0f);
  w.F32(1.0f);
  w.U32(count);
  w.U32(directoryOffset);
  w.Zeros(kHeaderSize - 20);
}

bool WriteArchive(const std::string& path, const std::vector<uint8_t>& bytes) {
  return os::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

struct Header64 {
  uint32_t signature, count, directoryOffset;
  float format1, format2;
};

Header64 ParseHeader(const uint8_t (&p)[kHeaderSize]) {
  bytes::Reader r(p, sizeof p);
  Header64 h{};
  h.signature = r.U32();
  h.format1 = r.F32();
  h.format2 = r.F32();
  h.count = r.U32();
  h.directoryOffset = r.U32();
  return h;
}

bool SameEntry(const TRecordEntry& a, const TRecordEntry& b) {
  return a.Name == b.Name && a.Kind == b.Kind && a.CRC == b.CRC && a.StoredLength == b.StoredLength &&
         a.DecodedLength == b.DecodedLength;
}

// The whole directory, each entry checked to lie in the file. -8 otherwise.
int32_t LoadDirectory(InFile& file, uint32_t signature, Header64& header, std::vector<TRecordEntry>& dir) {
  dir.clear();
  if (!file.IsOpen()) return -8;
  uint8_t h[kHeaderSize];
  if (!file.ReadAt(0, h, sizeof h)) return -8;
  header = ParseHeader(h);
  if (header.signature != signature) return -1;
  if (!file.Fits(header.directoryOffset, uint64_t(header.count) * kEntrySize)) return -8;
  dir.reserve(header.count);
  for (uint32_t i = 0; i < header.count; ++i) {
    uint8_t e[kEntrySize];
    if (!file.ReadAt(uint64_t(header.directoryOffset) + uint64_t(i) * kEntrySize, e, sizeof e)) return -8;
    dir.push_back(ParseEntry(e));
  }
  return 0;
}

}  // namespace

std::string TRecordArchive::RecordName(std::string_view Name) {
  return os::UpperCase(Name.substr(0, MaxNameLength));
}

int32_t TRecordArchive::Open() {
  switch (OpenMode_) {
    case opUpdate:
      return os::FileExists(FileName_) ? ReadDirectory() : CreateArchive();
    case opOverwrite:
      return CreateArchive();
    case opReadOnly:
      return ReadDirectory();
  }
  return -9;
}

int32_t TRecordArchive::CreateArchive() {
  Directory_.clear();
  FileSize_ = 0;
  std::vector<uint8_t> header;
  bytes::Writer w(header);
  PutHeader(w, Signature_, 0, kHeaderSize);
  if (!WriteArchive(FileName_, header)) return -9;
  FileSize_ = kHeaderSize;
  Format1_ = Format2_ = 1.0f;
  return 0;
}

int32_t TRecordArchive::ReadDirectory() {
  Directory_.clear();
  InFile file(FileName_);
  Header64 header{};
  std::vector<TRecordEntry> dir;
  int32_t rc = LoadDirectory(file, Signature_, header, dir);
  if (rc != 0) return rc;
  Directory_ = std::move(dir);
  FileSize_ = file.Size();
  Format1_ = header.format1;
  Format2_ = header.format2;
  return 0;
}

int32_t TRecordArchive::ReadRecord(std::string_view Name, std::vector<uint8_t>& Buffer, uint32_t& Size,
                                   uint32_t& Kind) const {
  Buffer.clear();
  Size = 0;
  const std::string name = RecordName(Name);
  if (!LoadPixOps()) return -3;

  InFile file(FileName_);
  if (!file.IsOpen()) return -8;
  uint8_t h[kHeaderSize];
  if (!file.ReadAt(0, h, sizeof h)) return -11;
  const Header64 header = ParseHeader(h);
  if (header.signature != Signature_) return -1;
  if (header.format2 > 1.0f) return -4;

  // Entries one by one until the name matches; a directory that runs past the
  // end of the file stops the search there.
  TRecordEntry entry;
  bool found = false;
  for (uint32_t i = 0; i < header.count && !found; ++i) {
    uint8_t e[kEntrySize];
    if (!file.ReadAt(uint64_t(header.directoryOffset) + uint64_t(i) * kEntrySize, e, sizeof e)) return -8;
    entry = ParseEntry(e);
    found = os::UpperCase(entry.Name) == name;
  }
  if (!found) return -5;

  uint8_t c[kEntrySize];
  if (!file.ReadAt(entry.DataOffset, c, sizeof c)) return -8;
  TRecordEntry copy = ParseEntry(c);
  if (copy.Name != name || !SameEntry(copy, entry)) return -6;

  Kind = entry.Kind & 0xFF;
  if (entry.StoredLength < kEntrySize) return -8;
  const uint64_t payloadLength = entry.StoredLength - kEntrySize;
  if (!file.Fits(uint64_t(entry.DataOffset) + kEntrySize, payloadLength)) return -8;
  if (entry.DecodedLength > MaxDecodedLength || entry.DecodedLength > payloadLength * kMaxRatio + kEntrySize)
    return -8;

  std::vector<uint8_t> payload(payloadLength);
  if (!file.ReadAt(uint64_t(entry.DataOffset) + kEntrySize, payload.data(), payload.size())) return -8;

  // One spare byte keeps the destination a real pointer for an empty record.
  std::vector<uint8_t> out(size_t(entry.DecodedLength) + 1);
  size_t decoded = 0;
  // A payload the decoder cannot take yields no record bytes: it fails the check.
  if (!pix::DecodeBlock(payload.data(), payload.size(), uint8_t(Kind), out.data(), entry.DecodedLength, decoded))
    return -7;
  if (pix::Crc32(out.data(), decoded) != entry.CRC) return -7;
  out.resize(decoded);
  Buffer = std::move(out);
  Size = uint32_t(decoded);
  return 0;
}

int32_t TRecordArchive::ReadRecordByName(std::string_view Name, std::vector<uint8_t>& Buffer,
                                         uint32_t& Size) const {
  uint32_t kind = 0;
  return ReadRecord(Name.substr(0, MaxNameLength), Buffer, Size, kind);
}

int32_t TRecordArchive::AddRecord(std::string_view Name, std::string_view Data, uint32_t Kind) {
  const std::string name = RecordName(Name);
  if (name.empty() || Kind > 1 || Data.size() > MaxDecodedLength) return -9;
  if (OpenMode_ == opReadOnly) return -9;

  // The records kept, each as its entry and its raw payload; a record of the
  // same name is replaced where it stood.
  std::vector<std::pair<TRecordEntry, std::string>> records;
  size_t place = SIZE_MAX;
  if (os::FileExists(FileName_)) {
    InFile file(FileName_);
    Header64 header{};
    std::vector<TRecordEntry> dir;
    int32_t rc = LoadDirectory(file, Signature_, header, dir);
    if (rc != 0) return rc;
    for (TRecordEntry& e : dir) {
      if (RecordName(e.Name) == name) {
        if (place == SIZE_MAX) place = records.size();
        continue;
      }
      if (e.StoredLength < kEntrySize || !file.Fits(e.DataOffset, e.StoredLength)) return -8;
      std::string payload(e.StoredLength - kEntrySize, '\0');
      if (!file.ReadAt(uint64_t(e.DataOffset) + kEntrySize, payload.data(), payload.size())) return -8;
      records.emplace_back(std::move(e), std::move(payload));
    }
  }

  std::string encoded;
  if (!pix::EncodeBlock(Data, uint8_t(Kind), encoded)) return -9;
  if (encoded.size() > UINT32_MAX - kEntrySize) return -9;
  TRecordEntry added;
  added.Name = name;
  added.Kind = Kind;
  added.CRC = pix::Crc32(Data.data(), Data.size());
  added.StoredLength = uint32_t(kEntrySize + encoded.size());
  added.DecodedLength = uint32_t(Data.size());
  if (place > records.size()) place = records.size();
  records.emplace(records.begin() + long(place), std::move(added), std::move(encoded));

  // Header, directory, then the records in directory order.
  uint64_t offset = kHeaderSize + uint64_t(records.size()) * kEntrySize;
  for (auto& [entry, payload] : records) {
    if (offset > UINT32_MAX) return -9;
    entry.DataOffset = uint32_t(offset);
    offset += kEntrySize + payload.size();
  }
  if (offset > UINT32_MAX) return -9;

  std::vector<uint8_t> out;
  out.reserve(size_t(offset));
  bytes::Writer w(out);
  PutHeader(w, Signature_, uint32_t(records.size()), kHeaderSize);
  for (const auto& r : records) PutEntry(w, r.first);
  for (const auto& [entry, payload] : records) {
    PutEntry(w, entry);
    w.Str(payload);
  }
  if (!WriteArchive(FileName_, out)) return -9;

  Directory_.clear();
  for (auto& r : records) Directory_.push_back(std::move(r.first));
  FileSize_ = int64_t(out.size());
  Format1_ = Format2_ = 1.0f;
  return 0;
}
