#include "media/QuadD3D.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>

#include "media/PatternUnit.h"
#include "media/TGAReader.h"
#include "platform/base/Numbers.h"

namespace {

struct BlendState {
  bool on;
  gfx::BlendFactor source, dest;
};

using F = gfx::BlendFactor;
constexpr BlendState kBlends[10] = {
    {false, F::One, F::Zero},             // fxNone: factors unchanged
    {true, F::One, F::One},               // fxAdd
    {true, F::SrcAlpha, F::InvSrcAlpha},  // fxBlend
    {true, F::SrcAlpha, F::One},          // fxAddAlpha
    {true, F::Zero, F::SrcColor},         // fxMultiply
    {true, F::SrcColor, F::InvSrcColor},  // fxSrcColor
    {true, F::SrcColor, F::One},          // fxAddColor
    {true, F::Zero, F::InvSrcColor},      // fxInvMultiply
    {true, F::Zero, F::InvSrcAlpha},      // fxShadow
    {true, F::SrcAlpha, F::InvSrcAlpha},  // fxBlendAlt
};

// Longest line walked; longer ones are cut (they would leave the screen many
// times over).
constexpr int64_t kMaxLinePoints = 1 << 20;

}  // namespace

TQuadGraph::TQuadGraph(os::Clock& clock) : clock_(clock) {}

TQuadGraph::~TQuadGraph() { Finalize(); }

void TQuadGraph::SetAntialias(bool Value) {
  antialias_ = Value;
  if (device_) {
    FlushBatch();
    device_->SetFilter(Value);
  }
}

void TQuadGraph::SetDithering(bool Value) {
  dithering_ = Value;
  if (device_) {
    FlushBatch();
    device_->SetDither(Value);
  }
}

void TQuadGraph::SetFullScreen(bool Value) {
  if (!device_) fullScreen_ = Value;
}
void TQuadGraph::SetWidth(int32_t Value) {
  if (!device_) width_ = Value;
}
void TQuadGraph::SetHeight(int32_t Value) {
  if (!device_) height_ = Value;
}
void TQuadGraph::SetBackBufferCount(int32_t Value) {
  if (!device_) backBufferCount_ = Value;
}
void TQuadGraph::SetBitDepth(TBitDepth Value) {
  if (!device_) bitDepth_ = Value;
}
void TQuadGraph::SetZBuffer(TZBuffer Value) {
  if (!device_) zBuffer_ = Value;
}
void TQuadGraph::SetVSync(bool Value) {
  if (!device_) vSync_ = Value;
}
void TQuadGraph::SetRefreshRate(TRefreshRate Value) {
  if (device_) return;
  refreshRate_ = Value;
  if (Value != rr_custom) customRefreshRate_ = 0;
}
void TQuadGraph::SetCustomRefreshRate(int32_t Value) {
  if (!device_ && refreshRate_ == rr_custom) customRefreshRate_ = Value;
}

int32_t TQuadGraph::Initialize() {
  return InitializeEx(antialias_, dithering_, hardware_, fullScreen_, width_, height_, backBufferCount_, bitDepth_,
                      zBuffer_, vSync_, refreshRate_, customRefreshRate_);
}

void TQuadGraph::ReleaseAll() {
  device_.reset();
  driver_.reset();
}

