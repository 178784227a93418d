#include "render/ObjectDraw.h"

#include <algorithm>
#include <cmath>

#include "media/PatternUnit.h"
#include "media/QuadD3D.h"
#include "platform/base/Numbers.h"
#include "render/Colors.h"
#include "render/ImageBank.h"
#include "render/Renderer.h"
#include "render/Sprites.h"
#include "render/Trig.h"
#include "world/Geometry.h"

void DrawObject3D(TRenderer& r, const T3DObject& object, double x, double y, double scale) {
  const TWorld& w = r.World;
  const TView view = r.View();
  TPatternImage* image = nullptr;
  uint32_t flags = fxNone;
  if (object.TextureIndex >= 0 && size_t(object.TextureIndex) < w.ObjectTextures.size()) {
    const TObjectTexture& t = w.ObjectTextures[size_t(object.TextureIndex)];
    image = r.Assets.Image(t.Image);
    if (t.Format == TTextureFormat::Alpha) flags = fxBlend;
  }
  // Without its texture a solid object still shows in its shading: never
  // with the texture of whatever was drawn before.
  if (!image || !r.Graph.SetPatternTexture(image, 0, flags)) {
    flags = fxNone;
    if (!r.Graph.SetPatternTexture(nullptr, 0, 0)) return;
  }
  const float ox = float(x * view.ZoomX - view.CameraX), oy = float(y * view.ZoomY - view.CameraY);
  const float sx = float(scale * view.ZoomX), sy = float(scale * view.ZoomY);
  const float width = float(r.Graph.Width()), height = float(r.Graph.Height());
  const size_t quads = std::min(object.Vertices.size() / 4, object.QuadBounds.size());
  for (size_t q = 0; q < quads; ++q) {
    const TQuadBounds& b = object.QuadBounds[q];
    if (!(b.MaxX * sx + ox > 0 && b.MinX * sx + ox < width && b.MaxY * sy + oy > 0 && b.MinY * sy + oy < height))
      continue;
    TVertex v[4];
    for (size_t k = 0; k < 4; ++k) {
      const TObjectVertex& src = object.Vertices[q * 4 + k];
      v[k].X = src.X;
      v[k].Y = src.Y;
      v[k].Color = src.Color;
      v[k].U = src.U;
      v[k].V = src.V;
    }
    r.Graph.VertexQuad(v, sx, sy, ox, oy, flags);
  }
}

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

uint32_t WithAlpha(double alpha, uint32_t colour) {
  return uint32_t(std::clamp(Trunc(alpha), 0, 255)) << 24 | (colour & 0xFFFFFFu);
}

struct Spr {
  int32_t Image;
  int32_t Pattern = 0;
  uint32_t Flags = fxBlend;
  uint32_t Colour = kWhite;
  float ScaleX = 1, ScaleY = 1;
  float PivotX = 0.5f, PivotY = 0.5f;
  float Angle = 0;
  // +1: turned along the particle's velocity (its heading), -1: against it
  // (the heading - 180); the angle is then not used.
  int32_t Along = 0;
};

void Draw(TRenderer& r, float x, float y, const Spr& s, const TParticle* p = nullptr) {
  if (p && s.Along) {
    const float k = float(s.Along);
    DrawSpriteAlong(r, r.Assets.Image(s.Image), s.Pattern, x, y, k * p->VX, k * p->VY, s.PivotX, s.PivotY, s.ScaleX,
                    s.ScaleY, s.Colour, s.Flags);
    return;
  }
  DrawSpriteRotatedPattern(r, r.Assets.Image(s.Image), s.Pattern, x, y, s.Angle, s.PivotX, s.PivotY, s.ScaleX,
                           s.ScaleY, s.Colour, s.Flags);
}

