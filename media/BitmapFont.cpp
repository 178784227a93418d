#include "media/BitmapFont.h"

#include <string>
#include <vector>

#include "media/ArchiveUnit.h"
#include "media/PatternArchive.h"

bool TBitmapFont::LoadFromFile(std::string_view FileName, uint32_t Format) {
  if (Loaded_) return false;
  TRecordArchive archive;
  archive.SetOpenMode(opReadOnly);
  archive.SetFileName(std::string(FileName));
  archive.SetSignature(TRecordArchive::FontSignature);
  if (archive.Open() != 0) return false;

  gfx::Device* device = QuadGraph ? QuadGraph->Device() : nullptr;
  if (LoadFromArchive(Image_, archive, device, "font", Format) != 0) return false;

  std::vector<uint8_t> sizes;
  uint32_t size = 0;
  // A size table shorter than its glyph count is a broken font, not a short one.
  if (archive.ReadRecordByName("sizedata", sizes, size) != 0 || !Metrics_.Load(sizes.data(), size)) {
    Image_.Unload();
    return false;
  }
  Loaded_ = true;
  return true;
}

bool TBitmapFont::Unload() {
  const bool was = Loaded_;
  Image_.Unload();
  Metrics_.Clear();
  Loaded_ = false;
  return was;
}

bool TBitmapFont::Draw(std::string_view Text, int32_t X, int32_t Y, uint32_t Color, uint32_t Flags, bool Escapes) {
  if (!Loaded_ || Text.empty() || !QuadGraph) return false;
  for (const TGlyphDraw& g : Metrics_.Layout(Text, X, Color, Scale_, Escapes)) {
    if (Scale_ == 256)
      QuadGraph->DrawPattern(&Image_, g.X, Y, g.Color, g.Pattern, Flags);
    else
      QuadGraph->DrawPatternScaled(&Image_, g.X, Y, Scale_, g.Color, g.Pattern, Flags);
  }
  return true;
}

bool TBitmapFont::TextOut(std::string_view Text, int32_t X, int32_t Y, uint32_t Color) {
  return Draw(Text, X, Y, Color, fxBlend, false);
}

void TBitmapFont::TextOutEx(std::string_view Text, int32_t X, int32_t Y, uint32_t Color, uint32_t Flags) {
  Draw(Text, X, Y, Color, Flags, true);
}

int32_t TBitmapFont::TextWidth(std::string_view Text) const {
  return Loaded_ ? Metrics_.TextWidth(Text, Scale_) : 0;
}

int32_t TBitmapFont::TextHeight(std::string_view Text) const {
  return Loaded_ ? Metrics_.TextHeight(Text, Scale_) : 0;
}
