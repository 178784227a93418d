#pragma once
// Short-lived visual effects.
#include <cstdint>
#include <vector>

struct TWorld;

constexpr int32_t ParticleCap = 20000;

// Kinds
constexpr int32_t pkMuzzleFlash = 0;
constexpr int32_t pkSpark = 1;
constexpr int32_t pkShell = 2;
constexpr int32_t pkExplosion = 3;
constexpr int32_t pkKind4 = 4;
constexpr int32_t pkKind5 = 5;
constexpr int32_t pkTrail = 6;
constexpr int32_t pkFire = 7;
constexpr int32_t pkKind8 = 8;
constexpr int32_t pkShell2 = 9;
constexpr int32_t pkKind10 = 10;
constexpr int32_t pkKind11 = 11;
constexpr int32_t pkKind12 = 12;
constexpr int32_t pkSmoke = 13;
constexpr int32_t pkKind14 = 14;
constexpr int32_t pkBigBlast = 15;
constexpr int32_t pkKind16 = 16;
constexpr int32_t pkTint17 = 17;
constexpr int32_t pkTint18 = 18;
constexpr int32_t pkTint19 = 19;
constexpr int32_t pkKind20 = 20;
constexpr int32_t pkKind21 = 21;
constexpr int32_t pkTrail2 = 22;
constexpr int32_t pkMuzzle23 = 23;
constexpr int32_t pkKind24 = 24;
constexpr int32_t pkKind25 = 25;
constexpr int32_t pkKind26 = 26;

struct TParticle {
  float X = 0, Y = 0;
  float VX = 0, VY = 0;  // kind 14: the beam's end point
  int32_t Life = 0;
  int32_t Kind = 0;
  uint8_t Late = 0;  // drawn in the late pass
  int32_t Colour = 0;  // tint of kinds 17..19, set by the creator
};

struct TParticlesMatch {
  std::vector<TParticle> Particles;
};

// Creates a particle of the kind with its creation effects. At the cap the
// effects (sounds, the blast's flash) still happen but nothing is stored,
// so a full list never silences an explosion; the result is then null.
// The pointer is good until the next particle is added.
TParticle* AddParticle(TWorld& world, float x, float y, float vx, float vy, int32_t life, int32_t kind);
// One tick of motion, smoke, sounds and lights. The particle may live in
// the list: the smoke it leaves is added only after it was last touched.
void UpdateParticle(TWorld& world, TParticle& particle);
// The tick's walk: removes spent particles (keeping the order, which is the
// draw order), then updates the rest by index, so that smoke added on the
// way never invalidates it; smoke added in this walk is updated in it too.
void UpdateParticles(TWorld& world);
