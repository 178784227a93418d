#include "editor/core/MapEditor.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "editor/core/EditorMath.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"

namespace tessel {

namespace {

constexpr const char* kMapFiles[] = {"image.bmp", "minimap.bmp", "info.txt", "map.ini", "map.kav3"};

std::string Section(const char* prefix, size_t n) { return prefix + std::to_string(n); }

// A relative folder of plain names ("Editor/Template" or "Editor\Template").
bool IsFolderName(const std::string& name) {
  if (name.empty()) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (!os::IsPlainName(std::string_view(name).substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

// A name the user may give a map: one plain name, never the unsaved-map name.
bool IsMapName(const std::string& name) { return os::IsPlainName(name) && name != kNoName; }

// n of a section "<prefix><n>" with n written as the game writes it (no
// sign, no leading zero); a number too large for any list counts as huge.
std::optional<size_t> SectionNumber(std::string_view section, std::string_view prefix) {
  if (section.size() <= prefix.size() || !os::SameText(section.substr(0, prefix.size()), prefix)) return std::nullopt;
  const std::string_view n = section.substr(prefix.size());
  if (n.size() > 1 && n[0] == '0') return std::nullopt;
  if (!std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  size_t v = 0;
  const auto r = std::from_chars(n.data(), n.data() + n.size(), v);
  return r.ec == std::errc() ? v : SIZE_MAX;
}

// The changes a save makes to "map.ini", worked out while the file is only
// read (each lookup then costs no scan of the file), then applied in one
// batch. Keys that already hold their value are left alone, so a save
// rewrites the file only when something changed.
class TIniPlan {
 public:
  explicit TIniPlan(const os::IniFile& ini) : ini_(ini) {}

  void Set(const std::string& section, const std::string& key, const std::string& value) {
    // No value holds a line break, so this default means "missing".
    if (ini_.ReadString(section, key, "\n") != value) ops_.push_back({Op::Write, section, key, value});
  }
  void Set(const std::string& section, const std::string& key, int32_t value) {
    Set(section, key, std::to_string(value));
  }
  void Erase(const std::string& section) {
    if (ini_.SectionExists(section)) ops_.push_back({Op::Erase, section, {}, {}});
  }
  void Remove(const std::string& section, const std::string& key) {
    if (ini_.ValueExists(section, key)) ops_.push_back({Op::Remove, section, key, {}});
  }

  void Apply(os::IniFile& ini) const {
    for (const Op& op : ops_) {
      switch (op.kind) {
        case Op::Write: ini.WriteString(op.section, op.key, op.value); break;
        case Op::Erase: ini.EraseSection(op.section); break;
        case Op::Remove: ini.DeleteKey(op.section, op.key); break;
      }
    }
  }

 private:
  struct Op {
    enum Kind { Write, Erase, Remove } kind;
    std::string section, key, value;
  };
  const os::IniFile& ini_;
  std::vector<Op> ops_;
};

// Names written to "map.ini" go into paths when the game reads them back.
bool CheckName(const std::string& name, const char* what, std::string& error) {
  if (name.empty() || os::IsPlainName(name)) return true;
  error = std::string("the ") + what + " name \"" + name + "\" is not a plain name";
  return false;
}

}  // namespace

bool TAtomicFileWriter::WriteFile(const std::string& path, std::string_view bytes) {
  return os::WriteFileAtomic(path, bytes);
}

TMapEditor::TMapEditor(TEditorUi& ui, TAssets assets) : Assets(std::move(assets)), ui_(ui) {}

std::string TMapEditor::Caption() const { return std::string(kEditorTitle) + " - " + Doc.MapName; }

std::string TMapEditor::MapFolder(const std::string& name) const { return Assets.DataPath("Maps/" + name); }

void TMapEditor::Error(const std::string& text) {
  ui_.ShowMessage(text, kEditorTitle, TMsgIcon::Error, TMsgButtons::Ok);
}

bool TMapEditor::LoadMapIni(const std::string& name, TMapDocument& doc) const {
  const std::string path = MapFolder(name) + "/map.ini";
  if (!os::FileExists(path)) return false;
  const os::IniFile ini(path, os::IniMode::Snapshot);
  auto plain = [&](const std::string& value, const char* what) {
    std::string reason;
    if (!CheckName(value, what, reason)) throw TEditorError(path + ": " + reason);
  };

  doc.GroundTexture = ini.ReadString("Texture", "name", "");
  plain(doc.GroundTexture, "texture");
  if (!doc.GroundTexture.empty() && Assets.Device) {
    // A missing or unreadable picture leaves the ground untextured.
    // (The picture loader falls back to the name with ".jpg".)
    const std::string file = Assets.DataPath("Texture/terrain/" + doc.GroundTexture);
    const size_t dot = doc.GroundTexture.rfind('.');
    const std::string jpg = Assets.DataPath("Texture/terrain/" + doc.GroundTexture.substr(0, dot) + ".jpg");
    if (os::FileExists(file) || os::FileExists(jpg)) {
      try {
        doc.GroundImage->LoadFromFile(Assets.Device, file, 64, 64, 64, 64, D3DFMT_R5G6B5);
      } catch (const EImageError&) {
      }
    }
  }

  doc.Storm = ini.ReadBool("Weather", "storm", false);
  const uint32_t red = uint32_t(ini.ReadInteger("Ambient", "red", 255));
  const uint32_t green = uint32_t(ini.ReadInteger("Ambient", "green", 255));
  const uint32_t blue = uint32_t(ini.ReadInteger("Ambient", "blue", 255));
  doc.AmbientColor = int32_t(red + 256u * green + 65536u * blue);

  // Sections with gaps fill the slots in section order, as the game reads them.
  doc.LightCount = 0;
  for (size_t n = 0; n < size_t(kMaxLights); ++n) {
    const std::string sec = Section("Light_", n);
    if (!ini.SectionExists(sec)) continue;
    TMapLight& light = doc.MapLights[size_t(doc.LightCount++)];
    light.Name = ini.ReadString(sec, "name", "");
    plain(light.Name, "light");
    light.X = ini.ReadInteger(sec, "xpos", 0);
    light.Y = ini.ReadInteger(sec, "ypos", 0);
    if (light.Name.empty()) continue;
    // A light whose pictures are missing stays in the map.
    const std::string folder = "Texture/Light/Custom/" + light.Name;
    try {
      LoadLightBitmap(light.Normal, Assets.DataPath(folder + "/norm.bmp"));
    } catch (const EImageError&) {
    }
    try {
      LoadLightBitmap(light.Nocto, Assets.DataPath(folder + "/nocto.bmp"));
    } catch (const EImageError&) {
    }
  }

  doc.FlagBases = {ini.ReadInteger("RedFlagBase", "xpos", 0), ini.ReadInteger("RedFlagBase", "ypos", 0),
                   ini.ReadInteger("BlueFlagBase", "xpos", 0), ini.ReadInteger("BlueFlagBase", "ypos", 0)};

  for (size_t n = 0; n < size_t(kPowerUpSlots); ++n) {
    const std::string sec = Section("PowerUp_", n);
    TPowerUpSlot& slot = doc.PowerUps[n];
    if (ini.SectionExists(sec))
      slot = {ini.ReadInteger(sec, "xpos", 0), ini.ReadInteger(sec, "ypos", 0), ini.ReadInteger(sec, "type", 0), true};
    else
      slot = {0, 0, puEmpty, true};
  }

  doc.SpawnPoints.clear();
  for (size_t n = 0;; ++n) {
    const std::string sec = Section("SpawnPt_", n);
    if (!ini.SectionExists(sec)) break;
    doc.SpawnPoints.push_back(
        {ini.ReadInteger(sec, "xpos", 0), ini.ReadInteger(sec, "ypos", 0), ini.ReadInteger(sec, "team", -1)});
  }

  doc.WayPoints.clear();
  for (size_t n = 0;; ++n) {
    const std::string sec = Section("WayPt_", n);
    if (!ini.SectionExists(sec)) break;
    TWayPoint p;
    p.X = ini.ReadInteger(sec, "xpos", 0);
    p.Y = ini.ReadInteger(sec, "ypos", 0);
    p.Team = ini.ReadInteger(sec, "team", -1);
    p.Emergency = ini.ReadInteger(sec, "emergency", -1);
    for (size_t j = 0; j < p.Joints.size(); ++j) p.Joints[j] = ini.ReadInteger(sec, "joint" + std::to_string(j), -1);
    doc.WayPoints.push_back(p);
  }
  // Links that lead nowhere become "none", as the game takes them.
  const int32_t count = int32_t(doc.WayPoints.size());
  for (auto& p : doc.WayPoints) {
    for (auto& j : p.Joints)
      if (j < -1 || j >= count) j = -1;
    if (p.Emergency < -1 || p.Emergency >= count) p.Emergency = -1;
  }

  doc.WorldObjects.clear();
  for (size_t n = 0;; ++n) {
    const std::string sec = Section("Object_", n);
    if (!ini.SectionExists(sec)) break;
    const std::string objectName = ini.ReadString(sec, "name", "");
    plain(objectName, "object");
    auto o = T3DObject::Create(Assets, objectName, ini.ReadInteger(sec, "angle", 0) / 10000.0,
                               float(ini.ReadInteger(sec, "texscale", 512) / 512.0),
                               ini.ReadInteger(sec, "objscale", 50000) / 1000.0, ini.ReadBool(sec, "fore", false),
                               ini.ReadBool(sec, "back", false));
    o->X = ini.ReadInteger(sec, "xpos", 0);
    o->Y = ini.ReadInteger(sec, "ypos", 0);
    if (ini.ValueExists(sec, "objscalex")) o->ScaleXText = ini.ReadString(sec, "objscalex", "");
    if (ini.ValueExists(sec, "objscaley")) o->ScaleYText = ini.ReadString(sec, "objscaley", "");
    doc.WorldObjects.push_back(std::move(o));
  }
  return true;
}

bool TMapEditor::ReadMapFolder(const std::string& name, TMapDocument& doc, bool& oldForm, std::string& error) const {
  oldForm = false;
  if (!IsFolderName(name)) {
    error = "\"" + name + "\" is not a map name";
    return false;
  }
  const std::string folder = MapFolder(name);
  const std::string grid = folder + "/map.kav3";
  std::string data;
  if (!os::FolderExists(folder)) {
    error = folder + ": the map folder is missing";
    return false;
  }
  if (!os::FileExists(grid)) {
    error = grid + ": the file is missing";
    return false;
  }
  // The size is checked before the file is read, so a huge file costs nothing.
  const int64_t size = os::FileSize(grid);
  if (size != int64_t(kGridBytes) && size != int64_t(kOldGridBytes)) {
    error = grid + ": " + std::to_string(size) + " bytes, but a map grid has " + std::to_string(kGridBytes) + " (or " +
            std::to_string(kOldGridBytes) + " in the older form)";
    return false;
  }
  if (!os::ReadFile(grid, data)) {
    error = grid + ": the file cannot be read";
    return false;
  }
  if (data.size() == kGridBytes) {
    DecodeMapGrid(data, doc.MapGrid);
  } else if (data.size() == kOldGridBytes) {
    ConvertOldMapGrid(data, doc.MapGrid);
    oldForm = true;
  } else {
    error = grid + ": the file changed while it was read";
    return false;
  }
  try {
    LoadMapIni(name, doc);
  } catch (const TEditorError& e) {
    error = e.what();
    return false;
  }
  doc.MapName = name;
  doc.Modified = false;
  return true;
}

bool TMapEditor::Replace(const std::string& name, std::string& error) {
  auto next = std::make_unique<TMapDocument>();
  bool oldForm = false;
  if (!ReadMapFolder(name, *next, oldForm, error)) return false;
  if (oldForm) {
    // Only now, with the whole map read, is the file put in its current form.
    const std::string grid = MapFolder(name) + "/map.kav3";
    if (!writer_->WriteFile(grid, EncodeMapGrid(next->MapGrid)))
      Error("The map was loaded, but its grid could not be rewritten in the current form:\n" + grid);
  }
  Doc = std::move(*next);
  return true;
}

bool TMapEditor::LoadMap(const std::string& name) {
  std::string error;
  if (!Replace(name, error)) {
    Error("Could not load the map \"" + name + "\":\n" + error);
    return false;
  }
  ui_.UpdateStatistics();
  return true;
}

bool TMapEditor::WriteMapIni(const std::string& path) const {
  const TMapDocument& d = Doc;
  os::IniFile ini(path);
  auto batch = ini.BeginBatch();
  TIniPlan plan(ini);
  const size_t lights = size_t(std::clamp(d.LightCount, 0, kMaxLights));

  // Every numbered section beyond the lists goes, not only those up to the
  // first gap: a stale section past a gap would come alive once the list
  // grows. The others are rewritten in place; each of their keys that the
  // game reads is written, so nothing of the entity that held the number
  // before is left.
  for (const std::string& sec : ini.ReadSections()) {
    bool stale = false;
    if (auto n = SectionNumber(sec, "SpawnPt_")) stale = *n >= d.SpawnPoints.size();
    if (auto n = SectionNumber(sec, "WayPt_")) stale = *n >= d.WayPoints.size();
    if (auto n = SectionNumber(sec, "Object_")) stale = *n >= d.WorldObjects.size();
    if (auto n = SectionNumber(sec, "Light_")) stale = *n >= lights && *n < size_t(kMaxLights);
    if (stale) plan.Erase(sec);
  }

  for (size_t n = 0; n < size_t(kPowerUpSlots); ++n) {
    const TPowerUpSlot& slot = d.PowerUps[n];
    const std::string sec = Section("PowerUp_", n);
    if (slot.Type == puEmpty) {
      plan.Erase(sec);
    } else {
      plan.Set(sec, "xpos", slot.X);
      plan.Set(sec, "ypos", slot.Y);
      plan.Set(sec, "type", slot.Type);
    }
  }
  for (size_t i = 0; i < d.SpawnPoints.size(); ++i) {
    const TSpawnPoint& p = d.SpawnPoints[i];
    const std::string sec = Section("SpawnPt_", i);
    plan.Set(sec, "xpos", p.X);
    plan.Set(sec, "ypos", p.Y);
    plan.Set(sec, "team", p.Team);
  }
  for (size_t i = 0; i < d.WayPoints.size(); ++i) {
    const TWayPoint& p = d.WayPoints[i];
    const std::string sec = Section("WayPt_", i);
    plan.Set(sec, "xpos", p.X);
    plan.Set(sec, "ypos", p.Y);
    plan.Set(sec, "team", p.Team);
    plan.Set(sec, "emergency", p.Emergency);
    for (size_t j = 0; j < p.Joints.size(); ++j) plan.Set(sec, "joint" + std::to_string(j), p.Joints[j]);
  }
  for (size_t i = 0; i < d.WorldObjects.size(); ++i) {
    const T3DObject& o = *d.WorldObjects[i];
    const std::string sec = Section("Object_", i);
    plan.Set(sec, "angle", std::to_string(o.Angle));
    plan.Set(sec, "name", o.Name);
    plan.Set(sec, "texscale", TruncScaled(o.TextureScale, 512));
    plan.Set(sec, "objscale", TruncScaled(o.ObjectScale, 1000));
    if (o.ScaleXText)
      plan.Set(sec, "objscalex", *o.ScaleXText);
    else
      plan.Remove(sec, "objscalex");
    if (o.ScaleYText)
      plan.Set(sec, "objscaley", *o.ScaleYText);
    else
      plan.Remove(sec, "objscaley");
    plan.Set(sec, "fore", o.Fore ? 1 : 0);
    plan.Set(sec, "back", o.Back ? 1 : 0);
    plan.Set(sec, "xpos", TruncScaled(o.X, 1));
    plan.Set(sec, "ypos", TruncScaled(o.Y, 1));
  }

  plan.Set("Texture", "name", d.GroundTexture);
  plan.Set("Weather", "storm", d.Storm ? 1 : 0);
  const uint32_t ambient = uint32_t(d.AmbientColor);
  plan.Set("Ambient", "red", int32_t(ambient & 0xFF));
  plan.Set("Ambient", "green", int32_t((ambient >> 8) & 0xFF));
  plan.Set("Ambient", "blue", int32_t((ambient >> 16) & 0xFF));

  for (size_t i = 0; i < lights; ++i) {
    const TMapLight& l = d.MapLights[i];
    const std::string sec = Section("Light_", i);
    plan.Set(sec, "name", l.Name);
    plan.Set(sec, "xpos", l.X);
    plan.Set(sec, "ypos", l.Y);
  }

  plan.Set("RedFlagBase", "xpos", d.FlagBases[0]);
  plan.Set("RedFlagBase", "ypos", d.FlagBases[1]);
  plan.Set("BlueFlagBase", "xpos", d.FlagBases[2]);
  plan.Set("BlueFlagBase", "ypos", d.FlagBases[3]);

  plan.Apply(ini);
  return batch.Commit();
}

bool TMapEditor::WriteMapFiles(std::string& error) {
  const TMapDocument& d = Doc;
  // Checked before anything is written: a refused text must not leave a
  // half-written "map.ini".
  if (!CheckName(d.GroundTexture, "texture", error)) return false;
  for (int32_t i = 0; i < std::clamp(d.LightCount, 0, kMaxLights); ++i)
    if (!CheckName(d.MapLights[size_t(i)].Name, "light", error)) return false;
  for (const auto& o : d.WorldObjects) {
    if (!CheckName(o->Name, "object", error)) return false;
    for (const auto* t : {&o->ScaleXText, &o->ScaleYText})
      if (*t && (*t)->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        error = "the object " + o->Name + " has a scale that cannot be written";
        return false;
      }
  }

  const std::string folder = MapFolder(d.MapName);
  if (!os::FolderExists(folder)) {
    error = folder + ": the map folder is missing";
    return false;
  }
  const std::string grid = folder + "/map.kav3";
  const std::string settings = folder + "/map.ini";
  // The grid on disk is put back if "map.ini" then cannot be written.
  std::string before;
  const bool hadGrid = os::FileExists(grid);
  if (hadGrid && !os::ReadFile(grid, before)) {
    error = grid + ": the file cannot be read";
    return false;
  }
  if (!writer_->WriteFile(grid, EncodeMapGrid(d.MapGrid))) {
    error = grid + ": the file could not be written";
    return false;
  }
  if (!WriteMapIni(settings)) {
    const bool restored = hadGrid ? writer_->WriteFile(grid, before) : os::DeleteFile(grid);
    error = settings + ": the file could not be written";
    if (!restored) error += "\n" + grid + " already holds the new grid";
    return false;
  }
  return true;
}

bool TMapEditor::Savemap1Click() {
  ui_.HideToolWindows();
  if (Doc.MapName == kNoName) return Saveas1Click();
  std::string error;
  if (!WriteMapFiles(error)) {
    Error("Could not save the map \"" + Doc.MapName + "\":\n" + error);
    return false;
  }
  Doc.Modified = false;
  ui_.SetCaption(Caption());
  return true;
}

bool TMapEditor::Saveas1Click() {
  ui_.HideToolWindows();
  const auto answer = ui_.InputQuery(kEditorTitle, "Save as: ", "");
  if (!answer || answer->empty()) return false;
  const std::string& name = *answer;
  if (!IsMapName(name)) {
    Error("Error! \"" + name + "\" cannot be a map name!");
    return false;
  }
  const std::string folder = MapFolder(name);
  // The resolver matches case-insensitively, so "editor" meets "Editor".
  if (os::FolderExists(folder) || os::FileExists(folder)) {
    Error("Error! Map already exists!");
    return false;
  }
  const std::string source = Doc.MapName == kNoName ? std::string(kTemplateMap) : Doc.MapName;

  std::string error;
  auto fail = [&] {
    std::error_code ec;
    std::filesystem::remove_all(os::ResolvePath(folder), ec);
    Error("Could not save the map as \"" + name + "\":\n" + error);
    return false;
  };
  if (!os::CreateFolder(folder)) {
    error = folder + ": the folder could not be made";
    return fail();
  }
  // The new map takes the picture, mini-map, description, music, ambient
  // sound and sky of its source.
  if (IsFolderName(source))
    for (const char* file : kMapFiles) {
      const std::string from = MapFolder(source) + "/" + file;
      if (!os::FileExists(from)) continue;
      std::string bytes;
      if (!os::ReadFile(from, bytes)) {
        error = from + ": the file cannot be read";
        return fail();
      }
      const std::string to = folder + "/" + file;
      if (!writer_->WriteFile(to, bytes)) {
        error = to + ": the file could not be written";
        return fail();
      }
    }
  const std::string oldName = Doc.MapName;
  Doc.MapName = name;
  if (!WriteMapFiles(error)) {
    Doc.MapName = oldName;
    return fail();
  }
  Doc.Modified = false;
  ui_.SetCaption(Caption());
  return true;
}

bool TMapEditor::ConfirmDiscard() {
  if (!Doc.Modified) return true;
  const std::string text = Doc.MapName == kNoName
                               ? std::string("The new map has unsaved changes. Save it first?")
                               : "The map \"" + Doc.MapName + "\" has unsaved changes. Save them first?";
  switch (ui_.ShowMessage(text, kEditorTitle, TMsgIcon::Warning, TMsgButtons::YesNoCancel)) {
    case TMsgAnswer::Yes: return Savemap1Click() && !Doc.Modified;
    case TMsgAnswer::No: return true;
    default: return false;
  }
}

void TMapEditor::Loadmap1Click() {
  ui_.HideToolWindows();
  const auto answer = ui_.InputQuery(kEditorTitle, "Load map: ", "");
  if (!answer || answer->empty()) return;
  if (!IsMapName(*answer) || !os::FolderExists(MapFolder(*answer))) {
    Error("Error! Map not found!");
    return;
  }
  if (!ConfirmDiscard()) return;
  if (LoadMap(*answer)) ui_.SetCaption(Caption());
}

void TMapEditor::New1Click() {
  ui_.HideToolWindows();
  if (!ConfirmDiscard()) return;
  std::string error;
  if (!Replace(std::string(kTemplateMap), error)) {
    // Without its template the editor still starts, on an empty map.
    auto empty = std::make_unique<TMapDocument>();
    Doc = std::move(*empty);
    Error("The template map could not be loaded, so the new map is empty:\n" + error);
  }
  Doc.MapName = std::string(kNoName);
  Doc.Modified = false;
  ui_.UpdateStatistics();
  ui_.SetCaption(Caption());
}

}  // namespace tessel
