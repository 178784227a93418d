#include "client/MainForm.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "client/Startup.h"
#include "platform/gl/SdlDriver.h"
#include "platform/base/Numbers.h"

#include "platform/os/IniFile.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Paths.h"
#include "world/GameTick.h"

TMainForm::TMainForm(TApplication& app, TClient& client) : Loop(app), app_(app), c_(client) {
  Loop.SetFPS(40);
  Loop.OnRender = [this](TFrameTimer& t) { LoopRender(t); };
  Loop.OnProcess = [this](TFrameTimer& t) { LoopProcess(t); };
  Graph.SetWidth(1024);
  Graph.SetHeight(768);
  Graph.SetBitDepth(bd_High);
  Graph.SetAntialias(false);
  Graph.OnDeviceLost = [this](TQuadGraph&) { GraphDeviceLost(); };
  Input.DoMouse = true;
  c_.Input = &Input;
}

namespace {

// The names on the credits scroll, one per row of the scroll.
const char* const kCredits[21] = {
    "KAV3",          "",
    "Game design",   "The KAV3 team",
    "Programming",   "The KAV3 team",
    "Graphics",      "The KAV3 team",
    "Maps",          "The map makers of the community",
    "Sound",         "The KAV3 team",
    "Testing",       "Everyone who played",
    "Fonts",         "DejaVu",
    "Libraries",     "SDL, zlib, libjpeg-turbo, libcurl, FreeType, Vorbis",
    "",              "Thank you for playing!",
    "",
};
const int kCreditRows[21] = {1, 3, 5, 7, 9, 11, 13, 15, 17, 18, 19, 20, 21, 23, 25, 27, 29, 31, 33, 35, 37};

}  // namespace

TMainForm::~TMainForm() {
  FormDestroy();
  if (c_.Input == &Input) c_.Input = nullptr;
}

bool TMainForm::FormCreate() {
  c_.ConsoleInput.clear();
  c_.ScreenWidth = c_.Config.ScreenWidth > 0 ? c_.Config.ScreenWidth : 640;
  c_.ScreenHeight = c_.Config.ScreenHeight > 0 ? c_.Config.ScreenHeight : 480;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (c_.Config.FullScreen) flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_MAXIMIZED;
  window_ = SDL_CreateWindow("KAV Net 2007", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c_.ScreenWidth,
                             c_.ScreenHeight, flags);
  if (window_) gl_ = SDL_GL_CreateContext(window_);
  if (!window_ || !gl_) {
    std::fprintf(stderr, "kav3: %s\n", SDL_GetError());
    os::ShowMessageBox("Could not init 3D Hardware Device!", "Error", os::MsgButtons::Ok, os::MsgIcon::Error);
    return false;
  }
  SDL_GL_MakeCurrent(window_, gl_);
  SDL_GL_SetSwapInterval(0);
  SDL_ShowCursor(SDL_DISABLE);
  Graph.SetHost([this] { return std::make_unique<gfx::SdlDriver>(window_, gl_); });

  // The running system's version for the main menu: major.minor.build.
  struct utsname u {};
  if (::uname(&u) == 0) {
    int major = 0, minor = 0, build = 0;
    std::sscanf(u.release, "%d.%d.%d", &major, &minor, &build);
    c_.SystemVersion = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
  }

  // [Player] of "user.ini".
  os::IniFile user(c_.Base + "/Config/user.ini");
  c_.ChosenSkin = user.ReadInteger("Player", "skin", 0);
  c_.PreferredTeam = user.ReadInteger("Player", "prefteam", -1);
  c_.PlayerName = user.ReadString("Player", "name", "Nick");

  c_.MainMenuAlpha = 255;
  c_.ConsoleOpen = false;
  c_.World->InGame = false;
  c_.MenuMode = true;
  return true;
}

