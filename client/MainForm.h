#pragma once
// The main window: owns the loop and the client state, runs one tick per
// LoopProcess and one frame per LoopRender.
#include <memory>

#include "client/Client.h"
#include "media/Application.h"
#include "media/BitmapFont.h"
#include "media/FrameTiming.h"
#include "media/QuadD3D.h"

// SDL's, declared here so that users of the form need not see SDL's headers.
struct SDL_Window;
typedef void* SDL_GLContext;

class TMainForm {
 public:
  TMainForm(TApplication& app, TClient& client);
  ~TMainForm();

  // Creates the window and its drawing context; false when that is impossible.
  bool FormCreate();
  // Creates the drawing device and loads the fonts; false when there is no device.
  bool LoadGraphics();
  void FormShow();
  void FormDestroy();

  void LoopProcess(TFrameTimer& Sender);
  void LoopRender(TFrameTimer& Sender);

  // Drains the window's events; false once the window was closed.
  bool PumpEvents();

  SDL_Window* Window() const { return window_; }
  TFrameTimer Loop;
  TQuadGraph Graph;
  TBitmapFont PFont{&Graph}, BigFont{&Graph}, Counter{&Graph}, Counter2{&Graph}, ScoreFont{&Graph};
  // Ticks run so far, for the smoke test's timed close.
  int64_t TickCount = 0;

 private:
  void GraphDeviceLost();
  void DrawCredits();

  TApplication& app_;
  TClient& c_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  bool destroyed_ = false;
};
