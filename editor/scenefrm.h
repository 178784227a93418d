#pragma once
// The Scene window ("Scene Deveolping"): the placed objects with their
// layer, angle and scales, the natural-element paint modes the mouse reads,
// the weather, and the terrain's texture, tables and ambient colour. The
// widgets show a tessel::TScenePanel, whose handlers change the map.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QToolButton>
#include <functional>

#include "editor/ToolWindow.h"
#include "editor/core/ScenePanel.h"

// The ambient colour's panel: a frame that takes double-clicks.
class TColorPanel : public QFrame {
 public:
  explicit TColorPanel(QWidget* parent) : QFrame(parent) {}
  std::function<void()> OnDblClick;
  void SetColor(int32_t color);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TSceneMan : public TToolWindow {
 public:
  TSceneMan(QWidget* owner, tessel::TEditorView& view);
  void Fill(tessel::TEditSnapshot& snapshot) const { panel_.Fill(snapshot); }
  tessel::TScenePanel& Panel() { return panel_; }

  QListWidget* ListBox1;
  QPushButton *Button2, *Button3, *Button4, *Button10, *Button11, *Button7, *Button5, *Button8, *Button6, *Button9;
  QToolButton *SpinUp, *SpinDown;  // SpinButton1: "Send to back" above, "Bring to front" below
  TRadioGroup Layer;               // foreground, normal, background
  QSpinBox* Angle;
  QLineEdit* AngleCent;
  QSpinBox* Scale;
  QSpinBox* TexScale;
  QCheckBox* CheckBox4;  // "Save properties for new object"
  QLabel* texture;
  QLabel* Image1;  // colour table, 96 x 96 stretched
  QLabel* Image2;  // water table
  TColorPanel* ColorPanel;
  TRadioGroup Nature;    // the natural elements, "Do nothing" last
  QCheckBox* CheckBox2;  // "Rain"
  QCheckBox* CheckBox3;  // "Snow" (not offered)

 protected:
  void FormShow() override;
  void FormHide() override;

 private:
  // Control values into the panel, then the handler, then the panel's
  // values back into the controls.
  void Handle(const std::function<void()>& handler);
  void Read();
  void Shown();

  tessel::TScenePanel panel_;
  bool showing_ = false;
};
