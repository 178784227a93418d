#include "media/PatternUnit.h"

#include <algorithm>
#include <cstring>

#include "media/PixOps.h"
#include "media/TGAReader.h"
#include "platform/base/Bytes.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Paths.h"
#include "platform/pixels/Lines.h"

namespace {

constexpr uint32_t kPimgMagic = 0x474D4950;  // "PIMG"

// The converter from 32-bit source rows into a texture format, for single
// pictures and memory images.
pix::LineConverter SingleConverter(uint32_t format) {
  switch (format) {
    // The compatibility depth: 3-byte texels, which the device takes as they are.
    case D3DFMT_R8G8B8: return pix::pixLine32to24Packed;
    case D3DFMT_A8R8G8B8: return pix::pixLineCopy32;
    case D3DFMT_X8R8G8B8: return pix::pixLine24to24;
    case D3DFMT_R5G6B5: return pix::pixLine24to16;
    case D3DFMT_X1R5G5B5: return pix::pixLine24to15;
    case D3DFMT_A1R5G5B5: return pix::pixLine32to15;
    case D3DFMT_A4R4G4B4: return pix::pixLine32to12;
    case D3DFMT_R3G3B2: return pix::pixLine24to8;
    case D3DFMT_A8R3G3B2: return pix::pixLine32to8;
    case D3DFMT_X4R4G4B4: return pix::pixLine24to12;
    default: return nullptr;
  }
}

pix::PairConverter PairConverter(uint32_t format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return pix::pixLineAlpha24to24;
    case D3DFMT_A1R5G5B5: return pix::pixLineAlpha24to15;
    case D3DFMT_A4R4G4B4: return pix::pixLineAlpha24to12;
    case D3DFMT_A8R3G3B2: return pix::pixLineAlpha24to8;
    default: return nullptr;
  }
}

std::string WithJpgExtension(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ".jpg";
  return name.substr(0, dot) + ".jpg";
}

// Pattern and texture sides that cannot be divided into patterns.
bool BadSides(int32_t pw, int32_t ph, int32_t tw, int32_t th) {
  return tw < 1 || th < 1 || pw < 1 || ph < 1 || pw > tw || ph > th;
}

}  // namespace

TPatternImage::~TPatternImage() { Unload(); }

gfx::Texture* TPatternImage::Texture(int32_t Index) const {
  if (Index < 0 || Index >= TextureCount()) return nullptr;
  return textures_[size_t(Index)].get();
}

int32_t TPatternImage::AllocateTextures(gfx::Device* Device, int32_t TextureWidth, int32_t TextureHeight,
                                        int32_t Count, int32_t PatternWidth, int32_t PatternHeight,
                                        uint32_t Format) {
  if (loaded_ || Count < 1 || PatternWidth < 0 || PatternHeight < 0 || TextureWidth < 1 || TextureHeight < 1 ||
      TextureWidth < PatternWidth || TextureHeight < PatternHeight)
    return -3;
  if (PatternWidth == 0) PatternWidth = TextureWidth;
  if (PatternHeight == 0) PatternHeight = TextureHeight;
  const int32_t columns = TextureWidth / PatternWidth, rows = TextureHeight / PatternHeight;
  const int64_t perTexture = int64_t(columns) * rows;
  if (int64_t(Count) * perTexture > INT32_MAX) return -3;
  if (!Device) return -4;
  std::vector<std::unique_ptr<gfx::Texture>> made;
  for (int32_t i = 0; i < Count; ++i) {
    auto t = Device->CreateTexture(TextureWidth, TextureHeight, Format);
    if (!t) return -4;
    made.push_back(std::move(t));
  }
  textures_ = std::move(made);
  textureWidth_ = TextureWidth;
  textureHeight_ = TextureHeight;
  patternWidth_ = PatternWidth;
  patternHeight_ = PatternHeight;
  columns_ = columns;
  rows_ = rows;
  perTexture_ = int32_t(perTexture);
  patternCount_ = int32_t(Count * perTexture);
  format_ = Format;
  loaded_ = true;
  return 0;
}

int32_t TPatternImage::LockTexture(int32_t Index, TLockedRect& Rect) {
  if (!loaded_ || Index < 0 || Index >= TextureCount()) return -3;
  return textures_[size_t(Index)]->Lock(Rect) ? 0 : -1;
}

int32_t TPatternImage::UnlockTexture(int32_t Index) {
  if (!loaded_ || Index < 0 || Index >= TextureCount()) return -3;
  return textures_[size_t(Index)]->Unlock() ? 0 : -1;
}

