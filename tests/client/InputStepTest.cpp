#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/Frames.h"
#include "client/MainForm.h"
#include "client/WorldServices.h"

namespace {

// The devices of a main form on pushed events, without its window.
class TickInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    in.DoMouse = true;
    ASSERT_EQ(in.Initialize(), 0);
    c.Input = &in;
  }
  void TearDown() override {
    in.Finalize();
    SDL_Quit();
  }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
  void Move(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    Push(e);
  }
  void Wheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    Push(e);
  }
  void Tick() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) sys.HandleEvent(e);
    ReadTickInput(c, in);
  }

  TClient c;
  input::SystemInput sys;
  TInputDevices in{&sys};
};

TEST_F(TickInput, MovementTimesTheSensitivity) {
  struct Row {
    float sensitivity;
    int dx, dy, mouseDX, mouseDY;
  } rows[] = {
      {0.0f, 50, -50, 0, 0},  // the cursor never moves
      {1.0f, 7, -7, 7, -7},
      {0.5f, 7, -7, 3, -3},  // toward zero
      {2.5f, 3, 1, 7, 2},
      {std::numeric_limits<float>::quiet_NaN(), 9, 9, 0, 0},  // a damaged settings file
      {std::numeric_limits<float>::infinity(), 9, 9, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sensitivity);
    c.Config.MouseSensitivity = r.sensitivity;
    Move(r.dx, r.dy);
    Tick();
    EXPECT_EQ(c.MouseDX, r.mouseDX);
    EXPECT_EQ(c.MouseDY, r.mouseDY);
  }
}

TEST_F(TickInput, TheWheelSumStartsAgainPastTheWheelJump) {
  struct Row {
    int32_t jump;
    std::vector<int> notches;  // per tick
    std::vector<int32_t> sums;
  } rows[] = {
      {1, {1, 0, 1, 1, -1, 0}, {120, 0, 120, 120, -120, 0}},
      {-1, {1, 0}, {120, 0}},  // below 1 counts as 1
      {240, {1, 1, 1, 0, -1}, {120, 240, 360, 0, -120}},
      {0, {0, 0}, {0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.jump);
    c.Config.WheelJump = r.jump;
    c.WheelAccum = 0;
    for (size_t t = 0; t < r.notches.size(); ++t) {
      if (r.notches[t]) Wheel(r.notches[t]);
      Tick();
      EXPECT_EQ(c.WheelAccum, r.sums[t]) << "tick " << t;
    }
  }
}

TEST_F(TickInput, WithoutDevicesNothingMoves) {
  c.Config.MouseSensitivity = 1;
  c.MouseDX = c.MouseDY = c.WheelAccum = 5;
  in.Finalize();
  Move(3, 3);
  Wheel(1);
  Tick();
  EXPECT_EQ(c.MouseDX, 0);
  EXPECT_EQ(c.MouseDY, 0);
  EXPECT_EQ(c.WheelAccum, 0);
}

// The world reads the action slots, keys, buttons and the tick's mouse
// through the client's input service.
TEST_F(TickInput, TheWorldReadsThroughTheClientsInput) {
  TClientServices services(c);
  ConnectWorldServices(c, services);
  TInput& w = *c.World->Services.Input;
  c.Config.Keys[size_t(TAction::WalkForward)] = 17;
  c.Config.Keys[size_t(TAction::Rope)] = -3;
  c.Config.WheelJump = 3;
  EXPECT_EQ(w.ActionKey(TAction::WalkForward), 17);
  EXPECT_EQ(w.ActionKey(TAction::Rope), -3);
  EXPECT_EQ(w.ActionKey(TAction(99)), 0);
  EXPECT_EQ(w.ActionKey(TAction(-1)), 0);
  EXPECT_EQ(w.WheelJump(), 3);
  // A stored jump below 1 would switch weapons every tick: it counts as 1.
  for (int32_t stored : {0, -4}) {
    c.Config.WheelJump = stored;
    EXPECT_EQ(w.WheelJump(), 1) << stored;
  }
  c.Config.WheelJump = 3;

  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_W;
  Push(e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  Push(e);
  c.Config.MouseSensitivity = 1;
  Move(2, 3);
  Wheel(1);
  Tick();
  EXPECT_TRUE(w.KeyDown(17));
  EXPECT_TRUE(w.KeyPressed(17));
  EXPECT_TRUE(w.KeyDown(-3));
  EXPECT_TRUE(w.KeyPressed(-3));
  EXPECT_FALSE(w.KeyDown(-1));
  EXPECT_TRUE(w.MouseButton(1));
  EXPECT_FALSE(w.MouseButton(0));
  EXPECT_EQ(w.MouseDX(), 2);
  EXPECT_EQ(w.MouseDY(), 3);
  EXPECT_EQ(w.WheelAccum(), 120);
  w.SetCursor(10, 20);
  EXPECT_EQ(w.CursorX(), 10);
  EXPECT_EQ(c.CursorY, 20);
  Tick();
  EXPECT_TRUE(w.KeyDown(17));
  EXPECT_FALSE(w.KeyPressed(17));

  // Released devices (the console is open) read nothing; so does no form.
  in.Finalize();
  EXPECT_FALSE(w.KeyDown(17));
  EXPECT_FALSE(w.MouseButton(1));
  ASSERT_EQ(in.Initialize(), 0);
  Tick();
  EXPECT_TRUE(w.KeyDown(17));
  c.Input = nullptr;
  EXPECT_FALSE(w.KeyDown(17));
}

// The score table opens on its bound key, and a mouse button may be bound;
// a stored code that names neither opens it never.
TEST_F(TickInput, TheScoreTableKeyMayBeAMouseButton) {
  struct Row {
    int32_t key;
    bool mouse;
    int sdl;  // scan code or mouse button pressed
    bool held;
  } rows[] = {
      {15, false, SDL_SCANCODE_TAB, true},   {-1, true, SDL_BUTTON_LEFT, true},
      {-2, true, SDL_BUTTON_MIDDLE, true},   {-3, true, SDL_BUTTON_RIGHT, true},
      {-3, true, SDL_BUTTON_LEFT, false},    {-4, true, SDL_BUTTON_LEFT, false},
      {0, false, SDL_SCANCODE_TAB, false},   {256, false, SDL_SCANCODE_TAB, false},
  };
  auto press = [&](const Row& r, bool down) {
    SDL_Event e{};
    if (r.mouse) {
      e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = uint8_t(r.sdl);
    } else {
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.scancode = SDL_Scancode(r.sdl);
    }
    Push(e);
    Tick();
  };
  for (const Row& r : rows) {
    c.Config.Keys[size_t(TAction::OpenScoreTable)] = r.key;
    press(r, true);
    EXPECT_EQ(ScoreTableKeyHeld(c), r.held) << r.key << " " << r.sdl;
    press(r, false);
    EXPECT_FALSE(ScoreTableKeyHeld(c)) << r.key << " " << r.sdl;
  }
  // Released devices (the console is open) hold nothing.
  c.Config.Keys[size_t(TAction::OpenScoreTable)] = -1;
  press(rows[1], true);
  in.Finalize();
  EXPECT_FALSE(ScoreTableKeyHeld(c));
  c.Input = nullptr;
  EXPECT_FALSE(ScoreTableKeyHeld(c));
  c.Input = &in;
  ASSERT_EQ(in.Initialize(), 0);
}

}  // namespace
