#include "client/MainForm.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "client/Console.h"
#include "client/Frames.h"
#include "client/Hotkeys.h"
#include "client/LobbyFront.h"
#include "client/Menus.h"
#include "client/Session.h"
#include "client/Startup.h"
#include "client/WorldServices.h"
#include "media/TGAReader.h"
#include "net/Lobby.h"
#include "net/NetGame.h"
#include "platform/base/Numbers.h"
#include "platform/gl/SdlDriver.h"
#include "platform/os/IniFile.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Paths.h"
#include "platform/os/Shell.h"
#include "render/Renderer.h"
#include "render/Sprites.h"
#include "world/GameTick.h"
#include "world/Geometry.h"
#include "world/Replay.h"

// What the console reaches of the form. The join window's fields live in the
// client until the window exists; the administrator link is offline.
class TFormConsoleHooks final : public TConsoleHooks {
 public:
  explicit TFormConsoleHooks(TMainForm& form) : form_(form) {}
  std::string ServerAddress() override { return form_.Menus().JoinField(menu::kJoinAddress); }
  void SetServerAddress(const std::string& text) override { form_.Menus().SetJoinField(menu::kJoinAddress, text); }
  std::string GamePort() override { return form_.Menus().JoinField(menu::kJoinGamePort); }
  void SetGamePort(const std::string& text) override { form_.Menus().SetJoinField(menu::kJoinGamePort, text); }
  std::string InfoPort() override { return form_.Menus().JoinField(menu::kJoinInfoPort); }
  void SetInfoPort(const std::string& text) override { form_.Menus().SetJoinField(menu::kJoinInfoPort, text); }
  // The boxes, not only the stored name: the join and the program's end read the boxes.
  void SetNameEdits(const std::string& name) override { form_.Menus().SetNameBoxes(name); }
  int32_t SkinCount() override { return int32_t(form_.Client().Assets.SkinNames.size()); }
  void SetFontScale(int32_t scale) override { form_.PFont.SetScale(scale); }
  void JoinServer() override {
    if (form_.Client().Net) form_.Client().Net->JoinServer();
  }
  void Quit() override { form_.Quit(); }
  void Login(const std::string& text, TCommunicator& log) override {
    if (TLobby* l = form_.Client().Lobby)
      l->Login(text);
    else
      offline_.Login(text, log);
  }
  void AdminCommand(const std::string& text, TCommunicator& log) override {
    if (TLobby* l = form_.Client().Lobby)
      l->Ad(text);
    else
      offline_.AdminCommand(text, log);
  }
  void ForgetAdminPassword() override {
    if (TLobby* l = form_.Client().Lobby) l->ForgetAdminPassword();
  }

 private:
  TMainForm& form_;
  TNullConsoleHooks offline_;
};

// What the menus reach of the form.
class TFormMenuHost final : public TMenuHost {
 public:
  explicit TFormMenuHost(TMainForm& form) : form_(form) {}
  void Quit() override { form_.Quit(); }
  bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::string& folder) override {
    return os::StartProgram(program, args, folder);
  }
  bool OpenDocument(const std::string& target) override { return os::OpenDocument(target); }
  void LeaveGame() override { ::LeaveGame(form_.Client()); }
  void StartLocalGame(const TLocalGameSetup& setup) override { ::StartLocalGame(form_.Client(), setup); }
  int32_t SkinCount() override { return int32_t(form_.Client().Assets.SkinNames.size()); }
  std::vector<std::string> SkinInfo(int32_t skin) override {
    const auto& info = form_.Client().Assets.SkinInfo;
    return skin >= 0 && size_t(skin) < info.size() ? info[size_t(skin)] : std::vector<std::string>();
  }

 private:
  TMainForm& form_;
};

