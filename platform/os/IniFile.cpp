#include "platform/os/IniFile.h"

#include <charconv>
#include <cstddef>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/os/Paths.h"

namespace os {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v);
}

}  // namespace

bool ParseInt32(std::string_view t, int32_t& out) {
  t = Trim(t);
  bool neg = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    neg = t[0] == '-';
    t.remove_prefix(1);
  }
  int base = 10;
  if (!t.empty() && t[0] == '$') {
    base = 16;
    t.remove_prefix(1);
  } else if (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t.remove_prefix(2);
  }
  if (t.empty()) return false;
  uint64_t v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v, base);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  if (base == 16 && !neg && v <= 0xFFFFFFFFull) {  // hex may name the full 32-bit pattern
    out = int32_t(uint32_t(v));
    return true;
  }
  if (neg ? v > 2147483648ull : v > 2147483647ull) return false;
  out = neg ? int32_t(-int64_t(v)) : int32_t(v);
  return true;
}

bool ParseFloat(std::string_view t, double& out) {
  t = Trim(t);
  if (t.empty()) return false;
  if (t[0] == '+') t.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string FormatFloat(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

IniFile::IniFile(std::string path, IniMode mode) : path_(std::move(path)), mode_(mode) {}

IniFile::Line IniFile::ParseLine(std::string text, std::string& section) {
  Line l;
  std::string_view t = Trim(text);
  if (!t.empty() && t[0] == '[') {
    size_t close = t.find(']');
    section = std::string(Trim(t.substr(1, close == std::string_view::npos ? t.npos : close - 1)));
    l.header = true;
    l.section = section;
  } else if (!t.empty() && t[0] != ';') {
    size_t eq = t.find('=');
    if (eq != std::string_view::npos && eq > 0) {
      l.section = section;
      l.key = std::string(Trim(t.substr(0, eq)));
      l.value = Unquote(Trim(t.substr(eq + 1)));
    }
  }
  l.text = std::move(text);
  return l;
}

void IniFile::Load(bool fresh) const {
  if (batch_ > 0) return;  // the batch's copy is what this object reads
  if (mode_ == IniMode::Snapshot && loaded_ && !fresh) return;
  // The resolved name is kept while it still names a file; a stat per access
  // is what lets every reader see every write at once.
  struct stat st {};
  if (resolved_.empty() || ::stat(resolved_.c_str(), &st) != 0) {
    resolved_ = ResolvePath(path_);
    if (::stat(resolved_.c_str(), &st) != 0) st.st_mtim.tv_sec = -1;
  }
  loaded_ = true;
  int64_t stamp = -1, size = -1;
  uint64_t inode = 0;
  if (st.st_mtim.tv_sec >= 0) {
    stamp = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    size = st.st_size;
    inode = st.st_ino;
  }
  if (stamp == stamp_ && size == size_ && inode == inode_) return;
  stamp_ = stamp;
  size_ = size;
  inode_ = inode;
  std::string text;
  if (stamp < 0 || !ReadFile(resolved_, text)) text.clear();
  Parse(text);
}

void IniFile::Parse(const std::string& text) const {
  lines_.clear();
  indexed_ = false;
  if (text.empty()) return;
  eol_ = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::string section;
  for (auto& raw : SplitLines(text)) lines_.push_back(ParseLine(std::move(raw), section));
}

void IniFile::Index() const {
  if (indexed_) return;
  index_.clear();
  sectionSet_.clear();
  sections_.clear();
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    if (l.header) {
      if (sectionSet_.insert(UpperCase(l.section)).second) sections_.push_back(l.section);
    } else if (!l.key.empty()) {
      index_.emplace(IndexKey(l.section, l.key), i);  // first entry wins
    }
  }
  indexed_ = true;
}

std::string IniFile::IndexKey(std::string_view section, std::string_view key) {
  std::string k = UpperCase(section);
  k += '\0';
  k += UpperCase(key);
  return k;
}

bool IniFile::Save(const std::vector<Line>& lines) {
  std::string out;
  for (const auto& l : lines) {
    out += l.text;
    out += eol_;
  }
  if (!WriteFileAtomic(path_, out)) return false;
  ++rewrites_;
  return true;
}

void IniFile::Saved() {
  if (mode_ == IniMode::Live) stamp_ = -2;  // read it back on the next access
}

template <class Edit>
bool IniFile::Change(Edit&& edit) {
  if (batch_ > 0) {
    if (!backedUp_) {
      backup_ = lines_;
      backedUp_ = true;
    }
    if (edit(lines_)) {
      dirty_ = true;
      indexed_ = false;
    }
    return true;
  }
  Load(true);
  std::vector<Line> lines = lines_;
  if (!edit(lines)) return true;
  if (!Save(lines)) return false;
  lines_ = std::move(lines);
  indexed_ = false;
  Saved();
  return true;
}

IniFile::Batch IniFile::BeginBatch() {
  if (batch_ == 0) {
    Load(true);
    dirty_ = backedUp_ = false;
  }
  ++batch_;
  return Batch(*this);
}

bool IniFile::Batch::Commit() {
  IniFile* ini = ini_;
  ini_ = nullptr;
  return ini ? ini->EndBatch() : true;
}

bool IniFile::EndBatch() {
  if (--batch_ > 0) return true;
  bool ok = !dirty_ || Save(lines_);
  if (!ok) {
    lines_ = std::move(backup_);
    indexed_ = false;
  } else if (dirty_) {
    Saved();
  }
  backup_.clear();
  dirty_ = backedUp_ = false;
  return ok;
}

const IniFile::Line* IniFile::Find(std::string_view section, std::string_view key) const {
  Load();
  Index();
  auto it = index_.find(IndexKey(section, key));
  return it == index_.end() ? nullptr : &lines_[it->second];
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const Line* l = Find(section, key);
  return l ? l->value : std::string(def);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  const Line* l = Find(section, key);
  int32_t v;
  return (l && ParseInt32(l->value, v)) ? v : def;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
  const Line* l = Find(section, key);
  double v;
  return (l && ParseFloat(l->value, v)) ? v : def;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::SectionExists(std::string_view section) const {
  Load();
  Index();
  return sectionSet_.count(UpperCase(section)) != 0;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return Find(section, key) != nullptr;
}

std::vector<std::string> IniFile::ReadSections() const {
  Load();
  Index();
  return sections_;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  Load();
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (!l.header && !l.key.empty() && SameText(l.section, section)) out.push_back(l.key);
  return out;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Refuse what would read back as other lines, sections or keys.
  constexpr std::string_view kBreaks("\r\n\0", 3);
  for (std::string_view s : {section, key, value})
    if (s.find_first_of(kBreaks) != std::string_view::npos) return false;
  std::string current;
  const Line header = ParseLine("[" + std::string(section) + "]", current);
  if (!header.header || header.section != section) return false;
  const Line entry = ParseLine(std::string(key) + "=" + std::string(value), current);
  if (entry.key.empty() || entry.key != key) return false;
  return Change([&](std::vector<Line>& lines) {
    // Replace the first entry, or append after the section's last entry.
    std::ptrdiff_t last = -1;
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      auto& l = lines[i];
      if (l.header) {
        inSection = SameText(l.section, section);
        if (inSection) last = std::ptrdiff_t(i);
        continue;
      }
      if (!inSection) continue;
      if (!l.key.empty() && SameText(l.key, key)) {
        l = entry;
        return true;
      }
      if (!Trim(l.text).empty()) last = std::ptrdiff_t(i);
    }
    if (last >= 0) {
      lines.insert(lines.begin() + last + 1, entry);
    } else {
      lines.push_back(header);
      lines.push_back(entry);
    }
    return true;
  });
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  return WriteString(section, key, FormatFloat(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

bool IniFile::EraseSection(std::string_view section) {
  return Change([&](std::vector<Line>& lines) {
    size_t kept = 0;
    bool drop = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].header) drop = SameText(lines[i].section, section);
      if (drop) continue;
      if (kept != i) lines[kept] = std::move(lines[i]);
      ++kept;
    }
    bool changed = kept != lines.size();
    lines.resize(kept);
    return changed;
  });
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
  return Change([&](std::vector<Line>& lines) {
    size_t kept = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      if (!l.header && !l.key.empty() && SameText(l.section, section) && SameText(l.key, key)) continue;
      if (kept != i) lines[kept] = std::move(lines[i]);
      ++kept;
    }
    bool changed = kept != lines.size();
    lines.resize(kept);
    return changed;
  });
}

}  // namespace os
