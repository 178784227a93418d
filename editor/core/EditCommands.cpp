#include "editor/core/EditCommands.h"

#include <filesystem>
#include <system_error>

#include "editor/core/Objects.h"
#include "editor/core/Pictures.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/os/Shell.h"

namespace tessel {

namespace {

constexpr const char* kTextureFilter = "Bitmap (*.BMP)|*.BMP|Targa Bitmap (*.TGA)|*.TGA";

bool Fail(TEditorUi& ui, const std::string& text) {
  ui.ShowMessage(text, kEditorTitle, TMsgIcon::Error, TMsgButtons::Ok);
  return false;
}

// Puts every view setting back when it goes, however the command ends.
class TViewSettings {
 public:
  explicit TViewSettings(TEditorView& v)
      : view_(v),
        tools_(v.Tools),
        x_(v.CameraX),
        y_(v.CameraY),
        sx_(v.ViewScaleX),
        sy_(v.ViewScaleY),
        whole_(v.WholeMapMode),
        object_(v.SelectedObject),
        way_(v.SelectedWayPoint) {}
  ~TViewSettings() { Restore(); }
  TViewSettings(const TViewSettings&) = delete;
  TViewSettings& operator=(const TViewSettings&) = delete;
  void Restore() {
    view_.Tools = tools_;
    view_.CameraX = x_;
    view_.CameraY = y_;
    view_.ViewScaleX = sx_;
    view_.ViewScaleY = sy_;
    view_.WholeMapMode = whole_;
    view_.SelectedObject = object_;
    view_.SelectedWayPoint = way_;
  }

