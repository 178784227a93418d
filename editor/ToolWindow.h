#pragma once
// What the editor's small windows share: top-level tool windows that stay on
// top of the main window which owns them, are only hidden and shown (their
// controls keep their settings), and appear centred on the main window the
// first time.
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <vector>

class QBoxLayout;

class TToolWindow : public QWidget {
 public:
  TToolWindow(QWidget* owner, const char* title);
  // Runs before each handler: textures are made in the view's GL context.
  std::function<void()> Current;
  // Puts the window's frame at a screen position instead of the centre.
  void Place(const QPoint& topLeft);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  virtual void FormShow() {}
  virtual void FormHide() {}
  void Run(const std::function<void()>& handler);
  // "Apply and close": every edit is already applied.
  QPushButton* CloseButton();

 private:
  bool placed_ = false;
};

// A group box of radio buttons, one of them checked, in one QButtonGroup.
struct TRadioGroup {
  QGroupBox* Box = nullptr;
  QButtonGroup* Group = nullptr;
  std::vector<QRadioButton*> Buttons;
  // The index of the checked button.
  int Checked() const { return Group->checkedId(); }
  void Check(int index) { Buttons.at(size_t(index))->setChecked(true); }
};
TRadioGroup MakeRadioGroup(QWidget* parent, const char* title, std::initializer_list<const char*> captions,
                           int checked);
