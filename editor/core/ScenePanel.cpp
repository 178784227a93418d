#include "editor/core/ScenePanel.h"

#include <algorithm>
#include <utility>

#include "editor/core/EditorMath.h"
#include "media/PatternUnit.h"
#include "platform/base/Numbers.h"
#include "platform/os/Paths.h"

namespace tessel {

namespace {

constexpr const char* kBitmapFilter = "Bitmap files (*.BMP)|*.BMP";

int32_t Wrap360(int64_t degrees) {
  const int64_t d = degrees % 360;
  return int32_t(d < 0 ? d + 360 : d);
}

}  // namespace

TScenePanel::TScenePanel(TEditorView& view) : view_(view), editor_(view.Editor()) {
  view_.OnSceneObjectAdded = [this](int32_t index) { ObjectAdded(index); };
}

TScenePanel::~TScenePanel() { view_.OnSceneObjectAdded = nullptr; }

void TScenePanel::Fill(TEditSnapshot& s) const {
  s.Nature = Nature;
  s.LastObjectName = LastObjectName;
}

void TScenePanel::Error(const std::string& text) {
  editor_.Ui().ShowMessage(text, kEditorTitle, TMsgIcon::Error, TMsgButtons::Ok);
}

void TScenePanel::Changed() { editor_.Doc.Modified = true; }

void TScenePanel::Shown() {
  if (OnChanged) OnChanged();
}

T3DObject* TScenePanel::Selected() {
  auto& objects = editor_.Doc.WorldObjects;
  if (ItemIndex < 0 || size_t(ItemIndex) >= objects.size()) return nullptr;
  return objects[size_t(ItemIndex)].get();
}

void TScenePanel::FillList() {
  Items.clear();
  for (const auto& o : editor_.Doc.WorldObjects) Items.push_back(o->Name);
  if (ItemIndex >= int32_t(Items.size())) ItemIndex = -1;
}

void TScenePanel::Select(int32_t index) {
  ItemIndex = index;
  view_.SelectedObject = index;
}

void TScenePanel::FormShow() {
  const TMapDocument& d = editor_.Doc;
  Rain = d.Storm;
  PanelColor = d.AmbientColor;
  TextureLabel = d.GroundTexture;
  ColorTable = ColorTableBitmap(d.MapGrid);
  WaterTable = WaterTableBitmap(d.MapGrid);
  // A fresh list has no selection, as the view has none while the window is hidden.
  ItemIndex = -1;
  FillList();
  Shown();
}

void TScenePanel::FormHide() {
  view_.SelectedObject = -1;
  ItemIndex = -1;
}

void TScenePanel::ListBox1Click() {
  Nature = TNatureMode::DoNothing;
  if (ItemIndex >= int32_t(Items.size())) ItemIndex = -1;
  view_.SelectedObject = ItemIndex;
  if (const T3DObject* o = Selected()) {
    Updating = true;
    view_.CameraX = float(o->X - kViewWidth / 2);
    view_.CameraY = float(o->Y - kViewHeight / 2);
    Layer = o->Fore && !o->Back ? TObjectLayer::Fore : o->Back ? TObjectLayer::Back : TObjectLayer::Normal;
    Scale = TruncScaled(o->ObjectScale / 50, 100);
    TexScale = TruncScaled(o->TextureScale, 100);
    // Whole degrees less the 90 the file adds, and the fraction's digits.
    Angle = Wrap360(o->Angle / 10000 - 90);
    const std::string fraction = FormatFixed4(o->Angle % 10000);
    const size_t dot = fraction.find('.');
    AngleCent = dot == std::string::npos ? "0" : fraction.substr(dot + 1);
    Updating = false;
  }
  Shown();
}

void TScenePanel::AddSceneObject(bool ask) {
  std::string name = LastObjectName;
  if (ask) {
    // A cancelled box answers with an empty name, which adds nothing.
    name = editor_.Ui().InputQuery(kEditorTitle, "Load object: (object names are in 'Object' folder)", "").value_or("");
    LastObjectName = name;
  }
  view_.AddObjectAtCentre(name);
}

void TScenePanel::ObjectAdded(int32_t index) {
  auto& objects = editor_.Doc.WorldObjects;
  if (index < 0 || size_t(index) >= objects.size()) return;
  if (SaveProperties) {
    T3DObject& o = *objects[size_t(index)];
    if (Layer != TObjectLayer::Normal) {
      o.Fore = Layer == TObjectLayer::Fore;
      o.Back = Layer == TObjectLayer::Back;
    }
    o.ObjectScale = double(Scale) * 50 / 100;
  }
  FillList();
  ItemIndex = index;
  if (SaveProperties) {
    AngleChange();
    TexScaleChange();
  }
  ListBox1Click();
}

void TScenePanel::AngleChange() {
  T3DObject* o = Selected();
  if (Updating || !o) return;
  // The edit's digits are the decimal fraction: "5" is .5, "25" is .25.
  int64_t fraction = 0;
  try {
    fraction = ParseFixed4("0." + AngleCent);
  } catch (const EConvertError&) {
  }
  const int64_t angle = (int64_t(std::clamp(Angle, 0, 359)) + 90) * 10000 + fraction;
  if (angle == o->Angle) return;
  TurnObject(*o, angle);
  Changed();
}

void TScenePanel::ScaleChange() {
  T3DObject* o = Selected();
  if (Updating || !o) return;
  const double scale = double(std::clamp(Scale, 1, 1000000)) / 100 * 50;
  if (scale == o->ObjectScale) return;
  o->ObjectScale = scale;
  RecomputeBox(*o);
  Changed();
}

void TScenePanel::TexScaleChange() {
  T3DObject* o = Selected();
  if (Updating || !o) return;
  const float scale = float(double(std::clamp(TexScale, 1, 1000000)) / 100);
  if (scale == o->TextureScale) return;
  ApplyTextureScale(*o, scale);
  Changed();
}

void TScenePanel::LayerClick(TObjectLayer layer) {
  Layer = layer;
  T3DObject* o = Selected();
  if (Updating || !o) return;
  const bool fore = layer == TObjectLayer::Fore, back = layer == TObjectLayer::Back;
  if (o->Fore == fore && o->Back == back) return;
  o->Fore = fore;
  o->Back = back;
  Changed();
}

void TScenePanel::Button3Click() {
  auto& objects = editor_.Doc.WorldObjects;
  if (Selected()) {
    objects.erase(objects.begin() + ItemIndex);
    Changed();
  }
  Select(-1);
  FillList();
  editor_.Ui().UpdateStatistics();
  Shown();
}

void TScenePanel::Button4Click() {
  Select(-1);
  Shown();
}

void TScenePanel::NatureClick(TNatureMode mode) {
  Nature = mode;
  if (mode != TNatureMode::DoNothing) Select(-1);
  Shown();
}

void TScenePanel::Button10Click() {
  const std::string name = editor_.Ui().InputQuery("Delete all", "Object class:", "").value_or("");
  if (name.empty()) return;
  Select(-1);
  auto& objects = editor_.Doc.WorldObjects;
  const size_t before = objects.size();
  std::erase_if(objects, [&](const std::unique_ptr<T3DObject>& o) { return os::SameText(o->Name, name); });
  if (objects.size() != before) Changed();
  FillList();
  editor_.Ui().UpdateStatistics();
  Shown();
}

void TScenePanel::Button11Click() {
  const T3DObject* chosen = Selected();
  if (!chosen) return;
  // The list keeps its selection: the panel stays on the object it shows.
  const std::string name = chosen->Name;
  const int32_t keep = ItemIndex;
  auto& objects = editor_.Doc.WorldObjects;
  for (size_t i = 0; i < objects.size(); ++i)
    if (os::SameText(objects[i]->Name, name)) {
      ItemIndex = int32_t(i);
      TexScaleChange();
    }
  ItemIndex = keep;
  Shown();
}

void TScenePanel::SpinButton1UpClick() {
  auto& objects = editor_.Doc.WorldObjects;
  if (!Selected() || ItemIndex == 0) return;
  std::swap(objects[size_t(ItemIndex)], objects[size_t(ItemIndex) - 1]);
  Changed();
  FillList();
  Select(ItemIndex - 1);
  Shown();
}

void TScenePanel::SpinButton1DownClick() {
  auto& objects = editor_.Doc.WorldObjects;
  if (!Selected() || size_t(ItemIndex) + 1 >= objects.size()) return;
  std::swap(objects[size_t(ItemIndex)], objects[size_t(ItemIndex) + 1]);
  Changed();
  FillList();
  Select(ItemIndex + 1);
  Shown();
}

void TScenePanel::Button7Click() {
  const std::string name = editor_.Ui().InputQuery(kEditorTitle, "Enter ground texture name: ", "").value_or("");
  if (name.empty()) return;
  if (!os::IsPlainName(name)) {
    Error("Error! \"" + name + "\" cannot be a texture name!");
    return;
  }
  // The new picture is read completely before the old one goes.
  const TAssets& a = editor_.Assets;
  const std::string path = a.DataPath("Texture/terrain/" + name);
  const size_t dot = name.rfind('.');
  const std::string jpg = a.DataPath("Texture/terrain/" + name.substr(0, dot) + ".jpg");
  const std::string file = os::FileExists(path) ? path : jpg;
  auto image = std::make_unique<TPatternImage>();
  std::string error;
  if (!os::FileExists(file)) {
    error = path + ": the file is missing";
  } else {
    try {
      TBitmapEx check;
      check.LoadFromFile(file);
      if (a.Device) {
        const int32_t code = image->LoadFromFile(a.Device, file, 64, 64, 64, 64, D3DFMT_R5G6B5);
        if (code != 0) error = file + ": the picture cannot be used (code " + std::to_string(code) + ")";
      }
    } catch (const EImageError& e) {
      error = file + ": " + e.what();
    }
  }
  if (!error.empty()) {
    Error("The ground texture \"" + name + "\" cannot be loaded:\n" + error);
    return;
  }
  TMapDocument& d = editor_.Doc;
  d.GroundTexture = name;
  d.GroundImage = std::move(image);
  TextureLabel = name;
  Changed();
  Shown();
}

void TScenePanel::ColorPanelDblClick() {
  const auto colour = editor_.Ui().PickColor(0xFFFFFF);
  if (!colour) return;
  const int32_t c = *colour & 0xFFFFFF;
  if (editor_.Doc.AmbientColor != c) Changed();
  editor_.Doc.AmbientColor = c;
  PanelColor = c;
  Shown();
}

void TScenePanel::CheckBox2Click() {
  if (editor_.Doc.Storm != Rain) Changed();
  editor_.Doc.Storm = Rain;
}

bool TScenePanel::ImportTable(const char* what, TBitmapEx& picture) {
  const auto file = editor_.Ui().OpenFile(kEditorTitle, kBitmapFilter, "");
  if (!file) return false;
  std::string error;
  if (!ReadPicture(*file, kMapCells, kMapCells, picture, error)) {
    Error(error.rfind("Expected size", 0) == 0 ? error : std::string("The ") + what + " cannot be imported:\n" + error);
    return false;
  }
  picture = To24(picture);
  return true;
}

void TScenePanel::Button5Click() {
  TBitmapEx picture;
  if (!ImportTable("colour table", picture)) return;
  auto& grid = editor_.Doc.MapGrid;
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) grid[size_t(x)][size_t(y)].Color = int32_t(PixelColor(picture, x, y));
  ColorTable = std::move(picture);
  Changed();
  Shown();
}

