#pragma once
// A device that draws nothing and logs every call, for tests of what the
// renderer asks of the card: order, primitives, vertices, states.
#include <string>
#include <vector>

#include "platform/gl/Device.h"

namespace gfx {

struct Call {
  enum Kind {
    CreateTexture, Unlock, ReleaseTexture, CreateStreams, SetTexture, SetBlend, SetBlendEnabled, SetAlphaOp,
    SetFilter, SetDither, BeginScene, EndScene, Clear, Draw, Present, SetGamma
  };
  Kind kind = Draw;
  int texture = 0;  // texture id; 0 for none
  bool on = false;  // blend enabled, linear filter, dither
  BlendFactor source = BlendFactor::One, dest = BlendFactor::Zero;
  AlphaOp alphaOp = AlphaOp::SelectArg1;
  Primitive primitive = Primitive::TriangleList;
  uint32_t color = 0;
  int count = 0;
  std::vector<TVertex> vertices;

  std::string ToString() const;
};

// Failure switches, for the error paths of callers.
struct RecordingFaults {
  bool createStreams = false;
  bool createTexture = false;
  bool setTexture = false;
  bool draw = false;
  bool clear = false;
  bool beginScene = false;
  bool endScene = false;
  bool lock = false;
  PresentResult present = PresentResult::Ok;
};

class RecordingDevice : public Device {
 public:
  RecordingDevice(int width, int height, std::vector<Call>* log, RecordingFaults* faults = nullptr);
  ~RecordingDevice() override;

  bool CreateStreams(int vertices) override;
  bool SetTexture(Texture* texture) override;
  bool SetBlend(bool enabled, BlendFactor source, BlendFactor dest) override;
  bool SetBlendEnabled(bool enabled) override;
  bool SetAlphaOp(AlphaOp op) override;
  bool SetFilter(bool linear) override;
  bool SetDither(bool on) override;
  bool BeginScene() override;
  bool EndScene() override;
  bool Clear(uint32_t argb, bool depth) override;
  bool Draw(Primitive primitive, const TVertex* vertices, int count) override;
  PresentResult Present() override;
  void SetGammaRamp(const GammaRamp& ramp) override;
  bool ReadBackBuffer(std::vector<uint32_t>& pixels) override;

 protected:
  bool OnCreateTexture(Texture& texture) override;
  bool OnUnlock(Texture& texture) override;
  void OnReleaseTexture(Texture& texture) override;
  bool OnLock(Texture& texture) override { return !faults_->lock; }

 private:
  Call& Log(Call::Kind kind);
  std::vector<Call>* log_;
  RecordingFaults* faults_;
  RecordingFaults none_;
  Call scratch_{};
};

// A driver with a list of display modes made up by the test, creating
// recording devices. `failAt` names a step that fails: "caps", "identifier",
// "desktop", "modes", "device".
class RecordingDriver : public Driver {
 public:
  std::vector<DisplayMode> modes;
  DisplayMode desktop{1024, 768, 60, fmtX8R8G8B8};
  std::string failAt;
  int failModeIndex = -1;  // Mode(index) fails from this index on
  std::vector<Call> log;
  RecordingFaults faults;
  PresentParams lastParams;

  int ModeCount() override { return int(modes.size()); }
  bool Mode(int index, DisplayMode& mode) override;
  bool DesktopMode(DisplayMode& mode) override;
  bool ReadCaps() override { return failAt != "caps"; }
  bool ReadIdentifier(std::string& name) override;
  std::unique_ptr<Device> CreateDevice(const PresentParams& params) override;
};

}  // namespace gfx