int32_t TQuadGraph::InitializeEx(bool Antialias, bool Dithering, bool Hardware, bool FullScreen, int32_t Width,
                                 int32_t Height, int32_t BackBufferCount, TBitDepth BitDepth, TZBuffer ZBuffer,
                                 bool VSync, TRefreshRate RefreshRate, int32_t CustomRefreshRate) {
  // The host's window stands where the owner form stood.
  if (device_ || !host_) return -1;
  driver_ = host_();
  if (!driver_) return -2;
  if (!driver_->ReadCaps()) {
    ReleaseAll();
    return -7;
  }
  if (!driver_->ReadIdentifier(adapterName_)) {
    ReleaseAll();
    return -8;
  }
  gfx::PresentParams pp;
  pp.Windowed = !FullScreen;
  pp.DepthBits = ZBuffer == zb_16bit ? 16 : ZBuffer == zb_32bit ? 32 : 0;
  pp.Dither = Dithering;
  if (Width < 1 || Height < 1) {
    ReleaseAll();
    return FullScreen ? -3 : -4;
  }
  if (FullScreen) {
    TModeList list(CustomRefreshRate);
    // A depth with no mode of the size falls back to the other depth.
    auto tryBits = [&](int32_t bits) { return list.Enumerate(*driver_, Width, Height, bits) && list.Count() > 0; };
    bool found = false;
    switch (BitDepth) {
      case bd_High: found = tryBits(32) || tryBits(16); break;
      case bd_Low: found = tryBits(16) || tryBits(32); break;
      case bd_LinuxCompatible: found = tryBits(24) || tryBits(32); break;
    }
    const TModeRecord* mode = found ? list.PickMode(RefreshRate) : nullptr;
    if (!mode) {
      ReleaseAll();
      return -3;
    }
    pp.Width = mode->Width;
    pp.Height = mode->Height;
    pp.Format = mode->Format;
    pp.BackBufferCount = BackBufferCount;
    pp.VSync = VSync;
    pp.RefreshRate = RefreshRate == rr_default ? 0 : (mode->RefreshRate < 0 ? 0 : mode->RefreshRate);
  } else {
    gfx::DisplayMode desktop;
    if (!driver_->DesktopMode(desktop)) {
      ReleaseAll();
      return -4;
    }
    pp.Width = Width;
    pp.Height = Height;
    pp.Format = desktop.Format;
    pp.BackBufferCount = 1;
  }
  (void)Hardware;  // the host's context is the only rasteriser we have
  device_ = driver_->CreateDevice(pp);
  if (!device_) {
    ReleaseAll();
    return -5;
  }
  if (!device_->CreateStreams(kPointBuffer)) {
    ReleaseAll();
    return -6;
  }
  for (TVertex& v : template_) v = TVertex{};
  for (TVertex& v : points_) v = TVertex{};
  device_->SetFilter(Antialias);
  device_->SetDither(Dithering);
  antialias_ = Antialias;
  dithering_ = Dithering;
  cachedTexture_ = 0;
  batchCount_ = 0;
  cachedFlags_ = 0;
  return 0;
}

int32_t TQuadGraph::Finalize() {
  if (!device_) return -1;
  SetPatternTexture(nullptr, 0, 0);
  ReleaseAll();
  cachedTexture_ = 0;
  batchCount_ = 0;
  return 0;
}

bool TQuadGraph::BeginScene() {
  if (!device_) return false;
  batchCount_ = 0;
  return device_->BeginScene();
}

bool TQuadGraph::EndScene() {
  if (!device_) return false;
  if (FlushBatch() != 0) return false;
  return device_->EndScene();
}

bool TQuadGraph::Present() {
  if (!device_) return false;
  const gfx::PresentResult r = device_->Present();
  if (r == gfx::PresentResult::DeviceLost) {
    if (OnDeviceLost) OnDeviceLost(*this);
    cachedTexture_ = 0;
    cachedFlags_ = 0;
  }
  return r == gfx::PresentResult::Ok;
}

bool TQuadGraph::Clear(uint32_t Color) {
  if (!device_) return false;
  return device_->Clear(SwapRedBlue(Color), zBuffer_ != zb_None);
}

