#include <iconv.h>

#include <string>
#include <vector>

#include "InputRig.h"
#include "platform/input/Keys.h"

namespace {

using input::WindowKey;
using input::WindowKeyKind;

std::string Show(const std::vector<WindowKey>& keys) {
  std::string s;
  for (const WindowKey& k : keys) {
    s += k.Kind == WindowKeyKind::Down ? "down " : k.Kind == WindowKeyKind::Up ? "up " : "press ";
    s += std::to_string(k.Key);
    if (k.Shift) s += "/" + std::to_string(k.Shift);
    s += "; ";
  }
  return s;
}

class WindowKeys : public InputRig {};

// Every virtual key that the key-name table names comes from an SDL key.
TEST_F(WindowKeys, EveryNamedVirtualKeyComesFromAnSdlKey) {
  struct Named {
    SDL_Scancode sc;
    int32_t vk;
  };
  std::vector<Named> named = {
      {SDL_SCANCODE_LEFT, 37},     {SDL_SCANCODE_RIGHT, 39},        {SDL_SCANCODE_UP, 38},
      {SDL_SCANCODE_DOWN, 40},     {SDL_SCANCODE_LSHIFT, 16},       {SDL_SCANCODE_LCTRL, 17},
      {SDL_SCANCODE_TAB, 9},       {SDL_SCANCODE_CAPSLOCK, 20},     {SDL_SCANCODE_BACKSPACE, 8},
      {SDL_SCANCODE_RETURN, 13},   {SDL_SCANCODE_SPACE, 32},        {SDL_SCANCODE_INSERT, 45},
      {SDL_SCANCODE_END, 35},      {SDL_SCANCODE_HOME, 36},         {SDL_SCANCODE_PAGEUP, 33},
      {SDL_SCANCODE_PAGEDOWN, 34}, {SDL_SCANCODE_DELETE, 46},       {SDL_SCANCODE_SCROLLLOCK, 145},
      {SDL_SCANCODE_PAUSE, 19},    {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_DIVIDE, 111},
      {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_KP_MINUS, 109},    {SDL_SCANCODE_KP_PERIOD, 110},
  };
  for (int i = 0; i < 12; ++i) named.push_back({SDL_Scancode(SDL_SCANCODE_F1 + i), 112 + i});
  for (int i = 0; i < 3; ++i) named.push_back({SDL_Scancode(SDL_SCANCODE_F13 + i), 124 + i});
  named.push_back({SDL_SCANCODE_KP_0, 96});
  for (int i = 0; i < 9; ++i) named.push_back({SDL_Scancode(SDL_SCANCODE_KP_1 + i), 97 + i});
  ASSERT_EQ(named.size(), 49u);
  for (const Named& n : named) {
    keys.clear();
    Key(n.sc, true, SDL_GetKeyFromScancode(n.sc));
    Key(n.sc, false, SDL_GetKeyFromScancode(n.sc));
    Pump();
    ASSERT_GE(keys.size(), 2u) << SDL_GetScancodeName(n.sc);
    EXPECT_EQ(keys.front().Kind, WindowKeyKind::Down);
    EXPECT_EQ(keys.front().Key, n.vk) << SDL_GetScancodeName(n.sc);
    EXPECT_EQ(keys.back().Kind, WindowKeyKind::Up);
    EXPECT_EQ(keys.back().Key, n.vk) << SDL_GetScancodeName(n.sc);
  }
}

// Letters and digits as the layout types them; the console key is fixed.
TEST(WindowKeyCodes, LettersAndDigitsFollowTheLayout) {
  struct Row {
    const char* layout;
    SDL_Scancode sc;
    SDL_Keycode sym;
    int32_t vk;
  } rows[] = {
      {"US A", SDL_SCANCODE_A, SDLK_a, 65},
      {"AZERTY A on the Q key", SDL_SCANCODE_Q, SDLK_a, 65},
      {"AZERTY Q on the A key", SDL_SCANCODE_A, SDLK_q, 81},
      {"AZERTY M on the semicolon key", SDL_SCANCODE_SEMICOLON, SDLK_m, 77},
      {"AZERTY comma on the M key", SDL_SCANCODE_M, SDLK_COMMA, 188},
      {"AZERTY digit row types symbols", SDL_SCANCODE_1, SDLK_AMPERSAND, 49},
      {"German Y on the Z key", SDL_SCANCODE_Z, SDLK_y, 89},
      {"Russian letter on the F key", SDL_SCANCODE_F, 0x0430, 70},
      {"US digit", SDL_SCANCODE_0, SDLK_0, 48},
      {"US console key", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192},
      {"German console key", SDL_SCANCODE_GRAVE, SDLK_CARET, 192},
      {"Polish console key", SDL_SCANCODE_GRAVE, SDLK_UNKNOWN, 192},
      {"US minus", SDL_SCANCODE_MINUS, SDLK_MINUS, 189},
      {"right Alt", SDL_SCANCODE_RALT, SDLK_RALT, 18},
      {"numpad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13},
      {"unknown key", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0},
      {"out of range", SDL_Scancode(600), SDLK_a, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(input::VirtualKeyFromKey(r.sc, r.sym), r.vk) << r.layout;
}

TEST_F(WindowKeys, EnterEscAndBackspaceAreTypedAfterTheirKeyDown) {
  Key(SDL_SCANCODE_RETURN, true, SDLK_RETURN);
  Key(SDL_SCANCODE_RETURN, true, SDLK_RETURN, 0, true);  // auto-repeat
  Key(SDL_SCANCODE_RETURN, false, SDLK_RETURN);
  Key(SDL_SCANCODE_ESCAPE, true, SDLK_ESCAPE);
  Key(SDL_SCANCODE_BACKSPACE, true, SDLK_BACKSPACE, KMOD_LSHIFT);
  Key(SDL_SCANCODE_A, true, SDLK_a, KMOD_RCTRL | KMOD_LALT);
  Key(SDL_SCANCODE_GRAVE, true, SDLK_BACKQUOTE);
  Text("`");
  Pump();
  EXPECT_EQ(Show(keys),
            "down 13; press 13; down 13; press 13; up 13; down 27; press 27; down 8/1; press 8/1; down 65/6; "
            "down 192; press 96; ");
}

TEST_F(WindowKeys, TypedTextInTheGamesCodePage) {
  Text("\xC4\x85\xE2\x82\xAC\xE4\xB8\xAD");  // a with ogonek, euro sign, a CJK character
  Text("Zo\xC5\x82w");
  Pump();
  EXPECT_EQ(Show(keys), "press 185; press 128; press 90; press 111; press 179; press 119; ");
}

TEST(Windows1250, MalformedAndControlCharactersAreDropped) {
  EXPECT_EQ(input::Utf8ToWindows1250("a\xFF"
                                     "b"),
            "ab");
  EXPECT_EQ(input::Utf8ToWindows1250("\xC4"), "");                // cut short
  EXPECT_EQ(input::Utf8ToWindows1250("\xC0\xBA"), "");            // overlong ':'
  EXPECT_EQ(input::Utf8ToWindows1250("\xED\xA0\x80"), "");        // a surrogate
  EXPECT_EQ(input::Utf8ToWindows1250("\x01\x7F\t"), "");          // control characters
  EXPECT_EQ(input::Utf8ToWindows1250("\xC2\x80"), "");            // a C1 control
  EXPECT_EQ(input::Utf8ToWindows1250("\xF0\x9F\x98\x80x"), "x");  // outside the page
}

// The page agrees with the system's own converter, byte for byte.
TEST(Windows1250, AgreesWithIconv) {
  iconv_t cd = iconv_open("UTF-8", "CP1250");
  ASSERT_NE(cd, iconv_t(-1));
  int defined = 0;
  for (int b = 0x20; b <= 0xFF; ++b) {
    if (b == 0x7F) continue;
    char in[1] = {char(b)};
    char out[8] = {};
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1)) {
      EXPECT_EQ(input::Utf8ToWindows1250(std::string(1, char(b))), "") << b;
      continue;
    }
    ++defined;
    EXPECT_EQ(input::Utf8ToWindows1250(std::string(out, op)), std::string(1, char(b))) << "byte " << b;
  }
  iconv_close(cd);
  EXPECT_EQ(defined, 95 + 123);  // printable ASCII and the 123 upper characters
}

}  // namespace