// The menus' network actions: the join, the server browser and the chat lobby.
class TFormMenuNet final : public TMenuNet {
 public:
  explicit TFormMenuNet(TMainForm& form) : form_(form), c_(form.Client()) {}
  void JoinServer() override {
    if (c_.Net) c_.Net->JoinServer();
  }
  void ShowBrowser() override {
    if (c_.Lobby) c_.Lobby->OpenBrowser();
  }
  void BrowserUseServer() override {
    if (c_.Lobby) c_.Lobby->UseSelectedServer();
  }
  void BrowserBack() override {
    if (c_.Lobby) c_.Lobby->CloseBrowser();
  }
  void BrowserRefresh() override {
    if (c_.Lobby) c_.Lobby->RefreshBrowser();
  }
  void BrowserRowSelected(int32_t row) override {
    if (c_.Lobby) c_.Lobby->SelectServerRow(row);
  }
  void IrcConnect() override {
    if (c_.Lobby) c_.Lobby->ConnectIrc();
  }
  void IrcQuit(const std::string& reason) override {
    if (c_.Lobby) c_.Lobby->QuitIrc(reason);
  }
  void IrcNameChanged(const std::string& name) override {
    if (c_.Lobby) c_.Lobby->NameChanged(name);
  }
  void SendLobbyLine() override {
    TMEdit* edit = form_.Menus().JoinWindow.Edit(menu::kJoinLobbyEdit);
    if (c_.Lobby && edit && c_.Lobby->SendLobbyLine(edit->Text)) edit->Text.clear();
  }

 private:
  TMainForm& form_;
  TClient& c_;
};

TMainForm::TMainForm(TApplication& app, TClient& client, os::Clock& clock)
    : Loop(app, clock), app_(app), c_(client), clock_(clock) {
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
  c_.Graph = &Graph;
  consoleHooks_ = std::make_unique<TFormConsoleHooks>(*this);
  console_ = std::make_unique<TConsole>(c_, *consoleHooks_);
  menuHost_ = std::make_unique<TFormMenuHost>(*this);
  menuNet_ = std::make_unique<TFormMenuNet>(*this);
  menus_ = std::make_unique<TMenus>(c_, *menuHost_, *menuNet_);
  c_.Menus = menus_.get();
  console_->LoadKeyBindings();
}

namespace {

// The names on the credits scroll, one per row of the scroll.
const char* const kCredits[21] = {
    "KAV3",
    "",
    "Game design",
    "The KAV3 team",
    "Programming",
    "The KAV3 team",
    "Graphics",
    "The KAV3 team",
    "Maps",
    "The map makers of the community",
    "Sound",
    "The KAV3 team",
    "Testing",
    "Everyone who played",
    "Fonts",
    "DejaVu",
    "Libraries",
    "SDL, zlib, libjpeg-turbo, libcurl, FreeType, Vorbis",
    "",
    "Thank you for playing!",
    "",
};
const int kCreditRows[21] = {1, 3, 5, 7, 9, 11, 13, 15, 17, 18, 19, 20, 21, 23, 25, 27, 29, 31, 33, 35, 37};

}  // namespace

TMainForm::~TMainForm() {
  FormDestroy();
  if (c_.Input == &Input) c_.Input = nullptr;
  if (c_.Menus == menus_.get()) c_.Menus = nullptr;
  if (c_.Graph == &Graph) c_.Graph = nullptr;
}

