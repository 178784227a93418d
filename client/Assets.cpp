#include "client/Assets.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "client/Client.h"
#include "media/QuadD3D.h"
#include "platform/base/Bytes.h"
#include "platform/base/Numbers.h"
#include "platform/os/Paths.h"
#include "render/ImageBank.h"
#include "world/Geometry.h"

namespace {

using S = TSoundBankEntry;
constexpr TSoundKind kSample = TSoundKind::Sample, kLoop = TSoundKind::LoopSample, kStream = TSoundKind::Stream;
constexpr std::array<TSoundBankEntry, kBankSounds> kSounds = {{
    S{0, "Sound/Weapons/MD-SMG45_loop.ogg", kLoop},
    S{1, "Sound/Weapons/MD-SMG45_tail.ogg", kSample},
    S{2, "Sound/Voices/Male/pain1.ogg", kSample},
    S{3, "Sound/Voices/Male/pain2.ogg", kSample},
    S{4, "Sound/Body/step.ogg", kSample},
    S{5, "Sound/Body/stepwater.ogg", kSample},
    S{6, "Sound/GUI/button_click.ogg", kSample},
    S{7, "Sound/GUI/button_in.ogg", kSample},
    S{8, "Sound/GUI/char_input.ogg", kSample},
    S{9, "Sound/Weapons/MD-P4SUB_loop.ogg", kLoop},
    S{10, "Sound/Weapons/MD-P4SUB_reload.ogg", kSample},
    S{11, "Sound/Weapons/MD-SMG45_reload.ogg", kSample},
    S{12, "Sound/WeaponsCmn/shells.ogg", kSample},
    S{13, "Sound/WeaponsCmn/bullethit.ogg", kSample},
    S{14, "Sound/WeaponsCmn/grenadebounce.ogg", kSample},
    S{15, "Sound/WeaponsCmn/explosion.ogg", kSample},
    S{16, "Sound/Body/fatality.ogg", kSample},
    S{17, "Sound/Weapons/SPA-25_reload.ogg", kSample},
    S{18, "Sound/Weapons/SPA-25.ogg", kSample},
    S{19, "Sound/Weapons/Glock 17_reload.ogg", kSample},
    S{20, "Sound/Weapons/Glock 17.ogg", kSample},
    S{21, "Sound/Body/hit.ogg", kSample},
    S{22, "Sound/Weapons/SAT8ProForces.ogg", kSample},
    S{23, "Sound/Weapons/SAT8ProForces_reload.ogg", kSample},
    S{24, "Sound/Weapons/AK47_tail.ogg", kSample},
    S{25, "Sound/Weapons/AK47_loop.ogg", kLoop},
    S{26, "Sound/Weapons/AK47_reload.ogg", kSample},
    S{27, "Sound/Body/hit.ogg", kSample},
    S{28, "Sound/Weapons/bullet.ogg", kSample},
    S{29, "Sound/Weapons/bullet2.ogg", kSample},
    S{30, "Sound/Weapons/bullet3.ogg", kSample},
    S{31, "Sound/Distance/explosion.ogg", kStream},
    S{32, "Sound/Distance/shot1.ogg", kStream},
    S{33, "Sound/Distance/shot2.ogg", kStream},
    S{34, "Sound/Weapons/DeathmakerF4020.ogg", kSample},
    S{35, "Sound/Weapons/DeathmakerF4020_reload.ogg", kSample},
    S{36, "Sound/Distance/sniper.ogg", kStream},
    S{37, "Sound/Weapons/HMG_tail.ogg", kSample},
    S{38, "Sound/Weapons/HMG_loop.ogg", kLoop},
    S{39, "Sound/Weapons/Gauss.ogg", kSample},
    S{40, "Sound/WeaponsCmn/shotgunshells.ogg", kSample},
    S{41, "Sound/Weapons/HMG_reload.ogg", kSample},
    S{42, "Sound/Weapons/Gauss_reload.ogg", kSample},
    S{43, "Sound/WeaponsCmn/NUKE.ogg", kSample},
    S{44, "Sound/Events/double.ogg", kSample},
    S{45, "Sound/Events/berserk.ogg", kSample},
    S{46, "Sound/Weapons/rocket.ogg", kLoop},
    S{47, "Sound/Weapons/grenade.ogg", kLoop},
    S{48, "Sound/Voices/Male/death.ogg", kSample},
    S{49, "Sound/Voices/Male/death2.ogg", kSample},
    S{50, "Sound/Voices/Male/death3.ogg", kSample},
    S{51, "Sound/Vision/nvstart.ogg", kSample},
    S{52, "Sound/Events/headshot.ogg", kSample},
    S{53, "Sound/Events/multi.ogg", kSample},
    S{54, "Sound/Events/ultra.ogg", kSample},
    S{55, "Sound/Events/mega.ogg", kSample},
    S{56, "Sound/Events/monster.ogg", kSample},
    S{57, "Sound/Weapons/Rope.ogg", kSample},
    S{58, "Sound/Body/armor.ogg", kSample},
    S{59, "Sound/Body/air.ogg", kLoop},
    S{60, "Sound/Body/step2.ogg", kSample},
    S{61, "Sound/Body/step3.ogg", kSample},
    S{62, "Sound/Weapons/Rope-back.ogg", kSample},
    S{63, "Sound/Body/ragcrack1.ogg", kSample},
    S{64, "Sound/Body/ragcrack2.ogg", kSample},
    S{65, "Sound/Body/ragcrack3.ogg", kSample},
    S{66, "Sound/Voices/Male/jump1.ogg", kSample},
    S{67, "Sound/Voices/Male/jump2.ogg", kSample},
    S{68, "Sound/Weapons/knife.ogg", kSample},
}};

constexpr bool InIdOrder() {
  for (int32_t i = 0; i < kBankSounds; ++i)
    if (kSounds[size_t(i)].Id != i) return false;
  return true;
}
static_assert(InIdOrder());

constexpr std::array<std::string_view, kAnnouncerSamples> kAnnouncer = {
    "redflag.ogg",     "blueflag.ogg",  "redret.ogg",     "blueret.ogg", "reddropped.ogg",
    "bluedropped.ogg", "redscores.ogg", "bluescores.ogg", "redwins.ogg", "bluewins.ogg",
    "youwin.ogg",      "youlose.ogg",   "begun.ogg"};

constexpr std::array<std::string_view, kBuiltInLights> kLightFiles = {"shot_nocto.bmp", "shot.bmp",    "explosion.bmp",
                                                                      "gr_red.bmp",     "gr_blue.bmp", "rocket.bmp"};

// Skin parts: the file under the skin's folder, and its sizes.
struct TSkinPart {
  bool Avatar;  // under "characters/", not "Texture/characters/"
  std::string_view File;
  bool Alpha;
  int32_t PatternWidth, PatternHeight, TextureSide;
};
constexpr std::array<TSkinPart, kSkinParts> kSkinPartFiles = {{
    {false, "animation/walk_final.tga", true, 53, 53, 64},
    {false, "animation/strafe_final_a.tga", true, 53, 53, 64},
    {false, "animation/strafe_final_b.tga", true, 53, 53, 64},
    {false, "torso.tga", true, 53, 53, 64},
    {false, "torso_shortwpn.tga", true, 53, 53, 64},
    {true, "avatar.bmp", false, 128, 128, 128},
    {false, "RagDoll/head.tga", true, 20, 40, 64},
    {false, "RagDoll/torso.tga", true, 24, 24, 32},
    {false, "RagDoll/arm1.tga", true, 12, 24, 32},
    {false, "RagDoll/arm2.tga", true, 12, 24, 32},
    {false, "RagDoll/leg1.tga", true, 12, 24, 32},
    {false, "RagDoll/leg2.tga", true, 12, 24, 32},
}};
// Parts from this one on are loaded only when their file is there.
constexpr int32_t kFirstOptionalPart = kSkinHead;

constexpr int32_t kRed = 255;
constexpr uint32_t kPimgMagic = 0x474D4950;  // "PIMG"

std::string GamePath(const TClient& c, std::string_view relative) { return c.Base + "/" + std::string(relative); }

gfx::Device* DeviceOf(const TClient& c) { return c.Graph ? c.Graph->Device() : nullptr; }

void Report(TClient& c, const std::string& text, const std::string& path) {
  c.ConsoleLog.Add(text, kRed);
  c.Assets.Missing.push_back(path);
}

std::string WithJpg(const std::string& name) {
  const size_t slash = name.find_last_of('/'), dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ".jpg";
  return name.substr(0, dot) + ".jpg";
}

// The file that a picture load would read: the name itself, else its ".jpg"
// twin; "" when neither is there.
std::string PictureFile(const std::string& path) {
  std::string resolved = os::ResolvePath(path);
  if (os::FileExists(resolved)) return resolved;
  resolved = os::ResolvePath(WithJpg(path));
  return os::FileExists(resolved) ? resolved : std::string();
}

uint32_t FormatOf(const TClient& c, TBankFormat f) {
  switch (f) {
    case TBankFormat::Alpha: return c.AlphaTextureFormat;
    case TBankFormat::Solid: return c.SolidTextureFormat;
    case TBankFormat::ColorKey: return D3DFMT_A1R5G5B5;
  }
  return c.SolidTextureFormat;
}

std::vector<std::string> ReadLines(const std::string& path, bool& found) {
  std::string text;
  found = os::ReadFile(os::ResolvePath(path), text);
  return found ? os::SplitLines(text) : std::vector<std::string>();
}

// One channel of one frame, rippled in place: every texel takes the value
// of its source texel as the plane holds it at that moment, in row order.
// Columns count across the whole strip of frames (frame f starts at 512 f),
// as the sums are written.
void RippleFrame(uint8_t* plane, int32_t frame, int32_t channel) {
  static constexpr double kA[3] = {1.4, 1.5, 1.6}, kB[3] = {1.6, 1.5, 1.4};
  constexpr int32_t n = 512;
  const double p = 30.0 * frame;
  const int32_t x0 = n * frame;
  // The first two terms of each source coordinate depend on one axis only.
  std::array<double, n> rowShift, columnShift;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t x = x0 + i;
    rowShift[size_t(i)] = 1.2 * CosDeg(p + (512 - i) / 32.0 * 360) + kA[channel] * SinDeg(p + i / 16.0 * 360);
    columnShift[size_t(i)] = 1.2 * CosDeg(p + (512 - x) / 32.0 * 360) + kB[channel] * SinDeg(p + x / 16.0 * 360);
  }
  // The sums stay above -0.1: a plain conversion truncates as Trunc does,
  // and the remainder of a non-negative value by 512 is its low nine bits.
  for (int32_t y = 0; y < n; ++y) {
    const double a = rowShift[size_t(y)];
    uint8_t* row = plane + size_t(y) * n;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t sx = int32_t(a + (x0 + i) + 1.5 + 1.2) & (n - 1);
      const int32_t sy = int32_t(columnShift[size_t(i)] + y + 1.5 + 1.2) & (n - 1);
      row[i] = plane[size_t(sy) * n + size_t(sx)];
    }
  }
}

}  // namespace

