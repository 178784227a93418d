#include "render/Terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Numbers.h"
#include "render/ImageBank.h"
#include "render/Renderer.h"
#include "render/Sprites.h"

namespace {

constexpr int32_t kCell = 32;
constexpr float kWorld = 4096;
constexpr float kBand = 140;

int32_t Mod(int32_t v, int32_t n) {
  const int32_t m = v % n;
  return m < 0 ? m + n : m;
}

// Detail 0 and 1: the whole world in one texture, only its visible part shown.
void DrawFlatTerrain(TRenderer& r) {
  const TMatchState& m = r.World.Match;
  auto pass = [&](TPatternImage* image, float span, uint32_t flags) {
    if (!image || !r.Graph.SetPatternTexture(image, 0, 0)) return;
    const float u0 = m.CameraX / m.ZoomX / span, v0 = m.CameraY / m.ZoomY / span;
    const float u1 = u0 + 640 / m.Zoom / span, v1 = v0 + 480 / m.Zoom / span;
    TVertex v[4];
    MakeVertex(0x00FFFFFF, v[0], 0, 0, u0, v0);
    MakeVertex(0x00FFFFFF, v[1], 640, 0, u1, v0);
    MakeVertex(0x00FFFFFF, v[2], 640, 480, u1, v1);
    MakeVertex(0x00FFFFFF, v[3], 0, 480, u0, v1);
    r.Graph.VertexQuad(v, r.ScaleX(), r.ScaleY(), 0, 0, flags);
  };
  pass(r.Assets.Image(imgTerrain), kWorld, fxNone);
  // The detail texture repeats every 256 world pixels over the base colours.
  if (r.DetailLevel == 1) pass(r.Assets.Image(imgTerrainDetail), 256, fxMultiply);
}

// Detail 2: a quad per cell; corners take the data of the cell up and left of
// their grid point, so neighbouring quads share their corner colours.
void DrawCellTerrain(TRenderer& r) {
  r.WaterQuadQueue.clear();
  const TWorld& w = r.World;
  const TMatchState& m = w.Match;
  const float t100 = float(double(r.GetTickCount()) / 100.0);
  const int32_t waterFrame = Mod(Trunc(t100 * 2.25f), kWaterFrames);
  const int32_t groundFrame = Mod(Trunc(t100 * 2.0f), 12);
  const TWaterFrame* ripple =
      w.WaterFrames.empty() ? nullptr : &w.WaterFrames[size_t(waterFrame) % w.WaterFrames.size()];

  const int32_t i0 = std::max(r.CameraCellX - 2, 0), i1 = std::min(r.CameraCellX + m.ViewCellsX, 127);
  const int32_t j0 = std::max(r.CameraCellY - 2, 0), j1 = std::min(r.CameraCellY + m.ViewCellsY, 127);
  TPatternImage* land = r.Assets.Image(imgTerrain);

  // Grid point offsets of the corners: top-left, top-right, bottom-right, bottom-left.
  static constexpr int32_t kDx[4] = {0, 1, 1, 0}, kDy[4] = {0, 0, 1, 1};
  for (int32_t i = i0; i <= i1; ++i)
    for (int32_t j = j0; j <= j1; ++j) {
      std::array<TFloatPoint, 4> corners, offsets;
      std::array<uint32_t, 4> colors;
      std::array<int32_t, 4> depths;
      bool wet = false;
      for (int k = 0; k < 4; ++k) {
        const int32_t a = i + kDx[k], b = j + kDy[k];
        const int32_t cx = std::max(a - 1, 0), cy = std::max(b - 1, 0);
        const TMapCell& cell = w.Map.MapGrid[size_t(cx)][size_t(cy)];
        float h = 0;
        if (cell.Water && ripple) h = float((*ripple)[size_t((cx % 16) * kWaterFrameSide + cy % 16)]) / 128.0f * 8.0f;
        corners[size_t(k)] = {float(a * kCell) * m.ZoomX - m.CameraX, float(b * kCell) * m.ZoomY - m.CameraY};
        offsets[size_t(k)] = {-2 * h * m.ZoomX, -2 * h * m.ZoomY};
        colors[size_t(k)] = ColorSub(uint32_t(cell.Color), GreyColor(std::fabs(h) / 64));
        depths[size_t(k)] = cell.Depth;
        wet = wet || cell.Depth > 0;
      }
      if (wet) {
        DrawWaterQuad(r, corners, offsets, colors, depths, Mod(j, 8) * 96 + groundFrame * 8 + Mod(i, 8), 0, 0, 1, 1);
      } else if (land) {
        r.Graph.PatternQuad4Col(land, corners[0], corners[1], corners[2], corners[3], colors[0], colors[1],
                                colors[2], colors[3], Mod(j, 8) * 8 + Mod(i, 8), fxNone, true, 0, 0, 1, 1);
      }
    }
}

}  // namespace

void DrawTerrain(TRenderer& r) {
  if (r.DetailLevel >= 2)
    DrawCellTerrain(r);
  else
    DrawFlatTerrain(r);
}

