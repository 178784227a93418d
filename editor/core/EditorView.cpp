#include "editor/core/EditorView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "editor/core/EditorMath.h"
#include "editor/core/Objects.h"
#include "media/TGAReader.h"
#include "platform/base/Numbers.h"
#include "platform/os/Paths.h"

namespace tessel {

namespace {

// Colours 0x00BBGGRR with an opaque top byte, so that the view's pixels are
// opaque wherever the host reads them back.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | b << 16 | g << 8 | r; }

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kYellow = Rgb(255, 255, 0);
constexpr uint32_t kOlive = Rgb(128, 128, 0);
constexpr uint32_t kGrey = Rgb(128, 128, 128);
constexpr uint32_t kDarkGreen = Rgb(0, 128, 0);
constexpr uint32_t kGreen = Rgb(0, 255, 0);
constexpr uint32_t kDarkRed = Rgb(128, 0, 0);
constexpr uint32_t kRed = Rgb(255, 0, 0);
constexpr uint32_t kDarkCyan = Rgb(0, 128, 128);
constexpr uint32_t kCyan = Rgb(0, 255, 255);
constexpr uint32_t kShadowGrey = Rgb(180, 180, 180);
constexpr uint32_t kLinkGrey = Rgb(64, 64, 64);
// The colour shallow water takes on: RGB 72, 117, 183.
constexpr double kWaterBlue[3] = {72, 117, 183};

constexpr uint32_t kBlendModulated = fxBlend | fxModulateAlpha;  // 258
constexpr int32_t kLightMapRows = 48;
constexpr int32_t kLightMapColumns = 64;

struct TDecorationFile {
  const char* Name;
  uint32_t Format;
  int32_t Side;
};
// Under "Texture"; 0 is the ground of a map without its own.
constexpr TDecorationFile kDecorationFiles[kDecorations] = {
    {"terrain/grass.bmp", D3DFMT_R5G6B5, 64}, {"waves.tga", D3DFMT_A4R4G4B4, 64},
    {"palm_a.tga", D3DFMT_A4R4G4B4, 128},     {"palm_b.tga", D3DFMT_A4R4G4B4, 128},
    {"tree_a.tga", D3DFMT_A4R4G4B4, 64},      {"tree_b.tga", D3DFMT_A4R4G4B4, 256},
    {"palm_shadow.bmp", D3DFMT_R5G6B5, 128},  {"tree_shadow.bmp", D3DFMT_R5G6B5, 256},
    {"3dgrass.tga", D3DFMT_A4R4G4B4, 64}};

// The frame count of the water pictures' names, "0001" to "0114".
std::string FourDigits(int32_t n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

struct TTeamLook {
  uint32_t Dark, Bright;
  const char* Text;
};

TTeamLook TeamLook(int32_t team) {
  switch (team) {
    case 0: return {kDarkRed, kRed, "Red team"};
    case 1: return {kDarkCyan, kCyan, "Blue team"};
    default: return {kDarkGreen, kGreen, "Both teams"};
  }
}

const TMapCell& CellAt(const TMapGrid& grid, int32_t x, int32_t y) {
  return grid[size_t(std::clamp(x, 0, kMapCells - 1))][size_t(std::clamp(y, 0, kMapCells - 1))];
}

}  // namespace

std::string PowerUpLabel(int32_t type) {
  static constexpr const char* kLabels[] = {"Medkit",   "MD-P4SUB",         "MD-SMG45", "SPA-25",
                                            "Glock 17", "SAT 8 Pro Forces", "AK-47"};
  return type >= 0 && type <= 6 ? kLabels[type] : "";
}

TEditorView::TEditorView(TMapEditor& editor, TQuadGraph& graph, os::Clock& clock)
    : PFont(&graph), editor_(editor), graph_(graph), clock_(clock) {
  for (auto& d : Decorations) d = std::make_unique<TPatternImage>();
  LightSprites.reserve(kMaxLightSprites);
}

TEditorView::~TEditorView() = default;

void TEditorView::Warn(const std::string& text) {
  if (OnWarning) {
    OnWarning(text);
    return;
  }
  std::fputs(("tessel: " + text + "\n").c_str(), stderr);
}

TPatternImage* TEditorView::GroundImage() {
  TPatternImage* own = Doc().GroundImage.get();
  if (own && own->Loaded()) return own;
  // Without any picture the ground still shows its colours.
  return Decorations[0]->Loaded() ? Decorations[0].get() : nullptr;
}

// Start-up.

void TEditorView::LoadPicture(TPatternImage& image, const std::string& relative, int32_t side, uint32_t format) {
  const std::string path = editor_.Assets.DataPath(relative);
  image.Unload();
  // The loader would take the ".jpg" of the name instead, and tells of a
  // missing one in a box of its own.
  const size_t dot = relative.rfind('.');
  const std::string jpg = editor_.Assets.DataPath(relative.substr(0, dot) + ".jpg");
  if (!os::FileExists(path) && !os::FileExists(jpg)) {
    Warn(path + ": the picture is missing; it is not drawn");
    return;
  }
  try {
    const int32_t code = image.LoadFromFile(graph_.Device(), path, side, side, side, side, format);
    if (code != 0) Warn(path + ": the picture cannot be used (code " + std::to_string(code) + "); it is not drawn");
  } catch (const EImageError& e) {
    Warn(path + ": " + e.what() + "; it is not drawn");
  }
}

void TEditorView::ReadWaterFrames() {
  std::fill(WaterAnimation.begin(), WaterAnimation.end(), int8_t(0));
  int32_t missing = 0;
  std::string first;
  for (int32_t f = 0; f < kWaterFrames; ++f) {
    const std::string path = editor_.Assets.DataPath("Texture/Water/Effect/wfx" + FourDigits(f + 1) + ".bmp");
    TBitmapEx frame;
    try {
      frame.LoadFromFile(path);
    } catch (const EImageError& e) {
      if (missing++ == 0) first = path + ": " + e.what();
      continue;
    }
    // A smaller frame reads flat where it has no pixels.
    const int32_t bytes = frame.BitsPerPixel() / 8;
    const int32_t w = std::min(frame.Width(), kWaterSide), h = std::min(frame.Height(), kWaterSide);
    if (bytes < 3) continue;
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* row = frame.ScanLine(y);
      for (int32_t x = 0; x < w; ++x)
        WaterAnimation[(size_t(f) * kWaterSide + size_t(x)) * kWaterSide + size_t(y)] =
            int8_t(int32_t(row[size_t(x) * size_t(bytes)]) - 128);
    }
  }
  // One line for the whole set: the frames go missing together.
  if (missing == 1) Warn(first + "; the water stands still there");
  if (missing > 1)
    Warn(std::to_string(missing) + " of the " + std::to_string(kWaterFrames) + " water frames cannot be read (" +
         first + "); the water stands still there");
}

void TEditorView::LoadViewImages() {
  ReadWaterFrames();
  const std::string font = editor_.Assets.DataPath("Fonts/Standard/font.fnt");
  PFont.Unload();
  if (!PFont.LoadFromFile(font, D3DFMT_A4R4G4B4)) Warn(font + ": the font cannot be read; the view shows no text");
  LightMapImage->Unload();
  if (LightMapImage->AllocateTextures(graph_.Device(), kLightMapColumns, 64, 1, kLightMapColumns, kLightMapRows,
                                      D3DFMT_X8R8G8B8) != 0)
    Warn("the light map texture cannot be made; the view shows no light map");
  for (int32_t i = 0; i < kDecorations; ++i) {
    const TDecorationFile& d = kDecorationFiles[i];
    LoadPicture(*Decorations[size_t(i)], std::string("Texture/") + d.Name, d.Side, d.Format);
  }
  LoadPicture(*SkyImage, "Texture/Skies/sky_cloudy.bmp", 32, D3DFMT_R5G6B5);
}

void TEditorView::StartNewMap() {
  const std::string folder = editor_.MapFolder(std::string(kTemplateMap));
  if (os::FolderExists(folder)) {
    editor_.New1Click();
    return;
  }
  Warn(folder + ": the template map is missing; the new map is empty");
  auto empty = std::make_unique<TMapDocument>();
  editor_.Doc = std::move(*empty);
  editor_.Ui().UpdateStatistics();
  editor_.Ui().SetCaption(editor_.Caption());
}

int32_t TEditorView::FormShow() {
  graph_.SetFullScreen(false);
  graph_.SetWidth(kViewWidth);
  graph_.SetHeight(kViewHeight);
  graph_.SetBitDepth(bd_High);
  graph_.SetAntialias(true);
  graph_.SetDithering(false);
  graph_.SetHardware(true);
  graph_.SetBackBufferCount(1);
  graph_.SetZBuffer(zb_None);
  graph_.SetVSync(false);
  graph_.SetRefreshRate(rr_default);
  const int32_t code = graph_.Initialize();
  if (code != 0) return code;
  editor_.Assets.Device = graph_.Device();
  LoadViewImages();
  StartNewMap();
  // The first frame may come before the first tick.
  StaticLights();
  return 0;
}

bool TEditorView::Exit1Click() { return editor_.ConfirmDiscard(); }

// Geometry.

TEditorView::TRange TEditorView::Cells(int32_t camera, int32_t low, int32_t high) const {
  if (WholeMapMode) return {0, kMapCells - 1};
  const int64_t from = std::max<int64_t>(int64_t(camera) + low, 0);
  const int64_t to = std::min<int64_t>(int64_t(camera) + high, kMapCells - 1);
  if (from > to) return {0, -1};
  return {int32_t(from), int32_t(to)};
}

TFloatPoint TEditorView::ToScreen(float x, float y) const {
  return {x * ViewScaleX - CameraX, y * ViewScaleY - CameraY};
}

bool TEditorView::OffScreen(float left, float top, float right, float bottom) const {
  // A pixel's margin: quads are shifted by half a pixel when drawn.
  return !(right >= -1 && left <= float(graph_.Width()) + 1 && bottom >= -1 && top <= float(graph_.Height()) + 1);
}

void TEditorView::DrawRotatedPattern(TPatternImage* image, uint32_t effect, uint32_t color, float widthScale,
                                     float heightScale, float pivotX, float pivotY, float angle, float x, float y) {
  if (!image || !image->Loaded()) return;
  const float w = float(image->PatternWidth()) * widthScale, h = float(image->PatternHeight()) * heightScale;
  const float wx = FastSin(double(angle) - 90) * w, wy = FastCos(double(angle) - 90) * w;
  const float hx = FastSin(angle) * h, hy = FastCos(angle) * h;
  const float cx = x - (1 - pivotX) * wx - pivotY * hx, cy = y - (1 - pivotX) * wy - pivotY * hy;
  const TFloatPoint p[4] = {ToScreen(cx + wx, cy + wy), ToScreen(cx, cy), ToScreen(cx + hx, cy + hy),
                            ToScreen(cx + wx + hx, cy + wy + hy)};
  float left = p[0].X, right = p[0].X, top = p[0].Y, bottom = p[0].Y;
  for (const TFloatPoint& q : p) {
    left = std::min(left, q.X);
    right = std::max(right, q.X);
    top = std::min(top, q.Y);
    bottom = std::max(bottom, q.Y);
  }
  if (OffScreen(left, top, right, bottom)) return;
  graph_.PatternQuad(image, p[0], p[1], p[2], p[3], color, 0, effect);
}

// The frame.

void TEditorView::LoopRender() {
  if (!graph_.Initialized()) return;
  now_ = clock_.TickCount();
  graph_.Clear(0xFF000000u);
  if (!graph_.BeginScene()) return;
  if (WholeMapMode) {
    CameraCellX = CameraCellY = kMapCells - 1;
  } else {
    // Trunc gives the lowest integer for a camera beyond the integers; the
    // cell ranges are worked out in 64 bits.
    CameraCellX = Trunc(CameraX) / 32;
    CameraCellY = Trunc(CameraY) / 32;
  }
  TerrainPass();
  DrawObjects(false, true);
  DrawBillows();
  DrawSkyReflections();
  DrawObjects(false, false);
  if (Tools.RenderTrees) DrawGroundDecorations();
  DrawObjects(true, false);
  if (Tools.RenderTrees) DrawTrees();
  if (Tools.LightSystem && Doc().AmbientColor != 0xFFFFFF)
    graph_.StretchPatternWhite(LightMapImage.get(), TRect{0, 0, kViewWidth, kViewHeight}, 0, fxMultiply);
  if (Tools.ShowHelpers) DrawHelpers();
  Border();
  graph_.EndScene();
  graph_.Present();
}

void TEditorView::TerrainPass() {
  const TMapGrid& grid = Doc().MapGrid;
  const int32_t frame = Trunc(double(now_) / 100 * 2.25) % kWaterFrames;
  const int8_t* water = &WaterAnimation[size_t(frame) * kWaterSide * kWaterSide];
  TPatternImage* ground = GroundImage();
  const TRange xs = Cells(CameraCellX, -2, 20), ys = Cells(CameraCellY, -2, 15);
  static constexpr int32_t kCornerDx[4] = {-1, 0, 0, -1}, kCornerDy[4] = {-1, -1, 0, 0};
  static constexpr float kWorldDx[4] = {0, 32, 32, 0}, kWorldDy[4] = {0, 0, 32, 32};
  for (int32_t x = xs.From; x <= xs.To; ++x)
    for (int32_t y = ys.From; y <= ys.To; ++y) {
      TSkyQuad sky;
      uint32_t colour[4];
      bool wet = false;
      for (int i = 0; i < 4; ++i) {
        const int32_t cx = std::max(x + kCornerDx[i], 0), cy = std::max(y + kCornerDy[i], 0);
        const TMapCell& cell = CellAt(grid, cx, cy);
        TFloatPoint p = ToScreen(float(32 * x) + kWorldDx[i], float(32 * y) + kWorldDy[i]);
        uint32_t c = uint32_t(cell.Color) & 0xFFFFFFu;
        if (cell.Water) {
          const float d = float(water[size_t(cx % 16) * kWaterSide + size_t(cy % 16)]) / 128.0f * 8.0f;
          p.X -= 2 * d * ViewScaleX;
          p.Y -= 2 * d * ViewScaleY;
          c = SubtractSaturated(c, DepthGrey(std::fabs(d / 64.0f)));
        }
        // A depth beyond 0..255 in a damaged grid is taken at its limit.
        const int32_t depth = std::clamp(cell.Depth, 0, 255);
        const double k = double(depth) / 255;
        uint32_t blended = 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch) {
          const double v = double((c >> (8 * ch)) & 0xFF);
          blended |= uint32_t(Trunc(v * (1 - k) + kWaterBlue[ch] * k)) << (8 * ch);
        }
        colour[i] = blended;
        sky.Corners[size_t(i)] = p;
        sky.Alpha[size_t(i)] = uint8_t(depth);
        wet = wet || depth > 0;
      }
      graph_.PatternQuad4Col(ground, sky.Corners[0], sky.Corners[1], sky.Corners[2], sky.Corners[3], colour[0],
                             colour[1], colour[2], colour[3], (x % 8) + (y % 8) * 8, fxNone);
      // A reflection with no alpha anywhere changes no pixel.
      if (wet) SkyReflections.push_back(sky);
    }
}

