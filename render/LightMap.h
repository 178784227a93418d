#pragma once
// The light map: 64 x 48 texels, one per 10 x 10 pixels of the 640 x 480
// view, rebuilt on the processor from the ambient colour and the lights
// queued for the frame, then drawn over the scene by the frame.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/Services.h"

class TPatternImage;
struct TWorld;

// A light picture: 24 bits per pixel, blue, green, red, rows from the top.
struct TLightBitmap {
  std::vector<uint8_t> Bitmap;
  int32_t Width = 0, Height = 0;
  bool Loaded = false;
  size_t Offset(int32_t x, int32_t y) const { return (size_t(y) * size_t(Width) + size_t(x)) * 3; }
};

// A queued light in light-map texels.
struct TLightSprite {
  int32_t Width = 0, Height = 0;
  float Intensity = 0;
  int32_t Left = 0, Top = 0;
};

constexpr int32_t kLightMapWidth = 64, kLightMapHeight = 48;
constexpr int32_t kMaxFrameLights = 256;
constexpr int32_t kBuiltInLights = 6;  // shot_nocto, shot, explosion, gr_red, gr_blue, rocket

// Reads a light picture (BMP, TGA or JPEG); false, leaving it unloaded, when
// the file cannot be read.
bool LoadLightBitmap(TLightBitmap& Light, const std::string& FileName);
void FreeLightBitmap(TLightBitmap& Light);

// The light map of a world, writing pattern 0 of its image (a 64 x 48
// pattern of a 32-bit texture). It is the world's render hooks: the map's
// lights are loaded through it and the tick queues lights and rebuilds it.
class TLightMap final : public TRenderHooks {
 public:
  TLightMap(const TWorld& world, TPatternImage* image);

  void SetImage(TPatternImage* image) { image_ = image; }
  TPatternImage* Image() const { return image_; }
  // The six built-in light pictures (the client loads them from Texture/Light).
  std::array<TLightBitmap, kBuiltInLights> BuiltIn;

  // Queues a light centred at the view point (X, Y); nothing when it is not
  // loaded, lies off the view or 256 lights are queued.
  void AddLight(const TLightBitmap& Light, float X, float Y, float Intensity);
  // Fills the map from the ambient colour or night vision and adds the
  // queued lights, emptying the queue; with Full every texel is white and
  // the queue stays.
  void RenderLightMap(bool Full, bool NoctoOn);
  const std::vector<TLightSprite>& FrameLights() const { return frameLights_; }

  // The world's hooks. Map lights are handles of pictures loaded here.
  int32_t LoadLightBitmap(const std::string& path) override;
  void FreeLightBitmap(int32_t handle) override;
  void ClearFrameLights() override { frameLights_.clear(); }
  // A map light by its handle; the tick's hook (declared without override so
  // that it builds whether or not the hooks name it yet).
  void AddLight(int32_t handle, float intensity, float x, float y);
  // The tick's rebuild: the normal or the night-vision map.
  void RenderLightMap(bool nocto) override { RenderLightMap(false, nocto); }
  void AddBuiltInLight(int32_t entry, float intensity, float x, float y) override;

  const TLightBitmap* Handle(int32_t handle) const;

 private:
  const TWorld& world_;
  TPatternImage* image_;
  std::vector<TLightSprite> frameLights_;
  // Each queue position's own copy of its light's picture, so that freeing a
  // picture after queuing it changes nothing.
  std::vector<TLightBitmap> slotBitmaps_;
  std::vector<TLightBitmap> handles_;
};
