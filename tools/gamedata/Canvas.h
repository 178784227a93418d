#pragma once
// A float RGBA picture and the few drawing primitives the generated pictures
// are made of: filled shapes given as signed distances, gradients, seeded
// noise that tiles, blurs and outlines. Everything is a pure function of its
// inputs, so a picture comes out the same on every run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gamedata {

struct Rgb {
  float R = 0, G = 0, B = 0;
};
inline Rgb Mix(Rgb a, Rgb b, float t) { return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t}; }
inline Rgb Scale(Rgb a, float k) { return {a.R * k, a.G * k, a.B * k}; }
inline Rgb RGB8(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

// Small fast generator, one per file, seeded from the file's path.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  float Unit();                        // 0 <= x < 1
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  int Below(int n) { return int(Next() % uint64_t(n)); }

 private:
  uint64_t state_;
};

uint64_t HashText(const std::string& text);

// Value noise on a lattice of `period` cells per tile: noise(x + period) ==
// noise(x), so a picture made of it tiles. x, y in lattice units.
float TileNoise(float x, float y, int period, uint32_t seed);
float TileNoise(float x, float y, int periodX, int periodY, uint32_t seed);
// Octaves of TileNoise, each twice the frequency; still tiles with `period`.
float TileFbm(float x, float y, int period, int octaves, uint32_t seed);
// Integer hash to 0..1.
float Hash01(int32_t x, int32_t y, uint32_t seed);

float Clamp01(float v);
float SmoothStep(float e0, float e1, float x);

// Signed distances (negative inside).
float SdCircle(float x, float y, float cx, float cy, float r);
float SdBox(float x, float y, float cx, float cy, float hw, float hh, float round = 0);
float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r);
float SdEllipse(float x, float y, float cx, float cy, float rx, float ry);  // approximate
float SdPolygon(float x, float y, const std::vector<float>& xy);           // x0, y0, x1, y1, ...

class Canvas {
 public:
  Canvas(int width, int height);
  int W() const { return w_; }
  int H() const { return h_; }
  float* At(int x, int y) { return &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4]; }
  const float* At(int x, int y) const { return &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4]; }

  void Fill(Rgb c, float a = 1);
  // Source-over blend of one pixel.
  void Over(int x, int y, Rgb c, float a);
  void Add(int x, int y, Rgb c, float k = 1);
  // Fills a shape: coverage from the signed distance over `edge` pixels,
  // inside the box x0..x1, y0..y1 (pixel centres at +0.5).
  void Shape(const std::function<float(float, float)>& sd, Rgb c, float a = 1, float edge = 1, int x0 = 0,
             int y0 = 0, int x1 = -1, int y1 = -1);
  // Adds light: colour times a falloff of the distance from (cx, cy).
  void Glow(float cx, float cy, float r, Rgb c, float k = 1, float power = 2);
  // Calls f for every pixel with its centre coordinates.
  void Each(const std::function<void(int, int, float*)>& f);
  void BlurAlpha(int radius);
  void Blur(int radius, bool wrap = false);
  // A dark rim around every shape: alpha grown by `radius`, drawn under.
  void Outline(float radius, Rgb c, float a = 1);
  // Keeps pixels off the picture's rim: alpha (or colour, for additive
  // pictures) is cleared on the outermost `n` rows and columns.
  void ClearRim(int n, bool colour);
  // Half size by 2 x 2 averages.
  Canvas Half() const;
  // Copies another canvas in at (dx, dy).
  void Paste(const Canvas& src, int dx, int dy);

 private:
  int w_, h_;
  std::vector<float> px_;
};

// The picture file's bytes by its extension: ".tga" 32-bit TGA, ".bmp" 24-bit
// BMP, ".jpg" JPEG (quality 90). Colours are rounded to 8 bits.
std::string EncodePicture(const Canvas& c, const std::string& path);

}  // namespace gamedata