// The four smoke puffs of a blast, around its centre.
void Puffs(TRenderer& r, const TParticle& p, uint32_t flags, const TRenderer::TClockAngles& t) {
  const float q = float(p.Life) / 60;
  const float s = (1 - q * q) * 4 + 2;
  const Spr puff{imgExplSmoke, 0, flags, GreyColor(float(p.Life) / 60), s, s, 0.5f, 0.5f, t.T50};
  Draw(r, p.X - 30, p.Y, puff);
  Draw(r, p.X, p.Y - 30, puff);
  Draw(r, p.X + 30, p.Y, puff);
  Draw(r, p.X, p.Y + 30, puff);
}

void Explosion(TRenderer& r, const TParticle& p, const TRenderer::TClockAngles& t) {
  Puffs(r, p, fxInvMultiply, t);
  const float phase = 1 - float(p.Life - 50) / 10;
  if (p.Life > 39)
    Draw(r, p.X, p.Y, {imgExplosion, Round(phase * 9), fxBlend, 0xFFFFFF, 1 + phase, 1 + phase, 0.5f, 0.5f, -t.T50});
  if (p.Life >= 50)
    Draw(r, p.X, p.Y,
         {imgBlast, 0, fxAdd, GreyColor(float(p.Life - 50) * 0.12f / 10), phase * 6, phase * 6, 0.5f, 0.5f, 0});
}

void BigBlast(TRenderer& r, const TParticle& p, const TRenderer::TClockAngles& t) {
  Puffs(r, p, fxSrcColor, t);
  if (p.Life > 29) {
    const float d = float(p.Life - 45);
    const float s = 1 + (10 - d * d) / 225;
    const uint32_t c = GreyColor(float(p.Life - 30) / 30);
    Draw(r, p.X, p.Y, {imgNukeLight, 0, fxAdd, c, s, s, 0.5f, 0.5f, t.T2});
    Draw(r, p.X, p.Y, {imgNukeLight, 0, fxAdd, c, s, s, 0.5f, 0.5f, -t.T2});
  }
  if (p.Life <= 39) {
    const float k = 1 - float(p.Life) / 40;
    const uint32_t c = GreyColor(float(p.Life) / 40);
    Draw(r, p.X, p.Y, {imgNukeBlast, 0, fxAdd, c, k * 10, k * 10, 0.5f, 0.5f, -t.T2});
    Draw(r, p.X, p.Y, {imgNukeBlast, 0, fxAdd, c, 9 * k, 8 * k, 0.5f, 0.5f, 135});
    Draw(r, p.X, p.Y, {imgNukeBlast, 0, fxAdd, c, 8 * k, 9 * k, 0.5f, 0.5f, 45});
    Draw(r, p.X, p.Y, {imgNukeLight, 0, fxAdd, c, k * 7, k * 7, 0.5f, 0.5f, t.T2});
    Draw(r, p.X, p.Y, {imgNukeLight, 0, fxAdd, c, k * 7, k * 7, 0.5f, 0.5f, -t.T2});
  }
}

// The gauss beam: one quad from the particle to its end point, thinning and
// drifting along +x as it fades.
void Beam(TRenderer& r, const TParticle& p) {
  TPatternImage* image = r.Assets.Image(imgSmug);
  if (!image) return;
  const TView view = r.View();
  const float fade = 1 - float(std::min(40, p.Life)) / 40;
  const float half = 1.6f * fade + 0.15f, shift = 8 * fade;
  const float a = PointAngle(p.X, p.Y, p.VX, p.VY);
  const float nx = half * FastSinDeg(float(std::fmod(double(a) + 90, 360.0)));
  const float ny = half * FastCosDeg(float(std::fmod(double(a) + 90, 360.0)));
  auto at = [&](float x, float y) { return TFloatPoint{view.X(x + shift), view.Y(y)}; };
  r.Graph.PatternQuad(image, at(p.X + nx, p.Y + ny), at(p.X - nx, p.Y - ny), at(p.VX - nx, p.VY - ny),
                      at(p.VX + nx, p.VY + ny), GreyColor(float(std::min(40, p.Life)) / 40), 0, fxAddColor);
}

}  // namespace

