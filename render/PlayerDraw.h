#pragma once
// A player in the world: the living top-down figure (rope, legs, body,
// damage and team overlays, weapon, shield, hurt flash) or the dead body
// drawn piece by piece between its ragdoll points.
#include <cstdint>

class TPatternImage;
struct TPlayer;
struct TRenderer;

void DrawPlayer(TRenderer& r, const TPlayer& player, bool IsLocal);
// A part of a skin; a skin outside the list stands in as skin 0, so no
// player is ever invisible. Null for a part that is not loaded.
TPatternImage* GetSkinImage(const TRenderer& r, int32_t skin, int32_t part);
