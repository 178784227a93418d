#pragma once
// Everything the world reaches outside itself goes through these small
// interfaces. Each is pure and has an explicit null class (no device, no
// sound, no network), so an adapter that misses a method fails to compile
// and a world runs headless with a default TServices; the client plugs in
// the real ones.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/Clock.h"
#include "world/Actions.h"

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
// image could not be loaded.
class TAssets {
 public:
  virtual ~TAssets() = default;
  // Frees the textures of a map image and loads a picture file into it
  // (square pattern and texture size). 0 or a negative code.
  virtual int32_t LoadMapImage(TMapImage image, const std::string& path, TTextureFormat format, int32_t size) = 0;
  virtual int32_t LoadMapImagePixels(TMapImage image, const TPixels& pixels, TTextureFormat format,
                                     int32_t size) = 0;
  // The animated ground frames made from the terrain picture.
  virtual void BuildAnimatedGround(const std::string& terrainName) = 0;
  // A new image of the bank; its index, or negative.
  virtual int32_t LoadImage(const std::string& path, TTextureFormat format, int32_t size) = 0;
  virtual int32_t LoadImagePair(const std::string& colourPath, const std::string& alphaPath, TTextureFormat format,
                                int32_t size) = 0;
  virtual void FreeImage(int32_t index) = 0;
  // Decodes a BMP, JPEG or TGA file; false when it cannot be read.
  virtual bool ReadPicture(const std::string& path, TPixels& out) = 0;
};

// Sound output on stream handles (0 = none) and channels (below 0 = none).
class TSounds {
 public:
  virtual ~TSounds() = default;
  virtual bool Enabled() = 0;   // sound output is on
  virtual int32_t Volume() = 0;  // the sound volume setting, 0..255
  virtual int32_t OpenStream(const std::string& path, bool loop) = 0;
  virtual int32_t PlayStreamPaused(int32_t stream) = 0;
  virtual void StopStream(int32_t stream) = 0;
  virtual void CloseStream(int32_t stream) = 0;
  virtual void SetVolume(int32_t channel, int32_t volume) = 0;
  virtual void SetPaused(int32_t channel, bool paused) = 0;

  // Entries of the sound bank by sound id; an id outside the bank gives -1
  // or false and plays nothing. A streamed entry is stopped and restarted.
  virtual int32_t PlayBankPaused(int32_t soundId) = 0;
  virtual void StopBankStream(int32_t soundId) = 0;
  virtual bool IsStream(int32_t soundId) = 0;
  // One of the announcer samples, started paused; -1 when there is none.
  virtual int32_t PlayAnnouncerPaused(int32_t index) = 0;
  virtual void SetPan(int32_t channel, int32_t pan) = 0;  // 0 left .. 255 right
  virtual void StopChannel(int32_t channel) = 0;
  virtual bool IsPlaying(int32_t channel) = 0;
  // Stops the music stream and, when the file exists, loops it at the
  // music volume; an empty path only stops the music.
  virtual void RestartMapMusic(const std::string& path) = 0;
  // The user's own music (CD or MP3 player) is on: a new map keeps it.
  virtual bool PlayerMusicOn() = 0;
};

// Light pictures and the per-frame light list of the light map.
class TRenderHooks {
 public:
  virtual ~TRenderHooks() = default;
  // A handle of the loaded light picture, or -1.
  virtual int32_t LoadLightBitmap(const std::string& path) = 0;
  virtual void FreeLightBitmap(int32_t handle) = 0;
  virtual void ClearFrameLights() = 0;
  // A map light of the frame: a light picture at a point of the view.
  virtual void AddLight(int32_t handle, float intensity, float x, float y) = 0;
  // Rebuilds the light map for the normal or the night view.
  virtual void RenderLightMap(bool nocto) = 0;
  // A light of the frame from one of the built-in light pictures.
  virtual void AddBuiltInLight(int32_t entry, float intensity, float x, float y) = 0;
};

// The one frame drawn while a map loads.
class TLoadingFrame {
 public:
  virtual ~TLoadingFrame() = default;
  virtual void ShowMapLoading(const std::string& mapName) = 0;
};

// Lines of the language file; "" beyond it.
class TLanguage {
 public:
  virtual ~TLanguage() = default;
  virtual std::string Line(int32_t index) = 0;
};