bool TMainForm::FormCreate() {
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

  c_.Mp3List = os::ListFolder(c_.Base + "/MP3", os::ListKind::Files, "*.mp3");

  // [Player] of "user.ini". The skin is held to the skin list once it is loaded.
  os::IniFile user(c_.Base + "/Config/user.ini");
  c_.ChosenSkin = user.ReadInteger("Player", "skin", 0);
  c_.PreferredTeam = user.ReadInteger("Player", "prefteam", -1);
  if (c_.PreferredTeam < -1 || c_.PreferredTeam > 1) c_.PreferredTeam = -1;
  c_.PlayerName = user.ReadString("Player", "name", "Nick");

  menus_->BuildWindows();
  c_.MainMenuAlpha = 255;
  c_.ConsoleLog.Clear();
  console_->AddOpeningLines();
  console_->Open = false;
  c_.World->InGame = false;
  c_.World->Services.OwnRandom.Seed(uint64_t(os::SystemClock().PerformanceCounter()));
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
  LoadWindowBackgrounds(c_);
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
    if (!f.font.LoadFromFile(os::ResolvePath(c_.Base + f.file), D3DFMT_A4R4G4B4)) {
      c_.ConsoleLog.Add("Could not load the font " + c_.Base + f.file, 255);
      c_.Assets.Missing.push_back(c_.Base + f.file);
    }
  TRenderAssets& view = c_.Assets.Render;
  view.PFont = &PFont;
  view.BigFont = &BigFont;
  view.Counter = &Counter;
  view.Counter2 = &Counter2;
  view.ScoreFont = &ScoreFont;

  LoadPicture(c_, c_.Assets.Title, c_.Base + "/Texture/GUI/07title.tga", 256, 99, 256, 256, c_.AlphaTextureFormat);

  c_.ScaleX = float(Graph.Width()) / 640.0f;
  c_.ScaleY = float(Graph.Height()) / 480.0f;
  TMatchState& m = c_.World->Match;
  m.Zoom = 1.0f;
  m.ZoomX = c_.ScaleX;
  m.ZoomY = c_.ScaleY;
  m.ViewCellsX = CeilToInt(20);
  m.ViewCellsY = CeilToInt(480.0 / (double(m.Zoom) * 32));

  // The loading picture: the background and the title with its shadow.
  Graph.Clear(80 | 120 << 8 | 200 << 16);
  Graph.BeginScene();
  DrawPatternFrames(Graph, &c_.Assets.WindowBack[0], c_.Assets.WindowBackColumns, 0, 0, 255);
  const TView screen{c_.ScaleX, c_.ScaleY, 0, 0};
  TPatternImage* title = TRenderAssets::Usable(&c_.Assets.Title);
  DrawSpriteRotatedPattern(Graph, screen, title, 0, 324, 244, 0, 0.5f, 0.5f, 1, 1, 0x80FFFFFF,
                           fxModulateAlpha | fxShadow);
  DrawSpriteRotated(Graph, screen, title, 0, 320, 240, 0, 0.5f, 0.5f, 1, 1, fxBlend);
  Graph.EndScene();
  Graph.Present();

  LoadEmoticons(c_);
  LoadSkins(c_);
  CreateLightMapAtlas(c_);
  LoadLightPictures(c_);
  LoadImageBank(c_);
  LoadSinglePictures(c_);
  RefreshRenderAssets(c_);
  return true;
}

void TMainForm::FormShow() {
  SDL_ShowWindow(window_);
  if (int32_t rc = Input.Initialize()) std::fprintf(stderr, "kav3: input devices failed (%d)\n", rc);
  if (Splash) Splash("Loading graphics...");
  if (!LoadGraphics()) {
    app_.Terminated = true;
    return;
  }
  if (Splash) Splash("Loading sounds...");
  menus_->ShowSkinInfo();
  menus_->Art.Graph = &Graph;
  menus_->Art.Font = &PFont;
  menus_->Art.ButtonImage = c_.Assets.Images.size() > 104 ? c_.Assets.Images[104].get() : nullptr;
  menus_->Art.MenuImage = c_.Assets.Menu.Loaded() ? &c_.Assets.Menu : nullptr;
  menus_->Art.Clock = &clock_;
  c_.UiScale = UiScaleFor(Graph.Width(), c_.ScaleX);
  PFont.SetScale(Trunc(c_.ScaleX * 256));
  for (TBitmapFont* f : {&Counter, &BigFont, &ScoreFont, &Counter2}) f->SetScale(Trunc(c_.UiScale * 256));
  c_.CursorX = c_.ScaleX * 320;
  c_.CursorY = c_.ScaleY * 240;

  c_.World->SoundChannels.clear();
  LoadAnnouncer(c_, "Default");
  LoadSoundBank(c_);

  renderer_ = std::make_unique<TRenderer>(Graph, *c_.World, c_.Assets.Render, clock_);
  Loop.MayProcess = true;
  Loop.MayRender = true;

  PlayMusic(c_, c_.Base + "/Music/menu.ogg");

  console_->RunAutoexec();

  const auto& missing = c_.Assets.Missing;
  if (!missing.empty())
    std::fprintf(stderr, "kav3: %zu files of the game data could not be loaded (the first: %s)\n", missing.size(),
                 missing.front().c_str());
}