void TEditorView::DrawObjects(bool fore, bool back) {
  const TObjectView view{CameraX, CameraY, ViewScaleX, ViewScaleY, Tools.ShowCollisionShapes, &clock_};
  const auto& objects = Doc().WorldObjects;
  const double sx = ViewScaleX, sy = ViewScaleY;
  for (size_t i = 0; i < objects.size(); ++i) {
    const T3DObject& o = *objects[i];
    if (o.Fore != fore || o.Back != back) continue;
    const double s = o.ObjectScale;
    if (!((o.XMin * s + o.X) * sx - CameraX < kViewWidth && (o.XMax * s + o.X) * sx - CameraX > 0 &&
          (o.YMin * s + o.Y) * sy - CameraY < kViewHeight && (o.YMax * s + o.Y) * sy - CameraY > 0))
      continue;
    DrawObject(graph_, o, int32_t(i) == SelectedObject, float(o.X), float(o.Y), float(s), view);
  }
}

void TEditorView::DrawBillows() {
  const TMapGrid& grid = Doc().MapGrid;
  TPatternImage* waves = Decorations[1].get();
  if (!waves->Loaded()) return;
  const TRange xs = Cells(CameraCellX, -2, 22), ys = Cells(CameraCellY, -2, 17);
  const double phase = double(now_) / 100 * 3;
  for (int32_t x = xs.From; x <= xs.To; ++x)
    for (int32_t y = ys.From; y <= ys.To; ++y) {
      const int16_t angle = grid[size_t(x)][size_t(y)].WaveAngle;
      if (angle < 0) continue;
      const float w = FastSin(phase + x * 1.33 - y * 1.2);
      for (const float v : {w, -w}) {
        const uint32_t alpha = uint32_t(std::clamp(Trunc(std::max((v + 1) / 2, 0.0f) * 255), 0, 255));
        DrawRotatedPattern(waves, kBlendModulated, alpha << 24 | 0xFFFFFFu, 1.4f, 0.6f + 0.5f * v, 0.5f,
                           0.5f - 0.1f * v, float(angle), float(x * 32 + 8), float(y * 32 + 8));
      }
    }
}

