#include "tools/gamedata/Canvas.h"

#include <algorithm>
#include <cmath>

#include "media/TGAReader.h"

namespace gamedata {

uint64_t Random::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float Random::Unit() { return float(Next() >> 40) / float(1ull << 24); }

uint64_t HashText(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

float Hash01(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return float(h & 0xFFFFFF) / float(0x1000000);
}

namespace {
int Wrap(int v, int p) { return ((v % p) + p) % p; }
}  // namespace

float TileNoise(float x, float y, int period, uint32_t seed) { return TileNoise(x, y, period, period, seed); }

float TileNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX), y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
  const float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed), c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float TileFbm(float x, float y, int period, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * TileNoise(x, y, period, seed + uint32_t(o) * 7919u);
    norm += amp;
    x *= 2;
    y *= 2;
    period *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

float SmoothStep(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

float SdCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float SdBox(float x, float y, float cx, float cy, float hw, float hh, float round) {
  const float dx = std::fabs(x - cx) - hw + round, dy = std::fabs(y - cy) - hh + round;
  const float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
  return std::hypot(ox, oy) + std::min(std::max(dx, dy), 0.0f) - round;
}

float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r) {
  const float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
  const float len2 = vx * vx + vy * vy;
  const float t = len2 > 0 ? Clamp01((px * vx + py * vy) / len2) : 0;
  return std::hypot(px - vx * t, py - vy * t) - r;
}

float SdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float nx = (x - cx) / rx, ny = (y - cy) / ry;
  const float k = std::hypot(nx, ny);
  return (k - 1) * std::min(rx, ry);
}

float SdPolygon(float x, float y, const std::vector<float>& v) {
  const size_t n = v.size() / 2;
  float d = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const float ax = v[2 * j], ay = v[2 * j + 1], bx = v[2 * i], by = v[2 * i + 1];
    d = std::min(d, SdSegment(x, y, ax, ay, bx, by, 0));
    if (((by > y) != (ay > y)) && (x < (ax - bx) * (y - by) / (ay - by) + bx)) inside = !inside;
  }
  return inside ? -d : d;
}

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(size_t(width) * size_t(height) * 4, 0.0f) {}

void Canvas::Fill(Rgb c, float a) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.R;
    px_[i + 1] = c.G;
    px_[i + 2] = c.B;
    px_[i + 3] = a;
  }
}

void Canvas::Over(int x, int y, Rgb c, float a) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
  float* p = At(x, y);
  const float da = p[3], oa = a + da * (1 - a);
  if (oa <= 0) return;
  p[0] = (c.R * a + p[0] * da * (1 - a)) / oa;
  p[1] = (c.G * a + p[1] * da * (1 - a)) / oa;
  p[2] = (c.B * a + p[2] * da * (1 - a)) / oa;
  p[3] = oa;
}

void Canvas::Add(int x, int y, Rgb c, float k) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float* p = At(x, y);
  p[0] += c.R * k;
  p[1] += c.G * k;
  p[2] += c.B * k;
}

void Canvas::Shape(const std::function<float(float, float)>& sd, Rgb c, float a, float edge, int x0, int y0, int x1,
                   int y1) {
  if (x1 < 0) x1 = w_ - 1;
  if (y1 < 0) y1 = h_ - 1;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, w_ - 1);
  y1 = std::min(y1, h_ - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = sd(float(x) + 0.5f, float(y) + 0.5f);
      const float cover = Clamp01(0.5f - d / edge);
      if (cover > 0) Over(x, y, c, a * cover);
    }
}

void Canvas::Glow(float cx, float cy, float r, Rgb c, float k, float power) {
  const int x0 = std::max(0, int(cx - r - 1)), x1 = std::min(w_ - 1, int(cx + r + 1));
  const int y0 = std::max(0, int(cy - r - 1)), y1 = std::min(h_ - 1, int(cy + r + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / r;
      if (d >= 1) continue;
      Add(x, y, c, k * std::pow(1 - d, power));
    }
}

void Canvas::Each(const std::function<void(int, int, float*)>& f) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) f(x, y, At(x, y));
}

