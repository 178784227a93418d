#pragma once
// The renderer's context: the device, the world it reads (never writes), the
// pictures, the clock and its own random source, plus what lives for one
// frame (the camera cell and the water quads waiting for their sky).
#include <cstdint>
#include <vector>

#include "media/QuadD3D.h"
#include "platform/os/Clock.h"
#include "render/RenderAssets.h"
#include "render/Terrain.h"
#include "world/World.h"

// World to screen: x * ZoomX - CameraX, y * ZoomY - CameraY.
struct TView {
  float ZoomX = 1, ZoomY = 1;
  float CameraX = 0, CameraY = 0;
  float X(float worldX) const { return worldX * ZoomX - CameraX; }
  float Y(float worldY) const { return worldY * ZoomY - CameraY; }
};

struct TRenderer {
  TRenderer(TQuadGraph& graph, const TWorld& world, const TRenderAssets& assets, os::Clock& clock,
            uint64_t seed = 1)
      : Graph(graph), World(world), Assets(assets), Clock(clock), OwnRandom(seed) {}

  TQuadGraph& Graph;
  const TWorld& World;
  const TRenderAssets& Assets;
  os::Clock& Clock;
  // Drawing draws its own random numbers, so it never moves the simulation's.
  TSeededRandom OwnRandom;

  float UiScale = 1.0f;
  int32_t DetailLevel = 2;  // 0, 1 or 2; the frame takes it from the settings

  // Set by the frame from the camera (UpdateCameraCells).
  int32_t CameraCellX = 0, CameraCellY = 0;
  std::vector<TWaterQuad> WaterQuadQueue;

  uint32_t GetTickCount() { return Clock.TickCount(); }
  // The clock's animation phases in degrees, wrapped: T, T / 2, T / 50 and
  // T / 2000 for the tick count T in milliseconds (worked out once a tick).
  struct TClockAngles {
    uint32_t Tick = 0;
    float T = 0, T2 = 0, T50 = 0, T2000 = 0;
  };
  const TClockAngles& ClockAngles();
  float Random() { return float(OwnRandom.Uniform()); }
  TView View() const {
    const TMatchState& m = World.Match;
    return {m.ZoomX, m.ZoomY, m.CameraX, m.CameraY};
  }
  float ScaleX() const { return float(Graph.Width()) / 640.0f; }
  float ScaleY() const { return float(Graph.Height()) / 480.0f; }
  // The camera position in cells.
  void UpdateCameraCells();

 private:
  TClockAngles clockAngles_;
  bool clockAnglesSet_ = false;
};
