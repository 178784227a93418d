#include <gtest/gtest.h>

#include "platform/os/Paths.h"
#include "TestDir.h"

TEST(Paths, ResolvesBackslashesAndLetterCase) {
  TestDir d;
  d.Write("Maps/Desert Storm/map.kav3", "x");
  const std::string root = d.path.string();
  EXPECT_EQ(os::ResolvePath(root + "\\maps\\desert storm\\MAP.KAV3"), root + "/Maps/Desert Storm/map.kav3");
  // An exact match is taken as it is; a missing tail stays as written.
  EXPECT_EQ(os::ResolvePath(root + "/Maps/Desert Storm/map.kav3"), root + "/Maps/Desert Storm/map.kav3");
  EXPECT_EQ(os::ResolvePath(root + "\\MAPS\\New\\map.ini"), root + "/Maps/New/map.ini");
  EXPECT_TRUE(os::FileExists(root + "\\MAPS\\desert STORM\\map.kav3"));
}

TEST(Paths, PlainNameCheck) {
  struct Case {
    const char* name;
    bool plain;
  } cases[] = {{"Desert Storm", true}, {"map-1.ini", true}, {"", false},       {"..", false},
               {"a/b", false},         {"a\\b", false},     {"x..y", false},   {"tab\there", false},
               {".", false},           {"\x7f", false},     {"\xe9t\xe9", true}};
  for (const auto& c : cases) EXPECT_EQ(os::IsPlainName(c.name), c.plain) << c.name;
  EXPECT_FALSE(os::IsPlainName(std::string("a\0b", 3)));
}

TEST(Paths, SplitLinesHandlesBomAndEveryLineEnd) {
  auto lines = os::SplitLines("\xEF\xBB\xBFone\r\ntwo\rthree\nfour\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(os::SplitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(os::SplitLines("").empty());
}

TEST(Paths, ListFolderIsSortedAndFiltered) {
  TestDir d;
  d.Write("b.mp3", "");
  d.Write("A.MP3", "");
  d.Write("c.txt", "");
  d.Write("Sub/x", "");
  EXPECT_EQ(os::ListFolder(d.path.string(), os::ListKind::Files, "*.mp3"),
            (std::vector<std::string>{"A.MP3", "b.mp3"}));
  EXPECT_EQ(os::ListFolder(d.path.string(), os::ListKind::Folders), (std::vector<std::string>{"Sub"}));
}

TEST(Paths, AtomicWriteReplacesWholeFile) {
  TestDir d;
  d.Write("f.dat", "old contents");
  ASSERT_TRUE(os::WriteFileAtomic(d / "f.dat", "new"));
  EXPECT_EQ(d.Read("f.dat"), "new");
  EXPECT_EQ(os::ListFolder(d.path.string(), os::ListKind::Files), (std::vector<std::string>{"f.dat"}));
  EXPECT_FALSE(os::WriteFileAtomic(d / "missing/f.dat", "x"));
}
