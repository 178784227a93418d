#include <string>
#include <vector>

#include "InputRig.h"

namespace {

// One input event of a scripted update.
struct Ev {
  enum Kind { KeyDn, KeyUp, BtnDn, BtnUp, Move, Wheel, WheelFlipped, WheelPrecise, FocusLost, FocusGained } kind;
  int a = 0, b = 0;
  float f = 0;
  int times = 1;
};

// What one update shows: "D" down, "P" pressed, "R" released for the watched
// code (a dot where not), and the mouse sums.
struct Seen {
  std::string flags;
  int dx = 0, dy = 0, dz = 0;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Seen& s) {
  return o << s.flags << " (" << s.dx << ", " << s.dy << ", " << s.dz << ")";
}

struct Case {
  const char* name;
  int32_t key;
  std::vector<std::vector<Ev>> updates;  // the events before each update
  std::vector<Seen> seen;
};

const Ev kA{Ev::KeyDn, SDL_SCANCODE_A};
const Ev kAUp{Ev::KeyUp, SDL_SCANCODE_A};

const std::vector<Case> kCases = {
    {"a key held over three updates is pressed once, released never", 30, {{kA}, {}, {}}, {{"DP."}, {"D.."}, {"D.."}}},
    {"a released key shows its edge once", 30, {{kA}, {kAUp}, {}}, {{"DP."}, {"..R"}, {"..."}}},
    {"a tap between two updates is down, with its edge, for one update", 30, {{kA, kAUp}, {}}, {{"DP."}, {"..R"}}},
    {"two keys of one code: up when both are",
     43,
     {{{Ev::KeyDn, SDL_SCANCODE_BACKSLASH}, {Ev::KeyDn, SDL_SCANCODE_NONUSHASH}},
      {{Ev::KeyUp, SDL_SCANCODE_BACKSLASH}},
      {{Ev::KeyUp, SDL_SCANCODE_NONUSHASH}}},
     {{"DP."}, {"D.."}, {"..R"}}},
    {"no mouse events, no movement", 30, {{}, {}}, {{"..."}, {"..."}}},
    {"movement is summed on arrival: far more events than the buffer holds",
     30,
     {{{Ev::Move, 1, 2, 0, 300}}, {{Ev::Move, -3, 0}}},
     {{"...", 300, 600}, {"...", -3, 0}}},
    {"wheel away and toward the user, 120 a notch",
     30,
     {{{Ev::Wheel, 1}}, {{Ev::Wheel, -2}}, {}},
     {{"...", 0, 0, 120}, {"...", 0, 0, -240}, {"..."}}},
    {"a flipped wheel turns back",
     30,
     {{{Ev::WheelFlipped, 1}}, {{Ev::WheelFlipped, -1}}},
     {{"...", 0, 0, -120}, {"...", 0, 0, 120}}},
    {"half notches count as half",
     30,
     {{{Ev::WheelPrecise, 0, 0, 0.5f}}, {{Ev::WheelPrecise, 0, 0, -0.25f, 2}}},
     {{"...", 0, 0, 60}, {"...", 0, 0, -60}}},
    {"-1 is the left button, with its edges",
     -1,
     {{{Ev::BtnDn, SDL_BUTTON_LEFT}}, {}, {{Ev::BtnUp, SDL_BUTTON_LEFT}}},
     {{"DP."}, {"D.."}, {"..R"}}},
    {"-3 is the right button", -3, {{{Ev::BtnDn, SDL_BUTTON_RIGHT}}}, {{"DP."}}},
    {"-3 is not the middle button", -3, {{{Ev::BtnDn, SDL_BUTTON_MIDDLE}}}, {{"..."}}},
    {"-2 is the middle button",
     -2,
     {{{Ev::BtnDn, SDL_BUTTON_MIDDLE}}, {{Ev::BtnUp, SDL_BUTTON_MIDDLE}}},
     {{"DP."}, {"..R"}}},
    {"a click between two updates is down, with its edge, for one update",
     -1,
     {{{Ev::BtnDn, SDL_BUTTON_LEFT}, {Ev::BtnUp, SDL_BUTTON_LEFT}}, {}},
     {{"DP."}, {"..R"}}},
    {"focus loss releases every key",
     30,
     {{kA}, {{Ev::FocusLost}}, {{Ev::FocusGained}}, {}},
     {{"DP."}, {"..R"}, {"..."}, {"..."}}},
    {"focus loss releases every button",
     -1,
     {{{Ev::BtnDn, SDL_BUTTON_LEFT}}, {{Ev::FocusLost}}, {{Ev::FocusGained}}},
     {{"DP."}, {"..R"}, {"..."}}},
    {"keys and movement without focus are not seen",
     30,
     {{{Ev::FocusLost}, kA, {Ev::Move, 5, 5}}, {{Ev::FocusGained}}},
     {{"..."}, {"..."}}},
    {"code 0 names nothing", 0, {{kA, {Ev::BtnDn, SDL_BUTTON_LEFT}}}, {{"..."}}},
    {"code 256 names nothing", 256, {{kA, {Ev::BtnDn, SDL_BUTTON_LEFT}}}, {{"..."}}},
    {"code -4 names nothing", -4, {{{Ev::BtnDn, 1}, {Ev::BtnDn, 2}, {Ev::BtnDn, 3}, {Ev::BtnDn, 4}}}, {{"..."}}},
};

class InputDevices : public InputRig {
 protected:
  void Play(const Ev& e) {
    for (int i = 0; i < e.times; ++i) switch (e.kind) {
        case Ev::KeyDn: Key(SDL_Scancode(e.a), true); break;
        case Ev::KeyUp: Key(SDL_Scancode(e.a), false); break;
        case Ev::BtnDn: Button(e.a, true); break;
        case Ev::BtnUp: Button(e.a, false); break;
        case Ev::Move: Move(e.a, e.b); break;
        case Ev::Wheel: Wheel(e.a); break;
        case Ev::WheelFlipped: Wheel(e.a, true); break;
        case Ev::WheelPrecise: Wheel(0, false, e.f); break;
        case Ev::FocusLost: Focus(false); break;
        case Ev::FocusGained: Focus(true); break;
      }
  }
};

TEST_F(InputDevices, EdgeCasesOfKeysButtonsMovementAndFocus) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    input::SystemInput owner;
    TInputDevices in(&owner);
    in.DoMouse = true;
    ASSERT_EQ(in.Initialize(), 0);
    ASSERT_EQ(c.updates.size(), c.seen.size());
    for (size_t u = 0; u < c.updates.size(); ++u) {
      for (const Ev& e : c.updates[u]) Play(e);
      SDL_Event e;
      while (SDL_PollEvent(&e)) owner.HandleEvent(e);
      in.Update();
      Seen s{std::string() + (in.KeyDown(c.key) ? 'D' : '.') + (in.KeyPressed(c.key) ? 'P' : '.') +
                 (in.KeyReleased(c.key) ? 'R' : '.'),
             in.MouseDeltaX, in.MouseDeltaY, in.MouseDeltaZ};
      EXPECT_EQ(s, c.seen[u]) << "update " << u;
    }
    EXPECT_EQ(in.Finalize(), 0);
  }
}

