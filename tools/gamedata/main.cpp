// gamedata DATADIR GAMEDIR [--only PATH]... [-j THREADS] [-v]
// (-v: how many files, how long)
// Makes every generated file of data/manifest.tsv under GAMEDIR (or only the
// rows named). Files are independent, so they are made on several threads;
// each is written through a temporary file.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/gamedata/Generate.h"

namespace fs = std::filesystem;

namespace {

bool WriteAtomic(const fs::path& path, const std::string& bytes, std::string& error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    if (!f) {
      error = "cannot write " + tmp.string();
      return false;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    error = "cannot rename " + tmp.string() + ": " + ec.message();
    return false;
  }
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: gamedata DATADIR GAMEDIR [--only PATH]... [-j THREADS] [-v]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--speak") {
    std::vector<int16_t> pcm;
    if (!gamedata::SpeakHere(argv[4], std::atoi(argv[2]), std::atoi(argv[3]), pcm)) return 1;
    std::string bytes;
    for (int16_t v : pcm) {
      bytes += char(uint16_t(v) & 0xFF);
      bytes += char(uint16_t(v) >> 8);
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
  }
  std::vector<std::string> positional;
  std::set<std::string> only;
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--only" && i + 1 < argc) {
      only.insert(argv[++i]);
    } else if (a == "-j" && i + 1 < argc) {
      threads = unsigned(std::max(1, std::atoi(argv[++i])));
    } else if (a == "-v") {
      verbose = true;
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return Usage();
  gamedata::Context ctx;
  ctx.DataDir = positional[0];
  const fs::path game = positional[1];

  std::vector<gamedata::ManifestRow> rows;
  try {
    rows = gamedata::LoadManifest(ctx.DataDir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gamedata: %s\n", e.what());
    return 1;
  }
  std::vector<const gamedata::ManifestRow*> jobs;
  std::set<std::string> seen;
  for (const auto& r : rows) {
    if (!only.empty() && !only.count(r.Path)) continue;
    if (r.Make.Name == "dir") {
      std::error_code ec;
      fs::create_directories(game / r.Path, ec);
      continue;
    }
    if (!r.Generated()) continue;
    if (!seen.insert(r.Path).second) {
      std::fprintf(stderr, "gamedata: %s is listed twice\n", r.Path.c_str());
      return 1;
    }
    jobs.push_back(&r);
  }
  for (const auto& name : only)
    if (!seen.count(name)) {
      std::fprintf(stderr, "gamedata: no generated row %s\n", name.c_str());
      return 1;
    }

  const auto start = std::chrono::steady_clock::now();
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex report;
  auto work = [&] {
    for (;;) {
      const size_t i = next++;
      if (i >= jobs.size() || failed) return;
      const gamedata::ManifestRow& r = *jobs[i];
      std::string error;
      try {
        const std::string bytes = gamedata::MakeFile(r, ctx);
        if (!WriteAtomic(game / r.Path, bytes, error)) failed = true;
      } catch (const std::exception& e) {
        error = e.what();
        failed = true;
      }
      std::lock_guard<std::mutex> lock(report);
      if (!error.empty()) std::fprintf(stderr, "gamedata: %s (manifest line %d): %s\n", r.Path.c_str(), r.Line, error.c_str());
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  if (failed) return 1;
  if (verbose)
    std::printf("gamedata: %zu files in %.2f s\n", jobs.size(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return 0;
}
