// kav3-sim: a local match against bots, headless.
#include <iostream>

#include "tools/sim/Sim.h"

int main(int argc, char** argv) {
  sim::TSimOptions options;
  std::string error;
  if (!sim::ParseOptions(argc, argv, options, error)) {
    std::cerr << "kav3-sim: " << error << "\n";
    return 2;
  }
  return sim::RunSim(options, std::cout, std::cerr);
}
