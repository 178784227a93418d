// tessel: the map editor.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "editor/MainForm.h"
#include "platform/os/Paths.h"

#if defined(__SANITIZE_ADDRESS__)
// In the sanitised build: Qt's D-Bus link and the GL driver keep allocations
// to the end, which the leak check at exit would take for the editor's. The
// tests check the editor's own code for leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv) {
  os::EnterExecutableFolder("tessel");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "tessel: no display to open a window on; run it on a desktop, or under xvfb-run\n");
    return 1;
  }
  PrepareQt();
  QApplication app(argc, argv);
  // Qt takes the locale from the environment; the editor's numbers never
  // depend on it, and neither should a library's.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(tessel::kEditorTitle);
  TMainForm form;
  form.show();
  return QApplication::exec();
}
