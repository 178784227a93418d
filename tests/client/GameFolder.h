#pragma once
// Game folders for the client's window tests: a fresh fixture folder with
// the settings, language file, bot names and baked fonts (maps and pictures
// added by each test), or a writable stand-in for the built game folder.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "MapFixture.h"
#include "client/GameConfig.h"
#include "client/MainForm.h"
#include "client/Startup.h"
#include "client/WorldServices.h"
#include "media/TGAReader.h"
#include "render/ImageBank.h"

namespace fs = std::filesystem;

inline TGameConfig WindowedConfig(int32_t width, int32_t height) {
  TGameConfig c;
  SetDefaultConfig(c);
  c.SetLanguage("English");
  c.ScreenWidth = width;
  c.ScreenHeight = height;
  c.FullScreen = 0;
  c.MouseSensitivity = 1.0f;
  return c;
}

class GameFolder : public MapFixture {
 public:
  explicit GameFolder(int32_t width = 640, int32_t height = 480) : Config(WindowedConfig(width, height)) {
    Write("Config/Languages/English/language.txt",
          ReadFrom(KAV_SOURCE_DIR "/data/Config/Languages/English/language.txt"));
    Write("Bin/botnicks.txt", ReadFrom(KAV_SOURCE_DIR "/data/Bin/botnicks.txt"));
    std::error_code ec;
    fs::copy(KAV_GAME_DIR "/Fonts", Path("Fonts"), fs::copy_options::recursive, ec);
    Save();
  }
  TGameConfig Config;

  void Save() const { ASSERT_TRUE(SaveConfig(Path("Config/config.dat"), Config)); }
  StartupState State() const {
    StartupState s;
    s.Base = Root();
    s.Config = Config;
    s.Title = "Kavalor! 3";
    EXPECT_TRUE(s.LangText.LoadFromFile(Path("Config/Languages/English/language.txt")));
    return s;
  }
  // A flat picture of the given size: ".jpg", ".tga" (32 bits) or ".bmp".
  void WritePicture(const std::string& relative, int32_t width, int32_t height, uint32_t bgr = 0x8040C0) const {
    TBitmapEx b;
    const bool tga = relative.ends_with(".tga");
    b.SetSize(width, height, tga ? 32 : 24);
    const int bytes = tga ? 4 : 3;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        for (int k = 0; k < bytes; ++k) b.ScanLine(y)[x * bytes + k] = k == 3 ? 255 : uint8_t(bgr >> (8 * k));
    if (relative.ends_with(".jpg"))
      Write(relative, b.SaveJPEG());
    else
      Write(relative, tga ? b.SaveTGA() : b.SaveBMP());
  }

  static std::string ReadFrom(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
};

// A flat picture for every entry of the image bank and one skin, each in a
// colour of its own, so that every layer of a frame draws something.
inline void WriteFlatPictures(const GameFolder& g) {
  for (const TBankEntry& e : ImageBankTable()) {
    const int32_t side = e.Index == imgTerrain ? 512 : 0;
    const uint32_t colour = 0x404040 + uint32_t(e.Index) * 0x010305;
    g.WritePicture(std::string(e.File), side ? side : e.PatternWidth, side ? side : e.PatternHeight, colour);
  }
  g.Write("Characters/skins.txt", "Male1\r\n");
  for (const char* part : {"animation/walk_final.tga", "animation/strafe_final_a.tga", "animation/strafe_final_b.tga",
                           "torso.tga", "torso_shortwpn.tga"})
    g.WritePicture(std::string("Texture/characters/Male1/") + part, 53, 53, 0x3060F0);
  g.WritePicture("characters/Male1/avatar.bmp", 128, 128);
  g.WritePicture("Texture/Skies/sky_night.bmp", 256, 256, 0x802010);
  g.WritePicture("Texture/GUI/WindowBack640x480.jpg", 640, 480, 0x604020);
  g.WritePicture("Texture/GUI/WindowBack640x480g.jpg", 640, 480, 0x505050);
  g.WritePicture("Texture/GUI/07title.tga", 256, 99, 0x20A0F0);
  g.WritePicture("Texture/GUI/vexmoor.tga", 256, 80, 0xF0A020);
  g.WritePicture("Texture/GUI/cursor.tga", 32, 32, 0xFFFFFF);
}

// The built game folder seen through a fresh folder: its data folders are
// linked; Config and Bin are copied and Screens and Replays made empty, so
// the game may write what it writes without touching the built folder.
class BuiltGameCopy {
 public:
  BuiltGameCopy() {
    char tmpl[] = "/tmp/kavgameXXXXXX";
    root_ = ::mkdtemp(tmpl);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(KAV_GAME_DIR, ec)) {
      const fs::path to = fs::path(root_) / e.path().filename();
      const std::string name = e.path().filename().string();
      if (name == "Config" || name == "Bin")
        fs::copy(e.path(), to, fs::copy_options::recursive, ec);
      else if (name == "Screens" || name == "Replays")
        fs::create_directory(to, ec);
      else
        fs::create_directory_symlink(e.path(), to, ec);
    }
  }
  ~BuiltGameCopy() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const std::string& Root() const { return root_; }
  StartupState State() const {
    StartupState s;
    s.Base = root_;
    s.Title = "Kavalor! 3";
    EXPECT_TRUE(LoadConfig(root_ + "/Config/config.dat", s.Config));
    EXPECT_TRUE(s.LangText.LoadFromFile(root_ + "/Config/Languages/" + s.Config.LanguageName() + "/language.txt"));
    return s;
  }

 private:
  std::string root_;
};

// Whether the default game data has been built into the game folder yet.
inline bool HaveDefaultData(const std::string& needed) { return fs::exists(fs::path(KAV_GAME_DIR) / needed); }
#define SKIP_WITHOUT_DEFAULT_DATA(needed)                                                 \
  if (!HaveDefaultData(needed))                                                           \
  GTEST_SKIP() << "the default game data is not in " KAV_GAME_DIR " yet (no " << (needed) \
               << "); this "                                                              \
                  "test runs once it is built there"

// A main form over a game folder, on the offscreen video driver.
struct FormRig {
  TApplication app;
  TClient c;
  TClientServices services{c};
  std::unique_ptr<TMainForm> form;

  FormRig(const std::string& base, const TGameConfig& config) {
    c.Base = base;
    c.Config = config;
    c.LangText.LoadFromFile(base + "/Config/Languages/English/language.txt");
    ConnectWorldServices(c, services);
    form = std::make_unique<TMainForm>(app, c);
  }
  ~FormRig() { form.reset(); }
};

// SDL's video for each test.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }
};
