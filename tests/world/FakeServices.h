#pragma once
// Services that record what the world asks of them.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "world/Services.h"

struct RecordingAssets : TAssets {
  struct Load {
    std::string what;  // "map", "pixels", "image", "pair"
    std::string path;  // second path of a pair after '|'
    TTextureFormat format;
    int32_t size;
    int32_t image = -1;  // map image, or the index given out
  };
  std::vector<Load> loads;
  std::vector<TPixels> pixels;  // per "pixels" load
  std::map<std::string, TPixels> pictures;  // by path, for ReadPicture
  int32_t nextImage = 200;
  bool fail = false;  // loads of new images fail

  int32_t LoadMapImage(TMapImage image, const std::string& path, TTextureFormat f, int32_t size) override {
    loads.push_back({"map", path, f, size, int32_t(image)});
    return 0;
  }
  int32_t LoadMapImagePixels(TMapImage image, const TPixels& p, TTextureFormat f, int32_t size) override {
    loads.push_back({"pixels", "", f, size, int32_t(image)});
    pixels.push_back(p);
    return 0;
  }
  int32_t LoadImage(const std::string& path, TTextureFormat f, int32_t size) override {
    loads.push_back({"image", path, f, size, fail ? -1 : nextImage});
    return fail ? -3 : nextImage++;
  }
  int32_t LoadImagePair(const std::string& c, const std::string& a, TTextureFormat f, int32_t size) override {
    loads.push_back({"pair", c + "|" + a, f, size, fail ? -1 : nextImage});
    return fail ? -3 : nextImage++;
  }
  std::vector<std::string> animatedGround;
  void BuildAnimatedGround(const std::string& name) override { animatedGround.push_back(name); }
  std::vector<int32_t> freed;
  void FreeImage(int32_t index) override { freed.push_back(index); }
  bool ReadPicture(const std::string& path, TPixels& out) override {
    for (const auto& [k, v] : pictures)
      if (path.size() >= k.size() && path.compare(path.size() - k.size(), k.size(), k) == 0) {
        out = v;
        return true;
      }
    return false;
  }
  int32_t Count(const std::string& what) const {
    int32_t n = 0;
    for (const auto& l : loads) n += l.what == what;
    return n;
  }
};

struct RecordingSounds : TSounds {
  bool enabled = true;
  std::vector<std::string> calls;
  int32_t nextStream = 1;
  bool Enabled() override { return enabled; }
  int32_t Volume() override { return 180; }
  int32_t OpenStream(const std::string& path, bool loop) override {
    calls.push_back("open " + path.substr(path.rfind('/') + 1) + (loop ? " loop" : ""));
    return nextStream++;
  }
  int32_t PlayStreamPaused(int32_t s) override {
    calls.push_back("play paused " + std::to_string(s));
    return 7;
  }
  void StopStream(int32_t s) override { calls.push_back("stop " + std::to_string(s)); }
  void CloseStream(int32_t s) override { calls.push_back("close " + std::to_string(s)); }
  void SetVolume(int32_t c, int32_t v) override {
    calls.push_back("volume " + std::to_string(c) + " " + std::to_string(v));
    if (auto* ch = Find(c)) ch->volume = v;
  }
  void SetPaused(int32_t c, bool p) override {
    calls.push_back(std::string(p ? "pause " : "unpause ") + std::to_string(c));
    if (auto* ch = Find(c)) ch->paused = p;
  }

  // Bank entries on channels: the state a caller can see.
  struct Channel {
    int32_t soundId = -1;  // -100 - index for an announcer sample
    int32_t volume = 255;
    int32_t pan = 128;
    bool paused = true;
    bool playing = true;
  };
  std::map<int32_t, Channel> channels;
  int32_t bankSize = 120;            // ids 0..bankSize-1 exist
  std::set<int32_t> streamed;        // ids of streamed entries
  std::vector<int32_t> stoppedStreams;
  int32_t nextChannel = 0;
  bool noChannel = false;            // the library gives no channel

  Channel* Find(int32_t c) {
    auto it = channels.find(c);
    return it == channels.end() ? nullptr : &it->second;
  }
  int32_t PlayBankPaused(int32_t id) override {
    if (!enabled || noChannel || id < 0 || id >= bankSize) return -1;
    if (streamed.count(id)) StopBankStream(id);
    const int32_t c = nextChannel++;
    channels[c] = Channel{id};
    return c;
  }
  void StopBankStream(int32_t id) override {
    stoppedStreams.push_back(id);
    for (auto& [c, ch] : channels)
      if (ch.soundId == id) ch.playing = false;
  }
  bool IsStream(int32_t id) override { return streamed.count(id) != 0; }
  int32_t PlayAnnouncerPaused(int32_t index) override {
    if (!enabled || noChannel || index < 0 || index > 12) return -1;
    const int32_t c = nextChannel++;
    channels[c] = Channel{-100 - index};
    return c;
  }
  void SetPan(int32_t c, int32_t p) override {
    if (auto* ch = Find(c)) ch->pan = p;
  }
  void StopChannel(int32_t c) override {
    if (auto* ch = Find(c)) ch->playing = false;
  }
  bool IsPlaying(int32_t c) override {
    auto* ch = Find(c);
    return ch && ch->playing;
  }
  void RestartMapMusic(const std::string& path) override {
    calls.push_back("music " + path.substr(path.rfind('/') + 1));
  }
  bool playerMusic = false;
  bool PlayerMusicOn() override { return playerMusic; }
  // Ends a channel as the library would when its sound ran out.
  void Finish(int32_t c) {
    if (auto* ch = Find(c)) ch->playing = false;
  }
};

