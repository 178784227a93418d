#include "editor/ToolWindow.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

TToolWindow::TToolWindow(QWidget* owner, const char* title)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(title);
}

void TToolWindow::Place(const QPoint& topLeft) {
  move(topLeft);
  placed_ = true;
}

void TToolWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!placed_ && parentWidget()) {
    // Where the window manager lets it: centred on the main window.
    adjustSize();
    const QRect main = parentWidget()->frameGeometry();
    move(main.center() - QPoint(width() / 2, height() / 2));
    placed_ = true;
  }
  Run([this] { FormShow(); });
}

void TToolWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A minimised window stays open: only a real hide leaves its modes.
  if (!event->spontaneous()) Run([this] { FormHide(); });
}

void TToolWindow::Run(const std::function<void()>& handler) {
  if (Current) Current();
  handler();
}

QPushButton* TToolWindow::CloseButton() {
  auto* b = new QPushButton("Apply and close", this);
  connect(b, &QPushButton::clicked, this, [this] { close(); });
  return b;
}

TRadioGroup MakeRadioGroup(QWidget* parent, const char* title, std::initializer_list<const char*> captions,
                           int checked) {
  TRadioGroup g;
  g.Box = new QGroupBox(title, parent);
  g.Group = new QButtonGroup(g.Box);
  auto* layout = new QVBoxLayout(g.Box);
  int id = 0;
  for (const char* c : captions) {
    auto* b = new QRadioButton(c, g.Box);
    g.Group->addButton(b, id++);
    layout->addWidget(b);
    g.Buttons.push_back(b);
  }
  g.Check(checked);
  return g;
}