const std::array<TSoundBankEntry, kBankSounds>& SoundBankTable() { return kSounds; }
const std::array<std::string_view, kAnnouncerSamples>& AnnouncerFiles() { return kAnnouncer; }

int32_t PatternSizeFor(int32_t d) {
  switch (d) {
    case 200: return 100;
    case 240:
    case 480:
    case 600:
    case 1200: return 120;
    case 300: return 150;
    case 320:
    case 640:
    case 800:
    case 1280:
    case 1600: return 160;
    case 384:
    case 768:
    case 1536: return 192;
    case 400: return 200;
    default: return 256;
  }
}

int32_t CeilToInt(double x) {
  const int32_t t = Trunc(x);
  return x - double(t) > 0 ? t + 1 : t;
}

float UiScaleFor(int32_t width, float scaleX) {
  if (width < 640) return scaleX;
  if (width > 1280) return float(width) / 1280.0f;
  return 1.0f;
}

std::vector<TEmoticonEntry> ParseEmoticonList(std::vector<std::string> lines) {
  std::vector<TEmoticonEntry> out;
  size_t at = 0;
  while (at < lines.size() && (lines.size() - at) % 5 == 0) {
    TEmoticonEntry e;
    e.Name = lines[at];
    for (size_t k = 0; k < 4; ++k) e.Aliases[k] = lines[at + 1 + k];
    out.push_back(std::move(e));
    at += 5;
  }
  return out;
}

