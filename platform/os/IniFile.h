#pragma once
// INI files with the semantics of the Windows profile functions: sections and
// keys match case-insensitively, a missing or unparsable value gives the
// caller's default, every write goes to disk at once (through a temporary file
// and a rename), and lines the program does not know are kept in order.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace os {

class IniFile {
 public:
  explicit IniFile(std::string path);

  const std::string& FileName() const { return path_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
  double ReadFloat(std::string_view section, std::string_view key, double def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(std::string_view section) const;  // key names

  // Each returns false when the file could not be written; the file is then unchanged.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
  bool WriteFloat(std::string_view section, std::string_view key, double value);
  bool WriteBool(std::string_view section, std::string_view key, bool value);
  bool EraseSection(std::string_view section);
  bool DeleteKey(std::string_view section, std::string_view key);

 private:
  struct Line {
    std::string text;     // as in the file, without line end
    std::string section;  // for a header line: the section name
    std::string key;      // for a key line: the key; empty otherwise
    std::string value;    // for a key line: the value as read back
    bool header = false;
  };
  void Load() const;
  bool Save(const std::vector<Line>& lines) const;
  const Line* Find(std::string_view section, std::string_view key) const;

  static std::string IndexKey(std::string_view section, std::string_view key);

  std::string path_;
  mutable std::string resolved_;
  mutable std::vector<Line> lines_;
  mutable std::unordered_map<std::string, size_t> index_;  // section and key -> line
  mutable std::string eol_ = "\n";
  mutable int64_t stamp_ = -2;  // change stamp of the cached content
  mutable int64_t size_ = -2;
  mutable uint64_t inode_ = 0;
};

// Number parsing shared with other text settings: decimal with an optional
// sign, or hexadecimal after "$" or "0x"; false when anything else is there
// or the value leaves 32 bits.
bool ParseInt32(std::string_view text, int32_t& out);
// A finite decimal number with '.' as the separator.
bool ParseFloat(std::string_view text, double& out);
// Shortest text that reads back as the same double.
std::string FormatFloat(double v);

}  // namespace os
