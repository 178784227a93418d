#pragma once
// Everything the world reaches outside itself goes through these small
// interfaces. Each base class is its own null implementation (no device, no
// sound, no network), so a world runs headless with a default TServices; the
// client plugs in the real ones. Later needs add methods or interfaces here.
#include <cstdint>
#include <string>
#include <vector>

enum class TTextureFormat : uint8_t { Solid, Alpha };

// The images of the bank that a map load replaces.
enum class TMapImage : uint8_t { Sky, Terrain, BakedGround, TerrainTile };

// A picture in memory: row by row from the top, each pixel 0x00BBGGRR.
struct TPixels {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;

  uint32_t At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
    return Pixels[size_t(y) * size_t(Width) + size_t(x)];
  }
};

// Images and pictures. Paths are already resolved; results below 0 mean the
// image could not be loaded (always so without a device).
class TAssets {
 public:
  virtual ~TAssets() = default;
  // Frees the textures of a map image and loads a picture file into it
  // (square pattern and texture size). 0 or a negative code.
  virtual int32_t LoadMapImage(TMapImage image, const std::string& path, TTextureFormat format, int32_t size) {
    return -1;
  }
  virtual int32_t LoadMapImagePixels(TMapImage image, const TPixels& pixels, TTextureFormat format, int32_t size) {
    return -1;
  }
  // The animated ground frames made from the terrain picture.
  virtual void BuildAnimatedGround(const std::string& terrainName) {}
  // A new image of the bank; its index, or negative.
  virtual int32_t LoadImage(const std::string& path, TTextureFormat format, int32_t size) { return -1; }
  virtual int32_t LoadImagePair(const std::string& colourPath, const std::string& alphaPath, TTextureFormat format,
                                int32_t size) {
    return -1;
  }
  virtual void FreeImage(int32_t index) {}
  // Decodes a BMP, JPEG or TGA file; false when it cannot be read.
  virtual bool ReadPicture(const std::string& path, TPixels& out) { return false; }
};

// Sound output on stream handles (0 = none) and channels (below 0 = none).
class TSounds {
 public:
  virtual ~TSounds() = default;
  virtual bool Enabled() { return false; }  // sound output is on
  virtual int32_t Volume() { return 255; }  // the sound volume setting, 0..255
  virtual int32_t OpenStream(const std::string& path, bool loop) { return 0; }
  virtual int32_t PlayStreamPaused(int32_t stream) { return -1; }
  virtual void StopStream(int32_t stream) {}
  virtual void CloseStream(int32_t stream) {}
  virtual void SetVolume(int32_t channel, int32_t volume) {}
  virtual void SetPaused(int32_t channel, bool paused) {}
};

// Light pictures and the per-frame light list of the light map.
class TRenderHooks {
 public:
  virtual ~TRenderHooks() = default;
  // A handle of the loaded light picture, or -1.
  virtual int32_t LoadLightBitmap(const std::string& path) { return -1; }
  virtual void FreeLightBitmap(int32_t handle) {}
  virtual void ClearFrameLights() {}
};

// The one frame drawn while a map loads.
class TLoadingFrame {
 public:
  virtual ~TLoadingFrame() = default;
  virtual void ShowMapLoading(const std::string& mapName) {}
};

class TLanguage {
 public:
  virtual ~TLanguage() = default;
  virtual std::string Line(int32_t index) { return std::string(); }
};

// The game connection.
class TNetLink {
 public:
  virtual ~TNetLink() = default;
  virtual bool Connected() { return false; }
  virtual void SendMapLoaded(int32_t id) {}  // sent at once, not queued
};

// Settings and flags of the front end that the world reads.
class TFrontEnd {
 public:
  virtual ~TFrontEnd() = default;
  virtual int32_t DetailLevel() { return 2; }  // 0, 1 or 2
  virtual bool LowObjectTextures() { return true; }
  virtual bool Overview() { return false; }  // the whole-map view
};

// Stateless shared null implementations.
TAssets& NullAssets();
TSounds& NullSounds();
TRenderHooks& NullRenderHooks();
TLoadingFrame& NullLoadingFrame();
TLanguage& NullLanguage();
TNetLink& NullNetLink();
TFrontEnd& NullFrontEnd();

struct TServices {
  TAssets* Assets = &NullAssets();
  TSounds* Sound = &NullSounds();
  TRenderHooks* Render = &NullRenderHooks();
  TLoadingFrame* Loading = &NullLoadingFrame();
  TLanguage* Language = &NullLanguage();
  TNetLink* Net = &NullNetLink();
  TFrontEnd* FrontEnd = &NullFrontEnd();

  // The game folder that the data paths ("../Maps/x") lead into: ".." from
  // the working folder Bin/ by default, a temporary folder in tests.
  std::string DataRoot = "..";

  // DataPath("Maps/x/map.ini") is "../Maps/x/map.ini", resolved under DataRoot.
  std::string DataPath(const std::string& relative) const;
};
