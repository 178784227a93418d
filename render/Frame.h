#pragma once
// One frame of a running session: the world in its layers, the weather and
// vision over it, the markers over players, then the head-up display, the
// radio menus and the score table. The frame reads the world and changes
// nothing of it.
#include <cstdint>
#include <string>

struct TRenderer;

// What the client holds for the frame that neither the world nor its
// services do. Filled by the client before every frame.
struct TFrameInput {
  float UiScale = 1.0f;         // HUD scale, 1 at 640 x 480
  bool ChatTeam = false;        // the open chat line goes to the own team
  std::string ChatLine;         // the chat text being typed
  bool ScoreTableHeld = false;  // the score-table key is down
  int32_t FrameRate = 0;        // as the frame timer measures it
};

// What the frame leaves for the client to do after it.
struct TFrameResult {
  // The sniper scope keeps its centre on the screen's edge by moving the
  // cursor there; the client moves its cursor to (CursorX, CursorY).
  bool MoveCursor = false;
  float CursorX = 0, CursorY = 0;
};

// Draws the frame with the renderer's device, pictures and clock. Detail
// level, chat and menu state and the player's name come from the world's
// front-end service; the camera cells and the water quads of the renderer
// are refreshed.
TFrameResult RenderFrame(TRenderer& r, const TFrameInput& input);
