#include "client/Frames.h"

#include <algorithm>
#include <cmath>

#include "client/Client.h"
#include "media/BitmapFont.h"
#include "media/MediaInput.h"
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

TFrameResult DrawGameFrame(TRenderer& r, const TClient& c, int32_t frameRate, bool scoreTableHeld) {
  TFrameInput in;
  in.UiScale = c.UiScale;
  in.ScoreTableHeld = scoreTableHeld;
  in.FrameRate = frameRate;
  in.ChatTeam = c.ChatTeam;
  in.ChatLine = c.ChatLine;
  return RenderFrame(r, in);
}

bool ScoreTableKeyHeld(const TClient& c) {
  const TInputDevices* in = c.Input;
  if (!in || !in->Initialized()) return false;
  const int32_t key = c.Config.Keys[size_t(TAction::OpenScoreTable)];
  const bool known = (key >= 1 && key <= 255) || (key >= -3 && key <= -1);
  return known && in->KeyDown(key);
}
