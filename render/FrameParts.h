#pragma once
// The values one frame works out at its start and shares between the world
// layers and the head-up display (internal to the renderer).
#include <cstdint>
#include <string>

#include "render/Frame.h"

class TBitmapFont;
struct TMatchState;
struct TPlayer;
struct TRenderer;
struct TWorld;

struct TFrame {
  TFrame(TRenderer& renderer, const TWorld& world, const TMatchState& match, const TFrameInput& input)
      : r(renderer), w(world), m(match), in(input) {}

  TRenderer& r;
  const TWorld& w;
  const TMatchState& m;
  const TFrameInput& in;

  // The local player, null while there is none (spectating, waiting,
  // playback); slot -1 then, and it is never indexed.
  const TPlayer* Local = nullptr;
  int32_t LocalSlot = -1;

  float ViewW = 640, ViewH = 480;  // the device's size
  float ScaleX = 1, ScaleY = 1;
  float U = 1;                     // the HUD unit
  uint32_t T = 0;                  // the tick count in milliseconds
  // Clock phases in degrees, wrapped: T / 100 x 5 and T / 100 x 3.
  float T5 = 0, T3 = 0;
  float C = 0.4f;  // crosshair scale

  // The front end's flags and the player's name.
  bool MenuOpen = false, ChatOpen = false;
  int32_t DetailLevel = 2;
  std::string PlayerName;

  // The cursor the HUD places its read-outs at: the local player's aim
  // point, as the scope may move it.
  float AimX = 0, AimY = 0;

  TFrameResult Result;
};

// The second half of the frame: flashes, crosshairs, read-outs, panels,
// menus, feeds, name tags, the score table and the centre texts.
void DrawHud(TFrame& f);