TBitmap BuildAnimatedGroundFrames(const TBitmap& picture) {
  constexpr int32_t n = 512, frames = 12;
  const int32_t bytes = picture.BitsPerPixel() / 8;
  TBitmap out;
  out.SetSize(n * frames, n, 24);
  std::vector<uint8_t> source(size_t(n) * n * 3, 0);
  if (bytes >= 3)
    for (int32_t y = 0; y < std::min(n, picture.Height()); ++y) {
      const uint8_t* src = picture.ScanLine(y);
      for (int32_t x = 0; x < std::min(n, picture.Width()); ++x)
        for (int32_t c = 0; c < 3; ++c) source[(size_t(y) * n + size_t(x)) * 3 + size_t(c)] = src[x * bytes + c];
    }
  std::vector<uint8_t> plane(size_t(n) * n);
  for (int32_t f = 0; f < frames; ++f)
    for (int32_t c = 0; c < 3; ++c) {
      for (size_t i = 0; i < plane.size(); ++i) plane[i] = source[i * 3 + size_t(c)];
      RippleFrame(plane.data(), f, c);
      for (int32_t y = 0; y < n; ++y) {
        uint8_t* row = out.ScanLine(y) + size_t(f) * n * 3;
        const uint8_t* from = plane.data() + size_t(y) * n;
        for (int32_t x = 0; x < n; ++x) row[size_t(x) * 3 + size_t(c)] = from[x];
      }
    }
  return out;
}

