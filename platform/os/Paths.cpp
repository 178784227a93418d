#include "platform/os/Paths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool Exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec)) || fs::exists(p, ec);
}

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

bool WildcardMatch(std::string_view p, std::string_view n) {
  size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || Lower(p[pi]) == Lower(n[ni]))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

std::string ResolvePath(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p.empty() || Exists(p)) return p;

  std::string out;
  size_t pos = 0;
  if (p[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool resolving = true;
  while (pos <= p.size()) {
    size_t next = p.find('/', pos);
    if (next == std::string::npos) next = p.size();
    std::string comp = p.substr(pos, next - pos);
    pos = next + 1;
    if (comp.empty()) continue;
    std::string base = out.empty() ? "." : out;
    std::string candidate = out.empty() ? comp : (out.back() == '/' ? out + comp : out + "/" + comp);
    if (resolving && comp != "." && comp != ".." && !Exists(candidate)) {
      std::error_code ec;
      bool found = false;
      std::vector<std::string> names;
      for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
      std::sort(names.begin(), names.end());  // stable choice when several match
      for (const auto& name : names)
        if (SameText(name, comp)) {
          candidate = out.empty() ? name : (out.back() == '/' ? out + name : out + "/" + name);
          found = true;
          break;
        }
      if (!found) resolving = false;
    }
    out = candidate;
  }
  if (!p.empty() && p.back() == '/' && (out.empty() || out.back() != '/')) out += '/';
  return out;
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name)
    if (c < 32 || c == 127 || c == '/' || c == '\\') return false;
  return true;
}

bool FileExists(std::string_view path) {
  std::error_code ec;
  return fs::is_regular_file(ResolvePath(path), ec);
}

bool FolderExists(std::string_view path) {
  std::error_code ec;
  return fs::is_directory(ResolvePath(path), ec);
}

bool DeleteFile(std::string_view path) {
  std::error_code ec;
  return fs::remove(ResolvePath(path), ec);
}

bool CreateFolder(std::string_view path) {
  std::error_code ec;
  std::string p = ResolvePath(path);
  fs::create_directories(p, ec);
  return fs::is_directory(p, ec);
}

int64_t FileSize(std::string_view path) {
  std::error_code ec;
  auto s = fs::file_size(ResolvePath(path), ec);
  return ec ? -1 : int64_t(s);
}

bool ReadFile(std::string_view path, std::string& out) {
  std::ifstream f(ResolvePath(path), std::ios::binary);
  if (!f) return false;
  std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) return false;
  out = std::move(data);
  return true;
}

bool WriteFileAtomic(std::string_view path, std::string_view bytes) {
  std::string target = ResolvePath(path);
  fs::path t(target);
  std::string dir = t.has_parent_path() ? t.parent_path().string() : ".";
  std::string tmp = dir + "/." + t.filename().string() + ".tmp" + std::to_string(::getpid());
  {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(::fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

std::vector<std::string> ListFolder(std::string_view path, ListKind kind, std::string_view pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(ResolvePath(path), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    bool dir = it->is_directory(e2);
    if ((kind == ListKind::Folders) != dir) continue;
    std::string name = it->path().filename().string();
    if (WildcardMatch(pattern, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (Lower(a[i]) != Lower(b[i])) return (unsigned char)Lower(a[i]) < (unsigned char)Lower(b[i]);
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
  });
  return names;
}

std::vector<std::string> SplitLines(std::string_view text) {
  if (text.size() >= 3 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB &&
      (unsigned char)text[2] == 0xBF)
    text.remove_prefix(3);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

void EnterExecutableFolder(const char* program) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec || bin.empty()) return;
  const fs::path here = fs::current_path(ec);
  if (!ec && fs::equivalent(here, bin, ec)) return;
  fs::current_path(bin, ec);
  if (ec) std::fprintf(stderr, "%s: cannot change to %s: %s\n", program, bin.c_str(), ec.message().c_str());
}

}  // namespace os
