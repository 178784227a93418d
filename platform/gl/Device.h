#pragma once
// The drawing device: what the 2D renderer needs of a graphics card, in the
// terms of the original 8th-generation device interface it was written for.
// Pre-transformed vertices, one texture stage, ten fixed blend set-ups.
//
// A Driver stands for the card and its display (modes, the desktop mode, a
// check of the rendering context) and creates a Device; the host program owns
// the window and the context and hands both over through its Driver.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace gfx {

// Texel formats, by the codes of the original device interface.
enum Format : uint32_t {
  fmtUnknown = 0,
  fmtR8G8B8 = 20,    // 3 bytes B, G, R
  fmtA8R8G8B8 = 21,  // 4 bytes B, G, R, A
  fmtX8R8G8B8 = 22,
  fmtR5G6B5 = 23,    // 16 bits
  fmtX1R5G5B5 = 24,
  fmtA1R5G5B5 = 25,
  fmtA4R4G4B4 = 26,
  fmtR3G3B2 = 27,    // 8 bits
  fmtA8 = 28,
  fmtA8R3G3B2 = 29,  // 16 bits, alpha in the high byte
  fmtX4R4G4B4 = 30,
};

// Bytes per texel of a texture format; 0 when the device has no such format.
int BytesPerTexel(uint32_t format);

// A pre-transformed vertex: screen position, 1/w, colour 0xAARRGGBB, texture
// coordinates.
struct TVertex {
  float X = 0, Y = 0, Z = 0, RHW = 1.0f;
  uint32_t Color = 0;
  float U = 0, V = 0;
};

enum class Primitive { TriangleList, TriangleStrip, PointList };

enum class BlendFactor { Zero, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha };

// The alpha of texture stage 0: texture alpha times vertex alpha, or the
// texture's alone. The colour is always texture colour times vertex colour;
// no texture samples as opaque white.
enum class AlphaOp { Modulate, SelectArg1 };

enum class PresentResult { Ok, DeviceLost, Failed };

struct LockedRect {
  int Pitch = 0;
  void* Bits = nullptr;
};

class Device;

// A texture of one mip level whose texels live in a CPU copy in the format's
// own layout; Unlock hands the copy to the card.
class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t Format() const { return format_; }
  int Pitch() const { return width_ * BytesPerTexel(format_); }
  const uint8_t* Texels() const { return texels_.data(); }
  // A stable number for logs and tests (1, 2, ... per device).
  int Id() const { return id_; }

  bool Lock(LockedRect& rect);
  bool Unlock();
  bool Locked() const { return locked_; }

  // Backend data.
  uint32_t handle = 0;

 private:
  friend class Device;
  Texture(Device* owner, int id, int width, int height, uint32_t format);

  Device* owner_;
  int id_;
  int width_, height_;
  uint32_t format_;
  bool locked_ = false;
  std::vector<uint8_t> texels_;
};

// 256 steps per channel, 0..65535.
struct GammaRamp {
  uint16_t Red[256], Green[256], Blue[256];
  static GammaRamp Identity();
  bool IsIdentity() const;
};

class Device {
 public:
  virtual ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Null when the format is unknown, a size is out of range or the card refuses.
  std::unique_ptr<Texture> CreateTexture(int width, int height, uint32_t format);

  // Room for batches of up to `vertices` vertices per draw call.
  virtual bool CreateStreams(int vertices) = 0;

  virtual bool SetTexture(Texture* texture) = 0;  // stage 0; null for none
  virtual bool SetBlend(bool enabled, BlendFactor source, BlendFactor dest) = 0;
  // Only the enable switch, leaving the factors as they were.
  virtual bool SetBlendEnabled(bool enabled) = 0;
  virtual bool SetAlphaOp(AlphaOp op) = 0;
  virtual bool SetFilter(bool linear) = 0;  // minification and magnification
  virtual bool SetDither(bool on) = 0;

  virtual bool BeginScene() = 0;
  virtual bool EndScene() = 0;
  virtual bool Clear(uint32_t argb, bool depth) = 0;
  virtual bool Draw(Primitive primitive, const TVertex* vertices, int count) = 0;
  virtual PresentResult Present() = 0;

  virtual void SetGammaRamp(const GammaRamp& ramp) { gamma_ = ramp; }
  const GammaRamp& GetGammaRamp() const { return gamma_; }

  // The back buffer as 0xAARRGGBB values, top row first (before the gamma ramp).
  virtual bool ReadBackBuffer(std::vector<uint32_t>& pixels) = 0;

 protected:
  Device(int width, int height);
  // Backend parts of the texture life cycle.
  virtual bool OnCreateTexture(Texture& texture) = 0;
  virtual bool OnLock(Texture& texture) { return true; }
  virtual bool OnUnlock(Texture& texture) = 0;
  virtual void OnReleaseTexture(Texture& texture) = 0;
  // Frees every live texture's backend data; backends call it in their destructor
  // while their context is still current.
  void ReleaseAllTextures();
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  friend class Texture;
  int width_, height_;
  int nextTextureId_ = 1;
  std::set<Texture*> textures_;
  GammaRamp gamma_ = GammaRamp::Identity();
};

struct DisplayMode {
  int Width = 0, Height = 0;
  int RefreshRate = 0;  // Hz, 0 when not known
  uint32_t Format = fmtUnknown;
};

struct PresentParams {
  bool Windowed = true;
  int Width = 640, Height = 480;
  uint32_t Format = fmtX8R8G8B8;
  int BackBufferCount = 1;
  bool VSync = false;
  int RefreshRate = 0;  // 0 = the display's default
  int DepthBits = 0;    // 0, 16 or 32
  bool Dither = false;
};

// The card and its display.
class Driver {
 public:
  virtual ~Driver() = default;
  virtual int ModeCount() = 0;
  virtual bool Mode(int index, DisplayMode& mode) = 0;
  virtual bool DesktopMode(DisplayMode& mode) = 0;
  // Checks that the host's context can serve as a device.
  virtual bool ReadCaps() = 0;
  virtual bool ReadIdentifier(std::string& name) = 0;
  virtual std::unique_ptr<Device> CreateDevice(const PresentParams& params) = 0;
};

}  // namespace gfx
