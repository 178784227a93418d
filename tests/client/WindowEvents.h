#pragma once
// Input for the game window as the system would give it: SDL events pushed
// to the queue the main form pumps, and a look at the frame for a reviewer.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "client/MainForm.h"
#include "media/TGAReader.h"

inline void PushKey(TMainForm& f, SDL_Scancode sc, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(f.Window());
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
  e.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&e);
}

// The characters a key typed, as SDL reports them after its key down.
inline void PushText(TMainForm& f, const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(f.Window());
  std::strncpy(e.text.text, utf8.c_str(), sizeof e.text.text - 1);
  e.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&e);
}

inline void PushMotion(TMainForm& f, int32_t dx, int32_t dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(f.Window());
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  e.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&e);
}

inline void PushButton(TMainForm& f, uint8_t button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(f.Window());
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&e);
}

// KAV3_TEST_SHOTS names a folder for pictures of the frames (a reviewer's look).
inline void Snapshot(TMainForm& f, const std::string& name) {
  const char* folder = std::getenv("KAV3_TEST_SHOTS");
  if (!folder) return;
  f.LoopRender(f.Loop);
  TBitmapEx shot;
  if (f.Graph.CaptureBackBuffer(shot)) shot.SaveToFile(std::string(folder) + "/" + name + ".tga");
}