void DrawWaterQuad(TRenderer& r, const std::array<TFloatPoint, 4>& corners, const std::array<TFloatPoint, 4>& ripple,
                   const std::array<uint32_t, 4>& colors, const std::array<int32_t, 4>& depths, int32_t pattern,
                   float u0, float v0, float u1, float v1) {
  std::array<uint32_t, 4> tinted;
  TWaterQuad q;
  for (size_t k = 0; k < 4; ++k) {
    // A depth beyond the byte (a hand-made map) counts as the deepest.
    const int32_t d = std::clamp(depths[k], 0, 255);
    const double f = d / 255.0;
    uint32_t c = 0;
    for (int ch = 0; ch < 3; ++ch) {
      const double src = double((colors[k] >> (8 * ch)) & 0xFF), water = double((kWaterColor >> (8 * ch)) & 0xFF);
      c |= uint32_t(std::clamp(Trunc(src * (1 - f) + water * f), 0, 255)) << (8 * ch);
    }
    tinted[k] = c;
    q.Corners[k] = {corners[k].X, corners[k].Y, ripple[k].X, ripple[k].Y};
    q.Alpha[k] = uint8_t(d >> 1);
  }
  r.WaterQuadQueue.push_back(q);
  if (TPatternImage* ground = r.Assets.GroundAnim())
    r.Graph.PatternQuad4Col(ground, corners[0], corners[1], corners[2], corners[3], tinted[0], tinted[1], tinted[2],
                            tinted[3], pattern, fxNone, true, u0, v0, u1, v1);
}

void DrawSkyReflection(TRenderer& r) {
  if (r.WaterQuadQueue.empty()) return;
  const TWaterQuad q = r.WaterQuadQueue.back();
  r.WaterQuadQueue.pop_back();
  TPatternImage* sky = r.Assets.Sky();
  if (!sky) return;
  const TWorld& w = r.World;
  const float s = w.Map.SkyCamSensit;
  const float k = 1 - s + s * w.Match.Zoom;
  const float sw = float(r.Graph.Width()) * k, sh = float(r.Graph.Height()) * k;
  if (!(sw != 0 && sh != 0)) return;
  const auto& c = q.Corners;
  const float u0 = c[0].X / sw + w.Match.SkyOffsetX, v0 = c[0].Y / sh + w.Match.SkyOffsetY;
  const float u1 = c[2].X / sw + w.Match.SkyOffsetX, v1 = c[2].Y / sh + w.Match.SkyOffsetY;
  auto at = [&](size_t i) { return TFloatPoint{c[i].X + c[i].DX, c[i].Y + c[i].DY}; };
  auto tint = [&](size_t i) { return uint32_t(q.Alpha[i]) << 24 | 0xFFFFFFu; };
  r.Graph.PatternQuad4Col(sky, at(0), at(1), at(2), at(3), tint(0), tint(1), tint(2), tint(3), 0,
                          fxBlend | fxModulateAlpha, true, u0, v0, u1, v1);
}

void DrawWorldBorder(TRenderer& r) {
  const TMatchState& m = r.World.Match;
  r.Graph.SetPatternTexture(nullptr, 0, 0);
  // Black, opaque outside the world and clear on its edge.
  auto quad = [&](float x0, float y0, float x1, float y1) {
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    TVertex v[4];
    for (int k = 0; k < 4; ++k) {
      const bool outside = xs[k] < 0 || xs[k] > kWorld || ys[k] < 0 || ys[k] > kWorld;
      MakeVertex(outside ? 0xFF000000u : 0u, v[k], xs[k], ys[k], 0, 0);
    }
    r.Graph.VertexQuad(v, m.ZoomX, m.ZoomY, -m.CameraX, -m.CameraY, fxBlend | fxModulateAlpha);
  };
  const float lo = -kBand, hi = kWorld + kBand;
  quad(lo, lo, 0, 0);
  quad(kWorld, lo, hi, 0);
  quad(kWorld, kWorld, hi, hi);
  quad(lo, kWorld, 0, hi);
  quad(lo, 0, 0, kWorld);
  quad(kWorld, 0, hi, kWorld);
  quad(0, lo, kWorld, 0);
  quad(0, kWorld, kWorld, hi);

  const float left = lo * m.ZoomX - m.CameraX, right = hi * m.ZoomX - m.CameraX;
  const float top = lo * m.ZoomY - m.CameraY, bottom = hi * m.ZoomY - m.CameraY;
  const float sw = float(r.Graph.Width()), sh = float(r.Graph.Height());
  constexpr uint32_t black = 0xFF000000u;
  r.Graph.FillRect({0, 0, left + 1, sh}, black, black, fxNone);
  r.Graph.FillRect({right - 1, 0, sw, sh}, black, black, fxNone);
  r.Graph.FillRect({left, 0, right, top + 1}, black, black, fxNone);
  r.Graph.FillRect({left, bottom - 1, right, sh}, black, black, fxNone);
}

TPatternImage* CrosshairImage(const TRenderer& r, int32_t weapon) {
  static constexpr int32_t kCross[10] = {imgCrossHarpoon, imgCrossMDP4,       imgCrossSMG, imgCrossSPA,
                                         imgCrossGlock,   imgCrossSAT,        imgCrossAK,  imgCrossDeathmaker,
                                         imgCrossHMG,     imgCrossGauss};
  if (weapon < 0 || weapon > 9) return nullptr;
  return r.Assets.Image(kCross[weapon]);
}

std::string ZeroPad(int32_t width, int32_t number) {
  std::string s = std::to_string(number);
  if (width > 0 && s.size() < size_t(width)) s.insert(0, size_t(width) - s.size(), '0');
  return s;
}
