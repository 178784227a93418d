#include "render/Frame.h"

#include <algorithm>
#include <cmath>

#include "media/QuadD3D.h"
#include "platform/base/Numbers.h"
#include "render/Colors.h"
#include "render/FrameParts.h"
#include "render/ImageBank.h"
#include "render/ObjectDraw.h"
#include "render/PlayerDraw.h"
#include "render/Renderer.h"
#include "render/Sprites.h"
#include "render/Terrain.h"
#include "world/Geometry.h"
#include "world/World.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kRedTeam = 0x000000FF;   // RGB(255, 0, 0)
constexpr uint32_t kBlueTeam = 0x00FF8000;  // RGB(0, 128, 255)

uint32_t WithAlpha(int32_t alpha, uint32_t colour) {
  return uint32_t(std::clamp(alpha, 0, 255)) << 24 | (colour & 0xFFFFFFu);
}

// The clock's phase T / per x k in degrees, wrapped in double precision so
// that a clock of weeks still turns smoothly.
float Phase(uint32_t t, double per, double k) { return float(std::fmod(double(t) / per * k, 360.0)); }

// A sprite as the frame draws most of them: pattern 0, fxBlend, white,
// centred, upright, at its own size.
struct Sprite {
  float Angle = 0;
  float ScaleX = 1, ScaleY = 1;
  float PivotX = 0.5f, PivotY = 0.5f;
  uint32_t Colour = kWhite;
  uint32_t Flags = fxBlend;
  int32_t Pattern = 0;
};

void Put(TRenderer& r, int32_t image, float x, float y, const Sprite& s = {}) {
  DrawSpriteRotatedPattern(r, r.Assets.Image(image), s.Pattern, x, y, s.Angle, s.PivotX, s.PivotY, s.ScaleX,
                           s.ScaleY, s.Colour, s.Flags);
}

// The pickup picture of weapon kind 1..9; -1 for any other kind.
int32_t PickupImage(int32_t kind) {
  static constexpr int32_t kPickup[9] = {imgPickupMDP4, imgPickupSMG,        imgPickupSPA,
                                         imgPickupGlock, imgPickupSAT,       imgPickupAK,
                                         imgPickupDeathmaker, imgPickupHMG, imgPickupGauss};
  return kind >= 1 && kind <= 9 ? kPickup[kind - 1] : -1;
}

// The cells a layer visits: the camera cell less `margin` up to the far
// edge of the view plus `margin`, inside the map.
struct CellRange {
  int32_t I0, I1, J0, J1;
};
CellRange Cells(const TFrame& f, int32_t margin) {
  const int32_t last = kMapCells - 1;
  return {std::max(f.r.CameraCellX - margin, 0), std::min(f.r.CameraCellX + f.m.ViewCellsX + margin, last),
          std::max(f.r.CameraCellY - margin, 0), std::min(f.r.CameraCellY + f.m.ViewCellsY + margin, last)};
}

// An object's placed box (its mesh extremes times its scale at its
// position) on the screen.
bool ObjectOnScreen(const TFrame& f, const T3DObject& o) {
  const double s = o.Scale, zx = f.m.ZoomX, zy = f.m.ZoomY, cx = f.m.CameraX, cy = f.m.CameraY;
  return (o.MinX * s + o.PosX) * zx - cx < f.ViewW && (o.MaxX * s + o.PosX) * zx - cx > 0 &&
         (o.MinY * s + o.PosY) * zy - cy < f.ViewH && (o.MaxY * s + o.PosY) * zy - cy > 0;
}

void DrawObjects(TFrame& f, const std::vector<int32_t>& list) {
  const auto& objects = f.w.Map.WorldObjects;
  for (int32_t index : list) {
    if (index < 0 || size_t(index) >= objects.size()) continue;
    const T3DObject& o = objects[size_t(index)];
    if (ObjectOnScreen(f, o)) DrawObject3D(f.r, o, o.PosX, o.PosY, o.Scale);
  }
}

void DrawFlagBases(TFrame& f) {
  if (f.w.GameType != 2 && f.Local) return;
  const auto& b = f.w.Map.FlagBases;
  Put(f.r, imgBaseRed, float(b[0]), float(b[1]));
  Put(f.r, imgBaseBlue, float(b[2]), float(b[3]));
}

