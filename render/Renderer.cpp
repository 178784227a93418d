#include "render/Renderer.h"

#include "platform/base/Numbers.h"

void TRenderer::UpdateCameraCells() {
  const TMatchState& m = World.Match;
  // div 32 of a Trunc: toward zero, as the integer division does.
  CameraCellX = Trunc(m.CameraX / m.ZoomX) / 32;
  CameraCellY = Trunc(m.CameraY / m.ZoomY) / 32;
}