void DrawParticle(TRenderer& r, const TParticle& p) {
  const TRenderer::TClockAngles& t = r.ClockAngles();
  const float life = float(p.Life);
  const float l40 = float(std::min(40, p.Life)), l20 = float(std::min(20, p.Life));
  const float spin = p.Life >= 40 ? t.T : t.T2000;
  Spr s{-1};
  switch (p.Kind) {
    case 0:
      s = {imgShootFlame, 0, fxAddAlpha, GreyColor(life / 3), 1 + r.Random(), 1, 0.5f, 0, 0, 1};
      break;
    case 1:
      s = {imgBulletHit, 9 - p.Life, fxSrcColor, GreyColor(life / 9), 1, 1, 0.5f, 0.5f, t.T2000};
      break;
    case 2:
      s = {imgShell, 0, fxSrcColor, GreyColor(l40 / 40), 0.35f, 0.35f, 0.5f, 0.5f, spin};
      break;
    case 3:
      Explosion(r, p, t);
      return;
    case 4:
    case 5:
      s = {p.Kind == 4 ? imgBowels1 : imgBowels2, 0, fxBlend | fxModulateAlpha, WithAlpha(l20 / 20 * 255, kWhite),
           0.8f, 0.8f, 0.5f, 0.5f, t.T};
      break;
    case 6: {
      const float q = l20 / 20;
      s = {imgBowels3, 0, fxBlend | fxModulateAlpha, WithAlpha(q * 200, kWhite), 0.8f, 1.2f - q * q * q * q, 0.5f, 1,
           0, -1};
      break;
    }
    case 7: {
      const int32_t pattern = p.Life < 20 ? Round((1 - life / 30) * 4) + 5 : Round((1 - (life - 20) / 10) * 5);
      const float scale = 1 + (1 - life / 30);
      s = {imgRocketTail, pattern, p.Life < 20 ? fxSrcColor : fxAddColor, kWhite, scale, scale, 0.5f, 0.5f, t.T50};
      break;
    }
    case 8:
      s = {imgBulletHit2, 0, fxAddAlpha, GreyColor(life / 18), 0.6f, 0.6f, 0.5f, 0.5f, 0, 1};
      break;
    case 9:
      s = {imgShotgunShell, 0, fxSrcColor, GreyColor(l40 / 40), 0.45f, 0.45f, 0.5f, 0.5f, spin};
      break;
    case 10: {
      const float scale = 0.45f + 0.85f * (1 - life / 40);
      s = {imgWave, 0, fxAddColor, GreyColor(l40 / 40), scale, scale};
      break;
    }
    case 11:
      s = {imgHole, 0, fxInvMultiply, GreyColor(float(std::min(200, p.Life)) / 200)};
      break;
    case 12:
      s = {imgGore, 0, fxBlend | fxModulateAlpha, WithAlpha(double(std::min(400, p.Life)) * 200 / 400, kWhite), 0.6f,
           0.6f};
      break;
    case 13:
      s = {imgBowels3, 0, fxBlend | fxModulateAlpha, WithAlpha(double(std::min(400, p.Life)) / 400 * 200, 0x80), 0.8f,
           1.2f, 0.5f, 1, 0, -1};
      break;
    case 14:
      Beam(r, p);
      return;
    case 15:
      BigBlast(r, p, t);
      return;
    case 16:
      s = {imgBigHole, 0, fxInvMultiply, GreyColor(float(std::min(200, p.Life)) / 200)};
      break;
    case 17:
    case 18:
    case 19: {
      static constexpr float kWidth[3] = {0.7f, 0.8f, 0.9f}, kLength[3] = {1.9f, 1.8f, 1.7f};
      const int k = p.Kind - 17;
      s = {imgDebris1 + k, 0, fxAddAlpha | fxModulateAlpha, WithAlpha(double(p.Life) * 255 / 22, uint32_t(p.Colour)),
           kWidth[k], life / 22 * kLength[k], 0.5f, 0, 0, 1};
      break;
    }
    case 20: {
      const float scale = 0.3f + 0.65f * (1 - life / 40);
      s = {imgWave, 0, fxAddColor, GreyColor(l40 / 40), scale, scale};
      break;
    }
    case 21:
      s = {imgBulletHole, 0, fxBlend | fxModulateAlpha,
           WithAlpha(double(std::min(200, p.Life)) / 200 * 255, kWhite), 0.5f, 0.5f};
      break;
    case 22:
      s = {imgBowels3, 0, fxBlend | fxModulateAlpha, WithAlpha(l20 / 20 * 140, kWhite), 0.8f, -0.7f, 0.5f, 1, 0, -1};
      break;
    case 23: {
      const float scale = 0.6f + 0.4f * (1 - l20 / 20);
      s = {imgSmoke, 0, fxAdd, GreyColor(l20 / 20), scale, scale, 0.5f, 1, 0, -1};
      break;
    }
    case 24:
      s = {imgSmoke, 0, fxAdd, GreyColor(l20 * 0.6f / 20), 0.05f + 0.35f * (1 - l20 / 20), 1, 0.5f, 1, 0, -1};
      break;
    case 25:
    case 26:
      s = {p.Kind == 25 ? imgGlowRed : imgGlowBlue, 0, fxAddAlpha, GreyColor(life / 4 * 0.25f), 0.5f, 0.5f, 0.5f, 0.5f,
           0, 1};
      break;
    default:
      return;
  }
  Draw(r, p.X, p.Y, s, &p);
}

