#pragma once
// The tessel window on a fixture game folder, and scripted answers for the
// modal dialogs its commands open.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "ViewPictures.h"
#include "editor/MainForm.h"

// Answers the modal dialogs in the order they come up: each step acts on
// the next dialog that is shown and returns true when it took it.
class ModalScript {
 public:
  ModalScript() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  ~ModalScript() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialogs did not come"; }

  void Step(std::function<bool(QWidget*)> step) { steps_.push_back(std::move(step)); }
  // An input box: the answer typed and OK, or nothing for Cancel.
  void Input(std::optional<std::string> answer) {
    Step([this, answer](QWidget* w) {
      auto* d = qobject_cast<QInputDialog*>(w);
      if (!d) return false;
      Seen.push_back(d->labelText().toStdString());
      if (answer) {
        d->setTextValue(QString::fromStdString(*answer));
        d->accept();
      } else {
        d->reject();
      }
      return true;
    });
  }
  // A message box, answered with its button.
  void Box(QMessageBox::StandardButton button = QMessageBox::Ok) {
    Step([this, button](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->button(button)) return false;
      Seen.push_back(box->text().toStdString());
      box->button(button)->click();
      return true;
    });
  }
  // A dialog of type T, handled by act (which closes it).
  template <class T>
  void Dialog(std::function<void(T*)> act) {
    Step([act](QWidget* w) {
      auto* d = dynamic_cast<T*>(w);
      if (!d) return false;
      act(d);
      return true;
    });
  }
  bool Done() const { return steps_.empty(); }
  // Labels and texts of the dialogs answered, in order.
  std::vector<std::string> Seen;

 private:
  void Poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || steps_.empty() || (last_ && w == last_.data())) return;
    if (steps_.front()(w)) {
      last_ = w;
      steps_.pop_front();
    }
  }
  std::deque<std::function<bool(QWidget*)>> steps_;
  QPointer<QWidget> last_;
  QTimer timer_;
};

class TesselWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteViewPictures(fx, 512);
    fx.WriteFullMap("Editor/Template", 60, 150);
  }
  // The main window, shown and started.
  void Open() {
    form = std::make_unique<TMainForm>(fx.Root());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Started(); }, 20000)) << "the show handler did not run";
  }
  void TearDown() override {
    if (form) form->Editor().Doc.Modified = false;
    form.reset();
  }
  QAction* MenuItem(const QString& menu, const QString& item) {
    for (QAction* m : form->menuBar()->actions())
      if (m->text() == menu && m->menu())
        for (QAction* a : m->menu()->actions())
          if (a->text() == item) return a;
    return nullptr;
  }
  // Runs a menu command; its dialogs are answered by the script.
  void Menu(const QString& menu, const QString& item) {
    QAction* a = MenuItem(menu, item);
    ASSERT_TRUE(a) << item.toStdString();
    a->trigger();
  }

  MapFixture fx;
  std::unique_ptr<TMainForm> form;
};
