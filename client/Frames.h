#pragma once
// Whole frames the client draws itself: the map-loading frame, the window
// backgrounds and the in-game frame.
#include <cstdint>
#include <string>

#include "render/Frame.h"

class TPatternImage;
class TQuadGraph;
struct TClient;
struct TRenderer;

// Every pattern of an image as a grid of `Columns` patterns a row from (X,
// Y), white with the given alpha, blended.
void DrawPatternFrames(TQuadGraph& Graph, TPatternImage* Image, int32_t Columns, int32_t X, int32_t Y, uint32_t Alpha);

// One frame with the first window background, shaded, and "Loading <map>..."
// in the middle; nothing without a drawing device.
void DrawLoadingFrame(TClient& c, const std::string& MapName);

// The in-game frame between BeginScene and EndScene: the world's layers,
// the screen effects and the head-up display, with what only the client
// knows (HUD scale, frame rate, the score-table key).
TFrameResult DrawGameFrame(TRenderer& r, const TClient& c, int32_t frameRate, bool scoreTableHeld);

// The score-table key of the settings is down: a key code or a mouse button
// (-1..-3); false without input devices or for any other stored code.
bool ScoreTableKeyHeld(const TClient& c);
