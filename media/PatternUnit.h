#pragma once
// Pictures as sets of equally sized patterns (tiles, frames, glyphs) packed
// row by row into one or more textures of a fixed size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/MediaTypes.h"

class TBitmap;

class TPatternImage {
 public:
  TPatternImage() = default;
  ~TPatternImage();
  TPatternImage(const TPatternImage&) = delete;
  TPatternImage& operator=(const TPatternImage&) = delete;

  bool Loaded() const { return loaded_; }
  int32_t PatternWidth() const { return patternWidth_; }
  int32_t PatternHeight() const { return patternHeight_; }
  int32_t PatternCount() const { return patternCount_; }
  int32_t TextureWidth() const { return textureWidth_; }
  int32_t TextureHeight() const { return textureHeight_; }
  int32_t TextureCount() const { return int32_t(textures_.size()); }
  uint32_t Format() const { return format_; }
  gfx::Texture* Texture(int32_t Index) const;

  // -3: loaded already, Count < 1, a texture side below 1 or below the
  // pattern's, a negative pattern side; -4: a texture could not be made
  // (nothing kept). A pattern side of 0 means the texture's.
  int32_t AllocateTextures(gfx::Device* Device, int32_t TextureWidth, int32_t TextureHeight, int32_t Count,
                           int32_t PatternWidth, int32_t PatternHeight, uint32_t Format);
  // -3: not loaded or no such texture; -1: the lock failed.
  int32_t LockTexture(int32_t Index, TLockedRect& Rect);
  int32_t UnlockTexture(int32_t Index);

  // The texture of a pattern (clamped into range) and its texture
  // coordinates, written into Vertices[0..3] in point order (top left, top
  // right, bottom right, bottom left). False when nothing is loaded.
  bool GetPatternTexture(int32_t Pattern, gfx::Texture*& Texture, TVertex* Vertices, bool Mirror, bool Flip) const;

  // A "PIMG" memory image of Size bytes. -3 loaded, -2 format, -12 not a
  // memory image (bad magic, or less data than the header promises), else
  // the codes of AllocateTextures and LockTexture.
  int32_t LoadFromMemory(gfx::Device* Device, const void* Image, size_t Size, uint32_t Format);
  // A TGA, JPEG or BMP picture sliced into patterns. -4 loaded, -6 no pixel
  // library, -2 format or missing file; picture errors are thrown.
  int32_t LoadFromFile(gfx::Device* Device, const std::string& FileName, int32_t PatternWidth,
                       int32_t PatternHeight, int32_t TextureWidth, int32_t TextureHeight, uint32_t Format);
  // A colour picture and an alpha picture (its brightness); -2 also when the
  // alpha picture is smaller than the colour picture.
  int32_t LoadFromFilePair(gfx::Device* Device, const std::string& ColourFile, const std::string& AlphaFile,
                           int32_t PatternWidth, int32_t PatternHeight, int32_t TextureWidth,
                           int32_t TextureHeight, uint32_t Format);
  // Makes the texels whose colour is Color transparent. A1R5G5B5 sets the
  // alpha bit everywhere else; the 8- and 4-bit alpha formats keep their alpha
  // elsewhere. -3 not loaded, -2 a format without alpha.
  int32_t ApplyColorKey(uint32_t Color);
  // 0, or -1 when nothing was loaded.
  int32_t Unload();

 private:
  // Slices a picture into patterns and makes the textures that hold them.
  int32_t AllocateForPicture(gfx::Device* Device, const TBitmap& picture, int32_t PatternWidth, int32_t PatternHeight,
                             int32_t TextureWidth, int32_t TextureHeight, uint32_t Format);
  int32_t FillFromBitmaps(const TBitmap& colour, const TBitmap* alpha);

  bool loaded_ = false;
  int32_t patternWidth_ = 0, patternHeight_ = 0;
  int32_t textureWidth_ = 0, textureHeight_ = 0;
  int32_t patternCount_ = 0;
  int32_t columns_ = 0, rows_ = 0, perTexture_ = 0;
  uint32_t format_ = 0;
  std::vector<std::unique_ptr<gfx::Texture>> textures_;
};