void TEditorView::DrawSkyReflections() {
  const float width = float(graph_.Width()), height = float(graph_.Height());
  const float uOffset = float(Trunc(double(now_) / 40000 * 640) % 640) / 640.0f;
  const float vOffset = float(Trunc(double(now_) / 80000 * 640) % 640) / 640.0f;
  if (SkyImage->Loaded() && graph_.SetPatternTexture(SkyImage.get(), 0, kBlendModulated)) {
    for (auto q = SkyReflections.rbegin(); q != SkyReflections.rend(); ++q) {
      TVertex v[4];
      for (size_t i = 0; i < 4; ++i) {
        const TFloatPoint p = q->Corners[i];
        // Half a pixel back, as the terrain quad under it was drawn.
        v[i].X = p.X - 0.5f;
        v[i].Y = p.Y - 0.5f;
        v[i].Color = uint32_t(q->Alpha[i]) << 24 | 0xFFFFFFu;
        v[i].U = p.X / width + uOffset;
        v[i].V = p.Y / height + vOffset;
      }
      graph_.VertexQuad(v, 1, 1, 0, 0, kBlendModulated);
    }
  }
  SkyReflections.clear();
}

void TEditorView::DrawGroundDecorations() {
  const TMapGrid& grid = Doc().MapGrid;
  const TRange xs = Cells(CameraCellX, -7, 27), ys = Cells(CameraCellY, -7, 22);
  TPatternImage* grass = Decorations[8].get();
  const double t = double(now_) / 100 * 5;
  for (int32_t x = xs.From; x <= xs.To; ++x)
    for (int32_t y = ys.From; y <= ys.To; ++y) {
      const int32_t kind = grid[size_t(x)][size_t(y)].Vegetation;
      if (kind < 1 || kind > 3) continue;
      const float k = FastSin(13.0 * x + 13.0 * y);
      if (kind == 1) {
        const float s = std::fabs(0.4f * k) + 0.6f;
        DrawRotatedPattern(Decorations[6].get(), fxInvMultiply, kShadowGrey, s, s, 0.5f, 0.5f, 0, float(32 * x + 32),
                           float(32 * y + 32));
      } else if (kind == 2) {
        const float s = std::fabs(0.4f * k) + 1.0f;
        DrawRotatedPattern(Decorations[7].get(), fxInvMultiply, kShadowGrey, s, s, 0.5f, 0.5f, 0, float(32 * x + 60),
                           float(32 * y + 60));
      } else if (grass->Loaded()) {
        const float q = 9 * FastSin((13.0 * x + 13.0 * y) * 120);
        const double a = 2 * t + 113.0 * x - 101.3 * y;
        const float s = FastSin(a), c = FastCos(a);
        const float X = float(32 * x), Y = float(32 * y);
        const TFloatPoint quads[2][4] = {{{X - 12 + 5 * s, Y - 54 + 5 * c},
                                          {X + 44 + 5 * s, Y + 2 + 5 * c},
                                          {X + 44 + q, Y + 44 + q},
                                          {X - 12 - q, Y - 12 - q}},
                                         {{X + 44 - 5 * s, Y - 54 + 5 * c},
                                          {X - 12 + 6 * s, Y + 2 + 5 * c},
                                          {X - 12 + q, Y + 44 + q},
                                          {X + 44 - q, Y - 12 - q}}};
        for (const auto& quad : quads) {
          TFloatPoint p[4];
          float left = 1e30f, right = -1e30f, top = 1e30f, bottom = -1e30f;
          for (int i = 0; i < 4; ++i) {
            p[i] = ToScreen(quad[i].X, quad[i].Y);
            left = std::min(left, p[i].X);
            right = std::max(right, p[i].X);
            top = std::min(top, p[i].Y);
            bottom = std::max(bottom, p[i].Y);
          }
          if (!OffScreen(left, top, right, bottom)) graph_.PatternQuadWhite(grass, p[0], p[1], p[2], p[3], 0, fxBlend);
        }
      }
    }
}

