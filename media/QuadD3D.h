#pragma once
// The drawing device of both programs and its 2D renderer: quads batched 42 at
// a time, ten blend effects, gradients, lines and points.
//
// The host program decides where drawing goes: it hands over a driver factory
// (SetHost) that Initialize calls to get the card's driver, as it would create
// the system's graphics object. The game gives an SDL window's driver, the
// editor its view's, tests a recording one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "media/EnumUnit.h"
#include "media/MediaTypes.h"
#include "platform/os/Clock.h"

class TPatternImage;
class TQuadGraph;

enum TBitDepth { bd_Low, bd_High, bd_LinuxCompatible };
enum TZBuffer { zb_None, zb_16bit, zb_32bit };

using TDriverFactory = std::function<std::unique_ptr<gfx::Driver>()>;
using TGraphNotifyEvent = std::function<void(TQuadGraph& Sender)>;

class TQuadGraph {
 public:
  explicit TQuadGraph(os::Clock& clock = os::SystemClock());
  ~TQuadGraph();
  TQuadGraph(const TQuadGraph&) = delete;
  TQuadGraph& operator=(const TQuadGraph&) = delete;

  // The host's driver factory; without one Initialize fails with -1.
  void SetHost(TDriverFactory Factory) { host_ = std::move(Factory); }

