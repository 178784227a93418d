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

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

void IniFile::Load() const {
  // The resolved name is kept while it still names a file; a stat per access
  // is what lets every reader see every write at once.
  struct stat st {};
  if (resolved_.empty() || ::stat(resolved_.c_str(), &st) != 0) {
    resolved_ = ResolvePath(path_);
    if (::stat(resolved_.c_str(), &st) != 0) st.st_mtim.tv_sec = -1;
  }
  const std::string& resolved = resolved_;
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
  lines_.clear();
  index_.clear();
  std::string text;
  if (stamp < 0 || !ReadFile(resolved, text)) return;
  eol_ = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::string section;
  for (auto& raw : SplitLines(text)) {
    Line l;
    l.text = raw;
    std::string_view t = Trim(raw);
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
    lines_.push_back(std::move(l));
  }
  for (size_t i = lines_.size(); i-- > 0;) {
    const Line& l = lines_[i];
    if (!l.header && !l.key.empty()) index_[IndexKey(l.section, l.key)] = i;  // first entry wins
  }
}

std::string IniFile::IndexKey(std::string_view section, std::string_view key) {
  std::string k = UpperCase(section);
  k += '\0';
  k += UpperCase(key);
  return k;
}

bool IniFile::Save(const std::vector<Line>& lines) const {
  std::string out;
  for (const auto& l : lines) {
    out += l.text;
    out += eol_;
  }
  if (!WriteFileAtomic(path_, out)) return false;
  stamp_ = -2;  // read it back on the next access
  return true;
}

const IniFile::Line* IniFile::Find(std::string_view section, std::string_view key) const {
  Load();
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
  for (const auto& l : lines_)
    if (l.header && SameText(l.section, section)) return true;
  return false;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return Find(section, key) != nullptr;
}

std::vector<std::string> IniFile::ReadSections() const {
  Load();
  std::vector<std::string> out;
  for (const auto& l : lines_) {
    if (!l.header) continue;
    bool seen = false;
    for (const auto& s : out) seen = seen || SameText(s, l.section);
    if (!seen) out.push_back(l.section);
  }
  return out;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  Load();
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (!l.header && !l.key.empty() && SameText(l.section, section)) out.push_back(l.key);
  return out;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Load();
  std::vector<Line> lines = lines_;
  Line nl;
  nl.section = std::string(section);
  nl.key = std::string(key);
  nl.value = std::string(value);
  nl.text = nl.key + "=" + nl.value;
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
      l = nl;
      return Save(lines);
    }
    if (!Trim(l.text).empty()) last = std::ptrdiff_t(i);
  }
  if (last >= 0) {
    lines.insert(lines.begin() + last + 1, nl);
  } else {
    Line h;
    h.header = true;
    h.section = std::string(section);
    h.text = "[" + h.section + "]";
    lines.push_back(h);
    lines.push_back(nl);
  }
  return Save(lines);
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
  Load();
  std::vector<Line> lines;
  bool drop = false, changed = false;
  for (const auto& l : lines_) {
    if (l.header) drop = SameText(l.section, section);
    if (drop) {
      changed = true;
      continue;
    }
    lines.push_back(l);
  }
  return changed ? Save(lines) : true;
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
  Load();
  std::vector<Line> lines;
  bool changed = false;
  for (const auto& l : lines_) {
    if (!l.header && !l.key.empty() && SameText(l.section, section) && SameText(l.key, key)) {
      changed = true;
      continue;
    }
    lines.push_back(l);
  }
  return changed ? Save(lines) : true;
}

}  // namespace os
