// Loading INI files a server can send: the cost must follow the file's size,
// not its section count or the numbers written in it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/IniFile.h"
#include "world/MapObjects.h"

namespace {

struct TempFile {
  std::string path;
  TempFile(const std::string& name, const std::string& bytes) {
    path = (std::filesystem::temp_directory_path() / (name + "." + std::to_string(::getpid()))).string();
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~TempFile() { std::remove(path.c_str()); }
};

// A "map.ini" with 10,000 object sections, listed and then read a key each,
// the way a map load reads its objects; arg 0 Live, 1 Snapshot.
void BM_IniManySections(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 10000; ++i)
    text += "[Object_" + std::to_string(i) + "]\nname=crate\nxpos=" + std::to_string(i) + "\n";
  TempFile file("map.ini", text);
  const auto mode = state.range(0) ? os::IniMode::Snapshot : os::IniMode::Live;
  for (auto _ : state) {
    const os::IniFile ini(file.path, mode);
    int64_t sum = 0;
    for (const auto& sec : ini.ReadSections()) sum += ini.ReadInteger(sec, "xpos", 0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_IniManySections)->ArgName("snapshot")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 29-byte "collision.shpe" that asks for 65,536 triangles.
void BM_CollisionShpeHugeCount(benchmark::State& state) {
  TempFile file("collision.shpe", "[Obstacles_main]\ncount=65536\n");
  for (auto _ : state) benchmark::DoNotOptimize(ReadObstacleFile(file.path).size());
}
BENCHMARK(BM_CollisionShpeHugeCount)->Unit(benchmark::kMillisecond);

}  // namespace
