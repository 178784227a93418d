#pragma once
// Whole frames the client draws itself: the map-loading frame, the window
// backgrounds and the in-game frame.
#include <cstdint>
#include <string>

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

// The in-game frame between BeginScene and EndScene: the world's layers in
// their order (terrain, objects, pickups, particles, players, flags, shots,
// plants, the border), the darkness of the light map, the marker of the own
// player and the crosshair at the cursor. It stands in for the renderer's
// frame composition with its head-up display until that is there.
void DrawGameFrame(TRenderer& r, const TClient& c);
