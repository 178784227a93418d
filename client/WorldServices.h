#pragma once
// The client's side of the world's services: what exists of the front end
// so far is plugged into the one world the client owns.
#include "client/Client.h"
#include "world/World.h"

// Stops the music stream and, when the file is there, loops it on a free
// channel at the music volume; an empty path only stops the music.
void PlayMusic(TClient& c, const std::string& path);

// Streams and channels of the sound library; silent while sound is off.
class TClientSounds final : public TSounds {
 public:
  explicit TClientSounds(TClient& c) : c_(c) {}
  bool Enabled() override;
  int32_t Volume() override { return c_.SoundVolume; }
  int32_t OpenStream(const std::string& path, bool loop) override;
  int32_t PlayStreamPaused(int32_t stream) override;
  void StopStream(int32_t stream) override;
  void CloseStream(int32_t stream) override;
  void SetVolume(int32_t channel, int32_t volume) override;
  void SetPaused(int32_t channel, bool paused) override;
  // Entries of the sound bank and the announcer set; an empty entry plays nothing.
  int32_t PlayBankPaused(int32_t soundId) override;
  void StopBankStream(int32_t soundId) override;
  bool IsStream(int32_t soundId) override;
  int32_t PlayAnnouncerPaused(int32_t index) override;
  void SetPan(int32_t channel, int32_t pan) override;
  void StopChannel(int32_t channel) override;
  bool IsPlaying(int32_t channel) override;
  void RestartMapMusic(const std::string& path) override { PlayMusic(c_, path); }
  bool PlayerMusicOn() override { return c_.Mp3Index >= 0 || c_.CdTrack >= 0; }

 private:
  TClient& c_;
};

// The image bank and the map's pictures, on the form's drawing device.
class TClientAssets final : public TAssets {
 public:
  explicit TClientAssets(TClient& c) : c_(c) {}
  int32_t LoadMapImage(TMapImage image, const std::string& path, TTextureFormat format, int32_t size) override;
  int32_t LoadMapImagePixels(TMapImage image, const TPixels& pixels, TTextureFormat format, int32_t size) override;
  void BuildAnimatedGround(const std::string& terrainName) override;
  int32_t LoadImage(const std::string& path, TTextureFormat format, int32_t size) override;
  int32_t LoadImagePair(const std::string& colourPath, const std::string& alphaPath, TTextureFormat format,
                        int32_t size) override;
  void FreeImage(int32_t index) override;
  bool ReadPicture(const std::string& path, TPixels& out) override;

 private:
  TPatternImage* MapImage(TMapImage image);
  uint32_t Format(TTextureFormat f) const;
  TClient& c_;
};

// The frame shown while a map loads.
class TClientLoadingFrame final : public TLoadingFrame {
 public:
  explicit TClientLoadingFrame(TClient& c) : c_(c) {}
  void ShowMapLoading(const std::string& mapName) override;

 private:
  TClient& c_;
};

class TClientLanguage final : public TLanguage {
 public:
  explicit TClientLanguage(const TClient& c) : c_(c) {}
  std::string Line(int32_t index) override { return c_.LangText[index]; }

 private:
  const TClient& c_;
};

class TClientFrontEnd final : public TFrontEnd {
 public:
  explicit TClientFrontEnd(TClient& c) : c_(c) {}
  int32_t DetailLevel() override { return c_.Config.DetailLevel; }
  bool LowObjectTextures() override { return c_.Config.LowObjectTextures != 0; }
  bool Overview() override { return c_.Overview; }
  int32_t EffectsLevel() override { return c_.Config.EffectsLevel; }
  bool InGameMenuOpen() override { return c_.InGameMenuOpen; }
  bool ChatOpen() override { return c_.ChatOpen; }
  int32_t ScreenWidth() override { return c_.ScreenWidth; }
  int32_t ScreenHeight() override { return c_.ScreenHeight; }
  float ScaleX() override { return c_.ScaleX; }
  float ScaleY() override { return c_.ScaleY; }
  std::string PlayerName() override { return c_.PlayerName; }
  bool ServerAddressGiven() override;
  void LeaveGame() override;
  void CloseChatLine() override {
    c_.ChatOpen = false;
    c_.ChatLine.clear();
  }
  std::string SelectedLocalMap() override { return c_.LocalGameWindow.SelectedMap; }

 private:
  TClient& c_;
};

// The main form's input devices and the tick's mouse and cursor state. With
// no form, or its devices released (console open), every key reads up.
class TClientInput final : public TInput {
 public:
  explicit TClientInput(TClient& c) : c_(c) {}
  bool KeyDown(int32_t key) override;
  bool KeyPressed(int32_t key) override;
  bool MouseButton(int32_t button) override;
  int32_t ActionKey(TAction action) override;
  int32_t WheelJump() override { return UsableWheelJump(c_.Config); }
  int32_t WheelAccum() override { return c_.WheelAccum; }
  int32_t MouseDX() override { return c_.MouseDX; }
  int32_t MouseDY() override { return c_.MouseDY; }
  float CursorX() override { return c_.CursorX; }
  float CursorY() override { return c_.CursorY; }
  void SetCursor(float x, float y) override {
    c_.CursorX = x;
    c_.CursorY = y;
  }

 private:
  TClient& c_;
};

// The adapters of one client, plugged into its world.
struct TClientServices {
  explicit TClientServices(TClient& c);
  TClientAssets Assets;
  TClientLoadingFrame Loading;
  TClientSounds Sounds;
  TClientLanguage Language;
  TClientFrontEnd FrontEnd;
  TClientInput Input;
};

// Points the client's world at the adapters (which must outlive it) and at
// the game folder.
void ConnectWorldServices(TClient& client, TClientServices& services);