bool TMainForm::LoadGraphics() {
  Graph.SetFullScreen(c_.Config.FullScreen != 0);
  Graph.SetWidth(c_.ScreenWidth);
  Graph.SetHeight(c_.ScreenHeight);
  // Texture formats and full-screen depth by the settings.
  if (c_.Wine) {
    c_.AlphaTextureFormat = D3DFMT_A8R8G8B8;
    c_.SolidTextureFormat = D3DFMT_R8G8B8;
    Graph.SetBitDepth(bd_LinuxCompatible);
  } else if (c_.Config.ColorDepth == 16) {
    c_.AlphaTextureFormat = D3DFMT_A4R4G4B4;
    c_.SolidTextureFormat = D3DFMT_R5G6B5;
    Graph.SetBitDepth(bd_Low);
  } else {
    c_.AlphaTextureFormat = D3DFMT_A8R8G8B8;
    c_.SolidTextureFormat = D3DFMT_X8R8G8B8;
    Graph.SetBitDepth(bd_High);
  }
  if (int32_t rc = Graph.Initialize()) {
    std::fprintf(stderr, "kav3: drawing device failed (%d)\n", rc);
    os::ShowMessageBox("Could not init 3D Hardware Device!", "Error", os::MsgButtons::Ok, os::MsgIcon::Error);
    return false;
  }
  // Gamma ramp: (i / 255) ^ (Gamma / 10000), the same for every channel.
  gfx::GammaRamp ramp;
  const double exponent = double(c_.Config.Gamma) / 10000.0;
  for (int i = 0; i < 256; ++i) {
    int32_t v = Trunc(std::pow(double(i) / 255.0, exponent) * 65535.0);
    ramp.Red[i] = ramp.Green[i] = ramp.Blue[i] = uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : v);
  }
  Graph.Device()->SetGammaRamp(ramp);
  Graph.SetAntialias(c_.Config.TextureFilter == 2);

  struct Font {
    TBitmapFont& font;
    const char* file;
  } fonts[] = {{PFont, "/Fonts/Standard/font.fnt"},
               {ScoreFont, "/Fonts/Standard/score.fnt"},
               {Counter, "/Fonts/Counter/font.fnt"},
               {BigFont, "/Fonts/Big Font/font.fnt"},
               {Counter2, "/Fonts/Counter/bigcounter.fnt"}};
  for (auto& f : fonts)
    if (!f.font.LoadFromFile(c_.Base + f.file, D3DFMT_A4R4G4B4))
      std::fprintf(stderr, "kav3: could not load the font %s%s\n", c_.Base.c_str(), f.file);

  c_.ScaleX = float(Graph.Width()) / 640.0f;
  c_.ScaleY = float(Graph.Height()) / 480.0f;
  return true;
}

void TMainForm::FormShow() {
  SDL_ShowWindow(window_);
  if (int32_t rc = Input.Initialize()) std::fprintf(stderr, "kav3: input devices failed (%d)\n", rc);
  if (!LoadGraphics()) {
    app_.Terminated = true;
    return;
  }
  c_.UiScale = Graph.Width() < 640 ? c_.ScaleX : Graph.Width() > 1280 ? float(Graph.Width()) / 1280.0f : 1.0f;
  PFont.SetScale(Trunc(c_.ScaleX * 256));
  for (TBitmapFont* f : {&Counter, &BigFont, &ScoreFont, &Counter2}) f->SetScale(Trunc(c_.UiScale * 256));
  c_.CursorX = c_.ScaleX * 320;
  c_.CursorY = c_.ScaleY * 240;

  Loop.MayProcess = true;
  Loop.MayRender = true;

  // Menu music.
  if (c_.SoundOn && c_.Sound) {
    if (c_.MusicStream) {
      c_.Sound->Stream_Stop(c_.MusicStream);
      c_.Sound->Stream_Close(c_.MusicStream);
      c_.MusicStream = 0;
    }
    const std::string menu = c_.Base + "/Music/menu.ogg";
    if (os::FileExists(menu)) {
      c_.MusicStream = c_.Sound->Stream_Open(menu, audio::kModeLoop);
      c_.MusicChannel = c_.Sound->Stream_PlayEx(audio::kFreeChannel, c_.MusicStream, true);
      c_.Sound->SetVolume(c_.MusicChannel, c_.MusicVolume);
      c_.Sound->SetPaused(c_.MusicChannel, false);
    }
  }
}

void TMainForm::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  Loop.MayProcess = Loop.MayRender = false;
  if (window_) {
    os::IniFile user(c_.Base + "/Config/user.ini");
    auto batch = user.BeginBatch();
    bool ok = user.WriteInteger("Player", "skin", c_.ChosenSkin) &&
              user.WriteInteger("Player", "prefteam", c_.PreferredTeam) &&
              user.WriteString("Player", "name", c_.PlayerName);
    ok = batch.Commit() && ok;
    if (!ok) std::fprintf(stderr, "kav3: could not write %s\n", user.FileName().c_str());
  }
  if (c_.SoundOn && c_.Sound && c_.MusicStream) {
    c_.Sound->Stream_Stop(c_.MusicStream);
    c_.Sound->Stream_Close(c_.MusicStream);
    c_.MusicStream = 0;
  }
  for (TBitmapFont* f : {&PFont, &BigFont, &Counter, &Counter2, &ScoreFont}) f->Unload();
  Input.Finalize();
  Graph.Finalize();
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  gl_ = nullptr;
  window_ = nullptr;
}

bool TMainForm::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT ||
        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
      app_.Terminated = true;
    InputEvents.HandleEvent(e);
    keys_.clear();
    input::TranslateWindowKeys(e, keys_);
    for (const input::WindowKey& k : keys_) {
      int32_t key = k.Key;
      if (k.Kind == input::WindowKeyKind::Down) {
        FormKeyDown(key, k.Shift);
      } else if (k.Kind == input::WindowKeyKind::Up) {
        FormKeyUp(key, k.Shift);
      } else {
        char ch = char(uint8_t(key));
        FormKeyPress(ch);
      }
    }
  }
  return !app_.Terminated;
}

void TMainForm::FormKeyDown(int32_t&, uint8_t) {}
void TMainForm::FormKeyPress(char&) {}
void TMainForm::FormKeyUp(int32_t&, uint8_t) {}

