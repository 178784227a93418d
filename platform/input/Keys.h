#pragma once
// Key codes and typed text as the game knows them: DirectInput key codes for
// the polled keyboard, Windows virtual keys for the window's key events, and
// Windows-1250 (the game's code page) for typed characters.
#include <cstdint>
#include <string>
#include <string_view>

namespace input {

// The DirectInput code of the key at an SDL scancode's position; 0 for a key
// that has none.
int32_t DikFromScancode(int32_t scancode);

// The Windows virtual key of an SDL key: letters and digits as the layout
// types them (keycode), the other keys by position; the key left of "1" is
// always 192. 0 for a key that has none.
int32_t VirtualKeyFromKey(int32_t scancode, int32_t keycode);

// The Windows-1250 byte of a Unicode code point; -1 when the page lacks it.
int32_t Windows1250FromCodePoint(char32_t c);

// UTF-8 text as Windows-1250 bytes; control characters, characters the page
// lacks and malformed sequences are dropped.
std::string Utf8ToWindows1250(std::string_view utf8);

}  // namespace input