bool TQuadGraph::CaptureBackBuffer(TBitmap& Bitmap) {
  if (!device_) return false;
  FlushBatch();
  std::vector<uint32_t> px;
  if (!device_->ReadBackBuffer(px)) return false;
  const int w = device_->Width(), h = device_->Height();
  if (px.size() != size_t(w) * size_t(h)) return false;
  Bitmap.SetSize(w, h, 24);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = Bitmap.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const uint32_t v = px[size_t(y) * size_t(w) + size_t(x)];
      row[x * 3 + 0] = uint8_t(v);
      row[x * 3 + 1] = uint8_t(v >> 8);
      row[x * 3 + 2] = uint8_t(v >> 16);
    }
  }
  return true;
}

void TQuadGraph::SetBlendEffect(uint32_t Flags) {
  if (!device_) return;
  const uint32_t effect = Flags & 0xFF, old = cachedFlags_ & 0xFF;
  const bool modulate = Flags & fxModulateAlpha, oldModulate = cachedFlags_ & fxModulateAlpha;
  if (effect != old || modulate != oldModulate) FlushBatch();
  if (effect != old && effect < 10) {
    const BlendState& b = kBlends[effect];
    if (b.on)
      device_->SetBlend(true, b.source, b.dest);
    else
      device_->SetBlendEnabled(false);
  }
  if (modulate != oldModulate) device_->SetAlphaOp(modulate ? gfx::AlphaOp::Modulate : gfx::AlphaOp::SelectArg1);
  cachedFlags_ = Flags;
}

bool TQuadGraph::SetPatternTexture(TPatternImage* Image, int32_t Pattern, uint32_t Flags) {
  if (!device_) return false;
  if (Image) {
    gfx::Texture* texture = nullptr;
    if (!Image->GetPatternTexture(Pattern, texture, template_, Flags & fxMirror, Flags & fxFlip)) return false;
    // An image loaded on an earlier device has nothing to draw with.
    if (texture->Owner() != device_.get()) return false;
    if (texture->Id() != cachedTexture_) {
      if (FlushBatch() != 0) return false;
      if (!device_->SetTexture(texture)) return false;
      cachedTexture_ = texture->Id();
    }
    return true;
  }
  if (FlushBatch() != 0) return false;
  if (cachedTexture_) {
    if (!device_->SetTexture(nullptr)) return false;
    cachedTexture_ = 0;
  }
  return true;
}

int32_t TQuadGraph::FlushBatch() {
  const int32_t count = batchCount_;
  batchCount_ = 0;
  if (count == 0) return 0;
  if (!device_) return -1;
  bool ok;
  if (count > 1) {
    ok = device_->Draw(gfx::Primitive::TriangleList, batch_, count * 6);
  } else {
    const TVertex strip[4] = {batch_[0], batch_[1], batch_[2], batch_[5]};
    ok = device_->Draw(gfx::Primitive::TriangleStrip, strip, 4);
  }
  return ok ? 0 : -10;
}

void TQuadGraph::AddQuad() {
  if (batchCount_ > kBatchQuads - 1) FlushBatch();
  // Two triangles (first, second, fourth) and (fourth, second, third).
  TVertex* q = &batch_[batchCount_ * 6];
  q[0] = template_[0];
  q[1] = template_[1];
  q[2] = template_[3];
  q[3] = template_[3];
  q[4] = template_[1];
  q[5] = template_[2];
  ++batchCount_;
}

void TQuadGraph::SetCorners(TFloatPoint P1, TFloatPoint P2, TFloatPoint P3, TFloatPoint P4, float shift) {
  const TFloatPoint p[4] = {P1, P2, P3, P4};
  for (int i = 0; i < 4; ++i) {
    template_[i].X = p[i].X + shift;
    template_[i].Y = p[i].Y + shift;
    template_[i].Z = 0;
    template_[i].RHW = 1.0f;
  }
}

bool TQuadGraph::AddTemplate(uint32_t Flags) {
  SetBlendEffect(Flags);
  AddQuad();
  return true;
}