struct RecordingRender : TRenderHooks {
  std::vector<std::string> loaded;
  std::vector<int32_t> freed;
  int32_t frameLightClears = 0;
  int32_t next = 0;
  int32_t LoadLightBitmap(const std::string& path) override {
    loaded.push_back(path);
    return next++;
  }
  void FreeLightBitmap(int32_t h) override { freed.push_back(h); }
  void ClearFrameLights() override { ++frameLightClears; }
  struct MapLight {
    int32_t handle;
    float intensity, x, y;
  };
  std::vector<MapLight> mapLights;
  void AddLight(int32_t handle, float intensity, float x, float y) override {
    mapLights.push_back({handle, intensity, x, y});
  }
  std::vector<bool> lightMaps;  // nocto flag per rebuild
  void RenderLightMap(bool nocto) override { lightMaps.push_back(nocto); }
  struct Light {
    int32_t entry;
    float intensity, x, y;
  };
  std::vector<Light> lights;
  void AddBuiltInLight(int32_t entry, float intensity, float x, float y) override {
    lights.push_back({entry, intensity, x, y});
  }
};

struct FakeFrontEnd : TFrontEnd {
  int32_t detail = 2;
  bool lowTextures = true;
  bool overview = false;
  int32_t effects = 3;
  bool menuOpen = false, chatOpen = false;
  int32_t width = 640, height = 480;
  std::string name = "Tester";
  bool serverAddress = false;
  int32_t leaveGameCalls = 0;
  int32_t DetailLevel() override { return detail; }
  bool LowObjectTextures() override { return lowTextures; }
  bool Overview() override { return overview; }
  int32_t EffectsLevel() override { return effects; }
  bool InGameMenuOpen() override { return menuOpen; }
  bool ChatOpen() override { return chatOpen; }
  int32_t ScreenWidth() override { return width; }
  int32_t ScreenHeight() override { return height; }
  float ScaleX() override { return float(width) / 640.0f; }
  float ScaleY() override { return float(height) / 480.0f; }
  std::string PlayerName() override { return name; }
  bool ServerAddressGiven() override { return serverAddress; }
  void LeaveGame() override { ++leaveGameCalls; }
  int32_t chatCloses = 0;
  void CloseChatLine() override {
    ++chatCloses;
    chatOpen = false;
  }
  std::string selectedMap;
  std::string SelectedLocalMap() override { return selectedMap; }
};

// Scripted keyboard and mouse: the test sets what is held and pressed.
struct FakeInput : TInput {
  std::set<int32_t> down;     // held keys (DIK codes, -1..-3 mouse buttons)
  std::set<int32_t> pressed;  // went down in this poll
  std::set<int32_t> buttons;  // held mouse buttons
  std::map<TAction, int32_t> keys;  // action slots
  int32_t wheelJump = 0, wheelAccum = 0;
  int32_t dx = 0, dy = 0;
  float cursorX = 320, cursorY = 240;
  bool KeyDown(int32_t k) override { return down.count(k) != 0; }
  bool KeyPressed(int32_t k) override { return pressed.count(k) != 0; }
  bool MouseButton(int32_t b) override { return buttons.count(b) != 0; }
  int32_t ActionKey(TAction a) override {
    auto it = keys.find(a);
    return it == keys.end() ? 0 : it->second;
  }
  int32_t WheelJump() override { return wheelJump; }
  int32_t WheelAccum() override { return wheelAccum; }
  int32_t MouseDX() override { return dx; }
  int32_t MouseDY() override { return dy; }
  float CursorX() override { return cursorX; }
  float CursorY() override { return cursorY; }
  void SetCursor(float x, float y) override {
    cursorX = x;
    cursorY = y;
  }
};

// Records every message body by the way it was sent.
struct FakeNet : TNetLink {
  bool connected = true;
  std::vector<int32_t> mapLoaded;
  std::vector<std::string> queued, sentNow, datagrams;
  int32_t queueClears = 0;
  bool Connected() override { return connected; }
  void SendMapLoaded(int32_t id) override { mapLoaded.push_back(id); }
  void Queue(const std::string& p) override { queued.push_back(p); }
  void SendNow(const std::string& p) override { sentNow.push_back(p); }
  void SendDatagram(const std::string& p) override { datagrams.push_back(p); }
  void ClearQueue() override {
    ++queueClears;
    queued.clear();
  }
};