// The game connection.
class TNetLink {
 public:
  virtual ~TNetLink() = default;
  virtual bool Connected() = 0;
  virtual void SendMapLoaded(int32_t id) = 0;  // sent at once, not queued
  // Message bodies made with TCodeConverter; the link frames them. Queue
  // appends to the TCP messages written at the end of the tick, SendNow
  // writes at once, SendDatagram goes out by UDP.
  virtual void Queue(const std::string& payload) = 0;
  virtual void SendNow(const std::string& payload) = 0;
  virtual void SendDatagram(const std::string& payload) = 0;
  virtual void ClearQueue() = 0;
};

// Settings and flags of the front end that the world reads.
class TFrontEnd {
 public:
  virtual ~TFrontEnd() = default;
  virtual int32_t DetailLevel() = 0;  // 0, 1 or 2
  virtual bool LowObjectTextures() = 0;
  virtual bool Overview() = 0;  // the whole-map view
  virtual int32_t EffectsLevel() = 0;
  virtual bool InGameMenuOpen() = 0;
  virtual bool ChatOpen() = 0;
  virtual int32_t ScreenWidth() = 0;  // the drawing device's size in pixels
  virtual int32_t ScreenHeight() = 0;
  virtual float ScaleX() = 0;  // screen width / 640
  virtual float ScaleY() = 0;  // screen height / 480
  virtual std::string PlayerName() = 0;
  // The join window names a server: the match set-up is a network join.
  virtual bool ServerAddressGiven() = 0;
  // Back to the menu (the match could not be set up, or it ended).
  virtual void LeaveGame() = 0;
  // Empties the chat line and closes it.
  virtual void CloseChatLine() = 0;
  // The map selected in the local-game window.
  virtual std::string SelectedLocalMap() = 0;
};

// The local user's keyboard and mouse. Key codes are DirectInput codes
// 1..255, or -1..-3 for the mouse buttons; the world checks the range of a
// code before it asks.
class TInput {
 public:
  virtual ~TInput() = default;
  virtual bool KeyDown(int32_t key) = 0;     // held now
  virtual bool KeyPressed(int32_t key) = 0;  // went down in this poll
  virtual bool MouseButton(int32_t button) = 0;
  virtual int32_t ActionKey(TAction action) = 0;  // the key of an action slot
  virtual int32_t WheelJump() = 0;  // the wheel-jump setting
  virtual int32_t WheelAccum() = 0;
  virtual int32_t MouseDX() = 0;
  virtual int32_t MouseDY() = 0;
  virtual float CursorX() = 0;  // screen pixels
  virtual float CursorY() = 0;
  virtual void SetCursor(float x, float y) = 0;
};

// Random numbers of our own, so a seed gives the same sequence on every
// library version.
class TRandom {
 public:
  virtual ~TRandom() = default;
  virtual double Uniform() = 0;             // in [0, 1)
  virtual int32_t Below(int32_t n) = 0;     // 0 .. n - 1; 0 when n <= 1
};