void DrawPowerUps(TFrame& f) {
  for (const TPowerUpSlot& p : f.w.Map.PowerUps) {
    if (p.Type < 0 || p.Type > 6) continue;
    const float x = float(p.X), y = float(p.Y);
    Put(f.r, imgPowerUpPad, x, y);
    if (!p.Present) continue;
    if (p.Type == 0) {
      Put(f.r, imgMedKit, x, y);
    } else {
      Sprite half;
      half.ScaleX = half.ScaleY = 0.5f;
      Put(f.r, PickupImage(p.Type), x, y, half);
    }
  }
}

void DrawParticles(TFrame& f, bool late) {
  for (const TParticle& p : f.m.Particles)
    if ((p.Late != 0) == late) DrawParticle(f.r, p);
}

void DrawDroppedItems(TFrame& f) {
  for (const TDroppedItem& d : f.m.DroppedItems) {
    const int32_t image = PickupImage(d.Kind);
    if (image < 0) continue;
    Sprite s;
    // Wrapped in integers first: an id from the network may be anything.
    s.Angle = float(int64_t(d.Id) * 20 % 360);
    s.ScaleX = s.ScaleY = 0.5f;
    Put(f.r, image, float(d.X), float(d.Y), s);
  }
}

void DrawGroundDecorations(TFrame& f) {
  const CellRange c = Cells(f, 2);
  const TView view = f.r.View();
  TPatternImage* grass = f.r.Assets.Image(img3DGrass);
  auto at = [&](float x, float y) { return TFloatPoint{view.X(x), view.Y(y)}; };
  for (int32_t i = c.I0; i <= c.I1; ++i)
    for (int32_t j = c.J0; j <= c.J1; ++j) {
      const TMapCell& cell = f.w.Map.MapGrid[size_t(i)][size_t(j)];
      const float fi = float(i), fj = float(j);
      if (cell.WaveAngle >= 0) {
        const float s = FastSinDeg(f.T3 + fi * 1.33f - fj * 1.2f);
        const float x = fi * 32 + 8, y = fj * 32 + 8;
        Sprite a;
        a.Angle = float(cell.WaveAngle);
        a.Flags = fxMirror | fxModulateAlpha | fxBlend;
        a.Colour = WithAlpha(Trunc(std::max((s + 1) / 2, 0.0f) * 255), kWhite);
        a.ScaleX = 1.4f;
        a.ScaleY = 1.3f + 0.2f * s;
        a.PivotY = 0.5f - 0.2f * s;
        Put(f.r, imgWaves, x, y, a);
        Sprite b = a;
        b.Flags = fxModulateAlpha | fxBlend;
        b.Colour = WithAlpha(Trunc(std::max((1 - s) / 2, 0.0f) * 255), kWhite);
        b.ScaleY = 1.3f - 0.2f * s;
        b.PivotY = 0.5f + 0.2f * s;
        Put(f.r, imgWaves, x, y, b);
      }
      if (cell.Vegetation == 3 && grass) {
        const float x = fi * 32, y = fj * 32;
        const float a = f.T5 * 2 + fi * 113 - fj * 101.3f;
        const float sw = FastSinDeg(a), cw = FastCosDeg(a), sj = FastSinDeg(float((i + j) * 1560 % 360));
        f.r.Graph.PatternQuadWhite(grass, at(x - 12 + 5 * sw, y - 54 + 5 * cw), at(x + 44 + 5 * sw, y + 2 + 5 * cw),
                                   at(x + 44 + 9 * sj, y + 44 + 9 * sj), at(x - 12 - 9 * sj, y - 12 - 9 * sj), 0,
                                   fxBlend);
        f.r.Graph.PatternQuadWhite(grass, at(x + 44 - 5 * sw, y - 54 + 5 * cw), at(x - 12 + 6 * sw, y + 2 + 5 * cw),
                                   at(x - 12 + 9 * sj, y + 44 + 9 * sj), at(x + 44 - 9 * sj, y - 12 - 9 * sj), 0,
                                   fxBlend);
      }
    }
}

void DrawPlayers(TFrame& f) {
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    const TPlayer& p = f.m.Players[size_t(slot)];
    if (!p.Absent) DrawPlayer(f.r, p, slot == f.LocalSlot);
  }
}

void DrawFlags(TFrame& f) {
  if (f.w.GameType != 2) return;
  DrawFlag(f.r, f.m.Flags[0]);
  DrawFlag(f.r, f.m.Flags[1]);
}

void DrawProjectiles(TFrame& f) {
  for (const auto& shots : f.m.Projectiles)
    for (const TProjectile& p : shots) DrawProjectile(f.r, p);
}