void TEditorView::DrawTrees() {
  const TMapGrid& grid = Doc().MapGrid;
  // Every cell right of and below the camera: a tall tree reaches far.
  const TRange xs = Cells(CameraCellX, -7, 1 << 20), ys = Cells(CameraCellY, -7, 1 << 20);
  const double t = double(now_) / 100 * 5;
  const double sway = double(now_) / 100 * 3;
  struct TLayer {
    int32_t Image;
    float Width, Height, Angle, Swing, Dx, Dy;
  };
  // Palm and tree: image, scales over j, angle 'Angle - Swing x S', offsets in s and c.
  static constexpr TLayer kPalm[3] = {
      {3, 0.8f, 0.8f, 0, 2.5f, 2, 1}, {3, 0.6f, 0.8f, 10, 2.5f, 4, 2}, {2, 0.8f, 0.8f, 20, 2.5f, 6, 3}};
  static constexpr TLayer kTree[3] = {
      {5, 1.2f, 1.2f, 0, 2.5f, 2, 1}, {5, 1.0f, 1.0f, 10, 1.0f, 4, 2}, {4, 1.8f, 1.8f, 20, 1.5f, 6, 3}};
  for (int32_t x = xs.From; x <= xs.To; ++x)
    for (int32_t y = ys.From; y <= ys.To; ++y) {
      const int32_t kind = grid[size_t(x)][size_t(y)].Vegetation;
      if (kind != 1 && kind != 2) continue;
      const double a = 113.0 * x + t - 101.3 * y;
      const float s = FastSin(a), c = FastCos(a);
      const float S = FastCos(sway + 113.0 * x - 101.3 * y);
      const float j = std::fabs(0.2f * FastSin(13.0 * x + 13.0 * y));
      const float bx = float(32 * x + 8), by = float(32 * y + 8);
      for (const TLayer& l : kind == 1 ? kPalm : kTree)
        DrawRotatedPattern(Decorations[size_t(l.Image)].get(), fxBlend, kWhite, j + l.Width, j + l.Height, 0.5f, 0.5f,
                           l.Angle - l.Swing * S, bx + l.Dx * s, by + l.Dy * c);
    }
}