int32_t LoadImageFromBitmap(TPatternImage& image, gfx::Device* device, const TBitmap& bitmap, int32_t pw, int32_t ph,
                            int32_t tw, int32_t th, uint32_t format) {
  if (pw < 1 || ph < 1 || tw < pw || th < ph) return -3;
  TBitmap b = bitmap;
  if (b.BitsPerPixel() != 32) b.ConvertTo32();
  const int32_t across = b.Width() / pw, down = b.Height() / ph;
  const int32_t columns = tw / pw, perTexture = columns * (th / ph);
  const int32_t patterns = across * down;
  if (patterns < 1) return -3;
  const int32_t textures = (patterns + perTexture - 1) / perTexture;
  std::vector<uint8_t> pimg;
  pimg.reserve(24 + size_t(textures) * size_t(tw) * size_t(th) * 4);
  bytes::Writer out(pimg);
  out.U32(kPimgMagic);
  for (int32_t v : {tw, th, pw, ph, textures}) out.I32(v);
  const size_t header = pimg.size();
  pimg.resize(header + size_t(textures) * size_t(tw) * size_t(th) * 4, 0);
  for (int32_t n = 0; n < patterns; ++n) {
    const int32_t t = n / perTexture, k = n % perTexture;
    const int32_t sx = pw * (n % across), sy = ph * (n / across);
    const int32_t dx = (k % columns) * pw, dy = (k / columns) * ph;
    for (int32_t y = 0; y < ph; ++y) {
      uint8_t* dest = pimg.data() + header + ((size_t(t) * size_t(th) + size_t(dy + y)) * size_t(tw) + size_t(dx)) * 4;
      std::copy_n(b.ScanLine(sy + y) + size_t(sx) * 4, size_t(pw) * 4, dest);
    }
  }
  return image.LoadFromMemory(device, pimg.data(), pimg.size(), format);
}

int32_t LoadPicture(TClient& c, TPatternImage& image, const std::string& path, int32_t pw, int32_t ph, int32_t tw,
                    int32_t th, uint32_t format) {
  gfx::Device* device = DeviceOf(c);
  if (!device) return -1;
  const std::string file = PictureFile(path);
  if (file.empty()) {
    Report(c, "Could not find the picture " + path, path);
    return -2;
  }
  int32_t rc = 0;
  try {
    rc = image.LoadFromFile(device, file, pw, ph, tw, th, format);
  } catch (const std::exception& e) {
    Report(c, std::string(e.what()) + " (" + path + ")", path);
    return -2;
  }
  if (rc != 0) Report(c, "Could not load the picture " + path + " (" + std::to_string(rc) + ")", path);
  return rc;
}

