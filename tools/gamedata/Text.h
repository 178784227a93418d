#pragma once
// Words drawn with FreeType from the DejaVu fonts, for the title pictures.
#include <string>

#include "tools/gamedata/Canvas.h"

namespace gamedata {

// The text centred in the canvas at the pixel size given, with a dark
// outline and, if asked, a soft glow behind. Throws when the font is missing.
void DrawTitle(Canvas& c, const std::string& text, const std::string& fontDir, int pixelSize, Rgb fill, Rgb rim,
               bool glow);

}  // namespace gamedata