TEST_F(InputDevices, MouseButtonsInDirectInputOrder) {
  TInputDevices in(&sys);
  in.DoMouse = true;
  ASSERT_EQ(in.Initialize(), 0);
  Button(SDL_BUTTON_RIGHT, true);
  Button(SDL_BUTTON_X2, true);
  Pump();
  in.Update();
  const int expected[8] = {0, 1, 0, 0, 1, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(in.MouseButton(i), expected[i]) << i;
  EXPECT_EQ(in.MouseButton(8), 0);
  EXPECT_EQ(in.MouseButton(-1), 0);
  // Held buttons keep their state between updates.
  in.Update();
  EXPECT_EQ(in.MouseButton(1), 1);
  EXPECT_TRUE(in.KeyDown(-3));
}

TEST(InputDevicesProperties, MouseBufferSizeTakesOnly1To256) {
  TInputDevices in(nullptr);
  EXPECT_EQ(in.MouseBufSize(), 16);
  for (int32_t refused : {0, 300, -1}) {
    in.SetMouseBufSize(refused);
    EXPECT_EQ(in.MouseBufSize(), 16);
  }
  in.SetMouseBufSize(256);
  EXPECT_EQ(in.MouseBufSize(), 256);
  in.SetMouseBufSize(1);
  EXPECT_EQ(in.MouseBufSize(), 1);
}

TEST(InputDevicesProperties, InitialiseCodesWithoutOwnerOrEvents) {
  TInputDevices orphan(nullptr);
  EXPECT_EQ(orphan.Initialize(), -1);
  EXPECT_EQ(orphan.Finalize(), -1);
  input::SystemInput owner;
  TInputDevices in(&owner);
  ASSERT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
  EXPECT_EQ(in.Initialize(), -2);
  EXPECT_FALSE(in.Initialized());
}

TEST_F(InputDevices, InitialiseAndFinaliseThreeTimes) {
  TInputDevices in(&sys);
  in.DoMouse = true;
  EXPECT_EQ(in.Finalize(), -1);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(in.Initialize(), 0);
    EXPECT_EQ(in.Initialize(), -1);
    EXPECT_TRUE(sys.RelativeMode());
    Key(SDL_SCANCODE_W, true);
    Button(SDL_BUTTON_LEFT, true);
    Move(4, -4);
    Pump();
    EXPECT_EQ(in.Update(), 0);
    EXPECT_TRUE(in.KeyPressed(17));
    EXPECT_TRUE(in.KeyPressed(-1));
    EXPECT_EQ(in.MouseDeltaX, 4);
    // Released devices read nothing: the console gets the keys, the game none.
    EXPECT_EQ(in.Finalize(), 0);
    EXPECT_FALSE(sys.RelativeMode());
    EXPECT_FALSE(in.KeyDown(17));
    EXPECT_EQ(in.MouseButton(0), 0);
    EXPECT_EQ(in.MouseDeltaX, 0);
    EXPECT_EQ(in.Update(), 0);
    EXPECT_FALSE(in.KeyDown(17));
    Key(SDL_SCANCODE_W, false);
    Button(SDL_BUTTON_LEFT, false);
    Pump();
  }
  // A key held while the devices were released is down at once when they
  // return (the keyboard's state), a button is not (the mouse is buffered).
  Key(SDL_SCANCODE_W, true);
  Button(SDL_BUTTON_LEFT, true);
  Pump();
  ASSERT_EQ(in.Initialize(), 0);
  in.Update();
  EXPECT_TRUE(in.KeyDown(17));
  EXPECT_EQ(in.MouseButton(0), 0);
}