void ReadTickInput(TClient& c, TInputDevices& in) {
  if (!in.Initialized()) {
    c.MouseDX = c.MouseDY = c.WheelAccum = 0;
    return;
  }
  in.Update();
  // A sensitivity from a damaged settings file that is no number moves nothing.
  const float sens = c.Config.MouseSensitivity;
  const double factor = std::isfinite(sens) ? double(sens) : 0.0;
  c.MouseDX = Trunc(double(in.MouseDeltaX) * factor);
  c.MouseDY = Trunc(double(in.MouseDeltaY) * factor);
  if (std::abs(int64_t(c.Config.WheelJump)) < std::abs(int64_t(c.WheelAccum))) c.WheelAccum = 0;
  const int64_t wheel = int64_t(c.WheelAccum) + in.MouseDeltaZ;
  c.WheelAccum = int32_t(std::clamp<int64_t>(wheel, INT32_MIN, INT32_MAX));
}

void TMainForm::LoopProcess(TFrameTimer&) {
  ++TickCount;
  ReadTickInput(c_, Input);

  if (c_.CreditsOn) {
    --c_.CreditsPos;
    if (c_.CreditsPos < -600) c_.CreditsOn = false;
    return;
  }

  c_.CursorX += float(c_.MouseDX) / 2 * c_.ScaleX;
  c_.CursorY += float(c_.MouseDY) / 2 * c_.ScaleY;
  if (c_.CursorX < 0) c_.CursorX = 0;
  if (c_.CursorX > float(c_.ScreenWidth)) c_.CursorX = float(c_.ScreenWidth);
  if (c_.CursorY < 0) c_.CursorY = 0;
  if (c_.CursorY > float(c_.ScreenHeight)) c_.CursorY = float(c_.ScreenHeight);

  if (c_.MenuMode) {
    if (c_.FadeCounter < 15) {
      ++c_.FadeCounter;
      if (c_.FadeCounter == 0 && c_.PendingMenuAction) c_.PendingMenuAction();
    }
    if (c_.MainMenuShown)
      c_.MainMenuAlpha = c_.MainMenuAlpha + 6 > 255 ? 255 : c_.MainMenuAlpha + 6;
    else
      c_.MainMenuAlpha = c_.MainMenuAlpha - 6 < 0 ? 0 : c_.MainMenuAlpha - 6;
  } else {
    if (c_.CdTrack >= 0 && c_.Sound && !c_.Sound->CD_Play(0, 1)) {
      c_.Sound->CD_Stop(0);
      c_.CdTrack = -1;
    }
    // The game tick, the animation phase and the positional sound channels.
    RunMatchTick(*c_.World);
  }
}

void TMainForm::GraphDeviceLost() {
  os::ShowMessageBox("Error! Device lost.", "KAV Net", os::MsgButtons::Ok, os::MsgIcon::Error);
  app_.Terminated = true;
}

void TMainForm::DrawCredits() {
  const int32_t keep = BigFont.Scale();
  BigFont.SetScale(Trunc(c_.UiScale * 168));
  const int32_t h = BigFont.TextHeight("Wy");
  const uint32_t alpha = uint32_t(Trunc(std::abs(c_.FadeCounter) / 15.0 * 255));
  for (int i = 0; i < 21; ++i) {
    const int32_t x = Trunc(float(Graph.Width()) / 2 - float(BigFont.TextWidth(kCredits[i])) / 2);
    const int32_t y = h * kCreditRows[i] + Trunc(float(c_.CreditsPos) * c_.ScaleX);
    BigFont.TextOutEx(kCredits[i], x, y, (alpha << 24) | 0xFFFFFF, fxModulateAlpha | fxBlend);
  }
  BigFont.SetScale(keep);
}

void TMainForm::LoopRender(TFrameTimer&) {
  if (!Graph.Initialized()) return;
  Graph.Clear(0);
  Graph.BeginScene();
  if (c_.CreditsOn) {
    DrawCredits();
  } else {
    if (c_.MenuMode && c_.MainMenuShown) {
      BigFont.SetScale(Trunc(c_.ScaleX * 110));
      const int32_t h = BigFont.TextHeight("Wy");
      const uint32_t alpha = uint32_t(Trunc(std::abs(c_.FadeCounter) / 15.0 * 255));
      const std::string version = std::string("Version: ") + kGameVersion;
      BigFont.TextOutEx(version, Graph.Width() - BigFont.TextWidth(version) - 6, Graph.Height() - 2 * h,
                        (alpha << 24) | 0x0000FF, fxModulateAlpha | fxBlend);
      BigFont.TextOutEx("IP: " + c_.LocalIpText, 6, Graph.Height() - 3 * h, 0xFFFFFFFF, fxModulateAlpha | fxBlend);
      BigFont.TextOutEx("Windows Version: " + c_.SystemVersion, 6, Graph.Height() - 2 * h, 0xFFFFFFFF,
                        fxModulateAlpha | fxBlend);
      BigFont.SetScale(Trunc(c_.UiScale * 256));
    }
    if (c_.World->Recording) BigFont.TextOutEx("REC", 2, 2, 0x0000FF, fxAdd);
  }
  Graph.EndScene();
  Graph.Present();
}