void DrawPlantShadows(TFrame& f) {
  const CellRange c = Cells(f, 7);
  Sprite s;
  s.Flags = fxInvMultiply;
  s.Colour = 180 | 180 << 8 | 180 << 16;
  for (int32_t i = c.I0; i <= c.I1; ++i)
    for (int32_t j = c.J0; j <= c.J1; ++j) {
      const int32_t kind = f.w.Map.MapGrid[size_t(i)][size_t(j)].Vegetation;
      if (kind != 1 && kind != 2) continue;
      const float q = FastSinDeg(float((i * 13 + j * 13) % 360));
      const float fi = float(i), fj = float(j);
      if (kind == 1) {
        s.ScaleX = s.ScaleY = std::fabs(0.4f * q) + 0.6f;
        Put(f.r, imgPalmShadow, fi * 32 + 32, fj * 32 + 32, s);
      } else {
        s.ScaleX = s.ScaleY = std::fabs(0.4f * q) + 1;
        Put(f.r, imgTreeShadow, fi * 32 + 60, fj * 32 + 60, s);
      }
    }
}

void DrawPlantCrowns(TFrame& f) {
  struct Part {
    int32_t Image;
    float Dx, Dy;  // times e and f
    float Angle, PerP;
    float GrowX, GrowY;  // added to n
  };
  static constexpr Part kPalm[3] = {{imgPalmB, 2, 1, 0, -2.5f, 0.8f, 0.8f},
                                    {imgPalmB, 4, 2, 10, -2.5f, 0.6f, 0.8f},
                                    {imgPalmA, 6, 3, 20, -2.5f, 0.8f, 0.8f}};
  static constexpr Part kTree[3] = {{imgTreeB, 2, 1, 0, -2.5f, 1.2f, 1.2f},
                                    {imgTreeB, 4, 2, 10, -1, 1, 1},
                                    {imgTreeA, 6, 3, 20, -1.5f, 1.8f, 1.8f}};
  const CellRange c = Cells(f, 7);
  const bool sway = f.DetailLevel >= 2;
  for (int32_t i = c.I0; i <= c.I1; ++i)
    for (int32_t j = c.J0; j <= c.J1; ++j) {
      const int32_t kind = f.w.Map.MapGrid[size_t(i)][size_t(j)].Vegetation;
      if (kind != 1 && kind != 2) continue;
      const float fi = float(i), fj = float(j);
      float e = 0.23f, fc = -0.11f, p = 0.9f, n = 0.2f;
      if (sway) {
        const float a = fi * 113 + f.T5 - fj * 101.3f;
        e = FastSinDeg(a);
        fc = FastCosDeg(a);
        n = std::fabs(0.2f * FastSinDeg(float((i * 13 + j * 13) % 360)));
        p = FastCosDeg(f.T3 + fi * 113 - fj * 101.3f);
      }
      const float x = fi * 32 + 8, y = fj * 32 + 8;
      for (const Part& part : kind == 1 ? kPalm : kTree) {
        Sprite s;
        s.Angle = part.Angle + part.PerP * p;
        s.ScaleX = n + part.GrowX;
        s.ScaleY = n + part.GrowY;
        Put(f.r, part.Image, x + part.Dx * e, y + part.Dy * fc, s);
      }
    }
}

void DrawRain(TFrame& f) {
  TQuadGraph& g = f.r.Graph;
  for (const TRainDrop& d : f.m.RainDrops) {
    const float z = d.Fall, z0 = d.Fall + 0.9f;
    // A depth of 0, or the two ends on either side of it, would divide by
    // zero or mirror the streak across the screen.
    if (!(z < 0 && z0 < 0) && !(z > 0 && z0 > 0)) continue;
    const float a = PointAngle(320, 240, d.X + 320, d.Y + 240) - 90;
    const float ex = FastSinDeg(a) * 20, ey = FastCosDeg(a) * 20;
    auto at = [&](float x, float y, float depth) {
      return TFloatPoint{(x / depth + 320) * f.ScaleX, (y / depth + 240) * f.ScaleY};
    };
    g.GradientQuad(nullptr, at(d.EndX - ex, d.EndY - ey, z0), at(d.EndX + ex, d.EndY + ey, z0),
                   at(d.X + ex, d.Y + ey, z), at(d.X - ex, d.Y - ey, z), 0, 0x808080, fxAdd);
  }
}