void TScenePanel::Button6Click() {
  TBitmapEx picture;
  if (!ImportTable("water table", picture)) return;
  const bool reset = editor_.Ui().ShowMessage("Do you want to reset the billow map?", kEditorTitle, TMsgIcon::None,
                                              TMsgButtons::YesNo) == TMsgAnswer::Yes;
  auto& grid = editor_.Doc.MapGrid;
  for (int32_t x = 0; x < kMapCells; ++x)
    for (int32_t y = 0; y < kMapCells; ++y) {
      TMapCell& c = grid[size_t(x)][size_t(y)];
      const uint32_t p = PixelColor(picture, x, y);
      if (reset) c.WaveAngle = -1;
      c.Depth = int32_t(std::max({p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF}));
      c.Water = c.Depth != 0 ? 1 : 0;
    }
  WaterTable = std::move(picture);
  Changed();
  Shown();
}

void TScenePanel::SaveTable(const TBitmapEx& picture) {
  auto file = editor_.Ui().SaveFile(kEditorTitle, "Bitmaps (*.bmp)|*.bmp", ".bmp");
  if (!file || file->empty()) return;
  const size_t slash = file->find_last_of('/'), dot = file->find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) *file += ".bmp";
  std::string bytes;
  try {
    bytes = picture.SaveBMP();
  } catch (const EImageError& e) {
    Error(std::string("The table cannot be saved: ") + e.what());
    return;
  }
  if (!editor_.Writer().WriteFile(*file, bytes)) Error("The table could not be written to " + *file);
}

void TScenePanel::Button8Click() { SaveTable(ColorTable); }
void TScenePanel::Button9Click() { SaveTable(WaterTable); }

}  // namespace tessel
