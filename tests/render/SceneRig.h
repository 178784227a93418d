#pragma once
// A renderer on the recording device over a fresh world and the fixture bank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "render/Renderer.h"
#include "world/World.h"

struct SceneRig {
  explicit SceneRig(int32_t width = 640, int32_t height = 480, const std::string& fontDir = "")
      : rig(width, height, fontDir), world(std::make_unique<TWorld>()), r(rig.graph, *world, rig.bank->Assets, rig.clock) {
    world->Match.ZoomX = float(width) / 640;
    world->Match.ZoomY = float(height) / 480;
  }
  fixture::RecordingRig rig;
  std::unique_ptr<TWorld> world;
  TRenderer r;

  TWorld& w() { return *world; }
  TMatchState& m() { return world->Match; }
  std::vector<fixture::TQuad> Quads() { return rig.Quads(); }
  void ClearLog() { rig.ClearLog(); }
};

// Corners compared within a tolerance.
inline ::testing::AssertionResult Near(TFloatPoint got, TFloatPoint want, float tol = 1e-3f) {
  if (std::fabs(got.X - want.X) <= tol && std::fabs(got.Y - want.Y) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.X << ", " << got.Y << ") want (" << want.X << ", " << want.Y
                                       << ")";
}
