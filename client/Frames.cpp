#include "client/Frames.h"

#include <algorithm>
#include <cmath>

#include "client/Client.h"
#include "media/BitmapFont.h"
#include "media/QuadD3D.h"
#include "platform/base/Numbers.h"
#include "render/ImageBank.h"
#include "render/ObjectDraw.h"
#include "render/PlayerDraw.h"
#include "render/Renderer.h"
#include "render/Sprites.h"
#include "render/Terrain.h"
#include "world/Geometry.h"
#include "world/Letters.h"

void DrawPatternFrames(TQuadGraph& graph, TPatternImage* image, int32_t columns, int32_t x, int32_t y, uint32_t alpha) {
  if (!image || !image->Loaded() || columns < 1) return;
  const uint32_t colour = (alpha & 0xFF) << 24 | 0xFFFFFF;
  for (int32_t i = 0; i < image->PatternCount(); ++i)
    graph.DrawPattern(image, x + (i % columns) * image->PatternWidth(), y + (i / columns) * image->PatternHeight(),
                      colour, i, fxModulateAlpha | fxBlend);
}

void DrawLoadingFrame(TClient& c, const std::string& mapName) {
  TQuadGraph* g = c.Graph;
  if (!g || !g->Initialized()) return;
  const float w = float(g->Width()), h = float(g->Height());
  g->Clear(0);
  g->BeginScene();
  DrawPatternFrames(*g, &c.Assets.WindowBack[0], c.Assets.WindowBackColumns, 0, 0, 255);
  g->FillRect({0, 0, w, h}, 0xFFFFFF, 0xFF0000, fxMultiply);
  if (TBitmapFont* font = c.Assets.Render.BigFont) {
    const std::string text = FoldPolishLetters(c.LangText[79]) + " " + mapName + "...";
    const int32_t x = Trunc(w / 2 - float(font->TextWidth(text)) / 2);
    const int32_t y = Trunc(h / 2 - float(font->TextHeight("Wy")) / 2);
    font->TextOutEx(text, x, y, 0xFFFFFFFF, fxBlend);
  }
  g->EndScene();
  g->Present();
}

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;
// Pickup pictures of weapon kinds 1..9 (power-ups and dropped items).
constexpr int32_t kPickups[10] = {-1, 13, 14, 31, 33, 48, 49, 95, 96, 97};

bool ObjectOnScreen(const TRenderer& r, const T3DObject& o) {
  const TMatchState& m = r.World.Match;
  const double s = o.Scale, w = r.Graph.Width(), h = r.Graph.Height();
  return (o.MinX * s + o.PosX) * m.ZoomX - m.CameraX < w && (o.MaxX * s + o.PosX) * m.ZoomX - m.CameraX > 0 &&
         (o.MinY * s + o.PosY) * m.ZoomY - m.CameraY < h && (o.MaxY * s + o.PosY) * m.ZoomY - m.CameraY > 0;
}

void DrawObjects(TRenderer& r, const std::vector<int32_t>& list) {
  const auto& objects = r.World.Map.WorldObjects;
  for (int32_t i : list) {
    if (i < 0 || size_t(i) >= objects.size()) continue;
    const T3DObject& o = objects[size_t(i)];
    if (ObjectOnScreen(r, o)) DrawObject3D(r, o, o.PosX, o.PosY, o.Scale);
  }
}

void Sprite(TRenderer& r, int32_t image, float x, float y, float angle = 0, float scale = 1, uint32_t colour = kWhite,
            uint32_t flags = fxBlend) {
  DrawSpriteRotatedPattern(r, r.Assets.Image(image), 0, x, y, angle, 0.5f, 0.5f, scale, scale, colour, flags);
}

void DrawPickups(TRenderer& r) {
  const TWorld& w = r.World;
  for (const TPowerUpSlot& p : w.Map.PowerUps) {
    if (p.Type < 0 || p.Type > 6) continue;
    Sprite(r, imgPowerUpPad, float(p.X), float(p.Y));
    if (!p.Present) continue;
    if (p.Type == 0)
      Sprite(r, imgMedKit, float(p.X), float(p.Y));
    else
      Sprite(r, kPickups[p.Type], float(p.X), float(p.Y), 0, 0.5f);
  }
  for (const TDroppedItem& d : w.Match.DroppedItems)
    if (d.Kind >= 1 && d.Kind <= 9) Sprite(r, kPickups[d.Kind], float(d.X), float(d.Y), float(d.Id) * 20, 0.5f);
}

void DrawParticles(TRenderer& r, bool late) {
  for (const TParticle& p : r.World.Match.Particles)
    if ((p.Late != 0) == late) DrawParticle(r, p);
}