bool TPatternImage::GetPatternTexture(int32_t Pattern, gfx::Texture*& Texture, TVertex* Vertices, bool Mirror,
                                      bool Flip) const {
  if (!loaded_ || textures_.empty() || patternCount_ < 1 || perTexture_ < 1) return false;
  Pattern = std::clamp(Pattern, 0, patternCount_ - 1);
  const int32_t index = Pattern / perTexture_;
  if (index >= TextureCount()) return false;
  const int32_t k = Pattern % perTexture_;
  const int32_t column = k % columns_, row = k / columns_;
  const float tw = float(textureWidth_), th = float(textureHeight_);
  float uLeft = float(column * patternWidth_) / tw;
  float uRight = float(column * patternWidth_ + patternWidth_) / tw;
  float vTop = float(row * patternHeight_) / th;
  float vBottom = float(row * patternHeight_ + patternHeight_) / th;
  if (Mirror) std::swap(uLeft, uRight);
  if (Flip) std::swap(vTop, vBottom);
  Texture = textures_[size_t(index)].get();
  Vertices[0].U = Vertices[3].U = uLeft;
  Vertices[1].U = Vertices[2].U = uRight;
  Vertices[0].V = Vertices[1].V = vTop;
  Vertices[2].V = Vertices[3].V = vBottom;
  return true;
}

int32_t TPatternImage::LoadFromMemory(gfx::Device* Device, const void* Image, size_t Size, uint32_t Format) {
  if (loaded_) return -3;
  const bool accepted = (Format >= 20 && Format <= 27) || Format == 29;
  pix::LineConverter convert = accepted ? SingleConverter(Format) : nullptr;
  if (!convert) return -2;
  bytes::Reader in(Image, Size);
  const uint32_t magic = in.U32();
  const int32_t tw = in.I32(), th = in.I32();
  const int32_t pw = in.I32(), ph = in.I32(), count = in.I32();
  if (!in.Ok() || magic != kPimgMagic) return -12;
  // The header must not promise more pixels than follow it.
  if (tw > 0 && th > 0 && count > 0) {
    const uint64_t available = in.Left() / 4;  // pixels
    const uint64_t perTexture = uint64_t(tw) * uint64_t(th);
    if (perTexture > available || uint64_t(count) > available / perTexture) return -12;
  }
  if (int32_t rc = AllocateTextures(Device, tw, th, count, pw, ph, Format)) return rc;
  const uint8_t* src = in.Data() + in.Pos();
  const size_t stride = size_t(tw) * 4;
  for (int32_t i = 0; i < count; ++i) {
    TLockedRect r;
    int32_t rc = LockTexture(i, r);
    if (rc == 0) {
      for (int32_t y = 0; y < th; ++y, src += stride)
        convert(src, static_cast<uint8_t*>(r.Bits) + size_t(y) * size_t(r.Pitch), tw);
      rc = UnlockTexture(i);
    }
    if (rc != 0) {
      Unload();
      return rc;
    }
  }
  return 0;
}

int32_t TPatternImage::AllocateForPicture(gfx::Device* Device, const TBitmap& picture, int32_t PatternWidth,
                                          int32_t PatternHeight, int32_t TextureWidth, int32_t TextureHeight,
                                          uint32_t Format) {
  if (PatternWidth == 0) PatternWidth = picture.Width();
  if (PatternHeight == 0) PatternHeight = picture.Height();
  // A pattern larger than its texture (or an empty picture) has no slot.
  if (BadSides(PatternWidth, PatternHeight, TextureWidth, TextureHeight)) return -3;
  const int32_t across = picture.Width() / PatternWidth, down = picture.Height() / PatternHeight;
  const int32_t perTexture = (TextureWidth / PatternWidth) * (TextureHeight / PatternHeight);
  const int32_t patterns = across * down;
  const int32_t textures = (patterns + perTexture - 1) / perTexture;
  if (int32_t rc = AllocateTextures(Device, TextureWidth, TextureHeight, textures, PatternWidth, PatternHeight,
                                    Format))
    return rc;
  patternCount_ = patterns;
  return 0;
}

int32_t TPatternImage::FillFromBitmaps(const TBitmap& colour, const TBitmap* alpha) {
  const int32_t pw = patternWidth_, ph = patternHeight_;
  const int32_t across = colour.Width() / pw;
  const int32_t total = patternCount_;
  pix::LineConverter single = SingleConverter(format_);
  pix::PairConverter pair = PairConverter(format_);
  const int bpp = gfx::BytesPerTexel(format_);
  int32_t n = 0;
  for (int32_t t = 0; t < TextureCount() && n < total; ++t) {
    TLockedRect r;
    if (int32_t rc = LockTexture(t, r)) return rc;
    auto* bits = static_cast<uint8_t*>(r.Bits);
    for (int32_t k = 0; k < perTexture_ && n < total; ++k, ++n) {
      const int32_t sx = pw * (n % across), sy = ph * (n / across);
      if (sy + ph > colour.Height()) continue;
      const int32_t width = std::min(pw, colour.Width() - sx);
      const int32_t dx = (k % columns_) * pw, dy = (k / columns_) * ph;
      for (int32_t y = 0; y < ph; ++y) {
        uint8_t* dest = bits + size_t(dy + y) * size_t(r.Pitch) + size_t(dx) * size_t(bpp);
        const uint8_t* src = colour.ScanLine(sy + y) + size_t(sx) * 4;
        if (alpha)
          pair(src, alpha->ScanLine(sy + y) + size_t(sx) * 4, dest, width);
        else
          single(src, dest, width);
      }
    }
    if (int32_t rc = UnlockTexture(t)) return rc;
  }
  return 0;
}

