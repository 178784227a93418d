// testcard OUT.tga|OUT.bmp [--game DIR]
// Opens the drawing device on a hidden 640 x 480 GL window (the offscreen video
// driver when no other is asked for), draws every blend effect over a known
// background, patterns mirrored and flipped, lines and text in each game font,
// checks the effects' pixels against their blend equations and writes the
// picture. Exit code 1 when a pixel disagrees, 2 when something fails.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "media/BitmapFont.h"
#include "media/MediaTypes.h"
#include "media/PatternUnit.h"
#include "media/QuadD3D.h"
#include "media/TGAReader.h"
#include "platform/gl/SdlDriver.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Rgb {
  int r, g, b;
};

// Colours in the media layer's layout: alpha, blue, green, red from the top.
constexpr uint32_t Color(Rgb c, int a = 255) {
  return uint32_t(a) << 24 | uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | uint32_t(c.r);
}

// The swatch every effect draws: this colour, opaque on its left half and at
// alpha 128 on its right.
constexpr Rgb kSource = {255, 200, 64};
constexpr int kHalfAlpha = 128;
// The background bands under each effect, top to bottom.
constexpr Rgb kBands[] = {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}, {0, 0, 255}};
constexpr int kBandHeight = 24;

const char* kEffectNames[10] = {"None",   "Add",    "Blend",  "AddAlpha", "Multiply",
                                "SrcCol", "AddCol", "InvMul", "Shadow",   "BlendAlt"};

// What the blend table makes of source s at alpha a over destination d.
int Expected(int effect, int s, int a, int d) {
  const double S = s / 255.0, A = a / 255.0, D = d / 255.0;
  double r = 0;
  switch (effect) {
    case 0: r = S; break;
    case 1: r = S + D; break;
    case 2:
    case 9: r = S * A + D * (1 - A); break;
    case 3: r = S * A + D; break;
    case 4: r = D * S; break;
    case 5: r = S * S + D * (1 - S); break;
    case 6: r = S * S + D; break;
    case 7: r = D * (1 - S); break;
    case 8: r = D * (1 - A); break;
  }
  return int(std::lround(std::clamp(r, 0.0, 1.0) * 255));
}

void Put(std::string& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(char(uint32_t(v) >> (8 * i)));
}

void Pixel(std::string& b, Rgb c, int a) {
  b.push_back(char(c.b));
  b.push_back(char(c.g));
  b.push_back(char(c.r));
  b.push_back(char(a));
}

// Two 32 x 32 patterns: the swatch, and an asymmetric figure that shows which
// way it was mirrored or flipped (red corner top left, green bar along the
// top, blue bar down the left, a white diagonal).
std::string TestPatterns() {
  std::string b = "PIMG";
  for (int32_t v : {64, 32, 32, 32, 1}) Put(b, v);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      if (x < 32) {
        Pixel(b, kSource, x < 16 ? 255 : kHalfAlpha);
        continue;
      }
      const int px = x - 32;
      if (px < 10 && y < 10) Pixel(b, {255, 0, 0}, 255);
      else if (y < 6) Pixel(b, {0, 255, 0}, 255);
      else if (px < 6) Pixel(b, {0, 0, 255}, 255);
      else if (std::abs(px - y) < 2) Pixel(b, {255, 255, 255}, 255);
      else Pixel(b, {40, 40, 40}, 255);
    }
  return b;
}

struct Fonts {
  const char* path;
  const char* label;
  std::unique_ptr<TBitmapFont> font;
};

}  // namespace

