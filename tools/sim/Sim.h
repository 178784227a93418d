#pragma once
// kav3-sim: a local match against bots run headless, for tests and
// benchmarks. Deterministic for a seed: the clock is faked at 25 ms a tick.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/os/Clock.h"
#include "world/World.h"

namespace sim {

struct TSimOptions {
  std::string Root;  // the game folder
  std::string Map;
  int32_t Bots = 7;
  int64_t Ticks = 2000;
  uint64_t Seed = 1;
  bool Teams = false;
  uint8_t Mutators = 0;
  std::string Dump;  // file for every simulated field, or empty
};

// Reads the command line; false with a message in error for bad input.
bool ParseOptions(int argc, const char* const* argv, TSimOptions& out, std::string& error);

// One simulated match: a world on the game folder with null services, a
// seeded random source and a fake clock.
class TSimMatch {
 public:
  explicit TSimMatch(const TSimOptions& options);
  // Starts the local match; false (with the world's message lines) when it cannot.
  bool Start();
  // One tick of the main loop's game steps.
  void Tick();
  TWorld& World() { return *world_; }
  const TWorld& World() const { return *world_; }

 private:
  TSimOptions options_;
  std::unique_ptr<TWorld> world_;
  os::FakeClock clock_;
};

// Every simulated field of the world as bytes, floats by their bits.
std::string DumpWorld(const TWorld& world);

// The program: runs the match and prints the sorted scores and the ticks
// per second; 0 on success.
int RunSim(const TSimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sim
