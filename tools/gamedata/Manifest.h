#pragma once
// data/manifest.tsv: one row per generated or shipped file of the game
// folder (a row may stand for a numbered series or for every skin). The
// generator takes every name and size from it, and the tests walk it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gamedata {

// "name key=value key="quoted value" ..."
struct Recipe {
  std::string Name;
  std::map<std::string, std::string> Args;

  std::string Get(const std::string& key, const std::string& fallback = "") const;
  double Num(const std::string& key, double fallback) const;
  // "r,g,b" in 0..255.
  bool Has(const std::string& key) const { return Args.count(key) != 0; }
};
Recipe ParseRecipe(const std::string& text);

struct ManifestRow {
  std::string Path;   // under the game folder, '/' separated, one file
  std::string Load;   // how the programs load it (see the manifest's head)
  int Width = 0, Height = 0;  // picture size
  double Seconds = 0;         // sound length
  int PatternWidth = 0, PatternHeight = 0;
  int TextureWidth = 0, TextureHeight = 0;
  int Count = 0;              // patterns
  std::string Look;           // alpha, alpha-add, add, inv, mul, key, opaque, or "-"
  std::vector<std::string> Checks;  // edge, tile, tilex, cycle
  Recipe Make;                // what the generator draws, synthesises or builds
  std::string Skin;           // the skin a {skin} row stands for
  int Index = 0;              // the number a [0001-0114] row stands for
  int Line = 0;               // in the manifest

  bool Check(const std::string& c) const;
  bool IsPicture() const { return Width > 0; }
  bool IsSound() const { return Seconds > 0; }
  // Made by the data generator (not copied text, not a font).
  bool Generated() const { return Make.Name != "copy" && Make.Name != "fontbake" && Make.Name != "dir"; }
};

// Reads the manifest, expanding series rows; skins come from the list given.
// Throws std::runtime_error naming the line on a malformed row.
std::vector<ManifestRow> ParseManifest(const std::string& text, const std::vector<std::string>& skins);
std::vector<ManifestRow> LoadManifest(const std::string& dataDir);
// The lines of a text file without blanks (skins.txt).
std::vector<std::string> ReadLines(const std::string& path);
bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace gamedata