TEST_F(InputDevices, WithoutFocusTheDevicesCannotBeAcquired) {
  TInputDevices in(&sys);
  in.DoMouse = true;
  ASSERT_EQ(in.Initialize(), 0);
  Focus(false);
  Pump();
  EXPECT_FALSE(sys.RelativeMode());
  EXPECT_EQ(in.Update(), -13);
  in.DoKeyboard = false;
  in.Finalize();
  ASSERT_EQ(in.Initialize(), 0);
  EXPECT_EQ(in.Update(), -15);
  Focus(true);
  Pump();
  EXPECT_TRUE(sys.RelativeMode());
  EXPECT_EQ(in.Update(), 0);
}

// Every scan code that the key-name table names comes from an SDL key.
TEST_F(InputDevices, EveryNamedScanCodeComesFromAnSdlKey) {
  struct Named {
    SDL_Scancode sc;
    int32_t dik;
  };
  const Named named[] = {
      {SDL_SCANCODE_LEFT, 203},
      {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_UP, 200},
      {SDL_SCANCODE_DOWN, 208},
      {SDL_SCANCODE_LSHIFT, 42},
      {SDL_SCANCODE_RSHIFT, 54},
      {SDL_SCANCODE_LCTRL, 29},
      {SDL_SCANCODE_RCTRL, 157},
      {SDL_SCANCODE_TAB, 15},
      {SDL_SCANCODE_CAPSLOCK, 58},
      {SDL_SCANCODE_F1, 59},
      {SDL_SCANCODE_F2, 60},
      {SDL_SCANCODE_F3, 61},
      {SDL_SCANCODE_F4, 62},
      {SDL_SCANCODE_F5, 63},
      {SDL_SCANCODE_F6, 64},
      {SDL_SCANCODE_F7, 65},
      {SDL_SCANCODE_F8, 66},
      {SDL_SCANCODE_F9, 67},
      {SDL_SCANCODE_F10, 68},
      {SDL_SCANCODE_F11, 87},
      {SDL_SCANCODE_F12, 88},
      {SDL_SCANCODE_F13, 100},
      {SDL_SCANCODE_F14, 101},
      {SDL_SCANCODE_F15, 102},
      {SDL_SCANCODE_BACKSPACE, 14},
      {SDL_SCANCODE_RETURN, 28},
      {SDL_SCANCODE_SPACE, 57},
      {SDL_SCANCODE_LALT, 56},
      {SDL_SCANCODE_RALT, 184},
      {SDL_SCANCODE_INSERT, 210},
      {SDL_SCANCODE_END, 207},
      {SDL_SCANCODE_HOME, 199},
      {SDL_SCANCODE_PAGEUP, 201},
      {SDL_SCANCODE_PAGEDOWN, 209},
      {SDL_SCANCODE_DELETE, 211},
      {SDL_SCANCODE_SCROLLLOCK, 70},
      {SDL_SCANCODE_PAUSE, 197},
      {SDL_SCANCODE_KP_0, 82},
      {SDL_SCANCODE_KP_1, 79},
      {SDL_SCANCODE_KP_2, 80},
      {SDL_SCANCODE_KP_3, 81},
      {SDL_SCANCODE_KP_4, 75},
      {SDL_SCANCODE_KP_5, 76},
      {SDL_SCANCODE_KP_6, 77},
      {SDL_SCANCODE_KP_7, 71},
      {SDL_SCANCODE_KP_8, 72},
      {SDL_SCANCODE_KP_9, 73},
      {SDL_SCANCODE_KP_MULTIPLY, 55},
      {SDL_SCANCODE_KP_DIVIDE, 181},
      {SDL_SCANCODE_KP_PLUS, 78},
      {SDL_SCANCODE_KP_MINUS, 74},
      {SDL_SCANCODE_KP_PERIOD, 83},
      {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_B, 48},
      {SDL_SCANCODE_C, 46},
      {SDL_SCANCODE_D, 32},
      {SDL_SCANCODE_E, 18},
      {SDL_SCANCODE_F, 33},
      {SDL_SCANCODE_G, 34},
      {SDL_SCANCODE_H, 35},
      {SDL_SCANCODE_I, 23},
      {SDL_SCANCODE_J, 36},
      {SDL_SCANCODE_K, 37},
      {SDL_SCANCODE_L, 38},
      {SDL_SCANCODE_M, 50},
      {SDL_SCANCODE_N, 49},
      {SDL_SCANCODE_O, 24},
      {SDL_SCANCODE_P, 25},
      {SDL_SCANCODE_Q, 16},
      {SDL_SCANCODE_R, 19},
      {SDL_SCANCODE_S, 31},
      {SDL_SCANCODE_T, 20},
      {SDL_SCANCODE_U, 22},
      {SDL_SCANCODE_W, 17},
      {SDL_SCANCODE_V, 47},
      {SDL_SCANCODE_X, 45},
      {SDL_SCANCODE_Y, 21},
      {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_1, 2},
      {SDL_SCANCODE_2, 3},
      {SDL_SCANCODE_3, 4},
      {SDL_SCANCODE_4, 5},
      {SDL_SCANCODE_5, 6},
      {SDL_SCANCODE_6, 7},
      {SDL_SCANCODE_7, 8},
      {SDL_SCANCODE_8, 9},
      {SDL_SCANCODE_9, 10},
      {SDL_SCANCODE_PERIOD, 52},
  };
  ASSERT_EQ(std::size(named), 90u);
  TInputDevices in(&sys);
  ASSERT_EQ(in.Initialize(), 0);
  for (const Named& n : named) {
    Key(n.sc, true);
    Pump();
    in.Update();
    EXPECT_TRUE(in.KeyPressed(n.dik)) << SDL_GetScancodeName(n.sc) << " as " << n.dik;
    int down = 0;
    for (int k = 1; k <= 255; ++k) down += in.KeyDown(k);
    EXPECT_EQ(down, 1) << SDL_GetScancodeName(n.sc);
    Key(n.sc, false);
    Pump();
    in.Update();
    EXPECT_TRUE(in.KeyReleased(n.dik));
  }
}

