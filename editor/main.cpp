// tessel: the map editor.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "editor/MainForm.h"

#if defined(__SANITIZE_ADDRESS__)
// In the sanitised build: Qt's D-Bus link and the GL driver keep allocations
// to the end, which the leak check at exit would take for the editor's. The
// tests check the editor's own code for leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

namespace {

// The data paths are relative to Editor/Bin, the folder that holds the
// executable: started from anywhere else, the editor moves there first.
void EnterBinFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec || bin.empty()) return;
  const fs::path here = fs::current_path(ec);
  if (!ec && fs::equivalent(here, bin, ec)) return;
  fs::current_path(bin, ec);
  if (ec) std::fprintf(stderr, "tessel: cannot change to %s: %s\n", bin.c_str(), ec.message().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  EnterBinFolder();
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
