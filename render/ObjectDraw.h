#pragma once
// Map objects, particles and the capture-the-flag flags as the world shows them.
#include <cstdint>

struct T3DObject;
struct TFlag;
struct TParticle;
struct TRenderer;

// The object's mesh placed at (x, y) with `scale` pixels per model unit;
// quads off the screen are skipped. An object whose texture is missing draws
// in its grey shading alone.
void DrawObject3D(TRenderer& r, const T3DObject& object, double x, double y, double scale);
// One particle by its kind; an unknown kind draws nothing.
void DrawParticle(TRenderer& r, const TParticle& particle);
// A flag: its pole, the shadow quads to the cloth's free end and eight
// waving cloth segments.
void DrawFlag(TRenderer& r, const TFlag& flag);