int main(int argc, char** argv) {
  std::string out, game = KAV_GAME_DIR;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--game" && i + 1 < argc) game = argv[++i];
    else if (out.empty() && !a.empty() && a[0] != '-') out = a;
    else out.clear(), i = argc;
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: testcard OUT.tga|OUT.bmp [--game DIR]\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  gfx::SdlGlWindow window(kWidth, kHeight);
  if (!window) {
    std::fprintf(stderr, "testcard: no GL 3.3 core context: %s\n", window.error.c_str());
    return 2;
  }
  TQuadGraph graph;
  graph.SetHost([&] { return std::make_unique<gfx::SdlDriver>(window.window, window.context); });
  graph.SetWidth(kWidth);
  graph.SetHeight(kHeight);
  graph.SetAntialias(false);
  if (int rc = graph.Initialize()) {
    std::fprintf(stderr, "testcard: the device did not start (%d)\n", rc);
    return 2;
  }

  TPatternImage patterns;
  const std::string pimg = TestPatterns();
  if (int rc = patterns.LoadFromMemory(graph.Device(), pimg.data(), pimg.size(), D3DFMT_A8R8G8B8)) {
    std::fprintf(stderr, "testcard: test patterns did not load (%d)\n", rc);
    return 2;
  }
  Fonts fonts[] = {{"Fonts/Standard/font.fnt", "Standard", nullptr},
                   {"Fonts/Standard/score.fnt", "Score", nullptr},
                   {"Fonts/Counter/font.fnt", "Counter", nullptr},
                   {"Fonts/Big Font/font.fnt", "Big Font", nullptr},
                   {"Fonts/Counter/bigcounter.fnt", "Big counter", nullptr}};
  for (Fonts& f : fonts) {
    f.font = std::make_unique<TBitmapFont>(&graph);
    if (!f.font->LoadFromFile(game + "/" + f.path, D3DFMT_A4R4G4B4)) {
      std::fprintf(stderr, "testcard: cannot load %s/%s (run the build first)\n", game.c_str(), f.path);
      return 2;
    }
  }
  TBitmapFont& text = *fonts[0].font;
  TBitmapFont& small = *fonts[1].font;
  const uint32_t white = 0xFFFFFFFF, grey = 0xFFC0C0C0;

  graph.BeginScene();
  graph.Clear(Color({24, 28, 40}));
  fonts[3].font->TextOut("KAV3 test card", 8, 4, white);
  text.TextOut("Blend effects 0..9 over black, grey, white, blue; left opaque, right alpha 128", 8, 34, grey);

  // The effects: bands first, then the swatch stretched over them.
  const int cellTop = 52, cellW = 60, cellH = 4 * kBandHeight;
  auto cellLeft = [](int e) { return 8 + e * 63; };
  for (int e = 0; e < 10; ++e) {
    for (int band = 0; band < 4; ++band)
      graph.FillBounds(Color(kBands[band]), fxNone, float(cellLeft(e)), float(cellTop + band * kBandHeight),
                       float(cellW), float(kBandHeight));
    graph.StretchPatternWhite(&patterns, {cellLeft(e), cellTop, cellLeft(e) + cellW, cellTop + cellH}, 0,
                              uint32_t(e));
    small.TextOut(std::to_string(e) + " " + kEffectNames[e], cellLeft(e), cellTop + cellH + 2, grey);
  }

  // Mirror and flip, and alpha modulation by the vertex colour.
  const int rowTop = 176;
  const struct {
    const char* label;
    uint32_t flags;
  } turns[] = {{"plain", 0}, {"mirror", fxMirror}, {"flip", fxFlip}, {"both", fxMirror | fxFlip}};
  for (int i = 0; i < 4; ++i) {
    const int x = 8 + i * 64;
    graph.StretchPatternWhite(&patterns, {x, rowTop, x + 56, rowTop + 56}, 1, fxBlend | turns[i].flags);
    small.TextOut(turns[i].label, x, rowTop + 58, grey);
  }
  graph.FillBounds(Color({255, 255, 255}), fxNone, 264, float(rowTop), 120, 56);
  graph.DrawPattern(&patterns, 268, rowTop + 12, Color({255, 255, 255}, 255), 0, fxBlend);
  graph.DrawPattern(&patterns, 308, rowTop + 12, Color({255, 255, 255}, 96), 0, fxBlend | fxModulateAlpha);
  graph.DrawPattern(&patterns, 348, rowTop + 12, Color({255, 255, 255}, 96), 0, fxBlend);
  small.TextOut("255, 96 mod., 96", 264, rowTop + 58, grey);

  // Lines: a fan, a frame, and a gradient bar.
  for (int i = 0; i <= 12; ++i) {
    const double t = i / 12.0 * 3.14159265358979 / 2;
    const uint32_t c = Color({255 - i * 20, 60 + i * 15, 40 + i * 17});
    graph.Line(c, fxNone, 400, 240, float(400 + 96 * std::cos(t) * 2.2), float(240 - 64 * std::sin(t)));
  }
  graph.FrameBounds(Color({255, 255, 0}), fxNone, 396, float(rowTop - 4), 236, 72);
  // Untextured fills take their alpha from the vertices only with modulation.
  graph.FillRect(FloatRectBounds(8, 252, 624, 16), Color({255, 0, 0}), Color({0, 0, 255}), fxNone);
  graph.FillRect(FloatRectBounds(320, 252, 312, 16), Color({0, 255, 0}, 0), Color({0, 255, 0}, 255),
                 fxBlend | fxModulateAlpha);

  // Every font, and colour escapes.
  int y = 274;
  for (Fonts& f : fonts) {
    const std::string label = std::string(f.label) + ": ";
    std::string sample = "0123456789 Frags \xC4\xD6\xDC \xE9\xE8 \x80 \xA9 Aa";
    while (f.font->TextWidth(label + sample) > kWidth - 16) sample.pop_back();
    f.font->TextOut(label, 8, y, grey);
    f.font->TextOut(sample, 8 + f.font->TextWidth(label), y, white);
    y += f.font->TextHeight("Ag") + 2;
  }
  text.TextOutEx("Escapes: #$0000FFred #$00FF00green #$FF0000blue #$00FFFFyellow #$FFFFFFwhite, short #$12", 8,
                 y + 2, white, fxBlend);
  y += text.TextHeight("A") + 6;
  for (int scale : {128, 384}) {
    text.SetScale(scale);
    text.TextOut("Scale " + std::to_string(scale), scale == 128 ? 8 : 80, y, grey);
  }
  text.SetScale(256);

  graph.EndScene();

  std::vector<uint32_t> pixels;
  if (!graph.Device()->ReadBackBuffer(pixels) || pixels.size() != size_t(kWidth) * kHeight) {
    std::fprintf(stderr, "testcard: cannot read the back buffer\n");
    return 2;
  }
  graph.Present();

  // Check each effect at the middle of each band, opaque and half alpha.
  int wrong = 0;
  for (int e = 0; e < 10; ++e)
    for (int band = 0; band < 4; ++band)
      for (int half = 0; half < 2; ++half) {
        const int x = cellLeft(e) + (half ? 45 : 12), yy = cellTop + band * kBandHeight + kBandHeight / 2;
        const uint32_t p = pixels[size_t(yy) * kWidth + size_t(x)];
        const int got[3] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
        const int a = half ? kHalfAlpha : 255;
        const Rgb d = kBands[band];
        const int want[3] = {Expected(e, kSource.r, a, d.r), Expected(e, kSource.g, a, d.g),
                             Expected(e, kSource.b, a, d.b)};
        bool ok = true;
        for (int c = 0; c < 3; ++c) ok = ok && std::abs(got[c] - want[c]) <= 2;
        if (!ok) {
          ++wrong;
          std::printf("effect %d (%s) band %d alpha %d: got %d,%d,%d want %d,%d,%d\n", e, kEffectNames[e], band, a,
                      got[0], got[1], got[2], want[0], want[1], want[2]);
        }
      }
  std::printf("testcard: %d of 80 effect samples disagree with the blend table\n", wrong);

  TBitmapEx bitmap;
  bitmap.SetSize(kWidth, kHeight, 24);
  for (int row = 0; row < kHeight; ++row) {
    uint8_t* line = bitmap.ScanLine(row);
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t p = pixels[size_t(row) * kWidth + size_t(x)];
      line[x * 3 + 0] = uint8_t(p);
      line[x * 3 + 1] = uint8_t(p >> 8);
      line[x * 3 + 2] = uint8_t(p >> 16);
    }
  }
  try {
    bitmap.SaveToFile(out);
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "testcard: cannot write %s: %s\n", out.c_str(), ex.what());
    return 2;
  }
  for (Fonts& f : fonts) f.font.reset();
  patterns.Unload();
  graph.Finalize();
  return wrong ? 1 : 0;
}
