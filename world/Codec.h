#pragma once
// The byte form of every field of the game protocol. Byte strings are
// std::string holding any byte values; multi-byte values are little-endian,
// floats IEEE single precision.
#include <cstdint>
#include <string>
#include <string_view>

// Value conversions: one value to a byte string of the field's exact length
// and back; a string of any other length converts to 0 (False).
std::string Int16ToBin(int16_t value);
int16_t BinToInt16(std::string_view bin);
int32_t BinToInt32(std::string_view bin);
std::string SingleToBin(float value);
float BinToSingle(std::string_view bin);
// Trunc(value * 100) toward zero, kept to its low 16 bits: values beyond
// +-327.67 wrap (400 reads back as -255.36), as peers send and expect them.
std::string Fixed100ToBin(float value);
double BinToFixed100(std::string_view bin);
std::string ByteToBin(uint8_t value);
bool BinToBool(std::string_view bin);

// The conversions need no scratch memory here; kept so that start-up and
// shutdown read as they always have.
void InitDataToStr();
void DoneDataToStr();

// Field writers, and the reader that walks a received buffer field by field.
// Buffer and Position are public: the stream readers assign the received
// bytes and may move the position themselves.
class TCodeConverter {
 public:
  std::string Buffer;
  int32_t Position = 1;  // 1-based index of the next byte to read

  // 0x01, the text, 0xFF. A 0xFF inside the text would end the field early
  // and let the rest pass for further fields, so it is left out.
  std::string PackString(std::string_view text) const;
  std::string PackInt16(int32_t value) const;
  std::string PackByte(int32_t value) const;
  std::string PackBool(bool value) const;
  std::string PackSingle(double value) const;
  std::string PackFixed100(double value) const;

  void ResetReader();
  bool AtEnd() const { return int64_t(Buffer.size()) < int64_t(Position); }

  // At the end each read gives 0, False or the empty text and leaves the
  // position alone. A fixed-size field cut short by the end of the buffer
  // also gives 0 and moves the position past the end.
  std::string ReadString();
  int32_t ReadInt16();
  int32_t ReadInt32();
  uint8_t ReadByte();
  bool ReadBool();
  double ReadSingle();
  double ReadFixed100();

 private:
  // The next `size` bytes, advancing; empty when the field does not start
  // inside the buffer (position kept) or is cut short (position moved on).
  std::string_view Take(int32_t size);
};

// The field that marks text start and end.
constexpr char kTextStart = '\x01';
constexpr char kTextEnd = '\xFF';
