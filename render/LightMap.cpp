#include "render/LightMap.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "media/MediaTypes.h"
#include "media/PatternUnit.h"
#include "media/TGAReader.h"
#include "platform/base/Numbers.h"
#include "render/Colors.h"
#include "world/World.h"

bool LoadLightBitmap(TLightBitmap& Light, const std::string& FileName) {
  FreeLightBitmap(Light);
  try {
    TBitmapEx picture;
    picture.LoadFromFile(FileName);
    const int32_t w = picture.Width(), h = picture.Height(), bytes = picture.BitsPerPixel() / 8;
    if (w <= 0 || h <= 0 || bytes < 3) return false;
    Light.Bitmap.resize(size_t(w) * size_t(h) * 3);
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* src = picture.ScanLine(y);
      uint8_t* dst = Light.Bitmap.data() + size_t(y) * size_t(w) * 3;
      for (int32_t x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) dst[x * 3 + c] = src[x * bytes + c];
    }
    Light.Width = w;
    Light.Height = h;
    Light.Loaded = true;
    return true;
  } catch (const std::exception&) {
    FreeLightBitmap(Light);
    return false;
  }
}

void FreeLightBitmap(TLightBitmap& Light) { Light = TLightBitmap{}; }

TLightMap::TLightMap(const TWorld& world, TPatternImage* image) : world_(world), image_(image) {
  frameLights_.reserve(kMaxFrameLights);
  slotBitmaps_.resize(kMaxFrameLights);
}

void TLightMap::AddLight(const TLightBitmap& Light, float X, float Y, float Intensity) {
  // An intensity that is no number has no light to give.
  if (!Light.Loaded || Light.Width <= 0 || Light.Height <= 0 || !std::isfinite(Intensity) ||
      Light.Bitmap.size() != size_t(Light.Width) * size_t(Light.Height) * 3)
    return;
  try {
    const float zoom = world_.Match.Zoom;
    // The products and quotients with the zoom are taken exactly, not rounded
    // to single first: 10 x 0.7f is 6.99999988, which a float product makes 7.
    const int32_t w = Trunc(double(Light.Width) * zoom), h = Trunc(double(Light.Height) * zoom);
    if (w <= 0 || h <= 0) return;
    const float x = zoom * X, y = zoom * Y;
    const float halfW = 5.0f * float(w), halfH = 5.0f * float(h);
    if (!(x + halfW >= 0 && x - halfW <= 640 / zoom && y + halfH >= 0 && y - halfH <= 480 / zoom)) return;
    if (frameLights_.size() >= size_t(kMaxFrameLights)) return;
    const int32_t left = Trunc(x / 10), top = Trunc(y / 10);
    if (left == INT32_MIN || top == INT32_MIN) return;
    slotBitmaps_[frameLights_.size()] = Light;
    // Beyond a million every lit pixel saturates anyway; below it the
    // products stay well inside the integers.
    frameLights_.push_back({w, h, std::clamp(Intensity, -1e6f, 1e6f), left - w / 2, top - h / 2});
  } catch (const std::exception&) {
    // A light that cannot be queued is simply not shown.
  }
}