// Shadows and crowns of palms and trees, with a margin of seven cells.
void DrawPlants(TRenderer& r, bool crowns, float t, float t5) {
  const TMatchState& m = r.World.Match;
  const int32_t wide = r.Overview ? 127 : 0;
  const int32_t i0 = std::max(r.CameraCellX - 7, 0), i1 = std::min(r.CameraCellX + m.ViewCellsX + wide + 7, 127);
  const int32_t j0 = std::max(r.CameraCellY - 7, 0), j1 = std::min(r.CameraCellY + m.ViewCellsY + wide + 7, 127);
  for (int32_t i = i0; i <= i1; ++i)
    for (int32_t j = j0; j <= j1; ++j) {
      const int32_t kind = r.World.Map.MapGrid[size_t(i)][size_t(j)].Vegetation;
      if (kind != 1 && kind != 2) continue;
      const float fi = float(i), fj = float(j);
      if (!crowns) {
        const float q = FastSinDeg(fi * 13 + fj * 13);
        constexpr uint32_t shade = 180 | 180 << 8 | 180 << 16;
        if (kind == 1)
          Sprite(r, imgPalmShadow, fi * 32 + 32, fj * 32 + 32, 0, std::fabs(0.4f * q) + 0.6f, shade, fxInvMultiply);
        else
          Sprite(r, imgTreeShadow, fi * 32 + 60, fj * 32 + 60, 0, std::fabs(0.4f * q) + 1, shade, fxInvMultiply);
        continue;
      }
      float e = 0.23f, f = -0.11f, p = 0.9f, n = 0.2f;
      if (r.DetailLevel >= 2) {
        e = FastSinDeg(fi * 113 + t5 - fj * 101.3f);
        f = FastCosDeg(fi * 113 + t5 - fj * 101.3f);
        n = std::fabs(0.2f * FastSinDeg(fi * 13 + fj * 13));
        p = FastCosDeg(t / 100 * 3 + fi * 113 - fj * 101.3f);
      }
      const float x = fi * 32 + 8, y = fj * 32 + 8;
      auto crown = [&](int32_t image, float k, float angle, float sx, float sy) {
        DrawSpriteRotatedPattern(r, r.Assets.Image(image), 0, x + 2 * k * e, y + k * f, angle, 0.5f, 0.5f, sx, sy,
                                 kWhite, fxBlend);
      };
      if (kind == 1) {
        crown(imgPalmB, 1, -2.5f * p, n + 0.8f, n + 0.8f);
        crown(imgPalmB, 2, 10 - 2.5f * p, n + 0.6f, n + 0.8f);
        crown(imgPalmA, 3, 20 - 2.5f * p, n + 0.8f, n + 0.8f);
      } else {
        crown(imgTreeB, 1, -2.5f * p, n + 1.2f, n + 1.2f);
        crown(imgTreeB, 2, 10 - p, n + 1, n + 1);
        crown(imgTreeA, 3, 20 - 1.5f * p, n + 1.8f, n + 1.8f);
      }
    }
}

}  // namespace

void DrawGameFrame(TRenderer& r, const TClient& c) {
  const TWorld& w = r.World;
  const TMatchState& m = w.Match;
  r.UiScale = c.UiScale;
  r.DetailLevel = c.Config.DetailLevel;
  r.Overview = c.Overview;
  r.UpdateCameraCells();
  const float t = float(r.GetTickCount());
  const float t5 = t / 100 * 5;
  const bool haveLocal = m.LocalSlot >= 0 && m.LocalSlot < kMaxPlayers;

  DrawTerrain(r);
  DrawObjects(r, w.Map.BackObjects);
  if (w.GameType == 2 || !haveLocal) {
    Sprite(r, imgBaseRed, float(w.Map.FlagBases[0]), float(w.Map.FlagBases[1]));
    Sprite(r, imgBaseBlue, float(w.Map.FlagBases[2]), float(w.Map.FlagBases[3]));
  }
  DrawPickups(r);
  DrawParticles(r, false);
  while (!r.WaterQuadQueue.empty()) DrawSkyReflection(r);
  DrawObjects(r, w.Map.MidObjects);
  for (int32_t i = 0; i < kMaxPlayers; ++i)
    if (!m.Players[size_t(i)].Absent) DrawPlayer(r, m.Players[size_t(i)], i == m.LocalSlot);
  if (w.GameType == 2)
    for (const TFlag& f : m.Flags) DrawFlag(r, f);
  for (const auto& shots : m.Projectiles)
    for (const TProjectile& p : shots) DrawProjectile(r, p);
  DrawPlants(r, false, t, t5);
  DrawParticles(r, true);
  DrawObjects(r, w.Map.FrontObjects);
  DrawPlants(r, true, t, t5);
  DrawWorldBorder(r);

  const TFloatRect view{0, 0, float(r.Graph.Width()), float(r.Graph.Height())};
  if (w.Map.AmbientColor != 0xFFFFFF) {
    if (TPatternImage* light = r.Assets.LightMap())
      r.Graph.StretchPatternWhite(light, {0, 0, r.Graph.Width(), r.Graph.Height()}, 0, m.NoctoOn ? fxAdd : fxMultiply);
  } else if (m.NoctoOn) {
    r.Graph.FillRect(view, 0xFFFFFF, 0xFFFFFF, fxAdd);
  }

  if (!haveLocal) return;
  const TPlayer& me = m.Players[size_t(m.LocalSlot)];
  if (!me.Dead && !me.Absent) {
    const uint32_t a = uint32_t(std::max(Trunc(FastSinDeg(w.GameClock() * 100) * 30 + 60), 0)) << 24;
    const uint32_t team = me.Team == 0 ? 0x0000FF : me.Team == 1 ? (255u << 16 | 128u << 8) : 0x00FFFF;
    if (me.Team == 0 || me.Team == 1)
      Sprite(r, imgLocalPlayer, me.X, me.Y, 0, 1, a | 0xFFFFFF, fxModulateAlpha | fxBlend);
    Sprite(r, imgLocalPlayer, me.X, me.Y, 0, 1, a | team, fxModulateAlpha | fxBlend);
  }
  // The crosshair of the weapon, on the screen at the cursor.
  if (TPatternImage* cross = CrosshairImage(r, me.Weapon)) {
    const float scale = float(me.Spread) / 100 * 0.4f + 0.4f;
    const float half = float(cross->PatternWidth()) * scale * c.UiScale / 2;
    const float x = c.CursorX, y = c.CursorY;
    r.Graph.PatternQuadWhite(cross, {x - half, y - half}, {x + half, y - half}, {x + half, y + half},
                             {x - half, y + half}, 0, fxBlend);
  }
}
