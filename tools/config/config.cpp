// The configuration program: writes "config.dat" (and the settings-format
// marker "optver.reg") in its working folder, the game's Config folder.
//
//   config [-gamemode] [--width N] [--height N] [--fullscreen 0|1]
//          [--sound-volume 0..255] [--music-volume 0..255] [--language NAME]
//          [--mouse-sensitivity X]
//
// An existing "config.dat" keeps every field the options do not set; a new
// one starts from the defaults, in English, windowed at 800 x 600.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/GameConfig.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr, "config: %s\n", why);
  std::fprintf(stderr,
               "usage: config [-gamemode] [--width N] [--height N] [--fullscreen 0|1] [--sound-volume 0..255]\n"
               "              [--music-volume 0..255] [--language NAME] [--mouse-sensitivity X]\n");
  return 2;
}

bool IntArg(const char* text, int32_t lo, int32_t hi, int32_t& out) {
  int32_t v;
  if (!os::ParseInt32(text, v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string file = "config.dat";
  TGameConfig c;
  if (!LoadConfig(file, c)) {
    SetDefaultConfig(c);
    c.SetLanguage("English");
    c.MouseSensitivity = 1.0f;
    c.FullScreen = 0;
    c.ScreenWidth = 800;
    c.ScreenHeight = 600;
  }

  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-gamemode") continue;  // started from the game's menu: the same settings
    if (i + 1 >= argc) return Usage(("missing value after " + a).c_str());
    const char* v = argv[++i];
    int32_t n;
    if (a == "--width" && IntArg(v, 320, 16384, n)) {
      c.ScreenWidth = n;
    } else if (a == "--height" && IntArg(v, 200, 16384, n)) {
      c.ScreenHeight = n;
    } else if (a == "--fullscreen" && IntArg(v, 0, 1, n)) {
      c.FullScreen = uint8_t(n);
    } else if (a == "--sound-volume" && IntArg(v, 0, 255, n)) {
      c.SoundVolume = n;
    } else if (a == "--music-volume" && IntArg(v, 0, 255, n)) {
      c.MusicVolume = n;
    } else if (a == "--language" && os::IsPlainName(v) && std::strlen(v) <= 15) {
      c.SetLanguage(v);
    } else if (a == "--mouse-sensitivity") {
      double f;
      if (!os::ParseFloat(v, f) || f < 0 || f > 100) return Usage("bad mouse sensitivity");
      c.MouseSensitivity = float(f);
    } else {
      return Usage(("bad option or value: " + a + " " + v).c_str());
    }
  }

  if (!SaveConfig(file, c) || !os::WriteFileAtomic("optver.reg", "3")) {
    std::fprintf(stderr, "config: cannot write %s in this folder\n", file.c_str());
    return 1;
  }
  std::printf("config: %dx%d %s, language %s, sound %d, music %d, mouse %.2f\n", c.ScreenWidth, c.ScreenHeight,
              c.FullScreen ? "full screen" : "windowed", c.LanguageName().c_str(), c.SoundVolume, c.MusicVolume,
              double(c.MouseSensitivity));
  return 0;
}