// xoshiro256** seeded through splitmix64.
class TSeededRandom final : public TRandom {
 public:
  explicit TSeededRandom(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();
  double Uniform() override;
  int32_t Below(int32_t n) override;

 private:
  uint64_t s_[4]{};
};

// The null services: what a world without a device, sound or network sees.
class TNullAssets final : public TAssets {
 public:
  int32_t LoadMapImage(TMapImage, const std::string&, TTextureFormat, int32_t) override { return -1; }
  int32_t LoadMapImagePixels(TMapImage, const TPixels&, TTextureFormat, int32_t) override { return -1; }
  void BuildAnimatedGround(const std::string&) override {}
  int32_t LoadImage(const std::string&, TTextureFormat, int32_t) override { return -1; }
  int32_t LoadImagePair(const std::string&, const std::string&, TTextureFormat, int32_t) override { return -1; }
  void FreeImage(int32_t) override {}
  bool ReadPicture(const std::string&, TPixels&) override { return false; }
};

class TNullSounds final : public TSounds {
 public:
  bool Enabled() override { return false; }
  int32_t Volume() override { return 255; }
  int32_t OpenStream(const std::string&, bool) override { return 0; }
  int32_t PlayStreamPaused(int32_t) override { return -1; }
  void StopStream(int32_t) override {}
  void CloseStream(int32_t) override {}
  void SetVolume(int32_t, int32_t) override {}
  void SetPaused(int32_t, bool) override {}
  int32_t PlayBankPaused(int32_t) override { return -1; }
  void StopBankStream(int32_t) override {}
  bool IsStream(int32_t) override { return false; }
  int32_t PlayAnnouncerPaused(int32_t) override { return -1; }
  void SetPan(int32_t, int32_t) override {}
  void StopChannel(int32_t) override {}
  bool IsPlaying(int32_t) override { return false; }
  void RestartMapMusic(const std::string&) override {}
  bool PlayerMusicOn() override { return false; }
};

class TNullRenderHooks final : public TRenderHooks {
 public:
  int32_t LoadLightBitmap(const std::string&) override { return -1; }
  void FreeLightBitmap(int32_t) override {}
  void ClearFrameLights() override {}
  void AddLight(int32_t, float, float, float) override {}
  void RenderLightMap(bool) override {}
  void AddBuiltInLight(int32_t, float, float, float) override {}
};

class TNullLoadingFrame final : public TLoadingFrame {
 public:
  void ShowMapLoading(const std::string&) override {}
};

class TNullLanguage final : public TLanguage {
 public:
  std::string Line(int32_t) override { return std::string(); }
};

class TNullNetLink final : public TNetLink {
 public:
  bool Connected() override { return false; }
  void SendMapLoaded(int32_t) override {}
  void Queue(const std::string&) override {}
  void SendNow(const std::string&) override {}
  void SendDatagram(const std::string&) override {}
  void ClearQueue() override {}
};

class TNullFrontEnd final : public TFrontEnd {
 public:
  int32_t DetailLevel() override { return 2; }
  bool LowObjectTextures() override { return true; }
  bool Overview() override { return false; }
  int32_t EffectsLevel() override { return 2; }
  bool InGameMenuOpen() override { return false; }
  bool ChatOpen() override { return false; }
  int32_t ScreenWidth() override { return 640; }
  int32_t ScreenHeight() override { return 480; }
  float ScaleX() override { return 1.0f; }
  float ScaleY() override { return 1.0f; }
  std::string PlayerName() override { return "Nick"; }
  bool ServerAddressGiven() override { return false; }
  void LeaveGame() override {}
  void CloseChatLine() override {}
  std::string SelectedLocalMap() override { return std::string(); }
};

class TNullInput final : public TInput {
 public:
  bool KeyDown(int32_t) override { return false; }
  bool KeyPressed(int32_t) override { return false; }
  bool MouseButton(int32_t) override { return false; }
  int32_t ActionKey(TAction) override { return 0; }
  int32_t WheelJump() override { return 0; }
  int32_t WheelAccum() override { return 0; }
  int32_t MouseDX() override { return 0; }
  int32_t MouseDY() override { return 0; }
  float CursorX() override { return 0; }
  float CursorY() override { return 0; }
  void SetCursor(float, float) override {}
};

// A clock that stays at 0.
class TNullClock final : public os::Clock {
 public:
  uint32_t TickCount() override { return 0; }
  bool PerformanceFrequency(int64_t& f) override {
    f = 1000;
    return false;
  }
  int64_t PerformanceCounter() override { return 0; }
};

// Stateless shared null implementations.
TAssets& NullAssets();
TSounds& NullSounds();
TRenderHooks& NullRenderHooks();
TLoadingFrame& NullLoadingFrame();
TLanguage& NullLanguage();
TNetLink& NullNetLink();
TFrontEnd& NullFrontEnd();
TInput& NullInput();
os::Clock& NullClock();

struct TServices {
  TAssets* Assets = &NullAssets();
  TSounds* Sound = &NullSounds();
  TRenderHooks* Render = &NullRenderHooks();
  TLoadingFrame* Loading = &NullLoadingFrame();
  TLanguage* Language = &NullLanguage();
  TNetLink* Net = &NullNetLink();
  TFrontEnd* FrontEnd = &NullFrontEnd();
  TInput* Input = &NullInput();
  // The millisecond tick clock; the world never reads the machine's clock.
  os::Clock* Clock = &NullClock();
  // A random source put in place of the world's own seeded one (tests).
  TRandom* RandomOverride = nullptr;
  TSeededRandom OwnRandom{1};

  TRandom& Random() { return RandomOverride ? *RandomOverride : OwnRandom; }

  // The game folder that the data paths ("../Maps/x") lead into: ".." from
  // the working folder Bin/ by default, a temporary folder in tests.
  std::string DataRoot = "..";

  // DataPath("Maps/x/map.ini") is "../Maps/x/map.ini", resolved under DataRoot.
  std::string DataPath(const std::string& relative) const;
};
