#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/os/Shell.h"
#include "TestDir.h"

TEST(Shell, ReportsWhetherTheProgramStarted) {
  TestDir d;
  d.Write("plain.txt", "not a program\n");
  d.Write("garbage", "\x7f" "ELX junk");
  ::chmod((d / "garbage").c_str(), 0755);
  struct Case {
    std::string program, folder;
    bool started;
  } cases[] = {
      {"/bin/true", "", true},
      {"/bin/true", d.path.string(), true},
      {d / "missing", "", false},
      {d / "plain.txt", "", false},           // not executable
      {d / "garbage", "", false},             // executable bit, but exec fails
      {d.path.string(), "", false},           // a folder
      {"/bin/true", d / "no/such/folder", false},
  };
  for (const auto& c : cases) EXPECT_EQ(os::StartProgram(c.program, {}, c.folder), c.started) << c.program;
  EXPECT_FALSE(os::OpenDocument(""));
}
