// The client's start: the animated ground frames made at every start and
// map load, and the main form's first showing on the built game folder.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "client/Assets.h"
#include "client/MainForm.h"
#include "client/WorldServices.h"
#include "platform/os/Paths.h"

namespace {

namespace fs = std::filesystem;

void BM_BuildAnimatedGroundFrames(benchmark::State& state) {
  TBitmap picture;
  picture.SetSize(512, 512, 24);
  std::mt19937 random(7);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512 * 3; ++x) picture.ScanLine(y)[x] = uint8_t(random());
  for (auto _ : state) {
    TBitmap frames = BuildAnimatedGroundFrames(picture);
    benchmark::DoNotOptimize(frames.ScanLine(511)[6143 * 3]);
  }
}
BENCHMARK(BM_BuildAnimatedGroundFrames)->Unit(benchmark::kMillisecond);

// The built game folder through a scratch folder: data linked, Config and
// Bin copied, as the form writes "user.ini" when it closes.
struct GameCopy {
  std::string root;
  GameCopy() {
    char tmpl[] = "/tmp/kavbenchXXXXXX";
    root = ::mkdtemp(tmpl);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(KAV_GAME_DIR, ec)) {
      const fs::path to = fs::path(root) / e.path().filename();
      if (e.path().filename() == "Config" || e.path().filename() == "Bin")
        fs::copy(e.path(), to, fs::copy_options::recursive, ec);
      else
        fs::create_directory_symlink(e.path(), to, ec);
    }
  }
  ~GameCopy() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

void BM_FormShowDefaultData(benchmark::State& state) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  GameCopy game;
  if (!os::FolderExists(game.root + "/Texture")) state.SetLabel("no default game data in " KAV_GAME_DIR " yet");
  size_t missing = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TApplication app;
    TClient c;
    c.Base = game.root;
    LoadConfig(game.root + "/Config/config.dat", c.Config);
    c.LangText.LoadFromFile(game.root + "/Config/Languages/" + c.Config.LanguageName() + "/language.txt");
    TClientServices services(c);
    ConnectWorldServices(c, services);
    c.Sound = audio::MakeMixerSound();
    c.Sound->SetOutput(audio::kOutputNone);
    c.SoundOn = c.Sound->Init(44100, 128, 0);
    {
      TMainForm form(app, c);
      if (!form.FormCreate()) {
        state.SkipWithError("no window");
        break;
      }
      state.ResumeTiming();
      form.FormShow();
      state.PauseTiming();
      missing = c.Assets.Missing.size();
      form.FormDestroy();
    }
    c.Sound->Close();
    state.ResumeTiming();
  }
  state.counters["missing files"] = double(missing);
  SDL_Quit();
}
BENCHMARK(BM_FormShowDefaultData)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
