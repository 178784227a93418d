#include "platform/os/Clock.h"

#include <chrono>

namespace os {

namespace {

class Steady : public Clock {
 public:
  uint32_t TickCount() override {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  bool PerformanceFrequency(int64_t& f) override {
    f = 1000000000;
    return true;
  }
  int64_t PerformanceCounter() override {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
  }
};

}  // namespace

Clock& SystemClock() {
  static Steady clock;
  return clock;
}

}  // namespace os