int32_t TPatternImage::LoadFromFile(gfx::Device* Device, const std::string& FileName, int32_t PatternWidth,
                                    int32_t PatternHeight, int32_t TextureWidth, int32_t TextureHeight,
                                    uint32_t Format) {
  if (loaded_) return -4;
  if (!LoadPixOps()) return -6;
  const bool accepted = (Format >= 20 && Format <= 27) || Format == 29 || Format == 30;
  if (!accepted || !SingleConverter(Format)) return -2;

  TBitmapEx bmp;
  if (os::FileExists(os::ResolvePath(FileName))) {
    bmp.LoadFromFile(FileName);
  } else {
    const std::string jpg = WithJpgExtension(FileName);
    if (!os::FileExists(os::ResolvePath(jpg))) {
      os::ShowMessageBox("Could not licalize resource: " + jpg, "Error", os::MsgButtons::Ok, os::MsgIcon::Error);
      return -2;
    }
    bmp.LoadFromFile(jpg);
  }
  bmp.ConvertTo32();
  if (int32_t rc = AllocateForPicture(Device, bmp, PatternWidth, PatternHeight, TextureWidth, TextureHeight, Format))
    return rc;
  if (int32_t rc = FillFromBitmaps(bmp, nullptr)) {
    Unload();
    return rc;
  }
  return 0;
}

int32_t TPatternImage::LoadFromFilePair(gfx::Device* Device, const std::string& ColourFile,
                                        const std::string& AlphaFile, int32_t PatternWidth, int32_t PatternHeight,
                                        int32_t TextureWidth, int32_t TextureHeight, uint32_t Format) {
  if (loaded_) return -3;
  if (!LoadPixOps()) return -6;
  if (!PairConverter(Format)) return -2;
  TBitmapEx colour, alpha;
  colour.LoadFromFile(ColourFile);
  alpha.LoadFromFile(AlphaFile);
  colour.ConvertTo32();
  alpha.ConvertTo32();
  // Rows are read from both pictures at the colour picture's size.
  if (alpha.Width() < colour.Width() || alpha.Height() < colour.Height()) return -2;
  if (int32_t rc =
          AllocateForPicture(Device, colour, PatternWidth, PatternHeight, TextureWidth, TextureHeight, Format))
    return rc;
  if (int32_t rc = FillFromBitmaps(colour, &alpha)) {
    Unload();
    return rc;
  }
  return 0;
}

int32_t TPatternImage::ApplyColorKey(uint32_t Color) {
  if (!loaded_) return -3;
  const uint32_t key = SwapRedBlue(Color) & 0xFFFFFF;
  // Per format: the texel bits compared with the key, and how it is marked.
  uint32_t keyBits = 0, mask = 0;
  int bpp = 0;
  switch (format_) {
    case D3DFMT_A1R5G5B5: keyBits = pix::pixConv24to15(key); mask = 0x7FFF; bpp = 2; break;
    case D3DFMT_A4R4G4B4: keyBits = pix::pixConv24to12(key); mask = 0x0FFF; bpp = 2; break;
    case D3DFMT_A8R3G3B2: keyBits = pix::pixConv24to8(key); mask = 0x00FF; bpp = 2; break;
    case D3DFMT_A8R8G8B8: keyBits = key; mask = 0xFFFFFF; bpp = 4; break;
    default: return -2;
  }
  for (int32_t t = 0; t < TextureCount(); ++t) {
    TLockedRect r;
    if (int32_t rc = LockTexture(t, r)) return rc;
    for (int32_t y = 0; y < textureHeight_; ++y) {
      uint8_t* row = static_cast<uint8_t*>(r.Bits) + size_t(y) * size_t(r.Pitch);
      for (int32_t x = 0; x < textureWidth_; ++x) {
        uint8_t* px = row + size_t(x) * size_t(bpp);
        uint32_t v = bpp == 2 ? (px[0] | uint32_t(px[1]) << 8)
                              : (px[0] | uint32_t(px[1]) << 8 | uint32_t(px[2]) << 16 | uint32_t(px[3]) << 24);
        const bool match = (v & mask) == keyBits;
        if (format_ == D3DFMT_A1R5G5B5)
          v = match ? (v & 0x7FFF) : (v | 0x8000);
        else if (match)
          v &= mask;
        px[0] = uint8_t(v);
        px[1] = uint8_t(v >> 8);
        if (bpp == 4) {
          px[2] = uint8_t(v >> 16);
          px[3] = uint8_t(v >> 24);
        }
      }
    }
    if (int32_t rc = UnlockTexture(t)) return rc;
  }
  return 0;
}

int32_t TPatternImage::Unload() {
  if (!loaded_) return -1;
  textures_.clear();
  loaded_ = false;
  patternWidth_ = patternHeight_ = textureWidth_ = textureHeight_ = 0;
  patternCount_ = columns_ = rows_ = perTexture_ = 0;
  format_ = 0;
  return 0;
}