bool TQuadGraph::PatternQuadWhite(TPatternImage* Image, TFloatPoint P1, TFloatPoint P2, TFloatPoint P3,
                                  TFloatPoint P4, int32_t Pattern, uint32_t Flags) {
  return PatternQuad(Image, P1, P2, P3, P4, 0xFFFFFFFF, Pattern, Flags);
}

bool TQuadGraph::PatternQuad(TPatternImage* Image, TFloatPoint P1, TFloatPoint P2, TFloatPoint P3, TFloatPoint P4,
                             uint32_t Color, int32_t Pattern, uint32_t Flags) {
  if (!device_ || !SetPatternTexture(Image, Pattern, Flags)) return false;
  SetCorners(P1, P2, P3, P4, -0.5f);
  const uint32_t c = SwapRedBlue(Color);
  for (TVertex& v : template_) v.Color = c;
  return AddTemplate(Flags);
}

bool TQuadGraph::PatternQuad4Col(TPatternImage* Image, TFloatPoint P1, TFloatPoint P2, TFloatPoint P3,
                                 TFloatPoint P4, uint32_t C1, uint32_t C2, uint32_t C3, uint32_t C4, int32_t Pattern,
                                 uint32_t Flags, bool UseUV, float ULeft, float VTop, float URight, float VBottom) {
  if (!device_ || !SetPatternTexture(Image, Pattern, Flags)) return false;
  SetCorners(P1, P2, P3, P4, -0.5f);
  if (UseUV) {
    template_[0].U = template_[3].U = ULeft;
    template_[1].U = template_[2].U = URight;
    template_[0].V = template_[1].V = VTop;
    template_[2].V = template_[3].V = VBottom;
  }
  template_[0].Color = SwapRedBlue(C1);
  template_[1].Color = SwapRedBlue(C2);
  template_[2].Color = SwapRedBlue(C3);
  template_[3].Color = SwapRedBlue(C4);
  return AddTemplate(Flags);
}

bool TQuadGraph::GradientQuad(TPatternImage* Image, TFloatPoint P1, TFloatPoint P2, TFloatPoint P3, TFloatPoint P4,
                              uint32_t ColorTop, uint32_t ColorBottom, uint32_t Flags) {
  if (!device_ || !SetPatternTexture(Image, 0, Flags)) return false;
  SetCorners(P1, P2, P3, P4, -0.5f);
  const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    template_[i].U = u[i];
    template_[i].V = v[i];
  }
  template_[0].Color = template_[1].Color = SwapRedBlue(ColorTop);
  template_[2].Color = template_[3].Color = SwapRedBlue(ColorBottom);
  return AddTemplate(Flags);
}

bool TQuadGraph::GradientQuadScreenUV(TPatternImage* Image, TFloatPoint P1, TFloatPoint P2, TFloatPoint P3,
                                      TFloatPoint P4, float UOffset, float VOffset, uint32_t ColorTop,
                                      uint32_t ColorBottom, uint32_t Flags) {
  if (!device_ || !SetPatternTexture(Image, 0, Flags)) return false;
  SetCorners(P1, P2, P3, P4, -0.5f);
  const float uLeft = P1.X / float(width_) + UOffset, vTop = P1.Y / float(height_) + VOffset;
  const float uRight = P3.X / float(width_) + UOffset, vBottom = P3.Y / float(height_) + VOffset;
  template_[0].U = template_[3].U = uLeft;
  template_[1].U = template_[2].U = uRight;
  template_[0].V = template_[1].V = vTop;
  template_[2].V = template_[3].V = vBottom;
  template_[0].Color = template_[1].Color = SwapRedBlue(ColorTop);
  template_[2].Color = template_[3].Color = SwapRedBlue(ColorBottom);
  return AddTemplate(Flags);
}