void TMainForm::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (c_.World->InGame) LeaveGame(c_);
  if (c_.World->Recording) StopReplay(*c_.World);
  console_->FreeKeyBindings();
  Loop.MayProcess = Loop.MayRender = false;
  if (window_) {
    os::IniFile user(c_.Base + "/Config/user.ini");
    auto batch = user.BeginBatch();
    bool ok = user.WriteInteger("Player", "skin", c_.ChosenSkin) &&
              user.WriteInteger("Player", "prefteam", c_.PreferredTeam) &&
              user.WriteString("Player", "name", menus_->NameBoxText().empty() ? c_.PlayerName : menus_->NameBoxText());
    ok = batch.Commit() && ok;
    if (!ok) std::fprintf(stderr, "kav3: could not write %s\n", user.FileName().c_str());
  }
  PlayMusic(c_, std::string());
  FreeSounds(c_);
  renderer_.reset();
  // Textures belong to the device: they go before it.
  FreePictures(c_);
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
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
      app_.Terminated = true;
    InputEvents.HandleEvent(e);
    // Local: a handler may wait (a join, a question box) and pump events itself.
    std::vector<input::WindowKey> keys;
    input::TranslateWindowKeys(e, keys);
    for (const input::WindowKey& k : keys) {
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

bool TMainForm::AskText(const std::string& caption, const std::string& prompt, std::string& text) {
  if (ask_ != Ask::None) return false;
  menus_->OpenInputBox(caption, prompt, text);
  ask_ = Ask::Asking;
  while (ask_ == Ask::Asking) {
    if (!PumpEvents()) break;
    if (ask_ != Ask::Asking) break;
    if (Graph.Initialized()) {
      Graph.Clear(0);
      Graph.BeginScene();
      if (c_.MenuMode) DrawMenus();
      menus_->RenderInputBox();
      Graph.EndScene();
      Graph.Present();
    }
    // Nothing else runs while the box waits: sleep until the next event.
    SDL_WaitEventTimeout(nullptr, 50);
  }
  const bool given = ask_ == Ask::Given;
  if (given) text = menus_->InputBoxText();
  ask_ = Ask::None;
  return given;
}

bool TMainForm::WaitPass() {
  SDL_PumpEvents();
  SDL_Event e;
  if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) app_.Terminated = true;
  return !app_.Terminated;
}

void TMainForm::FormKeyDown(int32_t& Key, uint8_t) {
  if (ask_ != Ask::None) return;
  TWorld& w = *c_.World;
  TMatchState& m = w.Match;
  if (m.RadioMenuState > 0 && !console_->Open) RadioMenuKey(c_, Key);
  if (console_->ConsoleKeyDown(Key)) Key = 0;
  // The frame is read once it is drawn, before it is shown.
  if (Key == kVkF12) c_.ScreenshotPending = true;
  if (c_.MenuMode || !w.InGame) return;
  MusicKey(c_, Key);
  const auto& keys = c_.Config.Keys;
  if (c_.ChatOpen || c_.InGameMenuOpen || console_->Open) {
    if (Key != 0 && Key == keys[size_t(TAction::TeamChatSwitch)]) {
      if (w.OwnTeam == teamRed || w.OwnTeam == teamBlue) c_.ChatTeam = true;
      Key = 0;
    }
  } else if (Key != 0 && Key == keys[size_t(TAction::Chat)]) {
    OpenChatLine(c_, clock_.TickCount());
    Key = 0;
  }
  // The Esc that closes the chat line or the console opens no menu.
  if (Key == kVkEscape && !c_.ChatOpen && !console_->Open) menus_->OpenInGameMenu();
  if (Key == kVkF1 && m.LocalSlot == -1) SaveWatchedMapItems(c_);
}

void TMainForm::FormKeyPress(char& Key) {
  if (ask_ != Ask::None) {
    if (Key == kVkReturn)
      ask_ = Ask::Given;
    else if (Key == kVkEscape)
      ask_ = Ask::Cancelled;
    else
      menus_->InputBoxKeyPress(Key);
    return;
  }
  if (console_->ConsoleKeyPress(Key)) return;
  if (c_.World->InGame) {
    if (c_.InGameMenuOpen) menus_->InGameMenuKeyPress(Key);
    if (c_.ChatOpen) ChatKeyPress(c_, Key, clock_.TickCount());
    return;
  }
  menus_->MenuKeyPress(Key);
}

void TMainForm::FormKeyUp(int32_t& Key, uint8_t) {
  if (ask_ == Ask::None) console_->OnKeyUp(Key, c_.ChatOpen);
}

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
  if (int64_t(UsableWheelJump(c.Config)) < std::abs(int64_t(c.WheelAccum))) c.WheelAccum = 0;
  const int64_t wheel = int64_t(c.WheelAccum) + in.MouseDeltaZ;
  c.WheelAccum = int32_t(std::clamp<int64_t>(wheel, INT32_MIN, INT32_MAX));
}

