// The generator's output is a function of its input alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "GameFolder.h"
#include "tests/os/TestDir.h"

namespace fs = std::filesystem;

namespace {

int RunGenerator(const std::string& out, const std::string& extra = "") {
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(KAV_GAMEDATA_TOOL) + "' '" + kData + "' '" +
                          out + "' " + extra + " > /dev/null";
  return std::system(cmd.c_str());
}

std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::string bytes;
    gamedata::ReadWholeFile(e.path().string(), bytes);
    files[fs::relative(e.path(), root).string()] = bytes;
  }
  return files;
}

}  // namespace

TEST(Generator, TwoRunsAndTheBuildGiveTheSameBytes) {
  TestDir a, b;
  ASSERT_EQ(RunGenerator(a.path.string()), 0);
  ASSERT_EQ(RunGenerator(b.path.string(), "-j 3"), 0);
  const auto ta = Tree(a.path), tb = Tree(b.path);
  ASSERT_EQ(ta.size(), tb.size());
  size_t generated = 0;
  for (const auto& r : Manifest()) generated += r.Generated();
  EXPECT_EQ(ta.size(), generated);
  for (const auto& [name, bytes] : ta) {
    auto it = tb.find(name);
    ASSERT_NE(it, tb.end()) << name;
    EXPECT_TRUE(it->second == bytes) << name << " differs between runs";
    std::string built;
    ASSERT_TRUE(gamedata::ReadWholeFile(kGame + "/" + name, built)) << name;
    EXPECT_TRUE(built == bytes) << name << " differs from the build's";
  }
  EXPECT_EQ(ta.count("manifest.tsv"), 0u);
  EXPECT_FALSE(fs::exists(kGame + "/manifest.tsv")) << "generator input copied into the game";
  EXPECT_FALSE(fs::exists(kGame + "/Maps/DM_WenHut/grid.txt")) << "generator input copied into the game";
}

TEST(Generator, OneRowAloneGivesTheBytesOfTheFullRun) {
  const char* rows[] = {"Texture/Characters/Scout/torso.tga", "Sound/Weapons/AK47_loop.ogg",
                        "Sound/Events/headshot.ogg", "Maps/CTF_Twin/image.bmp", "Texture/Water/Effect/wfx0057.bmp"};
  TestDir one;
  std::string args;
  for (const char* r : rows) args += std::string(" --only '") + r + "'";
  ASSERT_EQ(RunGenerator(one.path.string(), args), 0);
  const auto t = Tree(one.path);
  EXPECT_EQ(t.size(), std::size(rows));
  for (const char* r : rows) {
    std::string built;
    ASSERT_TRUE(gamedata::ReadWholeFile(kGame + "/" + r, built)) << r;
    ASSERT_EQ(t.count(r), 1u) << r;
    EXPECT_TRUE(t.at(r) == built) << r;
  }
}

TEST(Generator, ABadRowIsRefusedByName) {
  TestDir out;
  EXPECT_NE(RunGenerator(out.path.string(), "--only 'Texture/none.tga' 2> /dev/null"), 0);
}