  // Configuration. The sizes and modes are taken only while no device exists.
  bool Antialias() const { return antialias_; }
  bool Dithering() const { return dithering_; }
  bool Hardware() const { return hardware_; }
  bool FullScreen() const { return fullScreen_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t BackBufferCount() const { return backBufferCount_; }
  TBitDepth BitDepth() const { return bitDepth_; }
  TZBuffer ZBuffer() const { return zBuffer_; }
  bool VSync() const { return vSync_; }
  TRefreshRate RefreshRate() const { return refreshRate_; }
  int32_t CustomRefreshRate() const { return customRefreshRate_; }
  TGraphNotifyEvent OnDeviceLost;

  void SetAntialias(bool Value);
  void SetDithering(bool Value);
  void SetHardware(bool Value) { hardware_ = Value; }
  void SetFullScreen(bool Value);
  void SetWidth(int32_t Value);
  void SetHeight(int32_t Value);
  void SetBackBufferCount(int32_t Value);
  void SetBitDepth(TBitDepth Value);
  void SetZBuffer(TZBuffer Value);
  void SetVSync(bool Value);
  void SetRefreshRate(TRefreshRate Value);
  void SetCustomRefreshRate(int32_t Value);

  // 0, or (in the order of the checks) -1 a device exists or there is no
  // host, -2 no driver, -7 the context is not capable, -8 no identifier, -3 no
  // full-screen mode, -4 no desktop mode, -5 the device was refused, -6 no
  // vertex streams.
  int32_t Initialize();
  int32_t InitializeEx(bool Antialias, bool Dithering, bool Hardware, bool FullScreen, int32_t Width,
                       int32_t Height, int32_t BackBufferCount, TBitDepth BitDepth, TZBuffer ZBuffer, bool VSync,
                       TRefreshRate RefreshRate, int32_t CustomRefreshRate);
  // 0 when a device existed, else -1.
  int32_t Finalize();
  bool Initialized() const { return device_ != nullptr; }

  gfx::Driver* Direct3D() const { return driver_.get(); }
  gfx::Device* Device() const { return device_.get(); }
  const std::string& AdapterName() const { return adapterName_; }

  bool BeginScene();
  bool EndScene();
  bool Present();
  bool Clear(uint32_t Color);

  // Renderer state and batch.
  void SetBlendEffect(uint32_t Flags);
  bool SetPatternTexture(TPatternImage* Image, int32_t Pattern, uint32_t Flags);
  // 0, -1 no device while quads are pending, -10 the draw failed.
  int32_t FlushBatch();
  void AddQuad();
  int32_t PendingQuads() const { return batchCount_; }
  uint32_t CachedFlags() const { return cachedFlags_; }

  // Quads; points go round the quad from the top left.
  bool PatternQuadWhite(TPatternImage* Image, TFloatPoint P1, TFloatPoint P2, TFloatPoint P3, TFloatPoint P4,
                        int32_t Pattern, uint32_t Flags);
  bool PatternQuad(TPatternImage* Image, TFloatPoint P1, TFloatPoint P2, TFloatPoint P3, TFloatPoint P4,
                   uint32_t Color, int32_t Pattern, uint32_t Flags);
  bool PatternQuad4Col(TPatternImage* Image, TFloatPoint P1, TFloatPoint P2, TFloatPoint P3, TFloatPoint P4,
                       uint32_t C1, uint32_t C2, uint32_t C3, uint32_t C4, int32_t Pattern, uint32_t Flags,
                       bool UseUV = false, float ULeft = 0, float VTop = 0, float URight = 1, float VBottom = 1);
  bool GradientQuad(TPatternImage* Image, TFloatPoint P1, TFloatPoint P2, TFloatPoint P3, TFloatPoint P4,
                    uint32_t ColorTop, uint32_t ColorBottom, uint32_t Flags);
  bool GradientQuadScreenUV(TPatternImage* Image, TFloatPoint P1, TFloatPoint P2, TFloatPoint P3, TFloatPoint P4,
                            float UOffset, float VOffset, uint32_t ColorTop, uint32_t ColorBottom, uint32_t Flags);
  // Vertices in point order; colours as stored (device layout). Grey replaces
  // them with grey 64 and alpha 0 (the editor's shadow).
  bool VertexQuad(const TVertex* Vertices, float ScaleX, float ScaleY, float OffsetX, float OffsetY,
                  uint32_t Flags, bool Grey = false);

  bool DriftTextureRect(TPatternImage* Image, const TFloatRect& Rect, uint32_t ColorTop, uint32_t ColorBottom,
                        uint32_t Flags);
  bool FillRect(const TFloatRect& Rect, uint32_t ColorTop, uint32_t ColorBottom, uint32_t Flags,
                TPatternImage* Image = nullptr);
  bool FillBounds(uint32_t Color, uint32_t Flags, float Left, float Top, float Width, float Height);
  bool FrameRect(const TFloatRect& Rect, uint32_t Color, uint32_t Flags);
  bool FrameBounds(uint32_t Color, uint32_t Flags, float Left, float Top, float Width, float Height);
  bool DrawPatternScaledWhite(TPatternImage* Image, int32_t X, int32_t Y, int32_t Scale, int32_t Pattern,
                              uint32_t Flags);
  bool DrawPatternScaledXYWhite(TPatternImage* Image, int32_t X, int32_t Y, int32_t ScaleX, int32_t ScaleY,
                                int32_t Pattern, uint32_t Flags);
  bool StretchPatternWhite(TPatternImage* Image, const TRect& Rect, int32_t Pattern, uint32_t Flags);
  bool DrawPattern(TPatternImage* Image, int32_t X, int32_t Y, uint32_t Color, int32_t Pattern, uint32_t Flags);
  bool DrawPatternScaled(TPatternImage* Image, int32_t X, int32_t Y, int32_t Scale, uint32_t Color,
                         int32_t Pattern, uint32_t Flags);
  bool StretchPattern(TPatternImage* Image, const TRect& Rect, uint32_t Color, int32_t Pattern, uint32_t Flags);

  bool Line(uint32_t Color, uint32_t Flags, float X0, float Y0, float X1, float Y1);
  // Points[0..Last]; False for more than 256 points (or none).
  bool DrawPoints(const TPoint* Points, int32_t Last, uint32_t Color, uint32_t Flags);

 private:
  void ReleaseAll();
  void SetCorners(TFloatPoint P1, TFloatPoint P2, TFloatPoint P3, TFloatPoint P4, float shift);
  bool AddTemplate(uint32_t Flags);

  os::Clock& clock_;
  TDriverFactory host_;
  bool antialias_ = true, dithering_ = false, hardware_ = true, fullScreen_ = false;
  int32_t width_ = 640, height_ = 480, backBufferCount_ = 1;
  TBitDepth bitDepth_ = bd_Low;
  TZBuffer zBuffer_ = zb_None;
  bool vSync_ = false;
  TRefreshRate refreshRate_ = rr_default;
  int32_t customRefreshRate_ = 0;

  std::unique_ptr<gfx::Driver> driver_;
  std::unique_ptr<gfx::Device> device_;
  std::string adapterName_;

  static constexpr int kBatchQuads = 42;
  static constexpr int kPointBuffer = 256;
  TVertex template_[4];  // point order
  TVertex batch_[kBatchQuads * 6];
  int32_t batchCount_ = 0;
  TVertex points_[kPointBuffer];
  // By the texture's id: ids are never reused, addresses may be.
  int cachedTexture_ = 0;
  uint32_t cachedFlags_ = 0;
};

// Base of the components that draw through a TQuadGraph (fonts): a link to
// it, which the owner keeps valid.
class TCustomMediaComponent {
 public:
  virtual ~TCustomMediaComponent() = default;
  TQuadGraph* QuadGraph = nullptr;
};