bool TQuadGraph::VertexQuad(const TVertex* Vertices, float ScaleX, float ScaleY, float OffsetX, float OffsetY,
                            uint32_t Flags, bool Grey) {
  if (!device_ || !Vertices) return false;
  for (int i = 0; i < 4; ++i) {
    TVertex v = Vertices[i];
    v.X = Vertices[i].X * ScaleX + OffsetX;
    v.Y = Vertices[i].Y * ScaleY + OffsetY;
    v.Z = 0;
    v.RHW = 1.0f;
    if (Grey) v.Color = 0x00404040;
    template_[i] = v;
  }
  return AddTemplate(Flags);
}

bool TQuadGraph::DriftTextureRect(TPatternImage* Image, const TFloatRect& Rect, uint32_t ColorTop,
                                  uint32_t ColorBottom, uint32_t Flags) {
  const uint32_t t = clock_.TickCount();
  const double twoPi = 2.0 * std::numbers::pi;
  const float u = float(std::sin(twoPi * double(t % 200000) / 200000.0));
  const float v = float(std::cos(twoPi * double(t % 170000) / 170000.0));
  return GradientQuadScreenUV(Image, {Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom},
                              {Rect.Left, Rect.Bottom}, u, v, ColorTop, ColorBottom, Flags);
}

bool TQuadGraph::FillRect(const TFloatRect& Rect, uint32_t ColorTop, uint32_t ColorBottom, uint32_t Flags,
                          TPatternImage* Image) {
  return GradientQuad(Image, {Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom},
                      {Rect.Left, Rect.Bottom}, ColorTop, ColorBottom, Flags);
}

bool TQuadGraph::FillBounds(uint32_t Color, uint32_t Flags, float Left, float Top, float Width, float Height) {
  return FillRect(FloatRectBounds(Left, Top, Width, Height), Color, Color, Flags, nullptr);
}

bool TQuadGraph::FrameRect(const TFloatRect& Rect, uint32_t Color, uint32_t Flags) {
  if (!device_) return false;
  const float l = Rect.Left, t = Rect.Top, r = Rect.Right, b = Rect.Bottom;
  bool ok = Line(Color, Flags, l + 1, t, r - 2, t);
  ok = Line(Color, Flags, l + 1, b - 1, r - 2, b - 1) && ok;
  ok = Line(Color, Flags, r - 1, t, r - 1, b - 1) && ok;
  ok = Line(Color, Flags, l, t, l, b - 1) && ok;
  return ok;
}

bool TQuadGraph::FrameBounds(uint32_t Color, uint32_t Flags, float Left, float Top, float Width, float Height) {
  return FrameRect(FloatRectBounds(Left, Top, Width, Height), Color, Flags);
}

namespace {
// Corners are summed in 64 bits: a position near the int limits plus a
// pattern side must not overflow.
TFloatPoint P(int64_t x, int64_t y) { return {float(x), float(y)}; }
}  // namespace

bool TQuadGraph::DrawPatternScaledWhite(TPatternImage* Image, int32_t X, int32_t Y, int32_t Scale, int32_t Pattern,
                                        uint32_t Flags) {
  return DrawPatternScaledXYWhite(Image, X, Y, Scale, Scale, Pattern, Flags);
}

bool TQuadGraph::DrawPatternScaledXYWhite(TPatternImage* Image, int32_t X, int32_t Y, int32_t ScaleX,
                                          int32_t ScaleY, int32_t Pattern, uint32_t Flags) {
  if (!device_ || !Image) return false;
  const int64_t w = int64_t(Image->PatternWidth()) * ScaleX / 256;
  const int64_t h = int64_t(Image->PatternHeight()) * ScaleY / 256;
  return PatternQuadWhite(Image, P(X, Y), P(X + w, Y), P(X + w, Y + h), P(X, Y + h), Pattern, Flags);
}

bool TQuadGraph::StretchPatternWhite(TPatternImage* Image, const TRect& R, int32_t Pattern, uint32_t Flags) {
  return PatternQuadWhite(Image, P(R.Left, R.Top), P(R.Right, R.Top), P(R.Right, R.Bottom), P(R.Left, R.Bottom),
                          Pattern, Flags);
}

