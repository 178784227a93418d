// fontbake GAMEDIR [FONTDIR] [-v]: writes the game's ".fnt" fonts under GAMEDIR.
#include <cstdio>
#include <string>

#include "tools/fontbake/FontBake.h"

int main(int argc, char** argv) {
  std::string gameDir, fontDir = "/usr/share/fonts/truetype/dejavu";
  bool verbose = false;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-v") verbose = true;
    else if (positional == 0 && ++positional) gameDir = a;
    else if (positional == 1 && ++positional) fontDir = a;
    else {
      std::fprintf(stderr, "usage: fontbake GAMEDIR [FONTDIR] [-v]\n");
      return 2;
    }
  }
  if (gameDir.empty()) {
    std::fprintf(stderr, "usage: fontbake GAMEDIR [FONTDIR] [-v]\n");
    return 2;
  }
  for (const auto& entry : fontbake::GameFonts()) {
    fontbake::BakedFont font;
    std::string error;
    if (!fontbake::RenderFont(fontDir + "/" + entry.Face, entry.PixelSize, font, error) ||
        !fontbake::WriteFont(font, gameDir + "/" + entry.Path, error)) {
      std::fprintf(stderr, "fontbake: %s\n", error.c_str());
      return 1;
    }
    if (verbose)
      std::printf("%s: %s %d px, height %d, cell %d x %d, %d texture(s) of %d x %d, advance of '0' %d\n",
                  entry.Path.c_str(), entry.Face.c_str(), entry.PixelSize, font.Height, font.PatternWidth,
                  font.PatternHeight, font.TextureCount, font.TextureWidth, font.TextureHeight,
                  font.Advance['0' - fontbake::FirstCode]);
  }
  return 0;
}
