#include <gtest/gtest.h>

#include <string>

#include "TestDir.h"
#include "client/ConsoleIO.h"
#include "platform/os/IniFile.h"

TEST(KeyNames, NamesBothWays) {
  struct Row {
    const char* name;
    int32_t scan, virtualKey;
  } rows[] = {
      {"space", 57, 32},        {"RMB", -3, 2},          {"lmb", -1, 1},
      {"MidMouseButton", -2, 4}, {"Q", 16, 81},          {"q", 16, 81},
      {"LeftArrow", 203, 37},   {"rightshift", 54, 16},  {"RightCtrl", 157, 17},
      {"LeftAlt", 56, 17},      {"RightAlt", 184, 17},   // Alt binds as Ctrl
      {"F10", 68, 121},         {"f11", 87, 122},        {"F15", 102, 126},
      {"NUM0", 82, 96},         {"num4", 75, 100},       {"NUM.", 83, 110},
      {"PgDwn", 209, 34},       {"Pause", 197, 19},      {"Enter", 28, 13},
      {"0", 11, 48},            {"9", 10, 57},           {".", 52, 46},
      {"K12", 75, 75},          // "K" + digits is the letter K
      {"abc", 97, 65},          // an unknown name binds its first character
      {"?", 63, 63},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(KeyNameToScanCode(r.name), r.scan);
    EXPECT_EQ(KeyNameToVirtualKey(r.name), r.virtualKey);
  }
  EXPECT_EQ(KeyNameToScanCode(""), 0);

  struct Shown {
    int32_t code;
    const char* scan;
    const char* virtualKey;
  } shown[] = {
      {1, "K1", "VK1"},         {57, " ", "9"},           {65, "F7", "A"},        {17, "W", "Alt/Ctrl"},
      {-1, "K-1", "VK-1"},      {203, "Left Arrow", "\xCB"}, {37, "K", "Left Arrow"}, {1000, "K1000", "VK1000"},
      {32, "D", " "},           {126, "K126", "F15"},     {127, "K127", "VK127"},
  };
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.code);
    EXPECT_EQ(ScanCodeToKeyName(s.code), s.scan);
    EXPECT_EQ(VirtualKeyToKeyName(s.code), s.virtualKey);
  }
  // Every display name without a blank reads back as its code.
  for (int32_t code = -3; code < 256; ++code) {
    const std::string name = ScanCodeToKeyName(code);
    if (name.find(' ') == std::string::npos && name[0] != 'K') {
      EXPECT_EQ(KeyNameToScanCode(name), code) << name;
    }
  }
}

TEST(KeyNames, BindActionSetsOneSlot) {
  TGameConfig c;
  TBindResult r = BindAction(c, "chat", "Enter");
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(r.Message, "Assigned Enter key to chat action.");
  EXPECT_EQ(c.Keys[10], 13);  // a virtual key
  r = BindAction(c, "Rope", "Enter");
  EXPECT_EQ(c.Keys[12], 28);  // a scan code
  EXPECT_TRUE(BindAction(c, "TEAMCHATSWITCH", "f1").Ok);
  EXPECT_EQ(c.Keys[11], 112);
  EXPECT_TRUE(BindAction(c, "reloadweapon", "R").Ok);
  EXPECT_EQ(c.Keys[8], 19);
  EXPECT_TRUE(BindAction(c, "NextWeapon", "MMB").Ok);
  EXPECT_EQ(c.Keys[15], -2);

  const TGameConfig before = c;
  r = BindAction(c, "jump", "W");
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Message, "Unknown action.");
  EXPECT_EQ(c.Keys, before.Keys);
}

TEST(KeyBindings, LoadStopsAtTheFirstGapAndFindTakesTheFirst) {
  TestDir d;
  // An older installation's capitals: the same file.
  d.Write("Config/User.ini",
          "[Player]\nname=x\n[CmdBind_0]\nCommand=say one\nKey=70\n"
          "[CmdBind_2]\nCommand=say three\nKey=70\n");
  TKeyBindings b;
  b.ScriptLines = {"stale"};
  b.Load(d / "Config/user.ini");
  ASSERT_EQ(b.CommandBindings.size(), 1u);
  EXPECT_EQ(b.CommandBindings[0].Command, "say one");
  EXPECT_TRUE(b.ScriptLines.empty());

  ASSERT_TRUE(b.Add(d / "Config/user.ini", "say two", "f").Ok);
  ASSERT_EQ(b.CommandBindings.size(), 2u);
  EXPECT_EQ(b.CommandBindings[1].Key, 70);
  EXPECT_EQ(*b.Find(70), "say one");  // of two bindings on one key the first
  EXPECT_EQ(b.Find(71), nullptr);
  os::IniFile ini(d / "Config/User.ini");
  EXPECT_EQ(ini.ReadString("CmdBind_1", "Command", ""), "say two");
  EXPECT_EQ(ini.ReadInteger("CmdBind_1", "Key", 0), 70);

  b.Free();
  EXPECT_TRUE(b.CommandBindings.empty());
}

TEST(KeyBindings, SecretsAreMasked) {
  struct Row {
    const char* line;
    const char* shown;
  } rows[] = {
      {"login 8080 hunter2", "login 8080 ********"},
      {"LOGIN 8080 two words", "LOGIN 8080 ********"},
      {"login 8080", "login 8080"},
      {"bindcmd \"login 80 pw\" F5", "bindcmd \"login 80 ********\" F5"},
      {"bindcmd \"login 80 pw", "bindcmd \"login 80 ********"},
      {"bindcmd \"say login 80 pw\" F5", "bindcmd \"say login 80 pw\" F5"},
      {"say hello", "say hello"},
  };
  for (const Row& r : rows) EXPECT_EQ(MaskSecrets(r.line), r.shown);
}
