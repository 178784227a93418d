#include "tools/gamedata/Manifest.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gamedata {

std::string Recipe::Get(const std::string& key, const std::string& fallback) const {
  auto it = Args.find(key);
  return it == Args.end() ? fallback : it->second;
}

double Recipe::Num(const std::string& key, double fallback) const {
  auto it = Args.find(key);
  if (it == Args.end()) return fallback;
  try {
    return std::stod(it->second);
  } catch (...) {
    return fallback;
  }
}

Recipe ParseRecipe(const std::string& text) {
  Recipe r;
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  skip();
  while (i < text.size() && text[i] != ' ') r.Name += text[i++];
  for (;;) {
    skip();
    if (i >= text.size()) break;
    std::string key, value;
    while (i < text.size() && text[i] != '=' && text[i] != ' ') key += text[i++];
    if (i < text.size() && text[i] == '=') {
      ++i;
      if (i < text.size() && text[i] == '"') {
        ++i;
        while (i < text.size() && text[i] != '"') value += text[i++];
        if (i < text.size()) ++i;
      } else {
        while (i < text.size() && text[i] != ' ') value += text[i++];
      }
    }
    r.Args[key] = value;
  }
  return r;
}

bool ManifestRow::Check(const std::string& c) const {
  for (const auto& x : Checks)
    if (x == c) return true;
  return false;
}

namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// "WxH" or "-".
bool Size(const std::string& s, int& w, int& h) {
  if (s == "-" || s.empty()) return true;
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  try {
    w = std::stoi(s.substr(0, x));
    h = std::stoi(s.substr(x + 1));
  } catch (...) {
    return false;
  }
  return w > 0 && h > 0;
}

void Fail(int line, const std::string& why) {
  throw std::runtime_error("manifest line " + std::to_string(line) + ": " + why);
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

}  // namespace

std::vector<ManifestRow> ParseManifest(const std::string& text, const std::vector<std::string>& skins) {
  std::vector<ManifestRow> rows;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() != 9) Fail(number, "expected 9 tab-separated fields, found " + std::to_string(f.size()));
    ManifestRow r;
    r.Line = number;
    r.Path = f[0];
    r.Load = f[1];
    if (f[2].size() > 1 && f[2].back() == 's') {
      try {
        r.Seconds = std::stod(f[2].substr(0, f[2].size() - 1));
      } catch (...) {
        Fail(number, "bad length " + f[2]);
      }
    } else if (!Size(f[2], r.Width, r.Height)) {
      Fail(number, "bad size " + f[2]);
    }
    if (!Size(f[3], r.PatternWidth, r.PatternHeight)) Fail(number, "bad pattern " + f[3]);
    if (!Size(f[4], r.TextureWidth, r.TextureHeight)) Fail(number, "bad texture " + f[4]);
    if (f[5] != "-") {
      try {
        r.Count = std::stoi(f[5]);
      } catch (...) {
        Fail(number, "bad count " + f[5]);
      }
    }
    r.Look = f[6];
    if (f[7] != "-") r.Checks = Split(f[7], ',');
    r.Make = ParseRecipe(f[8]);
    if (r.Make.Name.empty()) Fail(number, "no recipe");

    // Series: every skin, and numbered files "[0001-0114]".
    std::vector<ManifestRow> expanded;
    if (r.Path.find("{skin}") != std::string::npos) {
      for (const auto& s : skins) {
        ManifestRow e = r;
        e.Path = Replace(r.Path, "{skin}", s);
        e.Skin = s;
        expanded.push_back(e);
      }
    } else {
      expanded.push_back(r);
    }
    for (auto& e : expanded) {
      const size_t open = e.Path.find('['), close = e.Path.find(']');
      if (open == std::string::npos) {
        rows.push_back(e);
        continue;
      }
      const std::string range = e.Path.substr(open + 1, close - open - 1);
      const size_t dash = range.find('-');
      if (close == std::string::npos || dash == std::string::npos) Fail(number, "bad series " + e.Path);
      const int first = std::stoi(range.substr(0, dash)), last = std::stoi(range.substr(dash + 1));
      const int digits = int(dash);
      for (int n = first; n <= last; ++n) {
        ManifestRow s = e;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", digits, n);
        s.Path = e.Path.substr(0, open) + buf + e.Path.substr(close + 1);
        s.Index = n;
        rows.push_back(s);
      }
    }
  }
  return rows;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  out = s.str();
  return true;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::string text;
  std::vector<std::string> out;
  if (!ReadWholeFile(path, text)) return out;
  for (auto& l : Split(text, '\n')) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty()) out.push_back(l);
  }
  return out;
}

std::vector<ManifestRow> LoadManifest(const std::string& dataDir) {
  std::string text;
  if (!ReadWholeFile(dataDir + "/manifest.tsv", text)) throw std::runtime_error("cannot read " + dataDir + "/manifest.tsv");
  return ParseManifest(text, ReadLines(dataDir + "/Characters/skins.txt"));
}

}  // namespace gamedata