// Helpers: world positions less the camera, unscaled.

void TEditorView::Square(uint32_t color, uint32_t flags, float cx, float cy, float side) {
  const float l = cx - side / 2, t = cy - side / 2;
  if (!OffScreen(l, t, l + side, t + side)) graph_.FillBounds(color, flags, l, t, side, side);
}

void TEditorView::Outline(uint32_t color, float cx, float cy, float side) {
  Frame(color, cx - side / 2, cy - side / 2, side, side);
}

void TEditorView::Frame(uint32_t color, float left, float top, float width, float height) {
  // The four lines of TQuadGraph::FrameBounds, each skipped when off the screen.
  const float r = left + width, b = top + height;
  ClippedLine(color, left + 1, top, r - 2, top);
  ClippedLine(color, left + 1, b - 1, r - 2, b - 1);
  ClippedLine(color, r - 1, top, r - 1, b - 1);
  ClippedLine(color, left, top, left, b - 1);
}

void TEditorView::ClippedLine(uint32_t color, float x0, float y0, float x1, float y1) {
  if (OffScreen(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1))) return;
  graph_.Line(color, fxNone, x0, y0, x1, y1);
}

void TEditorView::Label(const std::string& text, float x, float y, uint32_t color) {
  if (!PFont.Loaded() || text.empty()) return;
  const int32_t px = Trunc(x), py = Trunc(y);
  if (px >= graph_.Width() || py >= graph_.Height()) return;
  if (px < 0 && int64_t(px) + PFont.TextWidth(text) <= 0) return;
  if (py < 0 && int64_t(py) + PFont.TextHeight(text) <= 0) return;
  PFont.TextOut(text, px, py, color);
}

