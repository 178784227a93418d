#pragma once
// Edit > Map properties: the map's server-list picture and description, its
// music and ambient sound, and its mini-map. Each choice goes to the map
// folder at once; the description when the dialog closes, however it closes.
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "editor/core/MapProperties.h"

class TPropForm : public QDialog {
 public:
  TPropForm(QWidget* owner, tessel::TMapEditor& editor);
  // Reads the map folder and shows the dialog modally.
  int Execute();
  std::function<void()> Current;

  QLabel* Image1;  // 96 x 80, stretched
  QPlainTextEdit* Memo1;
  QLabel* music;
  QLabel* ambient;
  QLabel* Image2;  // 160 x 160
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6;

  void done(int result) override;

 private:
  void FormShow();
  void Shown();
  void Run(void (tessel::TMapProperties::*handler)());

  tessel::TMapProperties props_;
};
