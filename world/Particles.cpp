#include "world/Particles.h"

#include <algorithm>

#include "platform/base/Numbers.h"
#include "world/Geometry.h"
#include "world/Sound.h"
#include "world/World.h"

namespace {

constexpr int32_t kDaylight = 0xFFFFFF;

// Built-in light pictures
constexpr int32_t kLightNocto = 0;
constexpr int32_t kLightShot = 1;
constexpr int32_t kLightExplosion = 2;
constexpr int32_t kLightRocket = 5;

bool IsStatic(int32_t kind) {
  return kind == pkMuzzleFlash || kind == pkSmoke || kind == pkKind14 || kind == pkKind24 || kind == pkKind25 ||
         kind == pkKind26;
}

bool IsEarly(int32_t kind) {
  switch (kind) {
    case pkShell: case pkShell2: case pkKind10: case pkKind11: case pkKind12:
    case pkSmoke: case pkKind16: case pkKind20: case pkTrail2:
      return true;
    default:
      return false;
  }
}

double Friction(int32_t kind) {
  switch (kind) {
    case pkKind4: case pkKind5: case pkTrail: case pkTint17: case pkTint18: case pkTint19:
      return 1.0;
    case pkKind10: case pkKind20:
      return 0.98;
    default:
      return 0.95;
  }
}

// Ticks between two smoke puffs of a trail at an effects level.
int32_t SmokeInterval(int32_t effectsLevel) {
  if (effectsLevel == 2) return 20;
  if (effectsLevel == 1) return 1010;
  return 10;
}

float Scaled(float v, double f) { return float(double(v) * f); }

void CreationEffects(TWorld& w, float x, float y, int32_t kind) {
  TRandom& rnd = w.Services.Random();
  const int32_t sx = Trunc(x), sy = Trunc(y);
  switch (kind) {
    case pkSpark:
      PlaySoundAt(w, 13, sx, sy, float(rnd.Uniform() * 0.5 + 0.5), w.Match.WorldSoundOwner);
      break;
    case pkExplosion:
      PlaySoundAt(w, 15, sx, sy, 1, w.Match.WorldSoundOwner);
      PlayFarSound(w, 31, float(FarSoundFactor(w, sx, sy)));
      break;
    case pkBigBlast:
      PlaySoundAt(w, 43, sx, sy, 1, w.Match.WorldSoundOwner);
      PlayFarSound(w, 43, float(FarSoundFactor(w, sx, sy) / 3));
      w.Match.FlashBrightness = std::min(w.Match.FlashBrightness + 255, 255);
      w.Match.FlashOffset = 4;
      break;
    default:
      break;
  }
}

void AddLight(TWorld& w, int32_t entry, double intensity, float x, float y) {
  const TMatchState& m = w.Match;
  w.Services.Render->AddBuiltInLight(entry, float(intensity), x - m.CameraX / m.ZoomX, y - m.CameraY / m.ZoomY);
}

void Lights(TWorld& w, const TParticle& p) {
  if (w.Map.AmbientColor == kDaylight) return;
  const bool nocto = w.Match.NoctoOn;
  switch (p.Kind) {
    case pkExplosion:
      if (p.Life > 20) AddLight(w, kLightExplosion, std::min((p.Life - 20) / 20.0, 1.0), p.X, p.Y);
      break;
    case pkMuzzleFlash:
      AddLight(w, nocto ? kLightNocto : kLightShot, 1, p.X, p.Y);
      break;
    case pkSpark:
      if (p.Life > 7) AddLight(w, nocto ? kLightNocto : kLightShot, 1, p.X, p.Y);
      break;
    case pkFire:
      if (p.Life > 14 && p.Life % 2 == 0) {
        TRandom& rnd = w.Services.Random();
        const float jx = float(rnd.Uniform() * 8 - 4);
        const float jy = float(rnd.Uniform() * 8 - 4);
        AddLight(w, nocto ? kLightNocto : kLightRocket, (p.Life - 15) / 15.0, p.X + jx, p.Y + jy);
      }
      break;
    default:
      break;
  }
}

}  // namespace

TParticle* AddParticle(TWorld& w, float x, float y, float vx, float vy, int32_t life, int32_t kind) {
  CreationEffects(w, x, y, kind);
  auto& list = w.Match.Particles;
  if (list.size() >= size_t(ParticleCap)) return nullptr;

  TParticle& p = list.emplace_back();
  p.X = x;
  p.Y = y;
  p.VX = vx;
  p.VY = vy;
  p.Life = life;
  p.Kind = kind;
  if (kind == pkTrail) {
    // A streak starts off its origin, where the hit is.
    const double h = PointAngle(0, 0, vx, vy);
    p.X = float(double(p.X) + SinDeg(h) * 64);
    p.Y = float(double(p.Y) + CosDeg(h) * 64);
  }
  p.Late = IsEarly(kind) ? 0 : 1;
  return &p;
}

void UpdateParticle(TWorld& w, TParticle& p) {
  if (!IsStatic(p.Kind)) {
    p.X += p.VX;
    p.Y += p.VY;
    const double f = Friction(p.Kind);
    if (f != 1.0) {
      p.VX = Scaled(p.VX, f);
      p.VY = Scaled(p.VY, f);
    }
  }

  // Held back until p is done with: adding may move the list.
  bool smoke = false;
  TParticle puff;
  if ((p.Kind == pkTrail || p.Kind == pkTrail2) && p.Life % SmokeInterval(w.Services.FrontEnd->EffectsLevel()) == 0) {
    smoke = true;
    puff.X = p.X - p.VX;
    puff.Y = p.Y - p.VY;
    puff.VX = -p.VX;
    puff.VY = -p.VY;
  }

  if ((p.Kind == pkShell || p.Kind == pkShell2) && p.Life == 40) {
    // The casing lands.
    const float factor = float(w.Services.Random().Uniform() * 0.9 + 0.1);
    PlaySoundAt(w, p.Kind == pkShell ? 12 : 40, Trunc(p.X), Trunc(p.Y), factor, w.Match.WorldSoundOwner);
  }

  Lights(w, p);

  if (p.Kind == pkShell && p.Life <= 40) {
    p.X += p.VX;
    p.Y += p.VY;
    p.VX = Scaled(p.VX, 0.55);
    p.VY = Scaled(p.VY, 0.55);
  }
  if (p.Kind == pkFire) p.VX = float(double(p.VX) + 0.1 + w.Services.Random().Uniform() * 0.1);
  --p.Life;

  if (smoke) AddParticle(w, puff.X, puff.Y, puff.VX, puff.VY, 600, pkSmoke);
}

void UpdateParticles(TWorld& w) {
  auto& list = w.Match.Particles;
  // A life below 0 cannot come from a creator; it counts as spent all the same.
  std::erase_if(list, [](const TParticle& p) { return p.Life <= 0; });
  for (size_t i = 0; i < list.size(); ++i) UpdateParticle(w, list[i]);
}