void TEditorView::DrawHelpers() {
  const TMapDocument& d = Doc();
  for (int32_t i = 0; i < std::clamp(d.LightCount, 0, kMaxLights); ++i) {
    const TMapLight& l = d.MapLights[size_t(i)];
    const float x = float(l.X) - CameraX, y = float(l.Y) - CameraY;
    Square(kOlive, fxAdd, x, y, 20);
    Outline(kYellow, x, y, 20);
    Label("Static Light " + std::to_string(i), x - 6, y - 6, kWhite);
  }
  for (const TSpawnPoint& p : d.SpawnPoints) {
    const float x = float(p.X) - CameraX, y = float(p.Y) - CameraY;
    const TTeamLook look = TeamLook(p.Team);
    Square(look.Dark, fxAdd, x, y, 40);
    Outline(look.Bright, x, y, 40);
    Square(kGrey, fxAdd, x, y, 20);
    Outline(kWhite, x, y, 20);
    Label("Player Spawn Point", x - 6, y - 6, look.Bright);
    Label(look.Text, x - 6, y + 10, look.Bright);
  }
  const int32_t count = int32_t(d.WayPoints.size());
  for (int32_t i = 0; i < count; ++i) {
    const TWayPoint& p = d.WayPoints[size_t(i)];
    const float x = float(p.X) - CameraX, y = float(p.Y) - CameraY;
    for (const int32_t j : p.Joints)
      if (j >= 0 && j < count) {
        const TWayPoint& q = d.WayPoints[size_t(j)];
        ClippedLine(kGreen, x, y, float(q.X) - CameraX, float(q.Y) - CameraY);
      }
    if (p.Emergency >= 0 && p.Emergency < count) {
      const TWayPoint& q = d.WayPoints[size_t(p.Emergency)];
      const float tx = float(q.X) - CameraX, ty = float(q.Y) - CameraY;
      // Grey at this waypoint's square, red at the target's, one quad along each diagonal.
      if (!OffScreen(std::min(x, tx) - 10, std::min(y, ty) - 10, std::max(x, tx) + 10, std::max(y, ty) + 10)) {
        graph_.GradientQuad(nullptr, {x - 10, y - 10}, {x + 10, y + 10}, {tx + 10, ty + 10}, {tx - 10, ty - 10},
                            kLinkGrey, kRed, fxSrcColor);
        graph_.GradientQuad(nullptr, {x + 10, y - 10}, {x - 10, y + 10}, {tx - 10, ty + 10}, {tx + 10, ty - 10},
                            kLinkGrey, kRed, fxSrcColor);
      }
    }
    if (i == SelectedWayPoint) Outline(kYellow, x, y, 40);
    const TTeamLook look = TeamLook(p.Team);
    Square(kGrey, fxAdd, x, y, 20);
    Outline(kWhite, x, y, 20);
    Label("Way Point", x - 6, y - 6, look.Bright);
    Label(look.Text, x - 6, y + 10, look.Bright);
  }
  for (const TPowerUpSlot& p : d.PowerUps) {
    if (p.Type == puEmpty) continue;
    const float x = float(p.X) - CameraX, y = float(p.Y) - CameraY;
    Square(kDarkGreen, fxAdd, x, y, 20);
    Outline(kWhite, x, y, 20);
    Label(PowerUpLabel(p.Type), x - 6, y - 6, kYellow);
  }
  const struct {
    int32_t X, Y;
    uint32_t Colour;
    const char* Text;
  } bases[2] = {{d.FlagBases[0], d.FlagBases[1], kRed, "Red Flag Base"},
                {d.FlagBases[2], d.FlagBases[3], kCyan, "Blue Flag Base"}};
  for (const auto& b : bases) {
    const float x = float(b.X) - CameraX, y = float(b.Y) - CameraY;
    Square(kGrey, fxAdd, x, y, 60);
    Outline(b.Colour, x, y, 60);
    Label(b.Text, x - 26, y - 26, b.Colour);
  }
}

