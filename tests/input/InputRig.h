#pragma once
// An offscreen window whose events are made with SDL_PushEvent and pumped
// into the input layer, as the main form's pump does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/MediaInput.h"
#include "platform/input/SystemInput.h"

class InputRig : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("input", 0, 0, 64, 64, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Pump();
    keys.clear();
  }
  void TearDown() override {
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  static void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void Key(SDL_Scancode sc, bool down, SDL_Keycode sym = SDLK_UNKNOWN, uint16_t mod = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    Push(e);
  }
  void Button(int sdlButton, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = Uint8(sdlButton);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
  }
  void Move(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    Push(e);
  }
  void Wheel(int notches, bool flipped = false, float precise = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(window);
    e.wheel.y = notches;
    e.wheel.preciseY = precise;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    Push(e);
  }
  void Focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
  }
  void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window);
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    Push(e);
  }
  // The main form's pump: every event to the layer, key events collected.
  void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      sys.HandleEvent(e);
      input::TranslateWindowKeys(e, keys);
    }
  }

  SDL_Window* window = nullptr;
  input::SystemInput sys;
  std::vector<input::WindowKey> keys;
};