bool TQuadGraph::DrawPattern(TPatternImage* Image, int32_t X, int32_t Y, uint32_t Color, int32_t Pattern,
                             uint32_t Flags) {
  if (!device_ || !Image) return false;
  const int64_t w = Image->PatternWidth(), h = Image->PatternHeight();
  return PatternQuad(Image, P(X, Y), P(X + w, Y), P(X + w, Y + h), P(X, Y + h), Color, Pattern, Flags);
}

bool TQuadGraph::DrawPatternScaled(TPatternImage* Image, int32_t X, int32_t Y, int32_t Scale, uint32_t Color,
                                   int32_t Pattern, uint32_t Flags) {
  if (!device_ || !Image) return false;
  const int64_t w = int64_t(Image->PatternWidth()) * Scale / 256;
  const int64_t h = int64_t(Image->PatternHeight()) * Scale / 256;
  return PatternQuad(Image, P(X, Y), P(X + w, Y), P(X + w, Y + h), P(X, Y + h), Color, Pattern, Flags);
}

bool TQuadGraph::StretchPattern(TPatternImage* Image, const TRect& R, uint32_t Color, int32_t Pattern,
                                uint32_t Flags) {
  return PatternQuad(Image, P(R.Left, R.Top), P(R.Right, R.Top), P(R.Right, R.Bottom), P(R.Left, R.Bottom), Color,
                     Pattern, Flags);
}

bool TQuadGraph::Line(uint32_t Color, uint32_t Flags, float X0, float Y0, float X1, float Y1) {
  if (!device_) return false;
  const int32_t dx = Trunc(std::fabs(X1 - X0));
  const int32_t dy = Trunc(std::fabs(Y1 - Y0));
  const int32_t x0 = Trunc(X0), y0 = Trunc(Y0);
  // NaN or out-of-range ends draw nothing.
  if (dx < 0 || dy < 0 || x0 == std::numeric_limits<int32_t>::min() || y0 == std::numeric_limits<int32_t>::min())
    return false;
  const int64_t sx = X1 < X0 ? -1 : 1, sy = Y1 < Y0 ? -1 : 1;
  const bool xMajor = dx >= dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  int64_t error = 2 * minor - major;
  int64_t x = x0, y = y0;
  const int64_t total = std::min<int64_t>(major + 1, kMaxLinePoints);
  TPoint chunk[kPointBuffer];
  int n = 0;
  bool ok = true;
  for (int64_t i = 0; i < total; ++i) {
    chunk[n++] = TPoint{int32_t(x), int32_t(y)};
    if (n == kPointBuffer) {
      ok = DrawPoints(chunk, n - 1, Color, Flags) && ok;
      n = 0;
    }
    if (error < 0) {
      error += 2 * minor;
    } else {
      error += 2 * minor - 2 * major;
      if (xMajor)
        y += sy;
      else
        x += sx;
    }
    if (xMajor)
      x += sx;
    else
      y += sy;
  }
  if (n > 0) ok = DrawPoints(chunk, n - 1, Color, Flags) && ok;
  return ok;
}

bool TQuadGraph::DrawPoints(const TPoint* Points, int32_t Last, uint32_t Color, uint32_t Flags) {
  if (!device_ || !Points || Last < 0 || Last + 1 > kPointBuffer) return false;
  if (!SetPatternTexture(nullptr, 0, 0)) return false;
  const uint32_t c = SwapRedBlue(Color);
  for (int32_t i = 0; i <= Last; ++i) {
    points_[i].X = float(Points[i].X);
    points_[i].Y = float(Points[i].Y);
    points_[i].Z = 0;
    points_[i].RHW = 1.0f;
    points_[i].Color = c;
    points_[i].U = points_[i].V = 0;
  }
  SetBlendEffect(Flags);
  return device_->Draw(gfx::Primitive::PointList, points_, Last + 1);
}
