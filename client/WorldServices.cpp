#include "client/WorldServices.h"

#include <exception>

#include "client/Frames.h"
#include "client/Menus.h"
#include "client/Session.h"
#include "media/MediaInput.h"
#include "media/QuadD3D.h"
#include "media/TGAReader.h"
#include "platform/os/Paths.h"
#include "render/ImageBank.h"

void PlayMusic(TClient& c, const std::string& path) {
  if (!c.SoundOn || !c.Sound) return;
  if (c.MusicStream) {
    c.Sound->Stream_Stop(c.MusicStream);
    c.Sound->Stream_Close(c.MusicStream);
    c.MusicStream = 0;
  }
  const std::string file = path.empty() ? path : os::ResolvePath(path);
  if (file.empty() || !os::FileExists(file)) return;
  c.MusicStream = c.Sound->Stream_Open(file, audio::kModeLoop);
  if (!c.MusicStream) return;
  c.MusicChannel = c.Sound->Stream_PlayEx(audio::kFreeChannel, c.MusicStream, true);
  c.Sound->SetVolume(c.MusicChannel, c.MusicVolume);
  c.Sound->SetPaused(c.MusicChannel, false);
}

bool TClientSounds::Enabled() { return c_.SoundOn && c_.Sound; }

int32_t TClientSounds::OpenStream(const std::string& path, bool loop) {
  if (!Enabled()) return 0;
  return c_.Sound->Stream_Open(path, loop ? audio::kModeLoop : audio::kModeNormal);
}

int32_t TClientSounds::PlayStreamPaused(int32_t stream) {
  if (!Enabled() || stream == 0) return -1;
  return c_.Sound->Stream_PlayEx(audio::kFreeChannel, stream, true);
}

void TClientSounds::StopStream(int32_t stream) {
  if (Enabled() && stream != 0) c_.Sound->Stream_Stop(stream);
}

void TClientSounds::CloseStream(int32_t stream) {
  if (Enabled() && stream != 0) c_.Sound->Stream_Close(stream);
}

void TClientSounds::SetVolume(int32_t channel, int32_t volume) {
  if (Enabled() && channel >= 0) c_.Sound->SetVolume(channel, volume);
}

void TClientSounds::SetPaused(int32_t channel, bool paused) {
  if (Enabled() && channel >= 0) c_.Sound->SetPaused(channel, paused);
}

void TClientSounds::SetPan(int32_t channel, int32_t pan) {
  if (Enabled() && channel >= 0) c_.Sound->SetPan(channel, pan);
}

void TClientSounds::StopChannel(int32_t channel) {
  if (Enabled() && channel >= 0) c_.Sound->StopSound(channel);
}

namespace {
const TSoundEntry* BankEntry(const TClient& c, int32_t id) {
  return id >= 0 && size_t(id) < c.Assets.Sounds.size() ? &c.Assets.Sounds[size_t(id)] : nullptr;
}
}  // namespace

int32_t TClientSounds::PlayBankPaused(int32_t id) {
  const TSoundEntry* e = BankEntry(c_, id);
  if (!Enabled() || !e) return -1;
  if (e->Sample) return c_.Sound->PlaySoundEx(audio::kFreeChannel, e->Sample, true);
  if (e->Stream) return c_.Sound->Stream_PlayEx(audio::kFreeChannel, e->Stream, true);
  return -1;
}

void TClientSounds::StopBankStream(int32_t id) {
  const TSoundEntry* e = BankEntry(c_, id);
  if (Enabled() && e && e->Stream) c_.Sound->Stream_Stop(e->Stream);
}

bool TClientSounds::IsStream(int32_t id) {
  const TSoundEntry* e = BankEntry(c_, id);
  return e && e->Stream != 0;
}

int32_t TClientSounds::PlayAnnouncerPaused(int32_t index) {
  if (!Enabled() || index < 0 || index >= kAnnouncerSamples) return -1;
  const int32_t sample = c_.Assets.AnnouncerSamples[size_t(index)];
  return sample ? c_.Sound->PlaySoundEx(audio::kFreeChannel, sample, true) : -1;
}

bool TClientSounds::IsPlaying(int32_t channel) { return Enabled() && channel >= 0 && c_.Sound->IsPlaying(channel); }

namespace {
TInputDevices* Devices(const TClient& c) { return c.Input && c.Input->Initialized() ? c.Input : nullptr; }
}  // namespace

bool TClientInput::KeyDown(int32_t key) {
  TInputDevices* in = Devices(c_);
  return in && in->KeyDown(key);
}

bool TClientInput::KeyPressed(int32_t key) {
  TInputDevices* in = Devices(c_);
  return in && in->KeyPressed(key);
}

bool TClientInput::MouseButton(int32_t button) {
  TInputDevices* in = Devices(c_);
  return in && in->MouseButton(button) == 1;
}

int32_t TClientInput::ActionKey(TAction action) {
  const auto slot = int32_t(action);
  if (slot < 0 || slot >= kActionCount) return 0;
  return c_.Config.Keys[size_t(slot)];
}

uint32_t TClientAssets::Format(TTextureFormat f) const {
  return f == TTextureFormat::Alpha ? c_.AlphaTextureFormat : c_.SolidTextureFormat;
}