void TMainForm::HoldCursor() {
  const TWorld& w = *c_.World;
  const TMatchState& m = w.Match;
  const bool scoped = w.InGame && m.LocalSlot >= 0 && m.LocalSlot < kMaxPlayers && !c_.InGameMenuOpen &&
                      m.Players[size_t(m.LocalSlot)].Weapon == 7 && m.Players[size_t(m.LocalSlot)].MoveTimer <= 0;
  if (scoped) {
    // The sniper's scope keeps the cursor within 1100 design pixels of the centre.
    const float d = Distance(320, 240, c_.CursorX / c_.ScaleX, c_.CursorY / c_.ScaleY);
    if (d > 1100) {
      const float bearing = PointAngle(320, 240, c_.CursorX / c_.ScaleX, c_.CursorY / c_.ScaleY);
      c_.CursorX -= float((d - 1100) * c_.ScaleX * SinDeg(bearing));
      c_.CursorY -= float((d - 1100) * c_.ScaleY * CosDeg(bearing));
    }
    return;
  }
  c_.CursorX = std::clamp(c_.CursorX, 0.0f, float(c_.ScreenWidth));
  c_.CursorY = std::clamp(c_.CursorY, 0.0f, float(c_.ScreenHeight));
}

void TMainForm::PlayCdOrMapMusic() {
  if (c_.CdTrack < 0) return;
  audio::FSound* s = c_.Sound.get();
  if (s && (s->CD_GetTrack(0) > 0 || s->CD_Play(0, 1))) return;
  if (s) s->CD_Stop(0);
  TWorld& w = *c_.World;
  const char* text = "No CD-Audio found! CD player disabled!";
  w.ChatFeed.Add(text, kMusicColour);
  w.HistoryFeed.Add(text, kMusicColour);
  PlayMapMusic(c_);
  c_.CdTrack = -1;
}

void TMainForm::LoopProcess(TFrameTimer&) {
  ++TickCount;
  ReadTickInput(c_, Input);
  TWorld& w = *c_.World;

  if (c_.CreditsOn) {
    --c_.CreditsPos;
    if ((Input.Initialized() && Input.KeyReleased(57)) || c_.CreditsPos < -600) c_.CreditsOn = false;
  } else {
    // Dragging the window with the right button, in the menus only.
    if (!w.InGame && Input.Initialized() && Input.MouseButton(1) == 1) {
      if (window_ && (c_.MouseDX || c_.MouseDY)) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_SetWindowPosition(window_, x + c_.MouseDX, y + c_.MouseDY);
      }
      c_.MouseDX = c_.MouseDY = 0;
    }
    c_.CursorX += float(c_.MouseDX) / 2 * c_.ScaleX;
    c_.CursorY += float(c_.MouseDY) / 2 * c_.ScaleY;
    HoldCursor();
    console_->Trim(ConsoleLinesThatFit(c_.ScreenHeight, ScoreFont.TextHeight("Wy")));
    if (c_.Net) c_.Net->CheckJoinReply();

    if (c_.MenuMode) {
      if (c_.Lobby) {
        if (c_.BrowserShown) c_.Lobby->BrowserTick();
        ShowLobbyLists(*menus_, *c_.Lobby);
      }
      menus_->MenuTick(Input.Initialized() && Input.MouseButton(0) != 0);
    } else {
      PlayCdOrMapMusic();
      // The game tick, the animation phase and the positional sound channels.
      RunMatchTick(w);
      menus_->InGameMenuTick(Input.Initialized() && Input.MouseButton(0) != 0);
      if (c_.Net && w.InGame && !w.LocalGame) c_.Net->SessionTick();
    }
  }
  if (OnTick) OnTick(*this);
}