 private:
  TEditorView& view_;
  TToolSwitches tools_;
  float x_, y_, sx_, sy_;
  bool whole_;
  int32_t object_, way_;
};

std::string FromWorkFolder(const TAssets& a, const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return path;
  return a.WorkFolder + "/" + path;
}

}  // namespace

bool PrepareMapProperties(TMapEditor& editor) {
  if (editor.Doc.MapName == kNoName) editor.Saveas1Click();
  return editor.Doc.MapName != kNoName;
}

bool Createaminimap1Click(TEditorView& view, const TGrabFrame& grab) {
  TMapEditor& editor = view.Editor();
  TEditorUi& ui = editor.Ui();
  if (editor.Doc.MapName == kNoName) return Fail(ui, "Save the map first: its mini-map is kept in the map's folder.");
  TBitmap frame;
  bool grabbed = false;
  {
    TViewSettings saved(view);
    view.Tools = {false, false, false, true};
    // The whole map at a tenth fills the view's top-left 410 x 410 pixels.
    view.CameraX = view.CameraY = 0;
    view.ViewScaleX = view.ViewScaleY = 0.1f;
    view.WholeMapMode = true;
    // A selected object would flash into the picture.
    view.SelectedObject = view.SelectedWayPoint = -1;
    grabbed = grab(frame);
  }
  if (!grabbed) return Fail(ui, "The mini-map could not be made: the view could not be read back.");
  if (frame.Width() < kMiniMapGrab || frame.Height() < kMiniMapGrab || frame.BitsPerPixel() < 24)
    return Fail(ui, "The mini-map could not be made: the view is smaller than 410 x 410.");
  const TBitmapEx mini = StretchRect(frame, 0, 0, kMiniMapGrab, kMiniMapGrab, kMiniMapSide, kMiniMapSide);
  const std::string path = editor.MapFolder(editor.Doc.MapName) + "/minimap.bmp";
  if (!editor.Writer().WriteFile(path, mini.SaveBMP())) return Fail(ui, "Could not write the mini-map " + path);
  return true;
}

bool ImportDXFobjects1Click(TMapEditor& editor) {
  TEditorUi& ui = editor.Ui();
  const std::string name = ui.InputQuery(kEditorTitle, "Name the new object: ", "").value_or("");
  if (name.empty()) return false;
  if (!os::IsPlainName(name)) return Fail(ui, "Error! \"" + name + "\" cannot be an object name!");
  const std::string objectFolder = editor.Assets.DataPath("Object/" + name);
  const std::string textureFolder = editor.Assets.DataPath("Texture/Object/" + name);
  for (const std::string& f : {objectFolder, textureFolder})
    if (os::FolderExists(f) || os::FileExists(f)) return Fail(ui, "Object already exists!");

  ui.ShowMessage("Press OK to select the DXF shape.", kEditorTitle, TMsgIcon::Information, TMsgButtons::Ok);
  const auto dxf = ui.OpenFile(kEditorTitle, "CAD DXF format (*.DXF)|*.DXF", "");
  if (!dxf) return false;
  std::string error, shape;
  const int32_t faces = CheckShapeFile(*dxf, error);
  if (faces < 0) return Fail(ui, "The shape cannot be imported:\n" + error);
  if (faces == 0) return Fail(ui, "The shape cannot be imported:\n" + *dxf + ": the file holds no face");
  if (!os::ReadFile(*dxf, shape))
    return Fail(ui, "The shape cannot be imported:\n" + *dxf + ": the file cannot be read");

  struct TTexture {
    const char* Prompt;
    int32_t Side;
    const char* File;
    std::string Bytes;
  } textures[2] = {{"Press OK to select the high-quality (512x512) texture.", 512, "texture.bmp", {}},
                   {"Press OK to select the low-quality (256x256) texture.", 256, "texture_lo.bmp", {}}};
  for (TTexture& t : textures) {
    ui.ShowMessage(t.Prompt, kEditorTitle, TMsgIcon::Information, TMsgButtons::Ok);
    const auto file = ui.OpenFile(kEditorTitle, kTextureFilter, "");
    if (!file) return false;
    TBitmapEx picture;
    if (!ReadPicture(*file, t.Side, t.Side, picture, error)) return Fail(ui, error);
    // Both loaders look for BMP or JPEG files only: a TGA is stored as a BMP.
    try {
      t.Bytes = BmpBytes(*file, picture);
    } catch (const EImageError& e) {
      return Fail(ui, "The texture " + *file + " cannot be stored: " + e.what());
    }
  }

  // Everything is checked: only now do the folders appear.
  auto undo = [&](const std::string& why) {
    std::error_code ec;
    for (const std::string& f : {objectFolder, textureFolder}) std::filesystem::remove_all(f, ec);
    return Fail(ui, "The object " + name + " could not be imported:\n" + why);
  };
  for (const std::string& f : {objectFolder, textureFolder})
    if (!os::CreateFolder(f)) return undo(f + ": the folder could not be made");
  TFileWriter& w = editor.Writer();
  if (!w.WriteFile(objectFolder + "/shape.dxf", shape)) return undo(objectFolder + "/shape.dxf: not written");
  for (const TTexture& t : textures) {
    const std::string path = textureFolder + "/" + t.File;
    if (!w.WriteFile(path, t.Bytes)) return undo(path + ": not written");
  }
  ui.ShowMessage("Object " + name + " has been imported", kEditorTitle, TMsgIcon::Information, TMsgButtons::Ok);
  return true;
}

TToolSettings ReadToolSettings(const TAssets& a) {
  const os::IniFile ini(a.WorkFolder + "/tessel.ini", os::IniMode::Snapshot);
  TToolSettings s;
  s.ShapeEditor = ini.ReadString("Tools", "ShapeEditor", kDefaultShapeEditor);
  s.WebPage = ini.ReadString("Tools", "WebPage", kDefaultWebPage);
  return s;
}

bool Editobjectscollisionshape1Click(TMapEditor& editor) {
  const TToolSettings s = ReadToolSettings(editor.Assets);
  const std::string program = FromWorkFolder(editor.Assets, s.ShapeEditor);
  if (!s.ShapeEditor.empty() && os::StartProgram(program, {}, editor.Assets.WorkFolder)) return true;
  return Fail(editor.Ui(), "The collision-shape editor could not be started:\n" + program +
                               "\n(its path is tessel.ini [Tools] ShapeEditor)");
}

bool VisitWebPage1Click(TMapEditor& editor) {
  const TToolSettings s = ReadToolSettings(editor.Assets);
  if (os::OpenDocument(s.WebPage)) return true;
  return Fail(editor.Ui(), "The web page could not be opened:\n" + s.WebPage);
}

std::vector<std::string> LightShapes(const TAssets& a) {
  std::vector<std::string> out;
  for (std::string& n : os::ListFolder(a.DataPath("Texture/Light/Custom"), os::ListKind::Folders))
    if (os::IsPlainName(n)) out.push_back(std::move(n));
  return out;
}

}  // namespace tessel