void TEditorView::Border() {
  // At the view scale, so that the mini-map shows the map's edge where it is.
  const TFloatPoint p = ToScreen(kBorderStart, kBorderStart);
  Frame(kWhite, p.X, p.Y, kBorderSize * ViewScaleX, kBorderSize * ViewScaleY);
}

// The tick.

void TEditorView::LoopProcess(int32_t frameRate) {
  const uint32_t now = clock_.TickCount();
  // Whenever the clock has passed the next tenth of a second: a tick seldom
  // falls on an exact multiple of 100 ms.
  if (!fpsShown_ || int32_t(now - nextFpsTick_) >= 0) {
    FpsLabel = std::to_string(frameRate);
    nextFpsTick_ = now - now % 100 + 100;
    fpsShown_ = true;
  }
  StaticLights();
}

void TEditorView::StaticLights() {
  const TMapDocument& d = Doc();
  if (d.AmbientColor == 0xFFFFFF) return;
  for (int32_t i = 0; i < std::clamp(d.LightCount, 0, kMaxLights); ++i) {
    const TMapLight& l = d.MapLights[size_t(i)];
    // Queued where the light is on the screen.
    AddLightSprite(l.Normal, float(l.X) * ViewScaleX - CameraX, float(l.Y) * ViewScaleY - CameraY);
  }
  ComposeLightMap(*LightMapImage);
}