void LoadWindowBackgrounds(TClient& c) {
  if (!c.Graph) return;
  const int32_t w = c.Graph->Width(), h = c.Graph->Height();
  const int32_t pw = PatternSizeFor(w), ph = PatternSizeFor(h);
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  for (size_t i = 0; i < 2; ++i) {
    c.Assets.WindowBack[i].Unload();
    LoadPicture(c, c.Assets.WindowBack[i], GamePath(c, "Texture/GUI/WindowBack" + size + (i ? "g" : "") + ".jpg"), pw,
                ph, 256, 256, c.SolidTextureFormat);
  }
  c.Assets.WindowBackColumns = w / pw;
}

void LoadEmoticons(TClient& c) {
  TAssetStore& a = c.Assets;
  a.EmoticonImages.clear();
  a.EmoticonTokens.clear();
  const std::string list = GamePath(c, "Texture/Emoticons/emoticons.txt");
  bool found = false;
  const std::vector<TEmoticonEntry> entries = ParseEmoticonList(ReadLines(list, found));
  if (!found) Report(c, "Could not read " + list, list);
  for (const TEmoticonEntry& e : entries) {
    auto image = std::make_unique<TPatternImage>();
    // A refused name keeps its place: the aliases still stand for it.
    if (!os::IsPlainName(e.Name)) {
      Report(c, "Refused emoticon name: " + e.Name, list);
    } else if (LoadPicture(c, *image, GamePath(c, "Texture/Emoticons/" + e.Name + ".bmp"), 16, 16, 16, 16,
                           D3DFMT_A1R5G5B5) == 0) {
      image->ApplyColorKey(255);
    }
    a.EmoticonImages.push_back(std::move(image));
    a.EmoticonTokens.push_back(e.Aliases);
  }
  AppendColourCodeTokens(a.EmoticonTokens);
}

void LoadSkins(TClient& c) {
  TAssetStore& a = c.Assets;
  a.SkinImages.clear();
  a.SkinInfo.clear();
  const std::string list = GamePath(c, "Characters/skins.txt");
  bool found = false;
  a.SkinNames = ReadLines(list, found);
  if (!found) Report(c, "Could not read " + list, list);
  for (const std::string& name : a.SkinNames) {
    std::array<std::unique_ptr<TPatternImage>, kSkinParts> parts;
    for (auto& p : parts) p = std::make_unique<TPatternImage>();
    std::vector<std::string> info;
    // Skin indices travel between clients: a refused skin keeps its place.
    if (!os::IsPlainName(name)) {
      Report(c, "Refused skin name: " + name, list);
    } else {
      for (int32_t k = 0; k < kSkinParts; ++k) {
        const TSkinPart& part = kSkinPartFiles[size_t(k)];
        const std::string path = GamePath(
            c, std::string(part.Avatar ? "characters/" : "Texture/characters/") + name + "/" + std::string(part.File));
        if (k >= kFirstOptionalPart && PictureFile(path).empty()) continue;
        LoadPicture(c, *parts[size_t(k)], path, part.PatternWidth, part.PatternHeight, part.TextureSide,
                    part.TextureSide, part.Alpha ? c.AlphaTextureFormat : c.SolidTextureFormat);
      }
      bool infoFound = false;
      info = ReadLines(GamePath(c, "characters/" + name + "/info.txt"), infoFound);
    }
    a.SkinImages.push_back(std::move(parts));
    a.SkinInfo.push_back(std::move(info));
  }
  // A stored skin beyond the list (or of an old list) falls back to the first.
  const int32_t count = int32_t(a.SkinNames.size());
  if (c.ChosenSkin < 0 || c.ChosenSkin >= count) c.ChosenSkin = 0;
}

void LoadLightPictures(TClient& c) {
  for (size_t i = 0; i < kLightFiles.size(); ++i) {
    const std::string path = GamePath(c, "Texture/Light/" + std::string(kLightFiles[i]));
    if (!LoadLightBitmap(c.LightMap->BuiltIn[i], os::ResolvePath(path)))
      Report(c, "Could not load the light picture " + path, path);
  }
}