namespace {

// Box blur of one channel set along rows then columns.
void BlurChannels(std::vector<float>& px, int w, int h, int radius, int first, int last, bool wrap) {
  std::vector<float> tmp(px.size());
  const float norm = 1.0f / float(2 * radius + 1);
  auto sample = [&](const std::vector<float>& src, int x, int y, int ch) {
    if (wrap) {
      x = ((x % w) + w) % w;
      y = ((y % h) + h) % h;
    } else if (x < 0 || y < 0 || x >= w || y >= h) {
      return 0.0f;
    }
    return src[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(ch)];
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int ch = first; ch <= last; ++ch) {
        float s = 0;
        for (int k = -radius; k <= radius; ++k) s += sample(px, x + k, y, ch);
        tmp[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(ch)] = s * norm;
      }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int ch = first; ch <= last; ++ch) {
        float s = 0;
        for (int k = -radius; k <= radius; ++k) s += sample(tmp, x, y + k, ch);
        px[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(ch)] = s * norm;
      }
}

}  // namespace

void Canvas::BlurAlpha(int radius) { BlurChannels(px_, w_, h_, radius, 3, 3, false); }
void Canvas::Blur(int radius, bool wrap) { BlurChannels(px_, w_, h_, radius, 0, 3, wrap); }

void Canvas::Outline(float radius, Rgb c, float a) {
  const int r = int(std::ceil(radius));
  std::vector<float> grown(size_t(w_) * size_t(h_), 0.0f);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float best = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
          const float d = std::hypot(float(dx), float(dy));
          if (d > radius + 0.5f) continue;
          const float k = Clamp01(radius + 0.5f - d);
          best = std::max(best, At(sx, sy)[3] * k);
        }
      grown[size_t(y) * size_t(w_) + size_t(x)] = best;
    }
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float* p = At(x, y);
      const float ua = grown[size_t(y) * size_t(w_) + size_t(x)] * a;
      // The shape over the rim colour.
      const float oa = p[3] + ua * (1 - p[3]);
      if (oa <= 0) continue;
      p[0] = (p[0] * p[3] + c.R * ua * (1 - p[3])) / oa;
      p[1] = (p[1] * p[3] + c.G * ua * (1 - p[3])) / oa;
      p[2] = (p[2] * p[3] + c.B * ua * (1 - p[3])) / oa;
      p[3] = oa;
    }
}

void Canvas::ClearRim(int n, bool colour) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (x >= n && y >= n && x < w_ - n && y < h_ - n) continue;
      float* p = At(x, y);
      if (colour) p[0] = p[1] = p[2] = 0;
      p[3] = colour ? p[3] : 0;
    }
}

Canvas Canvas::Half() const {
  Canvas out(w_ / 2, h_ / 2);
  for (int y = 0; y < out.h_; ++y)
    for (int x = 0; x < out.w_; ++x)
      for (int ch = 0; ch < 4; ++ch)
        out.At(x, y)[ch] = (At(2 * x, 2 * y)[ch] + At(2 * x + 1, 2 * y)[ch] + At(2 * x, 2 * y + 1)[ch] +
                            At(2 * x + 1, 2 * y + 1)[ch]) *
                           0.25f;
  return out;
}

void Canvas::Paste(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.h_; ++y)
    for (int x = 0; x < src.w_; ++x) {
      const int tx = x + dx, ty = y + dy;
      if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
      std::copy(src.At(x, y), src.At(x, y) + 4, At(tx, ty));
    }
}

namespace {

uint8_t Byte(float v) {
  const float c = Clamp01(v) * 255.0f + 0.5f;
  return uint8_t(int(c));
}

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

std::string EncodePicture(const Canvas& c, const std::string& path) {
  const bool tga = EndsWith(path, ".tga"), jpg = EndsWith(path, ".jpg");
  TBitmapEx bmp;
  bmp.SetSize(c.W(), c.H(), tga ? 32 : 24);
  for (int y = 0; y < c.H(); ++y) {
    uint8_t* row = bmp.ScanLine(y);
    for (int x = 0; x < c.W(); ++x) {
      const float* p = c.At(x, y);
      if (tga) {
        // Fully transparent pixels carry black, so nothing leaks through filtering.
        const bool clear = Byte(p[3]) == 0;
        row[4 * x] = clear ? 0 : Byte(p[2]);
        row[4 * x + 1] = clear ? 0 : Byte(p[1]);
        row[4 * x + 2] = clear ? 0 : Byte(p[0]);
        row[4 * x + 3] = Byte(p[3]);
      } else {
        row[3 * x] = Byte(p[2]);
        row[3 * x + 1] = Byte(p[1]);
        row[3 * x + 2] = Byte(p[0]);
      }
    }
  }
  if (tga) return bmp.SaveTGA();
  if (jpg) return bmp.SaveJPEG(90);
  return bmp.SaveBMP();
}

}  // namespace gamedata
