#pragma once
// Services that record what the world asks of them.
#include <map>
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
  }
  void SetPaused(int32_t c, bool p) override {
    calls.push_back(std::string(p ? "pause " : "unpause ") + std::to_string(c));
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
};

struct FakeFrontEnd : TFrontEnd {
  int32_t detail = 2;
  bool lowTextures = true;
  int32_t DetailLevel() override { return detail; }
  bool LowObjectTextures() override { return lowTextures; }
  bool overview = false;
  bool Overview() override { return overview; }
};

struct FakeNet : TNetLink {
  bool connected = true;
  std::vector<int32_t> mapLoaded;
  bool Connected() override { return connected; }
  void SendMapLoaded(int32_t id) override { mapLoaded.push_back(id); }
};
