#include "client/ConsoleIO.h"

#include <algorithm>
#include <array>

#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"

namespace {

struct TCodeName {
  int32_t Code;
  const char* Name;
};

// Display names of scan codes.
constexpr TCodeName kScanNames[] = {
    {203, "Left Arrow"}, {205, "Right Arrow"}, {200, "Up Arrow"}, {208, "Down Arrow"},
    {42, "Left Shift"},  {54, "Right Shift"},  {29, "Left Ctrl"}, {157, "Right Ctrl"},
    {15, "TAB"},         {58, "CpsLk"},        {59, "F1"},        {60, "F2"},
    {61, "F3"},          {62, "F4"},           {63, "F5"},        {64, "F6"},
    {65, "F7"},          {66, "F8"},           {67, "F9"},        {68, "F10"},
    {87, "F11"},         {88, "F12"},          {100, "F13"},      {101, "F14"},
    {102, "F15"},        {14, "BkSpc"},        {28, "Enter"},     {57, " "},
    {56, "Left Alt"},    {184, "Right Alt"},   {210, "Ins"},      {207, "End"},
    {199, "Home"},       {201, "PgUp"},        {209, "PgDwn"},    {211, "Del"},
    {70, "ScrlLk"},      {197, "Pause"},       {82, "NUM0"},      {79, "NUM1"},
    {80, "NUM2"},        {81, "NUM3"},         {75, "NUM4"},      {76, "NUM5"},
    {77, "NUM6"},        {71, "NUM7"},         {72, "NUM8"},      {73, "NUM9"},
    {55, "NUM*"},        {181, "NUM/"},        {78, "NUM+"},      {74, "NUM-"},
    {83, "NUM."},        {30, "A"},            {48, "B"},         {46, "C"},
    {32, "D"},           {18, "E"},            {33, "F"},         {34, "G"},
    {35, "H"},           {23, "I"},            {36, "J"},         {37, "K"},
    {38, "L"},           {50, "M"},            {49, "N"},         {24, "O"},
    {25, "P"},           {16, "Q"},            {19, "R"},         {31, "S"},
    {20, "T"},           {22, "U"},            {17, "W"},         {47, "V"},
    {45, "X"},           {21, "Y"},            {44, "Z"},         {11, "0"},
    {2, "1"},            {3, "2"},             {4, "3"},          {5, "4"},
    {6, "5"},            {7, "6"},             {8, "7"},          {9, "8"},
    {10, "9"},           {52, "."},
};
static_assert(std::size(kScanNames) == 90);

// Display names of virtual keys.
constexpr TCodeName kVirtualNames[] = {
    {37, "Left Arrow"}, {39, "Right Arrow"}, {38, "Up Arrow"}, {40, "Down Arrow"}, {16, "Shift"},
    {17, "Alt/Ctrl"},   {9, "TAB"},          {20, "CpsLk"},    {112, "F1"},        {113, "F2"},
    {114, "F3"},        {115, "F4"},         {116, "F5"},      {117, "F6"},        {118, "F7"},
    {119, "F8"},        {120, "F9"},         {121, "F10"},     {122, "F11"},       {123, "F12"},
    {124, "F13"},       {125, "F14"},        {126, "F15"},     {8, "BkSpc"},       {13, "Enter"},
    {32, " "},          {45, "Ins"},         {35, "End"},      {36, "Home"},       {33, "PgUp"},
    {34, "PgDwn"},      {46, "Del"},         {145, "ScrlLk"},  {19, "Pause"},      {96, "NUM0"},
    {97, "NUM1"},       {98, "NUM2"},        {99, "NUM3"},     {100, "NUM4"},      {101, "NUM5"},
    {102, "NUM6"},      {103, "NUM7"},       {104, "NUM8"},    {105, "NUM9"},      {106, "NUM*"},
    {111, "NUM/"},      {107, "NUM+"},       {109, "NUM-"},    {110, "NUM."},
};
static_assert(std::size(kVirtualNames) == 49);

// Names as typed: scan code and virtual key. Letters, digits and "." are
// read from the display table of scan codes (their virtual key is their
// character).
struct TTypedName {
  const char* Name;
  int32_t Scan;
  int32_t Virtual;
};
constexpr TTypedName kTypedNames[] = {
    {"LeftArrow", 203, 37},  {"RightArrow", 205, 39},     {"UpArrow", 200, 38},      {"DownArrow", 208, 40},
    {"Shift", 42, 16},       {"LeftShift", 42, 16},       {"RightShift", 54, 16},    {"Ctrl", 29, 17},
    {"LeftCtrl", 29, 17},    {"RightCtrl", 157, 17},      {"LMB", -1, 1},            {"LeftMouseButton", -1, 1},
    {"MMB", -2, 4},          {"MidMouseButton", -2, 4},   {"RMB", -3, 2},            {"RightMouseButton", -3, 2},
    {"TAB", 15, 9},          {"CpsLk", 58, 20},           {"F1", 59, 112},           {"F2", 60, 113},
    {"F3", 61, 114},         {"F4", 62, 115},             {"F5", 63, 116},           {"F6", 64, 117},
    {"F7", 65, 118},         {"F8", 66, 119},             {"F9", 67, 120},           {"F10", 68, 121},
    {"F11", 87, 122},        {"F12", 88, 123},            {"F13", 100, 124},         {"F14", 101, 125},
    {"F15", 102, 126},       {"BkSpc", 14, 8},            {"Enter", 28, 13},         {"Space", 57, 32},
    {"LeftAlt", 56, 17},     {"RightAlt", 184, 17},       {"Ins", 210, 45},          {"End", 207, 35},
    {"Home", 199, 36},       {"PgUp", 201, 33},           {"PgDwn", 209, 34},        {"Del", 211, 46},
    {"ScrlLk", 70, 145},     {"Pause", 197, 19},          {"NUM0", 82, 96},          {"NUM1", 79, 97},
    {"NUM2", 80, 98},        {"NUM3", 81, 99},            {"NUM4", 75, 100},         {"NUM5", 76, 101},
    {"NUM6", 77, 102},       {"NUM7", 71, 103},           {"NUM8", 72, 104},         {"NUM9", 73, 105},
    {"NUM*", 55, 106},       {"NUM/", 181, 111},          {"NUM+", 78, 107},         {"NUM-", 74, 109},
    {"NUM.", 83, 110},
};

const TTypedName* FindTyped(std::string_view name) {
  for (const TTypedName& t : kTypedNames)
    if (os::SameText(name, t.Name)) return &t;
  return nullptr;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Action names in the order they are compared, with their slots.
struct TActionName {
  const char* Name;
  TAction Action;
};
constexpr TActionName kActionNames[] = {
    {"RESPAWN", TAction::Respawn},
    {"WALKFORWARD", TAction::WalkForward},
    {"WALKBACKWARD", TAction::WalkBackward},
    {"WALKLEFT", TAction::WalkLeft},
    {"WALKRIGHT", TAction::WalkRight},
    {"NOCTO", TAction::Nocto},
    {"GRENADE", TAction::Grenade},
    {"SUICIDE", TAction::Suicide},
    {"OPENSCORETABLE", TAction::OpenScoreTable},
    {"CHAT", TAction::Chat},
    {"TEAMCHATSWITCH", TAction::TeamChatSwitch},
    {"ROPE", TAction::Rope},
    {"RELOADWEAPON", TAction::ReloadWeapon},
    {"VOICE", TAction::Voice},
    {"NEXTWEAPON", TAction::NextWeapon},
    {"PREVWEAPON", TAction::PrevWeapon},
};

constexpr const char* kMask = "********";

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string ScanCodeToKeyName(int32_t scanCode) {
  for (const TCodeName& n : kScanNames)
    if (n.Code == scanCode) return n.Name;
  return "K" + std::to_string(scanCode);
}

std::string VirtualKeyToKeyName(int32_t virtualKey) {
  for (const TCodeName& n : kVirtualNames)
    if (n.Code == virtualKey) return n.Name;
  // A control byte would reach the console's lines as it is.
  if (virtualKey < 32 || virtualKey == 127 || virtualKey > 255) return "VK" + std::to_string(virtualKey);
  return std::string(1, char(uint8_t(virtualKey)));
}

int32_t KeyNameToScanCode(std::string_view name) {
  if (name.empty()) return 0;
  if (const TTypedName* t = FindTyped(name)) return t->Scan;
  // Letters, digits and ".": single characters of the display table.
  if (name.size() == 1 && name[0] != ' ')
    for (const TCodeName& n : kScanNames)
      if (n.Name[1] == '\0' && AsciiUpper(n.Name[0]) == AsciiUpper(name[0])) return n.Code;
  return int32_t(uint8_t(name[0]));
}

int32_t KeyNameToVirtualKey(std::string_view name) {
  if (name.empty()) return 0;
  if (const TTypedName* t = FindTyped(name)) return t->Virtual;
  return int32_t(uint8_t(AsciiUpper(name[0])));
}

TBindResult BindAction(TGameConfig& config, std::string_view action, std::string_view key) {
  for (const TActionName& a : kActionNames) {
    if (!os::SameText(action, a.Name)) continue;
    const bool virtualKey = a.Action == TAction::Chat || a.Action == TAction::TeamChatSwitch;
    config.Keys[size_t(a.Action)] = virtualKey ? KeyNameToVirtualKey(key) : KeyNameToScanCode(key);
    return {true, "Assigned " + std::string(key) + " key to " + std::string(action) + " action."};
  }
  return {false, "Unknown action."};
}

std::string CommandBindingSection(size_t index) { return "CmdBind_" + std::to_string(index); }

void TKeyBindings::Load(const std::string& userIni) {
  CommandBindings.clear();
  ScriptLines.clear();
  const os::IniFile ini(userIni, os::IniMode::Snapshot);
  for (size_t i = 0;; ++i) {
    const std::string section = CommandBindingSection(i);
    if (!ini.SectionExists(section)) break;
    CommandBindings.push_back({ini.ReadString(section, "Command", ""), ini.ReadInteger(section, "Key", 0)});
  }
}

void TKeyBindings::Free() {
  CommandBindings.clear();
  CommandBindings.shrink_to_fit();
  ScriptLines.clear();
  ScriptLines.shrink_to_fit();
}

TBindResult TKeyBindings::Add(const std::string& userIni, const std::string& command, std::string_view key) {
  const TCommandBinding b{command, KeyNameToVirtualKey(key)};
  os::IniFile ini(userIni);
  const std::string section = CommandBindingSection(CommandBindings.size());
  auto batch = ini.BeginBatch();
  bool ok = ini.WriteString(section, "Command", b.Command) && ini.WriteInteger(section, "Key", b.Key);
  ok = batch.Commit() && ok;
  if (!ok) return {false, "Could not write the file."};
  CommandBindings.push_back(b);
  return {true, "Assigned " + std::string(key) + " key to following command: " + MaskSecrets(command) + "."};
}

bool TKeyBindings::Delete(const std::string& userIni, int32_t index) {
  if (index < 0 || size_t(index) >= CommandBindings.size()) return false;
  std::vector<TCommandBinding> kept = CommandBindings;
  kept.erase(kept.begin() + index);
  os::IniFile ini(userIni);
  auto batch = ini.BeginBatch();
  bool ok = true;
  // Every numbered section goes, not only those up to the first gap: a stale
  // one past a gap would come back to life once the list grows to it.
  for (const std::string& s : ini.ReadSections()) {
    if (s.size() <= 8 || !os::SameText(std::string_view(s).substr(0, 8), "CmdBind_")) continue;
    if (s.find_first_not_of("0123456789", 8) != std::string::npos) continue;
    ok = ini.EraseSection(s) && ok;
  }
  for (size_t i = 0; i < kept.size(); ++i) {
    const std::string section = CommandBindingSection(i);
    ok = ini.WriteString(section, "Command", kept[i].Command) && ok;
    ok = ini.WriteInteger(section, "Key", kept[i].Key) && ok;
  }
  ok = batch.Commit() && ok;
  if (!ok) return false;
  CommandBindings = std::move(kept);
  return true;
}

const std::string* TKeyBindings::Find(int32_t virtualKey) const {
  for (const TCommandBinding& b : CommandBindings)
    if (b.Key == virtualKey) return &b.Command;
  return nullptr;
}

std::string MaskSecrets(std::string_view line) {
  const std::string up = os::UpperCase(line);
  if (StartsWith(up, "LOGIN ")) {
    // "LOGIN port password": everything after the port is the password.
    const size_t blank = line.find(' ', 6);
    if (blank == std::string_view::npos || blank + 1 >= line.size()) return std::string(line);
    return std::string(line.substr(0, blank + 1)) + kMask;
  }
  if (StartsWith(up, "BINDCMD ")) {
    const size_t open = line.find('"', 8);
    if (open == std::string_view::npos) return std::string(line);
    const size_t close = line.find('"', open + 1);
    const std::string_view inner =
        close == std::string_view::npos ? line.substr(open + 1) : line.substr(open + 1, close - open - 1);
    std::string out(line.substr(0, open + 1));
    out += MaskSecrets(inner);
    if (close != std::string_view::npos) out += line.substr(close);
    return out;
  }
  return std::string(line);
}
