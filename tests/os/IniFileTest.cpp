#include <gtest/gtest.h>

#include "platform/os/IniFile.h"
#include "TestDir.h"

TEST(IniFile, ReadsAsTheProfileFunctionsDo) {
  TestDir d;
  d.Write("u.ini",
          "; kept comment\r\n[Player]\r\nName = Bob \r\nskin=3\r\nhex=$1F\r\nbad=12abc\r\n"
          "quoted=\"two words\"\r\nf=0.25\r\nbig=99999999999\r\n[Other]\r\nskin=9\r\n");
  os::IniFile ini(d / "u.ini");
  struct Case {
    const char *section, *key;
    int32_t def, want;
  } ints[] = {{"player", "SKIN", 0, 3},   {"Player", "hex", 0, 31}, {"Player", "bad", 7, 7},
              {"Player", "none", -1, -1}, {"Nope", "skin", 5, 5},   {"Player", "big", 4, 4},
              {"OTHER", "skin", 0, 9}};
  for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger(c.section, c.key, c.def), c.want) << c.key;
  EXPECT_EQ(ini.ReadString("PLAYER", "name", "Nick"), "Bob");
  EXPECT_EQ(ini.ReadString("Player", "quoted", ""), "two words");
  EXPECT_EQ(ini.ReadString("Player", "missing", "Nick"), "Nick");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Player", "f", 1.0), 0.25);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Player", "Name", 1.5), 1.5);
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Player", "Other"}));
  EXPECT_TRUE(ini.SectionExists("other"));
}

TEST(IniFile, WritesKeepOrderAndUnknownLines) {
  TestDir d;
  d.Write("m.ini", "[A]\nx=1\n; note\n\n[B]\ny=2\n");
  os::IniFile ini(d / "m.ini");
  ASSERT_TRUE(ini.WriteInteger("a", "X", 5));   // replaced in place, case of the file kept for others
  ASSERT_TRUE(ini.WriteString("A", "z", "new"));  // appended after the section's last line
  ASSERT_TRUE(ini.WriteString("C", "k", "v"));  // new section at the end
  EXPECT_EQ(d.Read("m.ini"), "[A]\nX=5\n; note\nz=new\n\n[B]\ny=2\n[C]\nk=v\n");
  // A second reader sees every write at once.
  os::IniFile other(d / "m.ini");
  EXPECT_EQ(other.ReadInteger("A", "x", 0), 5);
  ASSERT_TRUE(other.EraseSection("b"));
  EXPECT_FALSE(ini.SectionExists("B"));
  EXPECT_EQ(ini.ReadString("C", "k", ""), "v");
}

TEST(IniFile, MissingFileGivesDefaultsAndIsCreatedOnWrite) {
  TestDir d;
  os::IniFile ini(d / "new.ini");
  EXPECT_EQ(ini.ReadInteger("Player", "prefteam", -1), -1);
  EXPECT_TRUE(ini.EraseSection("Player"));
  ASSERT_TRUE(ini.WriteFloat("S", "f", 0.1));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "f", 0), 0.1);
  os::IniFile bad(d / "no/such/folder.ini");
  EXPECT_FALSE(bad.WriteString("S", "k", "v"));
}

TEST(IniFile, NumberParsing) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {{"42", true, 42},          {" -7 ", true, -7},   {"+3", true, 3},
               {"0x10", true, 16},        {"$FFFFFFFF", true, -1}, {"2147483648", false, 0},
               {"-2147483648", true, INT32_MIN}, {"", false, 0}, {"1.5", false, 0}, {"-", false, 0}};
  for (const auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(os::ParseInt32(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  double f;
  EXPECT_FALSE(os::ParseFloat("nan", f));
  EXPECT_FALSE(os::ParseFloat("1e999", f));
  EXPECT_TRUE(os::ParseFloat("-1.25", f));
  EXPECT_EQ(f, -1.25);
}
