#include "world/Codec.h"

#include "platform/base/Bytes.h"
#include "platform/base/Numbers.h"

namespace {

// One field through the byte writer, as a byte string.
template <class Put>
std::string Field(Put put) {
  std::string b;
  bytes::StringWriter w(b);
  put(w);
  return b;
}

bytes::Reader In(std::string_view bin) { return bytes::Reader(bin.data(), bin.size()); }

}  // namespace

std::string Int16ToBin(int16_t value) {
  return Field([value](bytes::StringWriter& w) { w.I16(value); });
}

int16_t BinToInt16(std::string_view bin) { return bin.size() == 2 ? In(bin).I16() : 0; }

int32_t BinToInt32(std::string_view bin) { return bin.size() == 4 ? In(bin).I32() : 0; }

std::string SingleToBin(float value) {
  return Field([value](bytes::StringWriter& w) { w.F32(value); });
}

float BinToSingle(std::string_view bin) { return bin.size() == 4 ? In(bin).F32() : 0.0f; }

std::string Fixed100ToBin(float value) {
  // The product of the single and 100 is exact in double, so 1.239 (stored as
  // 1.2389999...) gives 123 and 0.7 (0.69999998...) gives 69.
  return Int16ToBin(int16_t(uint16_t(uint32_t(Trunc(double(value) * 100)))));
}

double BinToFixed100(std::string_view bin) { return bin.size() == 2 ? BinToInt16(bin) / 100.0 : 0.0; }

std::string ByteToBin(uint8_t value) { return std::string(1, char(value)); }

bool BinToBool(std::string_view bin) { return bin.size() == 1 && bin[0] != '\0'; }

void InitDataToStr() {}
void DoneDataToStr() {}

std::string TCodeConverter::PackString(std::string_view text) const {
  std::string field;
  field.reserve(text.size() + 2);
  field += kTextStart;
  for (char c : text) {
    if (c != kTextEnd) field += c;
  }
  field += kTextEnd;
  return field;
}

std::string TCodeConverter::PackInt16(int32_t value) const { return Int16ToBin(int16_t(uint16_t(uint32_t(value)))); }

std::string TCodeConverter::PackByte(int32_t value) const { return ByteToBin(uint8_t(uint32_t(value))); }

std::string TCodeConverter::PackBool(bool value) const { return ByteToBin(value ? 0xFF : 0x00); }

std::string TCodeConverter::PackSingle(double value) const { return SingleToBin(float(value)); }

std::string TCodeConverter::PackFixed100(double value) const { return Fixed100ToBin(float(value)); }

void TCodeConverter::ResetReader() {
  Position = 1;
  Buffer.clear();
}

std::string_view TCodeConverter::Take(int32_t size) {
  if (AtEnd() || Position < 1) return {};
  const size_t start = size_t(Position) - 1;
  Position = int32_t(int64_t(Position) + size > INT32_MAX ? INT32_MAX : Position + size);
  if (Buffer.size() - start < size_t(size)) return {};
  return std::string_view(Buffer).substr(start, size_t(size));
}

std::string TCodeConverter::ReadString() {
  std::string text;
  if (AtEnd() || Position < 1 || Buffer[size_t(Position) - 1] != kTextStart) return text;
  ++Position;
  // A text without its end mark runs to the end of the buffer; the position
  // then stands past the end.
  while (!AtEnd()) {
    const char c = Buffer[size_t(Position) - 1];
    if (c == kTextEnd) break;
    text += c;
    ++Position;
  }
  ++Position;
  return text;
}

int32_t TCodeConverter::ReadInt16() { return BinToInt16(Take(2)); }
int32_t TCodeConverter::ReadInt32() { return BinToInt32(Take(4)); }
uint8_t TCodeConverter::ReadByte() {
  const std::string_view b = Take(1);
  return b.size() == 1 ? uint8_t(b[0]) : 0;
}
bool TCodeConverter::ReadBool() { return BinToBool(Take(1)); }
double TCodeConverter::ReadSingle() { return BinToSingle(Take(4)); }
double TCodeConverter::ReadFixed100() { return BinToFixed100(Take(2)); }