void LoadImageBank(TClient& c) {
  TAssetStore& a = c.Assets;
  a.Images.resize(size_t(kFixedImages));
  for (const TBankEntry& e : ImageBankTable()) {
    auto& image = a.Images[size_t(e.Index)];
    if (!image) image = std::make_unique<TPatternImage>();
    image->Unload();
    LoadPicture(c, *image, GamePath(c, e.File), e.PatternWidth, e.PatternHeight, e.TextureWidth, e.TextureHeight,
                FormatOf(c, e.Format));
    if (e.Index == imgTerrain && c.Config.DetailLevel == 2) BuildAnimatedGround(c, "grass.bmp");
  }
  RefreshRenderAssets(c);
}

void LoadSinglePictures(TClient& c) {
  TAssetStore& a = c.Assets;
  for (TPatternImage* p : {&a.MapPreview, &a.Cursor, &a.Menu, &a.Logo, &a.Sky}) p->Unload();
  if (LoadPicture(c, a.Cursor, GamePath(c, "Texture/GUI/cursor.tga"), 32, 32, 32, 32, c.AlphaTextureFormat) == 0)
    a.Cursor.ApplyColorKey(255);
  LoadPicture(c, a.Menu, GamePath(c, "Texture/GUI/menu.bmp"), 256, 256, 256, 256, c.SolidTextureFormat);
  LoadPicture(c, a.Logo, GamePath(c, "Texture/GUI/vexmoor.tga"), 256, 80, 256, 256, c.AlphaTextureFormat);
  LoadPicture(c, a.Sky, GamePath(c, "Texture/Skies/sky_cloudy.bmp"), 256, 256, 256, 256, c.SolidTextureFormat);
}

void CreateLightMapAtlas(TClient& c) {
  c.Assets.LightMapImage.Unload();
  // The light map fills 64 x 48 texels of its texture.
  c.Assets.LightMapImage.AllocateTextures(DeviceOf(c), 64, 64, 1, 64, 48, D3DFMT_X8R8G8B8);
}

void BuildAnimatedGround(TClient& c, const std::string& terrainName) {
  TPatternImage& ground = c.Assets.GroundAnim;
  ground.Unload();
  gfx::Device* device = DeviceOf(c);
  if (!device) return;
  if (!os::IsPlainName(terrainName)) {
    Report(c, "Refused terrain name: " + terrainName, terrainName);
    return;
  }
  const std::string path = GamePath(c, "Texture/terrain/" + WithJpg(terrainName));
  const std::string file = os::ResolvePath(path);
  if (!os::FileExists(file)) {
    Report(c, "Could not find the picture " + path, path);
    return;
  }
  try {
    TBitmapEx picture;
    picture.LoadFromFile(file);
    const int32_t rc =
        LoadImageFromBitmap(ground, device, BuildAnimatedGroundFrames(picture), 64, 64, 64, 64, c.SolidTextureFormat);
    if (rc != 0) Report(c, "Could not make the animated ground (" + std::to_string(rc) + ")", path);
  } catch (const std::exception& e) {
    Report(c, std::string(e.what()) + " (" + path + ")", path);
  }
}

void LoadSoundBank(TClient& c) {
  TAssetStore& a = c.Assets;
  a.Sounds.assign(size_t(kBankSounds), TSoundEntry{});
  for (int32_t i = 0; i < kBankSounds; ++i) a.Sounds[size_t(i)].Id = i;
  if (!c.SoundOn || !c.Sound) return;
  for (const TSoundBankEntry& e : kSounds) {
    const std::string path = GamePath(c, e.File);
    const std::string file = os::ResolvePath(path);
    TSoundEntry& s = a.Sounds[size_t(e.Id)];
    if (!os::FileExists(file)) {
      Report(c, "Could not find the sound " + path, path);
      continue;
    }
    if (e.Kind == TSoundKind::Stream)
      s.Stream = c.Sound->Stream_Open(file, audio::kModeNormal);
    else
      s.Sample = c.Sound->Sample_Load(audio::kFreeChannel, file,
                                      e.Kind == TSoundKind::LoopSample ? audio::kModeLoop : audio::kModeNormal);
    if (s.Sample == 0 && s.Stream == 0) Report(c, "Could not load the sound " + path, path);
  }
}

