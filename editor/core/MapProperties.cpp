#include "editor/core/MapProperties.h"

#include <filesystem>
#include <system_error>

#include "editor/core/Pictures.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"

namespace tessel {

namespace {

// A picture of the map folder, or nothing when it is missing or damaged.
TBitmapEx ReadShown(const std::string& path) {
  TBitmapEx b;
  std::string error;
  if (os::FileExists(path) && ReadPicture(path, 0, 0, b, error)) return b;
  return TBitmapEx();
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
  return out;
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

void TMapProperties::Error(const std::string& text, const std::string& caption) {
  editor_.Ui().ShowMessage(text, caption, TMsgIcon::Error, TMsgButtons::Ok);
}

void TMapProperties::FormShow() {
  const std::string folder = Folder();
  Image = ReadShown(folder + "/image.bmp");
  MiniMap = ReadShown(folder + "/minimap.bmp");
  std::string text;
  Description = os::ReadFile(folder + "/info.txt", text) ? JoinLines(os::SplitLines(text)) : std::string();
  shownDescription_ = Description;
  const os::IniFile ini(folder + "/map.ini", os::IniMode::Snapshot);
  Music = ini.ReadString("Music", "name", kSilence);
  Ambient = ini.ReadString("Ambient", "name", kDefaultAmbient);
}

bool TMapProperties::WriteName(const char* section, const std::string& name) {
  os::IniFile ini(Folder() + "/map.ini");
  if (ini.ReadString(section, "name", "\n") == name) return true;
  if (ini.WriteString(section, "name", name)) return true;
  Error("Could not write " + ini.FileName());
  return false;
}

void TMapProperties::AssignSound(const char* folder, const char* section, std::string& shown) {
  const std::string from = editor_.Assets.DataPath(folder);
  const auto file = editor_.Ui().OpenFile(kEditorTitle, "All allowed sound formats|*.wav;*.mp3;*.ogg;", from);
  if (!file) return;
  // The game finds the sound by its name in this folder only.
  const std::filesystem::path chosen(*file);
  const std::string name = chosen.filename().string();
  if (!os::IsPlainName(name) || !SameFolder(chosen.parent_path().string(), from) ||
      !os::FileExists(from + "/" + name)) {
    Error("The sound must be a file of the folder " + from + ":\n" + *file);
    return;
  }
  if (WriteName(section, name)) shown = name;
}

void TMapProperties::Button2Click() { AssignSound("Music", "Music", Music); }
void TMapProperties::Button3Click() { AssignSound("Sound/Ambients", "Ambient", Ambient); }

void TMapProperties::Button6Click() {
  if (WriteName("Music", kSilence)) Music = kSilence;
}

void TMapProperties::ImportPicture(const char* target, int32_t width, int32_t height, const char* caption,
                                   TBitmapEx& shown) {
  const auto file = editor_.Ui().OpenFile(kEditorTitle, "Bitmap files (*.BMP)|*.BMP", "");
  if (!file) return;
  TBitmapEx picture;
  std::string error;
  if (!ReadPicture(*file, width, height, picture, error)) {
    Error(error, caption);
    return;
  }
  const std::string path = Folder() + "/" + target;
  if (!editor_.Writer().WriteFile(path, BmpBytes(*file, picture))) {
    Error("Could not write " + path, caption);
    return;
  }
  shown = std::move(picture);
}

void TMapProperties::Button1Click() { ImportPicture("image.bmp", 192, 160, "Image loading error", Image); }
void TMapProperties::Button4Click() { ImportPicture("minimap.bmp", 160, 160, "Minimap loading error", MiniMap); }

bool TMapProperties::SaveDescription() {
  // The memo may end its lines in any way; the file ends each with CR LF.
  const std::string lines = JoinLines(os::SplitLines(Description));
  if (lines == shownDescription_) return true;
  const std::string path = Folder() + "/info.txt";
  const std::string text = lines.empty() ? std::string() : lines + "\r\n";
  if (!editor_.Writer().WriteFile(path, text)) {
    Error("Could not write " + path);
    return false;
  }
  Description = shownDescription_ = lines;
  return true;
}

}  // namespace tessel
