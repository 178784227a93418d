#pragma once
// Key names for the console, the action keys of the settings record, and the
// console commands bound to keys (kept in "user.ini" as CmdBind_0, 1, ...).
//
// Scan codes are DirectInput codes (-1, -2, -3: left, middle, right mouse
// button); the Chat and TeamChatSwitch slots and the command bindings hold
// Windows virtual keys instead, as the window's key events report them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/GameConfig.h"

// Display names. A scan code without a name reads "K" + its number (so "K"
// + digits typed back is the letter K, 75: names are for reading). A virtual
// key without a name reads as its character; a control code, or one outside
// a byte, as "VK" + its number.
std::string ScanCodeToKeyName(int32_t scanCode);
std::string VirtualKeyToKeyName(int32_t virtualKey);

// Names as typed, without regard to case ("Space", "LMB", "NUM4", "F11").
// A name the table lacks gives its first character's code (upper-cased for
// a virtual key), so any letter or digit names its key. Alt keys give the Ctrl
// virtual key, as the settings always had it. The empty name gives 0.
int32_t KeyNameToScanCode(std::string_view name);
int32_t KeyNameToVirtualKey(std::string_view name);

struct TBindResult {
  bool Ok = false;
  std::string Message;
};

// Sets the slot of the action (any case) to the key; the caller saves the
// settings. An unknown action changes nothing: "Unknown action.".
TBindResult BindAction(TGameConfig& config, std::string_view action, std::string_view key);

struct TCommandBinding {
  std::string Command;  // a console line
  int32_t Key = 0;      // virtual key
};

// The bound commands and the script being run, from the program's start to
// its end. The index of a binding is the number of its "user.ini" section.
struct TKeyBindings {
  std::vector<TCommandBinding> CommandBindings;
  std::vector<std::string> ScriptLines;

  // Empties the list and reads CmdBind_0, 1, ... up to the first number
  // missing (Command default empty, Key default 0).
  void Load(const std::string& userIni);
  void Free();

  // Appends {command, the key's virtual key} and writes its section. Not ok
  // (nothing appended) when the file could not be written.
  TBindResult Add(const std::string& userIni, const std::string& command, std::string_view key);
  // Removes the binding and writes the sections again from 0; false when
  // the index names no binding or the file could not be written (the list
  // is then unchanged).
  bool Delete(const std::string& userIni, int32_t index);
  // The command of the first binding of the key; null when there is none.
  const std::string* Find(int32_t virtualKey) const;
};

// The section of a binding: "CmdBind_" + index.
std::string CommandBindingSection(size_t index);

// The console line as it may be shown: the password of a LOGIN line, also
// inside the quotes of a BINDCMD line, becomes asterisks.
std::string MaskSecrets(std::string_view line);
