#pragma once
// INI files with the semantics of the Windows profile functions: sections and
// keys match case-insensitively, a missing or unparsable value gives the
// caller's default, every write outside a batch goes to disk at once (through a
// temporary file and a rename), and lines the program does not know are kept
// in order.
//
// A Live file looks at the disk on every access, so every reader sees every
// write at once. A Snapshot file is read once, at first use, and never looked
// at again; it is meant for files that are loaded and then only read, such as
// files a server sends. A write or batch on a Snapshot file works as on a Live
// one (it starts from the file as it is on disk) and the snapshot becomes the
// written content.
//
// Writes refuse text that would read back as something else: CR, LF or NUL
// anywhere, a section name with ']' or surrounding blanks, a key that is
// empty, has surrounding blanks, holds '=' or starts with '[' or ';'.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace os {

enum class IniMode { Live, Snapshot };

class IniFile {
 public:
  explicit IniFile(std::string path, IniMode mode = IniMode::Live);

  const std::string& FileName() const { return path_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
  double ReadFloat(std::string_view section, std::string_view key, double def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> ReadSections() const;  // in file order, each name once
  std::vector<std::string> ReadSection(std::string_view section) const;  // key names

  // Each returns false when the text is refused or the file could not be
  // written; the file is then unchanged.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
  bool WriteFloat(std::string_view section, std::string_view key, double value);
  bool WriteBool(std::string_view section, std::string_view key, bool value);
  bool EraseSection(std::string_view section);
  bool DeleteKey(std::string_view section, std::string_view key);

  // While a batch is open, writes change only this object's copy (its reads
  // see them, the disk is not looked at) and the file is rewritten once when
  // the batch ends. A batch opened inside another joins the outer one.
  class Batch {
   public:
    Batch(Batch&& other) noexcept : ini_(other.ini_) { other.ini_ = nullptr; }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    Batch& operator=(Batch&&) = delete;
    ~Batch() { Commit(); }
    // Ends the batch and writes its changes. False when the file could not be
    // written: the file is then unchanged and the batched changes are dropped.
    // Ending an inner batch, or ending one twice, writes nothing and gives true.
    bool Commit();

   private:
    friend class IniFile;
    explicit Batch(IniFile& ini) : ini_(&ini) {}
    IniFile* ini_;
  };
  [[nodiscard]] Batch BeginBatch();

  // How many times this object has rewritten the file.
  uint64_t Rewrites() const { return rewrites_; }

 private:
  struct Line {
    std::string text;     // as in the file, without line end
    std::string section;  // for a header line: the section name
    std::string key;      // for a key line: the key; empty otherwise
    std::string value;    // for a key line: the value as read back
    bool header = false;
  };
  static Line ParseLine(std::string text, std::string& section);
  void Load(bool fresh = false) const;
  void Parse(const std::string& text) const;
  void Index() const;
  bool Save(const std::vector<Line>& lines);
  void Saved();
  template <class Edit>
  bool Change(Edit&& edit);
  bool EndBatch();
  const Line* Find(std::string_view section, std::string_view key) const;

  static std::string IndexKey(std::string_view section, std::string_view key);

  std::string path_;
  IniMode mode_;
  mutable std::string resolved_;
  mutable std::vector<Line> lines_;
  mutable std::string eol_ = "\n";
  mutable bool loaded_ = false;  // a snapshot has been read
  mutable int64_t stamp_ = -2;   // change stamp of the cached content
  mutable int64_t size_ = -2;
  mutable uint64_t inode_ = 0;
  // Built from lines_ on first need after a change.
  mutable bool indexed_ = false;
  mutable std::unordered_map<std::string, size_t> index_;  // section and key -> line
  mutable std::unordered_set<std::string> sectionSet_;     // upper-case names
  mutable std::vector<std::string> sections_;              // first spelling, file order
  int batch_ = 0;  // open batches
  bool dirty_ = false;
  bool backedUp_ = false;
  std::vector<Line> backup_;  // lines before the first batched change
  uint64_t rewrites_ = 0;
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
