#include "platform/gl/RecordingDevice.h"

#include <cstdio>

namespace gfx {

namespace {
const char* kNames[] = {"CreateTexture", "Unlock",   "ReleaseTexture", "CreateStreams", "SetTexture", "SetBlend",
                        "SetBlendEnabled", "SetAlphaOp", "SetFilter", "SetDither",    "BeginScene", "EndScene",
                        "Clear",         "Draw",     "Present",        "SetGamma"};
const char* kPrims[] = {"list", "strip", "points"};
}  // namespace

std::string Call::ToString() const {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s tex=%d on=%d src=%d dst=%d op=%d prim=%s color=%08X count=%d", kNames[kind],
                texture, on, int(source), int(dest), int(alphaOp), kPrims[int(primitive)], color, count);
  std::string s = buf;
  for (const TVertex& v : vertices) {
    std::snprintf(buf, sizeof buf, " (%g,%g %08X %g,%g)", v.X, v.Y, v.Color, v.U, v.V);
    s += buf;
  }
  return s;
}

RecordingDevice::RecordingDevice(int width, int height, std::vector<Call>* log, RecordingFaults* faults)
    : Device(width, height), log_(log), faults_(faults ? faults : &none_) {}

RecordingDevice::~RecordingDevice() { ReleaseAllTextures(); }

Call& RecordingDevice::Log(Call::Kind kind) {
  Call c;
  c.kind = kind;
  if (!log_) {
    scratch_ = c;
    return scratch_;
  }
  log_->push_back(std::move(c));
  return log_->back();
}

bool RecordingDevice::CreateStreams(int vertices) {
  Log(Call::CreateStreams).count = vertices;
  return !faults_->createStreams;
}

bool RecordingDevice::SetTexture(Texture* texture) {
  Log(Call::SetTexture).texture = texture ? texture->Id() : 0;
  return !faults_->setTexture;
}

bool RecordingDevice::SetBlend(bool enabled, BlendFactor source, BlendFactor dest) {
  Call& c = Log(Call::SetBlend);
  c.on = enabled;
  c.source = source;
  c.dest = dest;
  return true;
}

bool RecordingDevice::SetBlendEnabled(bool enabled) {
  Log(Call::SetBlendEnabled).on = enabled;
  return true;
}

bool RecordingDevice::SetAlphaOp(AlphaOp op) {
  Log(Call::SetAlphaOp).alphaOp = op;
  return true;
}

bool RecordingDevice::SetFilter(bool linear) {
  Log(Call::SetFilter).on = linear;
  return true;
}

bool RecordingDevice::SetDither(bool on) {
  Log(Call::SetDither).on = on;
  return true;
}

bool RecordingDevice::BeginScene() {
  Log(Call::BeginScene);
  return !faults_->beginScene;
}

bool RecordingDevice::EndScene() {
  Log(Call::EndScene);
  return !faults_->endScene;
}

bool RecordingDevice::Clear(uint32_t argb, bool depth) {
  Call& c = Log(Call::Clear);
  c.color = argb;
  c.on = depth;
  return !faults_->clear;
}

bool RecordingDevice::Draw(Primitive primitive, const TVertex* vertices, int count) {
  Call& c = Log(Call::Draw);
  c.primitive = primitive;
  c.count = count;
  c.vertices.assign(vertices, vertices + count);
  return !faults_->draw;
}

PresentResult RecordingDevice::Present() {
  Log(Call::Present);
  return faults_->present;
}

void RecordingDevice::SetGammaRamp(const GammaRamp& ramp) {
  Device::SetGammaRamp(ramp);
  Log(Call::SetGamma);
}

bool RecordingDevice::ReadBackBuffer(std::vector<uint32_t>& pixels) {
  pixels.assign(size_t(Width()) * size_t(Height()), 0);
  return true;
}

bool RecordingDevice::OnCreateTexture(Texture& texture) {
  Call& c = Log(Call::CreateTexture);
  c.texture = texture.Id();
  c.count = int(texture.Format());
  return !faults_->createTexture;
}

bool RecordingDevice::OnUnlock(Texture& texture) {
  Log(Call::Unlock).texture = texture.Id();
  return true;
}

void RecordingDevice::OnReleaseTexture(Texture& texture) { Log(Call::ReleaseTexture).texture = texture.Id(); }

bool RecordingDriver::Mode(int index, DisplayMode& mode) {
  if (failAt == "modes" && failModeIndex >= 0 && index >= failModeIndex) return false;
  if (index < 0 || index >= int(modes.size())) return false;
  mode = modes[size_t(index)];
  return true;
}

bool RecordingDriver::DesktopMode(DisplayMode& mode) {
  if (failAt == "desktop") return false;
  mode = desktop;
  return true;
}

bool RecordingDriver::ReadIdentifier(std::string& name) {
  if (failAt == "identifier") return false;
  name = "recording";
  return true;
}

std::unique_ptr<Device> RecordingDriver::CreateDevice(const PresentParams& params) {
  lastParams = params;
  if (failAt == "device") return nullptr;
  return std::make_unique<RecordingDevice>(params.Width, params.Height, &log, &faults);
}

}  // namespace gfx
