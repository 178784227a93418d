#pragma once
// A TQuadGraph on the recording back end, and images made in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "media/PatternUnit.h"
#include "media/QuadD3D.h"
#include "platform/gl/RecordingDevice.h"

struct GraphRig {
  os::FakeClock clock;
  TQuadGraph graph{clock};
  gfx::RecordingDriver* driver = nullptr;
  // Set before Initialize to shape the driver.
  std::function<void(gfx::RecordingDriver&)> configure;

  GraphRig() {
    graph.SetHost([this] {
      auto d = std::make_unique<gfx::RecordingDriver>();
      if (configure) configure(*d);
      driver = d.get();
      return d;
    });
  }
  int Init() { return graph.Initialize(); }
  std::vector<gfx::Call>& Log() { return driver->log; }
  // The calls of one kind, in order.
  std::vector<gfx::Call> Calls(gfx::Call::Kind kind) {
    std::vector<gfx::Call> out;
    for (const auto& c : driver->log)
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  std::vector<gfx::Call> Draws() { return Calls(gfx::Call::Draw); }
  void ClearLog() { driver->log.clear(); }
};

// An image of `count` textures tw x th in A8R8G8B8 with patterns pw x ph.
inline std::unique_ptr<TPatternImage> MakeImage(gfx::Device* device, int tw, int th, int pw, int ph, int count = 1,
                                                uint32_t format = D3DFMT_A8R8G8B8) {
  auto img = std::make_unique<TPatternImage>();
  EXPECT_EQ(img->AllocateTextures(device, tw, th, count, pw, ph, format), 0);
  return img;
}
