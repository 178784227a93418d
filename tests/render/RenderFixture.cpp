#include "RenderFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "MapFixture.h"
#include "platform/base/Numbers.h"
#include "platform/os/Paths.h"
#include "render/ImageBank.h"
#include "world/Geometry.h"
#include "world/Map.h"
#include "world/Particles.h"
#include "world/World.h"

namespace fixture {

namespace {

uint32_t Scale(uint32_t rgb, float f) {
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const float v = float((rgb >> (8 * c)) & 0xFF) * f;
    out |= uint32_t(std::clamp(int32_t(v), 0, 255)) << (8 * c);
  }
  return out;
}

uint32_t Lighter(uint32_t rgb) {
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) out |= (((rgb >> (8 * c)) & 0xFF) + 255) / 2 << (8 * c);
  return out;
}

// One texel in a format's layout, from 0x00BBGGRR and an alpha.
void Put(uint8_t* row, int32_t x, uint32_t format, uint32_t rgb, uint8_t alpha) {
  const uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  switch (gfx::BytesPerTexel(format)) {
    case 4: {
      const uint32_t v = uint32_t(alpha) << 24 | r << 16 | g << 8 | b;
      std::memcpy(row + x * 4, &v, 4);
      break;
    }
    case 3:
      row[x * 3] = uint8_t(b);
      row[x * 3 + 1] = uint8_t(g);
      row[x * 3 + 2] = uint8_t(r);
      break;
    case 2: {
      uint16_t v = 0;
      if (format == D3DFMT_A1R5G5B5 || format == D3DFMT_X1R5G5B5)
        v = uint16_t((alpha >= 128 ? 0x8000 : 0) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
      else if (format == D3DFMT_A4R4G4B4 || format == D3DFMT_X4R4G4B4)
        v = uint16_t((alpha >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
      else
        v = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
      std::memcpy(row + x * 2, &v, 2);
      break;
    }
    default:
      row[x] = uint8_t(r);
      break;
  }
}

bool HasAlpha(uint32_t format) {
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5 || format == D3DFMT_A4R4G4B4;
}

uint32_t FormatOf(TBankFormat f) {
  switch (f) {
    case TBankFormat::Alpha: return D3DFMT_A8R8G8B8;
    case TBankFormat::Solid: return D3DFMT_X8R8G8B8;
    case TBankFormat::ColorKey: return D3DFMT_A1R5G5B5;
  }
  return D3DFMT_A8R8G8B8;
}

// Pattern counts that the renderer reaches beyond pattern 0.
int32_t FlatPatterns(int32_t index) {
  switch (index) {
    case imgTerrain: return 64;  // the detail-2 tiles, 8 x 8
    case imgBulletHit:
    case imgExplosion:
    case imgRocketTail: return 10;
    case imgNoise:
    case imgLightning:
    case imgBattery: return 4;
    default: return 1;
  }
}

std::unique_ptr<TPatternImage> FlatPatternsImage(gfx::Device* device, int32_t tw, int32_t th, int32_t pw,
                                                 int32_t ph, int32_t patterns, uint32_t format, int32_t index) {
  const int32_t perTexture = std::max(1, (tw / std::max(pw, 1)) * (th / std::max(ph, 1)));
  // Ellipses of a few sizes, so that sprites stacked on one point can be told apart.
  const float size = 1.0f - 0.12f * float(index % 4);
  return FlatImage(device, tw, th, pw, ph, (patterns + perTexture - 1) / perTexture, format, IndexColour(index), size);
}

struct SkinPart {
  int32_t pw, ph, tw, th, patterns;
  uint32_t format;
};
constexpr SkinPart kSkinSizes[kSkinParts] = {
    {53, 53, 64, 64, 10, D3DFMT_A8R8G8B8}, {53, 53, 64, 64, 10, D3DFMT_A8R8G8B8}, {53, 53, 64, 64, 10, D3DFMT_A8R8G8B8},
    {53, 53, 64, 64, 1, D3DFMT_A8R8G8B8},  {53, 53, 64, 64, 1, D3DFMT_A8R8G8B8},  {128, 128, 128, 128, 1, D3DFMT_X8R8G8B8},
    {20, 40, 64, 64, 1, D3DFMT_A8R8G8B8},  {24, 24, 32, 32, 1, D3DFMT_A8R8G8B8},  {12, 24, 32, 32, 1, D3DFMT_A8R8G8B8},
    {12, 24, 32, 32, 1, D3DFMT_A8R8G8B8},  {12, 24, 32, 32, 1, D3DFMT_A8R8G8B8},  {12, 24, 32, 32, 1, D3DFMT_A8R8G8B8},
};

}  // namespace

uint32_t IndexColour(int32_t index) {
  // Hues a golden angle apart, bright and saturated.
  const double h = std::fmod(index * 137.508, 360.0) / 60.0;
  const double x = 1 - std::fabs(std::fmod(h, 2.0) - 1);
  double r = 0, g = 0, b = 0;
  switch (int(h)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  auto c = [](double v) { return uint32_t(60 + v * 180); };
  return c(r) | c(g) << 8 | c(b) << 16;
}

std::unique_ptr<TPatternImage> FlatImage(gfx::Device* device, int32_t tw, int32_t th, int32_t pw, int32_t ph,
                                         int32_t count, uint32_t format, uint32_t colour, float size) {
  auto image = std::make_unique<TPatternImage>();
  if (image->AllocateTextures(device, tw, th, std::max(count, 1), pw, ph, format) != 0) return image;
  pw = image->PatternWidth();
  ph = image->PatternHeight();
  const int32_t columns = tw / pw, rows = th / ph;
  const bool shaped = HasAlpha(format);
  for (int32_t t = 0; t < image->TextureCount(); ++t) {
    TLockedRect rect;
    if (image->LockTexture(t, rect) != 0) continue;
    auto* bits = static_cast<uint8_t*>(rect.Bits);
    std::memset(bits, 0, size_t(rect.Pitch) * size_t(th));
    for (int32_t k = 0; k < columns * rows; ++k) {
      const int32_t pattern = t * columns * rows + k;
      const uint32_t base = Scale(colour, 0.55f + 0.45f * float((pattern * 7) % 10) / 9.0f);
      const int32_t x0 = (k % columns) * pw, y0 = (k / columns) * ph;
      for (int32_t y = 0; y < ph; ++y)
        for (int32_t x = 0; x < pw; ++x) {
          const float nx = ((float(x) + 0.5f) / float(pw) * 2 - 1) / size;
          const float ny = ((float(y) + 0.5f) / float(ph) * 2 - 1) / size;
          const float d = nx * nx + ny * ny;
          // Alpha pictures: a see-through ellipse with an opaque rim, so that
          // stacked sprites each show their own outline.
          uint8_t alpha = !shaped ? 255 : d > 1 ? 0 : d > 0.7f ? 255 : 110;
          uint32_t c = base;
          const bool edge = x == 0 || y == 0 || x == pw - 1 || y == ph - 1 || (shaped && d > 0.7f);
          if (edge) c = Scale(base, 0.5f);
          // The bar: the middle third across, a little below the top.
          if (std::fabs(nx) < 0.34f && ny > -0.75f && ny < -0.35f) {
            c = Lighter(base);
            if (shaped) alpha = 255;
          }
          Put(bits + size_t(y0 + y) * size_t(rect.Pitch), x0 + x, format, c, alpha);
        }
    }
    image->UnlockTexture(t);
  }
  return image;
}

void FillImage(TPatternImage& image, uint32_t argb) {
  for (int32_t t = 0; t < image.TextureCount(); ++t) {
    TLockedRect rect;
    if (image.LockTexture(t, rect) != 0) continue;
    auto* bits = static_cast<uint8_t*>(rect.Bits);
    const uint32_t rgb = SwapRedBlue(argb) & 0xFFFFFF;
    for (int32_t y = 0; y < image.TextureHeight(); ++y)
      for (int32_t x = 0; x < image.TextureWidth(); ++x)
        Put(bits + size_t(y) * size_t(rect.Pitch), x, image.Format(), rgb, uint8_t(argb >> 24));
    image.UnlockTexture(t);
  }
}

TLightBitmap RadialLight(int32_t size, uint8_t peak) {
  TLightBitmap l;
  l.Width = l.Height = size;
  l.Bitmap.resize(size_t(size) * size_t(size) * 3);
  const float c = float(size) / 2;
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c) / c;
      const uint8_t v = uint8_t(std::clamp(1 - d, 0.0f, 1.0f) * float(peak));
      std::memset(&l.Bitmap[l.Offset(x, y)], v, 3);
    }
  l.Loaded = true;
  return l;
}

TFixtureBank::TFixtureBank(TQuadGraph& graph, const std::string& gameDir, const std::string& fontDir) {
  gfx::Device* device = graph.Device();
  Device = device;
  for (const TBankEntry& e : ImageBankTable()) {
    const uint32_t format = FormatOf(e.Format);
    std::unique_ptr<TPatternImage> image;
    if (!gameDir.empty()) {
      const std::filesystem::path file = std::filesystem::path(gameDir) / std::string(e.File);
      std::error_code ec;
      if (std::filesystem::exists(file, ec)) {
        auto loaded = std::make_unique<TPatternImage>();
        try {
          if (loaded->LoadFromFile(device, file.string(), e.PatternWidth, e.PatternHeight, e.TextureWidth,
                                   e.TextureHeight, format) == 0) {
            image = std::move(loaded);
            ++FromFiles;
          }
        } catch (const std::exception&) {
        }
      }
    }
    if (!image)
      image = FlatPatternsImage(device, e.TextureWidth, e.TextureHeight, e.PatternWidth, e.PatternHeight,
                                FlatPatterns(e.Index), format, e.Index);
    Track(image.get(), "bank " + std::to_string(e.Index), e.Index);
    Images.push_back(std::move(image));
  }
  Sky = FlatImage(device, 256, 256, 256, 256, 1, D3DFMT_X8R8G8B8, 0xE0A060);
  Track(Sky.get(), "sky", -1);
  // The animated ground: 12 frames of 8 x 8 tiles, 64 x 64 each.
  GroundAnim = FlatImage(device, 64, 64, 64, 64, 768, D3DFMT_X8R8G8B8, 0xA08040);
  Track(GroundAnim.get(), "ground", -1);
  Menu = FlatImage(device, 256, 256, 256, 256, 1, D3DFMT_X8R8G8B8, 0x808080);
  Track(Menu.get(), "menu", -1);
  LightMap = std::make_unique<TPatternImage>();
  LightMap->AllocateTextures(device, 64, 64, 1, 64, 48, D3DFMT_X8R8G8B8);
  FillImage(*LightMap, 0xFFFFFFFF);
  Track(LightMap.get(), "lightmap", -1);

  for (int32_t s = 0; s < 2; ++s) {
    auto& parts = Skins.emplace_back();
    for (int32_t p = 0; p < kSkinParts; ++p) {
      const SkinPart& z = kSkinSizes[p];
      if (s == 1 && p >= kSkinHead) {
        parts[size_t(p)] = std::make_unique<TPatternImage>();  // no ragdoll folder
        continue;
      }
      parts[size_t(p)] =
          FlatPatternsImage(device, z.tw, z.th, z.pw, z.ph, z.patterns, z.format, 200 + s * 20 + p);
      Track(parts[size_t(p)].get(), "skin " + std::to_string(s) + "." + std::to_string(p), -1);
    }
  }
  for (int32_t e = 0; e < 2; ++e) {
    Emoticons.push_back(FlatImage(device, 16, 16, 16, 16, 1, D3DFMT_A1R5G5B5, IndexColour(300 + e)));
    Track(Emoticons.back().get(), "emoticon " + std::to_string(e), -1);
  }

  auto font = [&](const char* file, const char* name) {
    auto f = std::make_unique<TBitmapFont>(&graph);
    if (!fontDir.empty() && f->LoadFromFile(fontDir + "/" + file, D3DFMT_A4R4G4B4))
      Track(&f->Image(), std::string("font ") + name, -1);
    return f;
  };
  PFont = font("Standard/font.fnt", "PFont");
  ScoreFont = font("Standard/score.fnt", "ScoreFont");
  Counter = font("Counter/font.fnt", "Counter");
  BigFont = font("Big Font/font.fnt", "BigFont");
  Counter2 = font("Counter/bigcounter.fnt", "Counter2");

  for (auto& i : Images) Assets.Images.push_back(i.get());
  for (auto& parts : Skins) {
    std::array<TPatternImage*, kSkinParts> a{};
    for (size_t p = 0; p < a.size(); ++p) a[p] = parts[p].get();
    Assets.Skins.push_back(a);
  }
  Assets.SkyImage = Sky.get();
  Assets.GroundAnimImage = GroundAnim.get();
  Assets.MenuImage = Menu.get();
  Assets.LightMapImage = LightMap.get();
  for (auto& e : Emoticons) Assets.EmoticonImages.push_back(e.get());
  Assets.EmoticonTokens = {{":)", ":-)", "", ""}, {":D", "xD", "", ""}};
  AppendColourCodeTokens(Assets.EmoticonTokens);
  Assets.PFont = PFont.get();
  Assets.ScoreFont = ScoreFont.get();
  Assets.Counter = Counter.get();
  Assets.BigFont = BigFont.get();
  Assets.Counter2 = Counter2.get();
}

const TBitmapFont* TFixtureBank::Font(std::string_view name) const {
  if (name == "PFont") return PFont.get();
  if (name == "BigFont") return BigFont.get();
  if (name == "Counter") return Counter.get();
  if (name == "Counter2") return Counter2.get();
  if (name == "ScoreFont") return ScoreFont.get();
  return nullptr;
}

int32_t TFixtureBank::AddImage(std::unique_ptr<TPatternImage> image, const std::string& name) {
  Track(image.get(), name, -1);
  Assets.Images.push_back(image.get());
  Images.push_back(std::move(image));
  return int32_t(Images.size() - 1);
}

void TFixtureBank::Track(const TPatternImage* image, const std::string& name, int32_t bank) {
  if (!image) return;
  for (int32_t t = 0; t < image->TextureCount(); ++t)
    if (const gfx::Texture* tex = image->Texture(t)) owners_[tex->Id()] = Owner{name, bank, image, t};
}

const TFixtureBank::Owner* TFixtureBank::OwnerOf(int32_t textureId) const {
  auto it = owners_.find(textureId);
  return it == owners_.end() ? nullptr : &it->second;
}

TFloatPoint TQuad::Centre() const {
  TFloatPoint c;
  for (const TFloatPoint& p : Corners) {
    c.X += p.X / 4;
    c.Y += p.Y / 4;
  }
  return c;
}

namespace {

int32_t EffectOf(bool on, gfx::BlendFactor s, gfx::BlendFactor d) {
  using F = gfx::BlendFactor;
  if (!on) return 0;
  struct Row {
    F s, d;
    int32_t effect;
  };
  static constexpr Row kRows[] = {{F::One, F::One, 1},          {F::SrcAlpha, F::InvSrcAlpha, 2},
                                  {F::SrcAlpha, F::One, 3},     {F::Zero, F::SrcColor, 4},
                                  {F::SrcColor, F::InvSrcColor, 5}, {F::SrcColor, F::One, 6},
                                  {F::Zero, F::InvSrcColor, 7}, {F::Zero, F::InvSrcAlpha, 8}};
  for (const Row& r : kRows)
    if (r.s == s && r.d == d) return r.effect;
  return -1;
}

// The pattern whose rectangle the coordinates cover, -1 for none.
int32_t PatternOf(const TFixtureBank::Owner& o, const std::array<TFloatPoint, 4>& uv, bool& mirror, bool& flip) {
  const TPatternImage& img = *o.Image;
  mirror = uv[0].X > uv[1].X;
  flip = uv[0].Y > uv[3].Y;
  const float u0 = std::min(uv[0].X, uv[1].X), v0 = std::min(uv[0].Y, uv[3].Y);
  const float u1 = std::max(uv[0].X, uv[1].X), v1 = std::max(uv[0].Y, uv[3].Y);
  const float tw = float(img.TextureWidth()), th = float(img.TextureHeight());
  const float pw = float(img.PatternWidth()), ph = float(img.PatternHeight());
  if (pw <= 0 || ph <= 0) return -1;
  const float col = u0 * tw / pw, row = v0 * th / ph;
  const int32_t c = int32_t(std::lround(col)), r = int32_t(std::lround(row));
  const int32_t columns = int32_t(tw / pw), rows = int32_t(th / ph);
  if (std::fabs(col - float(c)) > 1e-3f || std::fabs(row - float(r)) > 1e-3f) return -1;
  if (std::fabs((u1 - u0) * tw - pw) > 1e-2f || std::fabs((v1 - v0) * th - ph) > 1e-2f) return -1;
  if (c < 0 || r < 0 || c >= columns || r >= rows) return -1;
  return o.TextureIndex * columns * rows + r * columns + c;
}

}  // namespace

std::vector<TQuad> ReadQuads(const std::vector<gfx::Call>& log, const TFixtureBank* bank) {
  std::vector<TQuad> out;
  int32_t texture = 0;
  bool on = false, modulate = false;
  gfx::BlendFactor src = gfx::BlendFactor::One, dst = gfx::BlendFactor::Zero;
  auto emit = [&](const gfx::TVertex* v) {
    TQuad q;
    q.Effect = EffectOf(on, src, dst);
    q.Modulate = modulate;
    for (int k = 0; k < 4; ++k) {
      q.Corners[size_t(k)] = {v[k].X, v[k].Y};
      q.Colors[size_t(k)] = SwapRedBlue(v[k].Color);
      q.UV[size_t(k)] = {v[k].U, v[k].V};
    }
    if (texture != 0) {
      const TFixtureBank::Owner* o = bank ? bank->OwnerOf(texture) : nullptr;
      q.Image = o ? o->Name : "?";
      if (o) {
        q.Bank = o->Bank;
        q.Pattern = PatternOf(*o, q.UV, q.Mirror, q.Flip);
      }
    }
    out.push_back(q);
  };
  for (const gfx::Call& c : log) {
    switch (c.kind) {
      case gfx::Call::SetTexture: texture = c.texture; break;
      case gfx::Call::SetBlend:
        on = c.on;
        src = c.source;
        dst = c.dest;
        break;
      case gfx::Call::SetBlendEnabled: on = c.on; break;
      case gfx::Call::SetAlphaOp: modulate = c.alphaOp == gfx::AlphaOp::Modulate; break;
      case gfx::Call::Draw:
        if (c.primitive == gfx::Primitive::TriangleList) {
          // Each quad is (first, second, fourth) and (fourth, second, third).
          for (size_t i = 0; i + 6 <= c.vertices.size(); i += 6) {
            const gfx::TVertex v[4] = {c.vertices[i], c.vertices[i + 1], c.vertices[i + 5], c.vertices[i + 2]};
            emit(v);
          }
        } else if (c.primitive == gfx::Primitive::TriangleStrip && c.vertices.size() == 4) {
          const gfx::TVertex v[4] = {c.vertices[0], c.vertices[1], c.vertices[3], c.vertices[2]};
          emit(v);
        }
        break;
      default: break;
    }
  }
  return out;
}

void MakeBusyWorld(TWorld& w, uint64_t seed) {
  TSeededRandom rnd(seed);
  auto uni = [&](double a, double b) { return float(a + (b - a) * rnd.Uniform()); };
  TMatchState& m = w.Match;
  m.CameraX = 1000;
  m.CameraY = 1000;
  m.Zoom = m.ZoomX = m.ZoomY = 1;
  w.GameType = 2;
  w.Map.AmbientColor = 0x404040;
  // In view: x 1000..1640, y 1000..1480.
  auto inView = [&](float& x, float& y, float margin) {
    x = uni(1000 + margin, 1640 - margin);
    y = uni(1000 + margin, 1480 - margin);
  };

  for (int32_t i = 0; i < 32; ++i) {
    TPlayer& p = m.Players[size_t(i)];
    p = TPlayer{};
    p.Absent = 0;
    p.Spawned = 1;
    p.Dead = i >= 28;
    inView(p.X, p.Y, 40);
    p.AimAngle = uni(0, 360);
    p.Team = int8_t(i % 2);
    p.Skin = uint8_t(i % 2);
    p.Weapon = uint8_t(i % 10);
    p.WalkMode = uint8_t(i % 4 == 3 ? 255 : i % 3);
    p.WalkFrame = uint8_t(i % 20);
    p.Moving = i % 4 != 3;
    p.Health = int8_t(100 - i * 3);
    p.SpawnProtection = i % 8 == 0 ? 40 : 0;
    p.HurtTimer = i % 5 == 0 ? 20 : 0;
    if (i >= 24 && i < 28) {
      p.RopeOut = 1;
      p.RopeAnchorX = p.X + uni(-200, 200);
      p.RopeAnchorY = p.Y + uni(-200, 200);
    }
    if (p.Dead)
      for (auto& pt : p.Ragdoll) {
        pt.X = p.X + uni(-20, 20);
        pt.Y = p.Y + uni(-20, 20);
      }
    for (int32_t s = 0; s < kShotsPerPlayer; ++s) {
      TProjectile& q = m.Projectiles[size_t(i)][size_t(s)];
      q = TProjectile{};
      q.Free = 0;
      q.Owner = i;
      q.Kind = s % 8 == 7 ? 1 : s % 8 == 6 ? 2 : 0;
      q.Weapon = i % 10;
      q.Life = int32_t(uni(1, 300));
      inView(q.X, q.Y, 0);
      const float a = uni(0, 360), speed = uni(5, 40);
      q.VX = float(SinDeg(a)) * speed;
      q.VY = float(CosDeg(a)) * speed;
    }
  }

  m.Particles.clear();
  m.Particles.reserve(size_t(ParticleCap));
  auto add = [&](float x, float y, float vx, float vy, int32_t life, int32_t kind, int32_t colour = 0) {
    if (TParticle* p = AddParticle(w, x, y, vx, vy, life, kind)) p->Colour = colour;
  };
  int32_t burst = 0;
  while (m.Particles.size() < size_t(ParticleCap)) {
    float x, y;
    if (burst % 4 == 3) {
      x = uni(0, 4096);
      y = uni(0, 980);  // above the view
    } else {
      inView(x, y, 0);
    }
    const float a = uni(0, 360);
    const float dx = float(SinDeg(a)), dy = float(CosDeg(a));
    switch (burst % 10) {
      case 0:
      case 1:
      case 2:
      case 3:  // a shot: flash, glow, casing, trail dots
        add(x, y, dx, dy, int32_t(uni(1, 3)), pkMuzzleFlash);
        add(x, y, dx, dy, int32_t(uni(1, 20)), pkMuzzle23);
        add(x, y, uni(-2, 2), uni(-2, 2), int32_t(uni(1, 80)), burst % 2 ? pkShell : pkShell2);
        for (int k = 0; k < 3; ++k) add(x + dx * 20 * k, y + dy * 20 * k, dx, dy, int32_t(uni(1, 20)), pkKind24);
        break;
      case 4:
      case 5:
      case 6:  // an impact: sparks, a hole, blood streaks and their smoke
        add(x, y, dx, dy, int32_t(uni(1, 9)), pkSpark);
        for (int k = 0; k < 3; ++k) add(x, y, uni(-3, 3), uni(-3, 3), int32_t(uni(1, 18)), pkKind8);
        add(x, y, 0, 0, int32_t(uni(1, 200)), pkKind21);
        add(x, y, dx * 3, dy * 3, int32_t(uni(1, 20)), pkTrail);
        add(x, y, dx, dy, int32_t(uni(1, 40)), pkTrail2);
        add(x, y, dx, dy, int32_t(uni(1, 600)), pkSmoke);
        break;
      case 7:
      case 8:  // an explosion: blast, mark, debris, smoke, splash
        add(x, y, 0, 0, int32_t(uni(1, 60)), pkExplosion);
        add(x, y, 0, 0, int32_t(uni(1, 400)), pkKind11);
        for (int k = 0; k < 6; ++k)
          add(x, y, uni(-6, 6), uni(-6, 6), int32_t(uni(1, 22)), pkTint17 + k % 3, int32_t(IndexColour(k)));
        for (int k = 0; k < 3; ++k) add(x + uni(-30, 30), y + uni(-30, 30), dx, dy, int32_t(uni(1, 600)), pkSmoke);
        add(x, y, 0, 0, int32_t(uni(1, 40)), pkKind10);
        add(x, y, 0, 0, int32_t(uni(1, 40)), pkKind20);
        add(x, y, dx, dy, int32_t(uni(1, 20)), burst % 2 ? pkKind4 : pkKind5);
        add(x, y, 0, 0, int32_t(uni(1, 400)), pkKind12);
        break;
      default:  // rarer: a gauss beam, a flame, a grenade glow, a nuclear blast now and then
        add(x, y, x + dx * 300, y + dy * 300, int32_t(uni(1, 40)), pkKind14);
        add(x, y, dx, dy, int32_t(uni(1, 30)), pkFire);
        add(x, y, dx, dy, int32_t(uni(1, 20)), burst % 2 ? pkKind25 : pkKind26);
        if (burst % 50 == 9) {
          add(x, y, 0, 0, int32_t(uni(1, 60)), pkBigBlast);
          add(x, y, 0, 0, int32_t(uni(1, 400)), pkKind16);
        }
        break;
    }
    ++burst;
  }
}

RecordingRig::RecordingRig(int32_t width, int32_t height, const std::string& fontDir) {
  graph.SetHost([this] {
    auto d = std::make_unique<gfx::RecordingDriver>();
    driver = d.get();
    return d;
  });
  graph.SetWidth(width);
  graph.SetHeight(height);
  if (graph.Initialize() == 0) {
    bank = std::make_unique<TFixtureBank>(graph, "", fontDir);
    graph.BeginScene();
  }
  if (driver) ClearLog();
}

void RecordingRig::ClearLog() {
  graph.FlushBatch();
  graph.SetPatternTexture(nullptr, 0, 0);
  graph.SetBlendEffect(fxNone);
  driver->log.clear();
}

std::vector<TQuad> RecordingRig::Quads() {
  graph.FlushBatch();
  return ReadQuads(driver->log, bank.get());
}

std::vector<TTextHit> FindText(const std::vector<TQuad>& quads, const TFixtureBank& bank, std::string_view font,
                               std::string_view text) {
  std::vector<TTextHit> hits;
  const TBitmapFont* f = bank.Font(font);
  if (!f || !f->Loaded()) return hits;
  // The glyphs the font draws for the text: characters it has no glyph for are skipped.
  std::vector<int32_t> glyphs;
  for (char c : text) {
    const int32_t g = int32_t(uint8_t(c)) - f->Metrics().FirstCode();
    if (g >= 0 && g < f->Metrics().Count()) glyphs.push_back(g);
  }
  if (glyphs.empty()) return hits;
  const std::string owner = "font " + std::string(font);
  for (size_t i = 0; i + glyphs.size() <= quads.size(); ++i) {
    bool match = true;
    for (size_t k = 0; k < glyphs.size() && match; ++k) {
      const TQuad& q = quads[i + k];
      match = q.Image == owner && q.Pattern == glyphs[k] && q.Colors[0] == quads[i].Colors[0] &&
              std::fabs(q.Corners[0].Y - quads[i].Corners[0].Y) < 0.01f;
    }
    if (!match) continue;
    const TQuad& q = quads[i];
    hits.push_back({q.Corners[0].X + 0.5f, q.Corners[0].Y + 0.5f, q.Colors[0], q.Effect, q.Modulate, i});
  }
  return hits;
}

std::string TLines::Line(int32_t index) {
  if (index >= 0 && size_t(index) < Lines.size()) return Lines[size_t(index)];
  return Numbered ? "L" + std::to_string(index) : std::string();
}

bool TLines::LoadFile(const std::string& path) {
  std::string text;
  if (!os::ReadFile(path, text)) return false;
  Lines = os::SplitLines(text);
  Numbered = false;
  return true;
}

bool NullDevice::Draw(gfx::Primitive, const gfx::TVertex* v, int n) {
  if (n > 0) sink = v[n - 1].X;
  ++draws;
  vertices += n;
  return true;
}

bool NullDriver::DesktopMode(gfx::DisplayMode& m) {
  m = {640, 480, 60, gfx::fmtX8R8G8B8};
  return true;
}

bool NullDriver::ReadIdentifier(std::string& name) {
  name = "null";
  return true;
}

std::unique_ptr<gfx::Device> NullDriver::CreateDevice(const gfx::PresentParams&) {
  auto d = std::make_unique<NullDevice>();
  device = d.get();
  return d;
}

TBusyFrame::TBusyFrame() : Maps(std::make_unique<MapFixture>()) {
  Input.ScoreTableHeld = true;
  Input.FrameRate = 144;
}

TBusyFrame::~TBusyFrame() = default;

void MakeBusyFrame(TWorld& w, TFixtureBank& bank, TBusyFrame& b, bool nocto, uint64_t seed, const std::string& gameDir,
                   const std::string& mapName) {
  const bool own = gameDir.empty() || mapName.empty();
  w.Services.FrontEnd = &b.FrontEnd;
  w.Services.Language = &b.Language;
  if (own) {
    b.Maps->WriteFullMap("Busy");
    b.Maps->Use(w);
    LoadMap(w, "Busy");
  } else {
    w.Services.DataRoot = gameDir;
    LoadMap(w, mapName);
  }
  MakeBusyWorld(w, seed);
  TSeededRandom rnd(seed + 1);
  auto uni = [&](double a, double c) { return float(a + (c - a) * rnd.Uniform()); };
  TMapState& map = w.Map;
  TMatchState& m = w.Match;

  // A few objects of each layer in view (x 1000..1640, y 1000..1480).
  auto place = [&](const std::vector<int32_t>& list, size_t count, float y) {
    for (size_t k = 0; k < count && k < list.size(); ++k) {
      T3DObject& o = map.WorldObjects[size_t(list[k])];
      o.PosX = 1080 + 160 * double(k) + 40 * (y > 1200);
      o.PosY = y;
    }
  };
  if (own) {
    place(map.BackObjects, 2, 1100);
    place(map.MidObjects, 3, 1250);
    place(map.FrontObjects, 2, 1400);
  }
  // A flat texture per object kind, as the loader would have found one.
  for (T3DObject& o : map.WorldObjects) {
    if (o.TextureIndex < 0) {
      auto known = std::find_if(w.ObjectTextures.begin(), w.ObjectTextures.end(),
                                [&](const TObjectTexture& t) { return t.Name == o.Name; });
      if (known == w.ObjectTextures.end()) {
        const int32_t n = int32_t(w.ObjectTextures.size());
        const bool alpha = n % 2 == 1;
        const int32_t image = bank.AddImage(
            FlatImage(bank.Device, 128, 128, 128, 128, 1, alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8, IndexColour(400 + n)),
            "object " + o.Name);
        w.ObjectTextures.push_back({image, o.Name, alpha ? TTextureFormat::Alpha : TTextureFormat::Solid});
        known = w.ObjectTextures.end() - 1;
      }
      o.TextureIndex = int32_t(known - w.ObjectTextures.begin());
    }
  }

  // Shore waves round the pond (cells 40..59), rippling water.
  for (int32_t k = 40; k < 60 && own; ++k) {
    map.MapGrid[39][size_t(k)].WaveAngle = 90;
    map.MapGrid[60][size_t(k)].WaveAngle = 270;
    map.MapGrid[size_t(k)][39].WaveAngle = 0;
    map.MapGrid[size_t(k)][60].WaveAngle = 180;
  }
  w.WaterFrames.assign(size_t(kWaterFrames), TWaterFrame{});
  for (int32_t f = 0; f < kWaterFrames; ++f)
    for (int32_t x = 0; x < kWaterFrameSide; ++x)
      for (int32_t y = 0; y < kWaterFrameSide; ++y)
        w.WaterFrames[size_t(f)][size_t(x * kWaterFrameSide + y)] =
            int8_t(100 * std::sin(2 * 3.14159265 * (x / 16.0 + f / 114.0)) * std::cos(2 * 3.14159265 * y / 16.0));
  map.SkyCamSensit = 0.5f;

  // Pickups: power-ups and dropped weapons in view.
  for (int32_t k = 0; k < 7; ++k) {
    TPowerUpSlot& p = map.PowerUps[size_t(k)];
    p.Type = k;
    p.X = 1060 + 80 * k;
    p.Y = 1450;
    p.Present = k != 3;
  }
  m.DroppedItems.clear();
  for (int32_t k = 1; k <= 9; ++k) m.DroppedItems.push_back({k * 7, 1020 + 64 * k, 1030, k});
  map.FlagBases = {1100, 1150, 1550, 1350};
  m.Flags[0] = TFlag{0, 1120, 1160};
  m.Flags[0].ClothX = -14;
  m.Flags[0].ClothY = 6;
  m.Flags[1] = TFlag{1, 1500, 1300};
  m.Flags[1].ClothX = 10;
  m.Flags[1].ClothY = 8;

  // The storm: rain of ten ticks, a lightning flash.
  map.Storm = true;
  m.RainDrops.clear();
  for (int32_t age = 0; age < 10; ++age)
    for (int32_t n = 0; n < 30; ++n) {
      TRainDrop d;
      d.X = uni(-7500, 7500);
      d.Y = uni(-7500, 7500);
      d.EndX = d.X - 30;
      d.EndY = d.Y - 15;
      d.Fall = -2.1f - 2.0f * float(age);
      m.RainDrops.push_back(d);
    }
  m.FlashBrightness = 60;
  m.FlashOffset = 1;

  // Darkness with 32 lights; night vision on or off.
  map.AmbientColor = 0x404040;
  m.NoctoOn = nocto;
  m.NoctoBattery = 700;
  TLightMap lights(w, bank.LightMap.get());
  const TLightBitmap lamp = RadialLight(8, 220);
  // Night vision fades in over frames: enough rounds to settle.
  for (int32_t round = 0; round < (nocto ? 60 : 1); ++round) {
    for (int32_t n = 0; n < 32; ++n) lights.AddLight(lamp, float(40 + (n % 8) * 80), float(60 + (n / 8) * 120), 1);
    lights.RenderLightMap(false, nocto);
  }

  // The session: capture the flag, a local game, everyone named and scored.
  w.GameType = 2;
  w.LocalGame = true;
  w.OwnTeam = 0;
  m.ActiveSlots = 32;
  m.LocalSlot = 0;
  m.MyId = 1000;
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    TPlayerListEntry& e = m.PlayerList[size_t(i)];
    e.Id = 1000 + 10 * i;
    e.Name = (i % 3 == 0 ? "^4" : "") + std::string(i == 0 ? "Nick" : "Bot ") + (i ? std::to_string(i) : "");
    e.Score = (i * 7) % 23;
    static constexpr int32_t kPings[5] = {-1, 40, 150, 260, 420};
    e.Ping = kPings[i % 5];
  }
  m.RedTotal = 3;
  m.BlueTotal = 5;
  TPlayer& me = m.Players[0];
  me.Dead = 0;
  me.Weapon = 6;
  me.Health = 80;
  me.Armour = 50;
  me.BonusMeter = 100;
  me.GrenadeTimer = 250;
  me.Spread = 30;
  me.AimX = 420;
  me.AimY = 210;
  me.WeaponSlots[6] = {1, 96, 17, 0, 0};
  me.FireCooldown = -10;
  me.ReloadLength = -40;
  m.Players[3].BotFire = 1;

  // Feeds full.
  w.ChatFeed.Clear();
  w.HistoryFeed.Clear();
  w.KillFeed.Clear();
  for (int32_t k = 0; k < 20; ++k) {
    const std::string line = "^7Bot " + std::to_string(k) + "^9: line " + std::to_string(k) + (k % 4 ? "" : " :)");
    w.HistoryFeed.Add(line, int32_t(IndexColour(k)));
    if (k >= 12) w.ChatFeed.Add(line, 0xFFFFFF);
  }
  w.KillFeed.AddEvent("^2Bot 3 ^9killed ^5Bot 4", 6);
  w.KillFeed.AddEvent("^5Bot 8 ^9blew up ^2Nick", 20);
  w.KillFeed.AddEvent("^2Bot 1 ^9stabbed ^5Bot 2", 24);
  m.CentreText = "Red flag taken!";
  m.CentreTicks = 40;
  m.AnnouncerText = "Double kill";
  m.AnnouncerTicks = 80;
}

}  // namespace fixture
