#pragma once
// Help > About: the program's title and version.
#include <QDialog>

class TAboutBox : public QDialog {
 public:
  explicit TAboutBox(QWidget* owner);
};