void DrawFlag(TRenderer& r, const TFlag& flag) {
  const TView view = r.View();
  const bool red = flag.Team == 0;
  // Cloth from its bright to its dark colour; colours 0x00BBGGRR.
  const uint32_t bright = red ? 0x0000FFu : 0xFF8000u, dark = red ? 0x000080u : 0x804000u;
  constexpr uint32_t pole = 0x004080u, black = 0;
  const float fx = float(flag.X), fy = float(flag.Y), ox = flag.ClothX, oy = flag.ClothY;
  auto at = [&](float x, float y) { return TFloatPoint{view.X(x), view.Y(y)}; };

  r.Graph.FillRect({view.X(fx - 2), view.Y(fy - 2), view.X(fx + 2), view.Y(fy + 2)}, pole, pole, fxNone);
  r.Graph.GradientQuad(nullptr, at(fx - 2, fy), at(fx + 2, fy), at(fx + 2 + ox, fy + oy), at(fx - 2 + ox, fy + oy),
                       black, pole, fxNone);
  r.Graph.GradientQuad(nullptr, at(fx, fy - 2), at(fx, fy + 2), at(fx + ox, fy + 2 + oy), at(fx + ox, fy - 2 + oy),
                       black, pole, fxNone);

  const double t = double(r.GetTickCount());
  const float s = FastSinDeg(135), c = FastCosDeg(135);
  const float ix = fx + ox / 2, iy = fy + oy / 2;  // the cloth's inner edge starts halfway out
  const float ex = fx + ox, ey = fy + oy;
  for (int32_t n = 7; n >= 0; --n) {
    const float a = float(std::fmod(t / 2 + 51.0 * n, 360.0)), b = float(std::fmod(t / 2 + 51.0 * (n + 1), 360.0));
    const float k = float(n) / 8, k1 = float(n + 1) / 8;
    const float in0 = 3 * k * FastCosDeg(a), in1 = 3 * k1 * FastCosDeg(b);
    const float out1 = 4 * k1 * FastSinDeg(b), out0 = 4 * k * FastSinDeg(a);
    const float d0 = 3.0f * float(n), d1 = 3.0f * float(n + 1), e1 = 4.0f * float(n + 1), e0 = 4.0f * float(n);
    r.Graph.GradientQuad(nullptr, at(ix + d0 * s + in0, iy + d0 * c + in0), at(ix + d1 * s + in1, iy + d1 * c + in1),
                         at(ex + e1 * s + out1, ey + e1 * c + out1), at(ex + e0 * s + out0, ey + e0 * c + out0),
                         bright, dark, fxNone);
  }
}