TRect ViewRect(const TFrame& f) { return {0, 0, Trunc(f.ViewW), Trunc(f.ViewH)}; }
TFloatRect ViewFloatRect(const TFrame& f) { return {0, 0, f.ViewW, f.ViewH}; }

void DrawStorm(TFrame& f) {
  if (!f.w.Map.Storm) return;
  TQuadGraph& g = f.r.Graph;
  if (TPatternImage* fog = f.r.Assets.Image(imgRainFog))
    g.StretchPattern(fog, ViewRect(f), 230 | 230 << 8 | 230 << 16, 0, fxSrcColor);
  const int32_t flash = f.m.FlashBrightness, offset = f.m.FlashOffset;
  if (flash > 0 && offset >= 0 && offset <= 3)
    if (TPatternImage* lightning = f.r.Assets.Image(imgLightning))
      g.StretchPattern(lightning, ViewRect(f), GreyColor(std::min(float(flash) / 20, 1.0f)), offset, fxAddColor);
}

void DrawVision(TFrame& f) {
  if (!f.Local) return;
  const TPlayer& me = *f.Local;
  if (!f.m.NoctoOn && me.Regeneration <= 0) return;
  TQuadGraph& g = f.r.Graph;
  if (me.Regeneration != 0) {
    g.FillRect(ViewFloatRect(f), 100, 100, fxAdd);
    return;
  }
  g.FillRect(ViewFloatRect(f), 0x00FF00, 0x00FF00, fxMultiply);
  if (TPatternImage* noise = f.r.Assets.Image(imgNoise))
    g.StretchPatternWhite(noise, ViewRect(f), int32_t(f.T & 3), fxMultiply);
  const float drift = float(f.T % 50) / 50 * f.m.ZoomY * 5;
  const uint32_t scan = 20 | 20 << 8 | 20 << 16;
  for (int32_t j = 0; j < 96; ++j) {
    const float top = f.ScaleY * 5 * float(j) - f.ScaleY * 5 + drift;
    g.FillRect({0, top, 640 * f.ScaleX, top + 3 * f.ScaleY}, 0, scan, fxAdd);
  }
  const double breathe = SinDeg(double(f.T) / 10) * 0.1 + 0.35;
  const float bob = float(SinDeg(double(f.w.GameClock()) * 300));
  for (const TPlayer& p : f.m.Players) {
    if (p.Absent || p.Dead) continue;
    const float moving = float(p.Moving);
    Sprite s;
    s.Angle = p.AimAngle;
    s.Flags = fxAddAlpha;
    s.Colour = GreyColor(float(breathe));
    s.ScaleX = 0.8f;
    s.ScaleY = 0.8f + 0.00625f * moving * bob;
    s.PivotY = 0.5f - 0.0125f * moving * bob;
    Put(f.r, imgNokto, p.X, p.Y, s);
  }
}

void DrawDarkness(TFrame& f) {
  TQuadGraph& g = f.r.Graph;
  const bool nocto = f.m.NoctoOn;
  if (uint32_t(f.w.Map.AmbientColor) != 0xFFFFFF) {
    if (TPatternImage* light = f.r.Assets.LightMap())
      g.StretchPatternWhite(light, ViewRect(f), 0, nocto ? fxAdd : fxMultiply);
  } else if (nocto) {
    g.FillRect(ViewFloatRect(f), 0xFFFFFF, 0xFFFFFF, fxAdd);
  }
}

void DrawDroppedFlagGlows(TFrame& f) {
  if (f.w.GameType != 2) return;
  Sprite s;
  s.Angle = f.w.GameClock() * 10;
  s.ScaleX = s.ScaleY = 0.5f;
  s.Flags = fxModulateAlpha | fxBlend;
  for (const TFlag& flag : f.m.Flags) {
    s.Colour = WithAlpha(0x64, flag.Team == 0 ? kRedTeam : kBlueTeam);
    Put(f.r, imgFlagDropped, float(flag.X), float(flag.Y), s);
  }
}

uint32_t TeamColour(int32_t team) { return team == 0 ? kRedTeam : kBlueTeam; }

