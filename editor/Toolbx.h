#pragma once
// The Tools window: the view's "Appearance" switches, the frame rate, and
// the buttons that open one edit window at a time.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>
#include <string>

#include "editor/ToolWindow.h"
#include "editor/core/EditorView.h"

class TToolBox : public TToolWindow {
 public:
  TToolBox(QWidget* owner, tessel::TEditorView& view);

  // Button1Click .. Button5Click: which edit window to open (0 spawn points,
  // 1 power-ups, 2 lights, 3 scenery, 4 waypoints).
  std::function<void(int window)> OnOpen;
  // The timer's rate as the view shows it.
  void SetFps(const std::string& text);

  QCheckBox* CheckBox1;  // "Light system ON"
  QCheckBox* CheckBox2;  // "Show collision shapes"
  QCheckBox* CheckBox3;  // "Show helpers"
  QCheckBox* CheckBox4;  // "Render trees"
  QLabel* Label2;        // the frame rate
  std::array<QPushButton*, 5> Buttons{};

 private:
  tessel::TEditorView& view_;
};
