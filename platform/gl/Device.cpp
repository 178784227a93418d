#include "platform/gl/Device.h"

#include <cmath>

namespace gfx {

int BytesPerTexel(uint32_t format) {
  switch (format) {
    case fmtR8G8B8: return 3;
    case fmtA8R8G8B8:
    case fmtX8R8G8B8: return 4;
    case fmtR5G6B5:
    case fmtX1R5G5B5:
    case fmtA1R5G5B5:
    case fmtA4R4G4B4:
    case fmtA8R3G3B2:
    case fmtX4R4G4B4: return 2;
    case fmtR3G3B2:
    case fmtA8: return 1;
    default: return 0;
  }
}

Texture::Texture(Device* owner, int id, int width, int height, uint32_t format)
    : owner_(owner), id_(id), width_(width), height_(height), format_(format),
      texels_(size_t(width) * size_t(height) * size_t(BytesPerTexel(format))) {}

Texture::~Texture() {
  if (owner_) {
    owner_->OnReleaseTexture(*this);
    owner_->textures_.erase(this);
  }
}

bool Texture::Lock(LockedRect& rect) {
  if (locked_ || (owner_ && !owner_->OnLock(*this))) return false;
  locked_ = true;
  rect.Pitch = Pitch();
  rect.Bits = texels_.data();
  return true;
}

bool Texture::Unlock() {
  if (!locked_) return false;
  locked_ = false;
  // A texture whose device is gone keeps its texels but reaches no card.
  return owner_ ? owner_->OnUnlock(*this) : false;
}

GammaRamp GammaRamp::Identity() {
  GammaRamp r;
  for (int i = 0; i < 256; ++i) r.Red[i] = r.Green[i] = r.Blue[i] = uint16_t(i * 257);
  return r;
}

bool GammaRamp::IsIdentity() const {
  for (int i = 0; i < 256; ++i)
    if (Red[i] != i * 257 || Green[i] != i * 257 || Blue[i] != i * 257) return false;
  return true;
}

Device::Device(int width, int height) : width_(width), height_(height) {}

Device::~Device() {
  // Textures outliving their device keep their texels only.
  for (Texture* t : textures_) t->owner_ = nullptr;
}

void Device::ReleaseAllTextures() {
  for (Texture* t : textures_) {
    OnReleaseTexture(*t);
    t->owner_ = nullptr;
  }
  textures_.clear();
}

std::unique_ptr<Texture> Device::CreateTexture(int width, int height, uint32_t format) {
  constexpr int kMaxSize = 8192;
  if (BytesPerTexel(format) == 0 || width < 1 || height < 1 || width > kMaxSize || height > kMaxSize)
    return nullptr;
  std::unique_ptr<Texture> t(new Texture(this, nextTextureId_, width, height, format));
  if (!OnCreateTexture(*t)) {
    t->owner_ = nullptr;
    return nullptr;
  }
  ++nextTextureId_;
  textures_.insert(t.get());
  return t;
}

}  // namespace gfx
