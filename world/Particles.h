#pragma once
// Short-lived visual effects.
#include <cstdint>
#include <vector>

struct TWorld;

constexpr int32_t ParticleCap = 20000;

struct TParticle {
  float X = 0, Y = 0;
  float VX = 0, VY = 0;
  int32_t Life = 0;
  int32_t Kind = 0;
  uint8_t Late = 0;  // drawn in the late pass
  int32_t Colour = 0;
};

struct TParticlesMatch {
  std::vector<TParticle> Particles;
};

// Creates a particle (its creation sounds included) unless the list is at
// the cap; the new particle, or null at the cap.
TParticle* AddParticle(TWorld& world, float x, float y, float vx, float vy, int32_t life, int32_t kind);
void UpdateParticle(TWorld& world, TParticle& particle);