void LoadAnnouncer(TClient& c, const std::string& setName) {
  auto& samples = c.Assets.AnnouncerSamples;
  for (int32_t& s : samples) {
    if (s != 0 && c.Sound) c.Sound->Sample_Free(s);
    s = 0;
  }
  if (!c.SoundOn || !c.Sound) return;
  if (!os::IsPlainName(setName)) {
    Report(c, "Refused announcer set name: " + setName, setName);
    return;
  }
  for (size_t i = 0; i < samples.size(); ++i) {
    const std::string path = GamePath(c, "Sound/Announcers/" + setName + "/" + std::string(kAnnouncer[i]));
    const std::string file = os::ResolvePath(path);
    if (os::FileExists(file)) samples[i] = c.Sound->Sample_Load(audio::kFreeChannel, file, audio::kModeNormal);
    if (samples[i] == 0) Report(c, "Could not load the sound " + path, path);
  }
}

void FreeSounds(TClient& c) {
  TAssetStore& a = c.Assets;
  if (c.Sound) {
    for (const TSoundEntry& s : a.Sounds) {
      if (s.Stream) {
        c.Sound->Stream_Stop(s.Stream);
        c.Sound->Stream_Close(s.Stream);
      }
      if (s.Sample) c.Sound->Sample_Free(s.Sample);
    }
    for (int32_t s : a.AnnouncerSamples)
      if (s) c.Sound->Sample_Free(s);
  }
  for (TSoundEntry& s : a.Sounds) s.Sample = s.Stream = 0;
  a.AnnouncerSamples.fill(0);
}

void FreePictures(TClient& c) {
  TAssetStore& a = c.Assets;
  a.Render = TRenderAssets{};
  a.Images.clear();
  a.SkinImages.clear();
  a.SkinInfo.clear();
  a.EmoticonImages.clear();
  a.EmoticonTokens.clear();
  for (TPatternImage* p : {&a.WindowBack[0], &a.WindowBack[1], &a.Title, &a.Logo, &a.Cursor, &a.Menu, &a.Sky,
                           &a.MapPreview, &a.GroundAnim, &a.LightMapImage})
    p->Unload();
  for (TLightBitmap& l : c.LightMap->BuiltIn) FreeLightBitmap(l);
}

void RefreshRenderAssets(TClient& c) {
  TAssetStore& a = c.Assets;
  TRenderAssets& r = a.Render;
  r.Images.clear();
  for (const auto& image : a.Images) r.Images.push_back(image.get());
  r.Skins.clear();
  for (const auto& parts : a.SkinImages) {
    std::array<TPatternImage*, kSkinParts> p{};
    for (size_t k = 0; k < p.size(); ++k) p[k] = parts[k].get();
    r.Skins.push_back(p);
  }
  r.SkyImage = &a.Sky;
  r.GroundAnimImage = &a.GroundAnim;
  r.MenuImage = &a.Menu;
  r.LightMapImage = &a.LightMapImage;
  r.EmoticonImages.clear();
  for (const auto& e : a.EmoticonImages) r.EmoticonImages.push_back(e.get());
  r.EmoticonTokens = a.EmoticonTokens;
}

int32_t AddBankImage(TClient& c, std::unique_ptr<TPatternImage> image) {
  auto& images = c.Assets.Images;
  if (images.size() < size_t(kFixedImages)) images.resize(size_t(kFixedImages));
  size_t at = size_t(kFixedImages);
  while (at < images.size() && images[at]) ++at;
  if (at == images.size())
    images.push_back(std::move(image));
  else
    images[at] = std::move(image);
  auto& view = c.Assets.Render.Images;
  if (view.size() < images.size()) view.resize(images.size(), nullptr);
  view[at] = images[at].get();
  return int32_t(at);
}

void FreeBankImage(TClient& c, int32_t index) {
  auto& images = c.Assets.Images;
  if (index < kFixedImages || size_t(index) >= images.size()) return;
  images[size_t(index)].reset();
  auto& view = c.Assets.Render.Images;
  if (size_t(index) < view.size()) view[size_t(index)] = nullptr;
}