void TLightMap::RenderLightMap(bool Full, bool NoctoOn) {
  TPatternImage* image = image_;
  TLockedRect rect;
  // Whatever fails, the frame's lights are spent.
  if (!image || !image->Loaded() || gfx::BytesPerTexel(image->Format()) != 4 || image->LockTexture(0, rect) != 0) {
    if (!Full) frameLights_.clear();
    return;
  }
  gfx::Texture* texture = image->Texture(0);
  const int32_t rows = std::min(kLightMapHeight, texture ? texture->Height() : 0);
  const int32_t cols = std::min(kLightMapWidth, texture ? texture->Width() : 0);
  auto row = [&](int32_t r) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rect.Bits) + r * rect.Pitch); };

  if (Full) {
    for (int32_t r = 0; r < rows; ++r) std::fill(row(r), row(r) + cols, 0x00FFFFFFu);
    image->UnlockTexture(0);
    return;
  }

  const TMatchState& m = world_.Match;
  const uint32_t ambient = uint32_t(world_.Map.AmbientColor);
  const float flash = float(m.FlashBrightness) / 255;
  if (NoctoOn) {
    // The texture keeps last frame's texels: night vision fades in a tenth a frame.
    const float level = std::min(ColorBrightness(ambient) + flash, 1.0f);
    const uint32_t night = SwapRedBlue(GreyColor(level * level));
    for (int32_t r = 0; r < rows; ++r)
      for (uint32_t* t = row(r); t != row(r) + cols; ++t) *t = ColorMix(night, *t);
  } else {
    uint32_t day = ColorAdd(SwapRedBlue(ambient), GreyColor(flash));
    if (m.LocalSlot >= 0 && m.LocalSlot < int32_t(m.Players.size()) && m.Players[size_t(m.LocalSlot)].Regeneration > 0)
      day = 0x00FFFFFF;
    for (int32_t r = 0; r < rows; ++r) std::fill(row(r), row(r) + cols, day);
  }

  // Light by light over its rectangle: each texel still takes its lights in
  // queue order, so the result is that of a walk texel by texel.
  const float zoom = m.Zoom;
  const bool oneToOne = zoom == 1.0f;
  std::array<int32_t, kLightMapWidth> columnOf{};
  std::array<uint32_t, 256> scaled{};
  std::array<int32_t, 256> dark{};
  for (size_t n = 0; n < frameLights_.size(); ++n) {
    const TLightSprite& s = frameLights_[n];
    const TLightBitmap& b = slotBitmaps_[n];
    const int32_t c0 = std::max(s.Left, 0), c1 = int32_t(std::min<int64_t>(int64_t(s.Left) + s.Width, cols));
    const int32_t r0 = std::max(s.Top, 0), r1 = int32_t(std::min<int64_t>(int64_t(s.Top) + s.Height, rows));
    if (c0 >= c1 || r0 >= r1) continue;
    // A light queued at another zoom may be larger than its picture.
    const bool unscaled = oneToOne && s.Width <= b.Width && s.Height <= b.Height;
    // Trunc(byte x intensity) for every byte value, once per light.
    const bool bright = s.Intensity >= 0;
    if (bright)
      for (int32_t v = 0; v < 256; ++v) scaled[size_t(v)] = uint32_t(std::min(int32_t(float(v) * s.Intensity), 255));
    else
      for (int32_t v = 0; v < 256; ++v) dark[size_t(v)] = std::max(int32_t(float(v) * s.Intensity), -255);
    // Round runs past the picture's last pixel once the zoom is above 1; at
    // zoom 1 pixel and texel go one to one.
    if (!unscaled)
      for (int32_t i = c0; i < c1; ++i)
        columnOf[size_t(i)] = std::clamp(Round(double(i - s.Left) / zoom), 0, b.Width - 1);
    for (int32_t r = r0; r < r1; ++r) {
      const int32_t line =
          unscaled ? std::min(r - s.Top, b.Height - 1) : std::clamp(Round(double(r - s.Top) / zoom), 0, b.Height - 1);
      const uint8_t* src = b.Bitmap.data() + size_t(line) * size_t(b.Width) * 3;
      uint32_t* dst = row(r);
      auto pixel = [&](int32_t i) {
        return unscaled ? src + size_t(std::min(i - s.Left, b.Width - 1)) * 3 : src + size_t(columnOf[size_t(i)]) * 3;
      };
      if (bright) {
        // Byte-wise saturating add of the three colour bytes; alpha becomes 255.
        auto add = [&scaled](uint32_t& texel, const uint8_t* px) {
          const uint32_t t = texel;
          uint32_t rb = (t & 0x00FF00FFu) + (scaled[px[2]] << 16 | scaled[px[0]]);
          rb = (rb | ((rb & 0x01000100u) >> 8) * 0xFFu) & 0x00FF00FFu;
          const uint32_t g = std::min(((t >> 8) & 0xFFu) + scaled[px[1]], 255u);
          texel = 0xFF000000u | rb | g << 8;
        };
        if (unscaled) {
          // One pixel a texel, side by side (the light is as wide as its picture).
          const uint8_t* px = src + size_t(c0 - s.Left) * 3;
          for (int32_t i = c0; i < c1; ++i, px += 3) add(dst[i], px);
        } else {
          for (int32_t i = c0; i < c1; ++i) add(dst[i], src + size_t(columnOf[size_t(i)]) * 3);
        }
      } else {
        for (int32_t i = c0; i < c1; ++i) {
          const uint8_t* px = pixel(i);
          dst[i] = ColorAddRGB(dst[i], dark[px[0]], dark[px[1]], dark[px[2]]);
        }
      }
    }
  }
  image->UnlockTexture(0);
  frameLights_.clear();
}

int32_t TLightMap::LoadLightBitmap(const std::string& path) {
  TLightBitmap light;
  if (!::LoadLightBitmap(light, path)) return -1;
  for (size_t i = 0; i < handles_.size(); ++i)
    if (!handles_[i].Loaded) {
      handles_[i] = std::move(light);
      return int32_t(i);
    }
  handles_.push_back(std::move(light));
  return int32_t(handles_.size() - 1);
}

void TLightMap::FreeLightBitmap(int32_t handle) {
  if (handle >= 0 && size_t(handle) < handles_.size()) ::FreeLightBitmap(handles_[size_t(handle)]);
}

const TLightBitmap* TLightMap::Handle(int32_t handle) const {
  if (handle < 0 || size_t(handle) >= handles_.size() || !handles_[size_t(handle)].Loaded) return nullptr;
  return &handles_[size_t(handle)];
}

void TLightMap::AddLight(int32_t handle, float intensity, float x, float y) {
  if (const TLightBitmap* light = Handle(handle)) AddLight(*light, x, y, intensity);
}

void TLightMap::AddBuiltInLight(int32_t entry, float intensity, float x, float y) {
  if (entry >= 0 && entry < kBuiltInLights) AddLight(BuiltIn[size_t(entry)], x, y, intensity);
}