TPatternImage* TClientAssets::MapImage(TMapImage image) {
  if (image == TMapImage::Sky) return &c_.Assets.Sky;
  auto& images = c_.Assets.Images;
  if (images.size() < size_t(kFixedImages)) {
    images.resize(size_t(kFixedImages));
    RefreshRenderAssets(c_);
  }
  // The terrain picture and the baked ground take turns in image 0 by detail level.
  const size_t index = image == TMapImage::TerrainTile ? size_t(imgTerrainDetail) : size_t(imgTerrain);
  if (!images[index]) {
    images[index] = std::make_unique<TPatternImage>();
    RefreshRenderAssets(c_);
  }
  return images[index].get();
}

int32_t TClientAssets::LoadMapImage(TMapImage image, const std::string& path, TTextureFormat format, int32_t size) {
  TPatternImage* target = MapImage(image);
  target->Unload();
  return LoadPicture(c_, *target, path, size, size, size, size, Format(format));
}

int32_t TClientAssets::LoadMapImagePixels(TMapImage image, const TPixels& pixels, TTextureFormat format, int32_t size) {
  TPatternImage* target = MapImage(image);
  target->Unload();
  if (pixels.Width <= 0 || pixels.Height <= 0 || pixels.Pixels.size() != size_t(pixels.Width) * size_t(pixels.Height))
    return -3;
  TBitmap b;
  b.SetSize(pixels.Width, pixels.Height, 32);
  for (int32_t y = 0; y < pixels.Height; ++y) {
    uint8_t* row = b.ScanLine(y);
    for (int32_t x = 0; x < pixels.Width; ++x) {
      const uint32_t v = pixels.Pixels[size_t(y) * size_t(pixels.Width) + size_t(x)];
      row[x * 4] = uint8_t(v >> 16);
      row[x * 4 + 1] = uint8_t(v >> 8);
      row[x * 4 + 2] = uint8_t(v);
      row[x * 4 + 3] = 255;
    }
  }
  gfx::Device* device = c_.Graph ? c_.Graph->Device() : nullptr;
  return LoadImageFromBitmap(*target, device, b, size, size, size, size, Format(format));
}

void TClientAssets::BuildAnimatedGround(const std::string& terrainName) { ::BuildAnimatedGround(c_, terrainName); }

int32_t TClientAssets::LoadImage(const std::string& path, TTextureFormat format, int32_t size) {
  auto image = std::make_unique<TPatternImage>();
  if (int32_t rc = LoadPicture(c_, *image, path, size, size, size, size, Format(format))) return rc < 0 ? rc : -1;
  return AddBankImage(c_, std::move(image));
}

int32_t TClientAssets::LoadImagePair(const std::string& colourPath, const std::string& alphaPath, TTextureFormat format,
                                     int32_t size) {
  gfx::Device* device = c_.Graph ? c_.Graph->Device() : nullptr;
  if (!device) return -1;
  const std::string colour = os::ResolvePath(colourPath), alpha = os::ResolvePath(alphaPath);
  for (const std::string* f : {&colour, &alpha})
    if (!os::FileExists(*f)) {
      c_.ConsoleLog.Add("Could not find the picture " + *f, 255);
      c_.Assets.Missing.push_back(*f);
      return -2;
    }
  auto image = std::make_unique<TPatternImage>();
  int32_t rc = 0;
  try {
    rc = image->LoadFromFilePair(device, colour, alpha, size, size, size, size, Format(format));
  } catch (const std::exception& e) {
    c_.ConsoleLog.Add(std::string(e.what()) + " (" + colour + ")", 255);
    rc = -2;
  }
  if (rc != 0) return rc < 0 ? rc : -1;
  return AddBankImage(c_, std::move(image));
}

void TClientAssets::FreeImage(int32_t index) { FreeBankImage(c_, index); }

bool TClientAssets::ReadPicture(const std::string& path, TPixels& out) {
  const std::string file = os::ResolvePath(path);
  if (!os::FileExists(file)) return false;
  try {
    TBitmapEx b;
    b.LoadFromFile(file);
    b.ConvertTo32();
    out.Width = b.Width();
    out.Height = b.Height();
    out.Pixels.assign(size_t(out.Width) * size_t(out.Height), 0);
    for (int32_t y = 0; y < out.Height; ++y) {
      const uint8_t* row = b.ScanLine(y);
      for (int32_t x = 0; x < out.Width; ++x)
        out.Pixels[size_t(y) * size_t(out.Width) + size_t(x)] =
            uint32_t(row[x * 4 + 2]) | uint32_t(row[x * 4 + 1]) << 8 | uint32_t(row[x * 4]) << 16;
    }
    return true;
  } catch (const std::exception&) {
    out = TPixels{};
    return false;
  }
}

void TClientLoadingFrame::ShowMapLoading(const std::string& mapName) { DrawLoadingFrame(c_, mapName); }

void TClientFrontEnd::LeaveGame() { ::LeaveGame(c_); }

bool TClientFrontEnd::ServerAddressGiven() {
  return c_.Menus && !c_.Menus->JoinField(menu::kJoinAddress).empty();
}

TClientServices::TClientServices(TClient& c) : Assets(c), Loading(c), Sounds(c), Language(c), FrontEnd(c), Input(c) {}

void ConnectWorldServices(TClient& c, TClientServices& s) {
  TServices& w = c.World->Services;
  w.Assets = &s.Assets;
  w.Loading = &s.Loading;
  w.Render = c.LightMap.get();
  w.Sound = &s.Sounds;
  w.Language = &s.Language;
  w.FrontEnd = &s.FrontEnd;
  w.Input = &s.Input;
  // The loop's clock, so that a test's fake one runs the world too.
  w.Clock = c.Clock;
  w.DataRoot = c.Base;
}