void DrawTeamMates(TFrame& f) {
  if (f.w.GameType == 0 || !f.Local) return;
  const int32_t team = f.Local->Team;
  if (team != 0 && team != 1) return;
  Sprite s;
  s.Flags = fxModulateAlpha | fxBlend;
  s.Colour = WithAlpha(Trunc(FastSinDeg(f.w.GameClock() * 100) * 30 + 160), TeamColour(team));
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    const TPlayer& p = f.m.Players[size_t(slot)];
    if (slot == f.LocalSlot || p.Absent || p.Dead || p.Team != team) continue;
    Put(f.r, imgLocalPlayer, p.X, p.Y, s);
  }
}

void DrawChatBubbles(TFrame& f) {
  // In a local game the byte is the bots' fire decision, never a typing flag.
  if (f.w.LocalGame) return;
  TPatternImage* bubble = f.r.Assets.Image(imgSayMode);
  for (const TPlayer& p : f.m.Players) {
    if (p.Absent || p.Dead || !p.BotFire) continue;
    DrawSpriteRotated(f.r, bubble, 0, p.X, p.Y, 0, 0.5f, 1, 0.3f, 0.3f, fxModulateAlpha | fxBlend);
  }
}

void DrawOwnMarker(TFrame& f) {
  if (!f.Local || f.Local->Dead || f.Local->Absent) return;
  const TPlayer& me = *f.Local;
  const int32_t alpha = Trunc(FastSinDeg(f.w.GameClock() * 100) * 30 + 60);
  Sprite s;
  s.Flags = fxModulateAlpha | fxBlend;
  if (f.w.GameType != 0 && (me.Team == 0 || me.Team == 1)) {
    s.Colour = WithAlpha(alpha, kWhite);
    Put(f.r, imgLocalPlayer, me.X, me.Y, s);
    s.Colour = WithAlpha(alpha, TeamColour(me.Team));
  } else {
    s.Colour = WithAlpha(alpha, 0x00FFFF);
  }
  Put(f.r, imgLocalPlayer, me.X, me.Y, s);
}

}  // namespace

TFrameResult RenderFrame(TRenderer& r, const TFrameInput& input) {
  const TWorld& w = r.World;
  const TMatchState& m = w.Match;
  TFrontEnd& front = *w.Services.FrontEnd;
  TFrame f{r, w, m, input};
  if (m.LocalSlot >= 0 && m.LocalSlot < kMaxPlayers) {
    f.LocalSlot = m.LocalSlot;
    f.Local = &m.Players[size_t(m.LocalSlot)];
  }

  // Set-up.
  f.U = std::isfinite(input.UiScale) && input.UiScale > 0 ? input.UiScale : 1.0f;
  r.UiScale = f.U;
  if (r.Assets.PFont) r.Assets.PFont->SetScale(Trunc(f.U * 256));
  f.DetailLevel = std::clamp(front.DetailLevel(), 0, 2);
  r.DetailLevel = f.DetailLevel;
  f.MenuOpen = front.InGameMenuOpen();
  f.ChatOpen = front.ChatOpen();
  f.PlayerName = front.PlayerName();
  f.C = f.Local ? float(f.Local->Spread) / 100 * 0.4f + 0.4f : 0.4f;
  r.UpdateCameraCells();
  f.ViewW = float(r.Graph.Width());
  f.ViewH = float(r.Graph.Height());
  f.ScaleX = r.ScaleX();
  f.ScaleY = r.ScaleY();
  f.T = r.GetTickCount();
  f.T5 = Phase(f.T, 100, 5);
  f.T3 = Phase(f.T, 100, 3);
  if (f.Local) {
    f.AimX = f.Local->AimX;
    f.AimY = f.Local->AimY;
  }

  // The world, back to front.
  DrawTerrain(r);
  DrawObjects(f, w.Map.BackObjects);
  DrawFlagBases(f);
  DrawPowerUps(f);
  DrawParticles(f, false);
  DrawDroppedItems(f);
  DrawGroundDecorations(f);
  while (!r.WaterQuadQueue.empty()) DrawSkyReflection(r);
  DrawObjects(f, w.Map.MidObjects);
  DrawPlayers(f);
  DrawFlags(f);
  DrawProjectiles(f);
  DrawPlantShadows(f);
  DrawParticles(f, true);
  DrawObjects(f, w.Map.FrontObjects);
  DrawPlantCrowns(f);
  DrawWorldBorder(r);

  // Over the world.
  DrawRain(f);
  DrawStorm(f);
  DrawVision(f);
  DrawDarkness(f);
  DrawDroppedFlagGlows(f);
  DrawTeamMates(f);
  DrawChatBubbles(f);
  DrawOwnMarker(f);

  DrawHud(f);
  return f.Result;
}