bool TEditorView::AddLightSprite(const TLightBitmap& light, float x, float y) {
  const int32_t w = light.Loaded ? light.Width : 0, h = light.Loaded ? light.Height : 0;
  if (x - 5.0f * w + 10.0f * w < 0 || x - 5.0f * w > kViewWidth) return false;
  if (y - 5.0f * h + 10.0f * h < 0 || y - 5.0f * h > kViewHeight) return false;
  if (LightSprites.size() >= size_t(kMaxLightSprites)) return false;
  LightSpriteBitmaps[LightSprites.size()] = light.Bitmap;
  LightSprites.push_back({w, h, Trunc(x / 10) - w / 2, Trunc(y / 10) - h / 2});
  return true;
}

void TEditorView::ComposeLightMap(TPatternImage& image) {
  TLockedRect rect;
  if (!image.Loaded() || image.LockTexture(0, rect) != 0) {
    LightSprites.clear();
    return;
  }
  auto* bits = static_cast<uint8_t*>(rect.Bits);
  auto texel = [&](int32_t row, int32_t column) -> uint32_t& {
    return reinterpret_cast<uint32_t*>(bits + size_t(row) * size_t(rect.Pitch))[column];
  };
  const uint32_t ambient = SwapRedBlue(uint32_t(Doc().AmbientColor));
  for (int32_t row = 0; row < kLightMapRows; ++row)
    for (int32_t column = 0; column < kLightMapColumns; ++column) texel(row, column) = ambient;
  // Sprite by sprite over the texels it covers: saturated sums do not
  // depend on the order.
  for (size_t i = 0; i < LightSprites.size(); ++i) {
    const TLightSprite& s = LightSprites[i];
    const TBitmap& b = LightSpriteBitmaps[i];
    const int32_t bytes = b.BitsPerPixel() / 8;
    if (bytes < 3) continue;
    const int64_t w = std::min(s.Width, b.Width()), h = std::min(s.Height, b.Height());
    const int64_t rowFrom = std::max<int64_t>(s.Top, 0), rowTo = std::min<int64_t>(int64_t(s.Top) + h, kLightMapRows);
    const int64_t colFrom = std::max<int64_t>(s.Left, 0),
                  colTo = std::min<int64_t>(int64_t(s.Left) + w, kLightMapColumns);
    for (int64_t row = rowFrom; row < rowTo; ++row) {
      const uint8_t* line = b.ScanLine(int32_t(row - s.Top));
      for (int64_t column = colFrom; column < colTo; ++column) {
        const uint8_t* px = line + size_t(column - s.Left) * size_t(bytes);
        const uint32_t v = uint32_t(px[0]) | uint32_t(px[1]) << 8 | uint32_t(px[2]) << 16;
        uint32_t& t = texel(int32_t(row), int32_t(column));
        t = AddSaturated(t, v);
      }
    }
  }
  image.UnlockTexture(0);
  LightSprites.clear();
}

}  // namespace tessel
