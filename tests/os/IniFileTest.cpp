#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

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

TEST(IniFile, RefusesTextThatWouldReadBackOtherwise) {
  const std::string before = "[Player]\r\nname=Bob\r\n";
  TestDir d;
  d.Write("u.ini", before);
  os::IniFile ini(d / "u.ini");
  struct Case {
    std::string section, key, value;
  } cases[] = {
      {"Player", "x\r\n[Update]\r\nserver", "evil.example"},
      {"Player", "name", "Bob\r\n[Update]\r\nserver=evil.example"},
      {"Player\n[Update]", "server", "evil.example"},
      {"Player", "name", "a\rb"},
      {"Player", "name", std::string("a\0b", 3)},
      {std::string("Pl\0ayer", 7), "name", "v"},
      {"Up]date", "server", "v"},
      {" Player", "name", "v"},
      {"Player", "a=b", "v"},
      {"Player", "[Update]", "v"},
      {"Player", ";name", "v"},
      {"Player", "name ", "v"},
      {"Player", "", "v"},
  };
  for (const auto& c : cases) EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.key << c.value;
  {
    auto batch = ini.BeginBatch();
    EXPECT_FALSE(ini.WriteString("Player", "k\nx", "v"));
  }
  EXPECT_EQ(d.Read("u.ini"), before);
  EXPECT_EQ(ini.Rewrites(), 0u);
  EXPECT_FALSE(ini.SectionExists("Update"));
  // What only looks odd still reads back as written.
  ASSERT_TRUE(ini.WriteString("[Odd", "k;x", "a=b]c"));
  EXPECT_EQ(os::IniFile(d / "u.ini").ReadString("[odd", "K;X", ""), "a=b]c");
}

TEST(IniFile, BatchRewritesOnce) {
  const std::string before = "[A]\nx=1\ny=2\n";
  TestDir d;
  d.Write("m.ini", before);
  os::IniFile ini(d / "m.ini");
  {
    auto batch = ini.BeginBatch();
    ASSERT_TRUE(ini.WriteInteger("A", "x", 5));
    ASSERT_TRUE(ini.DeleteKey("A", "y"));
    {
      auto inner = ini.BeginBatch();  // joins the outer batch
      ASSERT_TRUE(ini.WriteString("B", "k", "v"));
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(ini.ReadInteger("A", "x", 0), 5);  // this object sees its batch
    EXPECT_EQ(os::IniFile(d / "m.ini").ReadInteger("A", "x", 0), 1);
    EXPECT_EQ(d.Read("m.ini"), before);
    EXPECT_TRUE(batch.Commit());
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_EQ(d.Read("m.ini"), "[A]\nx=5\n[B]\nk=v\n");
  EXPECT_EQ(ini.Rewrites(), 1u);
  {
    auto batch = ini.BeginBatch();  // ends with the scope
    ASSERT_TRUE(ini.WriteInteger("A", "x", 6));
    ASSERT_TRUE(ini.EraseSection("B"));
  }
  EXPECT_EQ(d.Read("m.ini"), "[A]\nx=6\n");
  EXPECT_EQ(ini.Rewrites(), 2u);
  { auto unchanged = ini.BeginBatch(); }
  EXPECT_EQ(ini.Rewrites(), 2u);
  ASSERT_TRUE(ini.WriteInteger("A", "x", 7));  // outside a batch, at once
  EXPECT_EQ(d.Read("m.ini"), "[A]\nx=7\n");
  EXPECT_EQ(ini.Rewrites(), 3u);
}

TEST(IniFile, FailedBatchLeavesFileUnchanged) {
  const std::string before = "[A]\nx=1\n";
  TestDir d;
  d.Write("m.ini", before);
  // A folder where the temporary file would go makes the rewrite fail.
  std::filesystem::create_directory(d.path / (".m.ini.tmp" + std::to_string(::getpid())));
  os::IniFile ini(d / "m.ini");
  auto batch = ini.BeginBatch();
  ASSERT_TRUE(ini.WriteInteger("A", "x", 2));
  ASSERT_TRUE(ini.WriteString("B", "k", "v"));
  EXPECT_FALSE(batch.Commit());
  EXPECT_EQ(d.Read("m.ini"), before);
  EXPECT_EQ(ini.ReadInteger("A", "x", 0), 1);  // the batched changes are gone
  EXPECT_FALSE(ini.SectionExists("B"));
  EXPECT_FALSE(ini.WriteInteger("A", "x", 3));
  EXPECT_EQ(d.Read("m.ini"), before);
  EXPECT_EQ(ini.Rewrites(), 0u);
}

TEST(IniFile, SnapshotIsReadOnce) {
  TestDir d;
  d.Write("s.ini", "[A]\nx=1\n");
  const os::IniFile snap(d / "s.ini", os::IniMode::Snapshot);
  EXPECT_EQ(snap.ReadInteger("A", "x", 0), 1);
  os::IniFile live(d / "s.ini");
  ASSERT_TRUE(live.WriteString("A", "x", "22"));
  ASSERT_TRUE(live.WriteString("B", "k", "v"));
  EXPECT_EQ(snap.ReadInteger("A", "x", 0), 1);
  EXPECT_FALSE(snap.SectionExists("B"));
  EXPECT_EQ(snap.ReadSections(), std::vector<std::string>{"A"});
  // A write through a snapshot starts from the disk and becomes the snapshot.
  os::IniFile writer(d / "s.ini", os::IniMode::Snapshot);
  EXPECT_EQ(writer.ReadInteger("A", "x", 0), 22);
  ASSERT_TRUE(live.WriteString("A", "x", "3"));
  ASSERT_TRUE(writer.WriteString("C", "k", "w"));
  EXPECT_EQ(d.Read("s.ini"), "[A]\nx=3\n[B]\nk=v\n[C]\nk=w\n");
  EXPECT_EQ(writer.ReadInteger("A", "x", 0), 3);
  ASSERT_TRUE(live.WriteString("A", "x", "4"));
  EXPECT_EQ(writer.ReadInteger("A", "x", 0), 3);
}

TEST(IniFile, SectionsListedOnceInFileOrder) {
  TestDir d;
  d.Write("m.ini", "[Obj_2]\n[obj_1]\nname=a\n[OBJ_2]\nname=b\n[Obj_1]\nname=c\n[]\n");
  for (auto mode : {os::IniMode::Live, os::IniMode::Snapshot}) {
    const os::IniFile ini(d / "m.ini", mode);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Obj_2", "obj_1", ""}));
    EXPECT_EQ(ini.ReadString("obj_2", "name", ""), "b");
    EXPECT_EQ(ini.ReadString("Obj_1", "name", ""), "a");  // first entry wins
    EXPECT_EQ(ini.ReadSection("OBJ_1"), (std::vector<std::string>{"name", "name"}));
    EXPECT_TRUE(ini.SectionExists("OBJ_1"));
    EXPECT_FALSE(ini.SectionExists("Obj_3"));
  }
}