void TMainForm::GraphDeviceLost() {
  if (c_.World->InGame) LeaveGame(c_);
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

void TMainForm::DrawMenus() {
  TAssetStore& a = c_.Assets;
  const float sx = c_.ScaleX, sy = c_.ScaleY;
  const int32_t columns = a.WindowBackColumns;
  if (c_.MainMenuAlpha >= 255) {
    DrawPatternFrames(Graph, &a.WindowBack[0], columns, 0, 0, 255);
  } else {
    DrawPatternFrames(Graph, &a.WindowBack[1], columns, 0, 0, 255);
    DrawPatternFrames(Graph, &a.WindowBack[0], columns, 0, 0, uint32_t(std::max(c_.MainMenuAlpha, 0)));
  }
  const uint32_t alpha = uint32_t(Trunc(std::abs(c_.FadeCounter) / 15.0 * 255)) << 24;
  auto stretch = [&](TPatternImage& image, float x, float y, float w, float h) {
    if (!image.Loaded()) return;
    const TRect r{Trunc(x), Trunc(y), Trunc(x) + Trunc(w), Trunc(y) + Trunc(h)};
    Graph.StretchPattern(&image, r, alpha | 0xFFFFFF, 0, fxModulateAlpha | fxBlend);
  };
  if (c_.MainMenuShown) {
    BigFont.SetScale(Trunc(sx * 110));
    const int32_t h = BigFont.TextHeight("Wy");
    const std::string version = std::string("Version: ") + kGameVersion;
    BigFont.TextOutEx(version, Graph.Width() - BigFont.TextWidth(version) - 6, Graph.Height() - 2 * h, alpha | 0x0000FF,
                      fxModulateAlpha | fxBlend);
    BigFont.TextOutEx("IP: " + c_.LocalIpText, 6, Graph.Height() - 3 * h, 0xFFFFFFFF, fxModulateAlpha | fxBlend);
    BigFont.TextOutEx("Windows Version: " + c_.SystemVersion, 6, Graph.Height() - 2 * h, 0xFFFFFFFF,
                      fxModulateAlpha | fxBlend);
    BigFont.SetScale(Trunc(c_.UiScale * 256));
    menus_->RenderMenuWindow();
    stretch(a.Title, 217.6f * sx, 10 * sy, 204.8f * sx, 79.2f * sy);
    stretch(a.Logo, 512 * sx, 0, 128 * sx, 40 * sy);
  } else if (c_.BrowserShown) {
    menus_->RenderMenuWindow();  // with the map preview
  } else {
    menus_->RenderMenuWindow();  // the local-game window with its preview, or the join window
    const int32_t skin = c_.ChosenSkin;
    if (skin >= 0 && size_t(skin) < a.SkinImages.size() && a.SkinImages[size_t(skin)][kSkinAvatar])
      stretch(*a.SkinImages[size_t(skin)][kSkinAvatar], 5 * sx, 300 * sy, 128 * sx, 128 * sy);
  }
  DrawCursor();
}

void TMainForm::DrawCursor() {
  TPatternImage& cursor = c_.Assets.Cursor;
  if (!cursor.Loaded()) return;
  const int32_t x = Trunc(c_.CursorX), y = Trunc(c_.CursorY), side = Trunc(32 * c_.UiScale);
  Graph.StretchPatternWhite(&cursor, {x, y, x + side, y + side}, 0, fxBlend);
}

void TMainForm::LoopRender(TFrameTimer&) {
  if (!Graph.Initialized()) return;
  Graph.Clear(0);
  Graph.BeginScene();
  if (c_.CreditsOn) {
    DrawCredits();
  } else {
    if (c_.MenuMode) DrawMenus();
    if (c_.World->InGame && renderer_) {
      const TFrameResult f = DrawGameFrame(*renderer_, c_, Loop.FrameRate(), ScoreTableKeyHeld(c_));
      // The sniper scope keeps the cursor at the screen's edge.
      if (f.MoveCursor) {
        c_.CursorX = f.CursorX;
        c_.CursorY = f.CursorY;
      }
      if (c_.InGameMenuOpen) {
        menus_->RenderInGameMenu();
        DrawCursor();
      }
    }
  }
  if (!c_.CreditsOn && console_->Open) DrawConsole(*console_, Graph, ScoreFont, clock_);
  if (!c_.CreditsOn && c_.World->Recording) BigFont.TextOutEx("REC", 2, 2, 0x0000FF, fxAdd);
  Graph.EndScene();
  if (c_.ScreenshotPending) {
    c_.ScreenshotPending = false;
    TBitmapEx shot;
    if (Graph.CaptureBackBuffer(shot)) SaveScreenshot(c_, shot);
  }
  Graph.Present();
}
