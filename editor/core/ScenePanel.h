#pragma once
// The Scene window without its widgets: the values its controls show and
// the handlers that change the map through them. The window copies each
// control into this panel before it runs a handler and shows the panel's
// values again afterwards; tests drive the panel alone.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/core/EditWindows.h"
#include "editor/core/EditorView.h"
#include "editor/core/Pictures.h"

namespace tessel {

// "Foreground object", "Normal object", "Background object".
enum class TObjectLayer { Fore, Normal, Back };

class TScenePanel {
 public:
  // The view (and its editor) outlive the panel. The panel takes the view's
  // OnSceneObjectAdded: an object added by both mouse buttons is listed.
  explicit TScenePanel(TEditorView& view);
  ~TScenePanel();
  TScenePanel(const TScenePanel&) = delete;
  TScenePanel& operator=(const TScenePanel&) = delete;

  // "Vertex objects:": the object names in WorldObjects order, and the
  // list's selection (-1 none).
  std::vector<std::string> Items;
  int32_t ItemIndex = -1;
  // "Selected object's properties".
  TObjectLayer Layer = TObjectLayer::Normal;
  int32_t Angle = 0;            // 0..359
  std::string AngleCent = "0";  // the digits after the ",", at most 4
  int32_t Scale = 100;          // object scale, % (1..1000000)
  int32_t TexScale = 100;       // texture scale, % (1..1000000)
  bool SaveProperties = false;  // "Save properties for new object"
  // "Natural elements" and "Weather:".
  TNatureMode Nature = TNatureMode::DoNothing;
  bool Rain = false;
  // "Terrain".
  std::string TextureLabel;
  int32_t PanelColor = 0xFFFFFF;
  TBitmapEx ColorTable, WaterTable;  // as shown: at the last show or import
  // The last name given to Add object; both mouse buttons add it again.
  std::string LastObjectName;
  // Set while the panel is filled from the selected object: the change
  // handlers then do nothing.
  bool Updating = false;

  // Runs when a handler has changed the panel's values (the window shows them).
  std::function<void()> OnChanged;

  // What the mouse reads of this window.
  void Fill(TEditSnapshot& snapshot) const;

  void FormShow();
  void FormHide();
  void ListBox1Click();
  void AddSceneObject(bool ask);  // Button2Click with ask
  void AngleChange();
  void ScaleChange();
  void TexScaleChange();
  void LayerClick(TObjectLayer layer);  // RadioButton2Click .. RadioButton4Click
  void Button3Click();                  // Delete
  void Button4Click();                  // Uncheck
  // A paint mode chosen: any but "Do nothing" drops the selection, so
  // painting never drags an object (Create1Click).
  void NatureClick(TNatureMode mode);
  void Button10Click();  // Delete all similar...
  void Button11Click();  // Apply properties to all similar obj.
  void SpinButton1UpClick();
  void SpinButton1DownClick();
  void Button7Click();  // ground texture
  void ColorPanelDblClick();
  void CheckBox2Click();  // Rain
  void Button5Click();    // colour table import
  void Button6Click();    // water table import
  void Button8Click();    // colour table to BMP
  void Button9Click();    // water table to BMP

 private:
  T3DObject* Selected();
  void FillList();
  void ObjectAdded(int32_t index);
  void Select(int32_t index);
  bool ImportTable(const char* what, TBitmapEx& picture);
  void SaveTable(const TBitmapEx& picture);
  void Error(const std::string& text);
  void Changed();
  void Shown();

  TEditorView& view_;
  TMapEditor& editor_;
};

}  // namespace tessel