// A virtual controller with every kind of input, read in the extended layout.
TEST_F(InputDevices, VirtualJoystickInTheExtendedLayout) {
  // The offscreen window never has SDL's keyboard focus, which would make SDL
  // drop the controller's input as a background window's.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 7, 13, 2);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();

  auto i32 = [](const input::JoyState& s, size_t at) {
    return int32_t(uint32_t(s[at]) | uint32_t(s[at + 1]) << 8 | uint32_t(s[at + 2]) << 16 | uint32_t(s[at + 3]) << 24);
  };
  TInputDevices in(&sys);
  in.DoJoystick = true;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(in.Initialize(), 0);
    const TJoystick* joy = nullptr;
    for (const auto& j : in.Joysticks())
      if (j->AxisCount() == 7 && j->ButtonCount() == 13 && j->PovCount() == 2) joy = j.get();
    ASSERT_NE(joy, nullptr);

    SDL_JoystickSetVirtualAxis(pad, 0, -32768);
    SDL_JoystickSetVirtualAxis(pad, 1, 32767);
    SDL_JoystickSetVirtualAxis(pad, 5, Sint16(1000 * round + 5));
    SDL_JoystickSetVirtualAxis(pad, 6, -77);  // the first slider
    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, 12, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_RIGHTUP);
    SDL_JoystickSetVirtualHat(pad, 1, SDL_HAT_CENTERED);
    ASSERT_EQ(in.Update(), 0);
    const input::JoyState& s = joy->State();
    EXPECT_EQ(s.size(), 272u);
    EXPECT_EQ(i32(s, 0), -32768);
    EXPECT_EQ(i32(s, 4), 32767);
    EXPECT_EQ(i32(s, 8), 0);
    EXPECT_EQ(i32(s, 20), 1000 * round + 5);
    EXPECT_EQ(i32(s, 24), -77);
    EXPECT_EQ(i32(s, 28), 0);  // no second slider
    EXPECT_EQ(i32(s, 32), 4500);
    EXPECT_EQ(i32(s, 36), -1);  // centred
    EXPECT_EQ(i32(s, 40), -1);  // not there
    EXPECT_EQ(s[48], 0x80);
    EXPECT_EQ(s[49], 0);
    EXPECT_EQ(s[60], 0x80);
    EXPECT_EQ(s[61], 0);  // past the buttons
    for (size_t at = 176; at < 272; ++at) ASSERT_EQ(s[at], 0) << at;
    SDL_JoystickSetVirtualButton(pad, 0, SDL_RELEASED);
    ASSERT_EQ(in.Update(), 0);
    EXPECT_EQ(joy->State()[48], 0);
    EXPECT_EQ(in.Finalize(), 0);
    EXPECT_TRUE(in.Joysticks().empty());
  }

  // A controller that is gone cannot be acquired again.
  ASSERT_EQ(in.Initialize(), 0);
  SDL_JoystickClose(pad);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  EXPECT_EQ(in.Update(), -22);
  EXPECT_EQ(in.Finalize(), 0);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
