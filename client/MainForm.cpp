#include "client/MainForm.h"

#include <epoxy/gl.h>

#include <cstdio>

#include "platform/os/IniFile.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Paths.h"

TMainForm::TMainForm(TApplication& app, TClient& client) : Loop(app), app_(app), c_(client) {
  Loop.SetFPS(40);
  Loop.OnRender = [this](TFrameTimer& t) { LoopRender(t); };
  Loop.OnProcess = [this](TFrameTimer& t) { LoopProcess(t); };
}

TMainForm::~TMainForm() { FormDestroy(); }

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

  // [Player] of "user.ini".
  os::IniFile user(c_.Base + "/Config/user.ini");
  c_.ChosenSkin = user.ReadInteger("Player", "skin", 0);
  c_.PreferredTeam = user.ReadInteger("Player", "prefteam", -1);
  c_.PlayerName = user.ReadString("Player", "name", "Nick");

  c_.MainMenuAlpha = 255;
  c_.ConsoleOpen = false;
  c_.InGame = false;
  c_.MenuMode = true;
  return true;
}

void TMainForm::FormShow() {
  c_.ScaleX = float(c_.ScreenWidth) / 640.0f;
  c_.ScaleY = float(c_.ScreenHeight) / 480.0f;
  c_.UiScale = c_.ScreenWidth < 640 ? c_.ScaleX : c_.ScreenWidth > 1280 ? float(c_.ScreenWidth) / 1280.0f : 1.0f;
  c_.CursorX = c_.ScaleX * 320;
  c_.CursorY = c_.ScaleY * 240;
  SDL_ShowWindow(window_);

  Loop.MayProcess = true;
  Loop.MayRender = true;

  // Menu music.
  if (c_.SoundOn && c_.Sound) {
    if (c_.MusicStream) c_.Sound->Stream_Stop(c_.MusicStream);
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
    bool ok = user.WriteInteger("Player", "skin", c_.ChosenSkin) &&
              user.WriteInteger("Player", "prefteam", c_.PreferredTeam) &&
              user.WriteString("Player", "name", c_.PlayerName);
    if (!ok) std::fprintf(stderr, "kav3: could not write %s\n", user.FileName().c_str());
  }
  if (c_.SoundOn && c_.Sound && c_.MusicStream) c_.Sound->Stream_Stop(c_.MusicStream);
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
  }
  return !app_.Terminated;
}

void TMainForm::LoopProcess(TFrameTimer&) {
  ++TickCount;
  // Input: no input devices yet, so no movement.
  c_.MouseDX = c_.MouseDY = c_.WheelAccum = 0;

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
    if (++c_.GameClockTenths >= 3600) c_.GameClockTenths = 0;
  }
}

void TMainForm::LoopRender(TFrameTimer&) {
  if (!window_) return;
  glViewport(0, 0, c_.ScreenWidth, c_.ScreenHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window_);
}
