// A floating-point RGBA drawing surface and the primitives every picture is
// drawn with. Colours are 0..1 per channel; alpha is coverage (0 = nothing
// drawn). Pixels outside the canvas are silently ignored, so shapes may run
// over the edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pics {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

// 0xRRGGBB to a colour.
Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, float t);
Rgb scale(Rgb c, float k);
Rgb add(Rgb a, Rgb b);
float clamp01(float v);
// Linear ramp through evenly spaced stops, t in 0..1.
Rgb ramp(const std::vector<Rgb>& stops, float t);

// The ordered-dither threshold (0..1) of a pixel: a 4x4 Bayer matrix.
float bayer(int x, int y);
// The colour rounded to the 5-bit levels of the raw formats, choosing the
// upper or lower level by the pixel's Bayer threshold: smooth gradients
// come out as the classic dither pattern.
Rgb dither(Rgb c, int x, int y);

struct Canvas {
  int w = 0, h = 0;
  std::vector<Rgb> c;
  std::vector<float> a;

  Canvas() = default;
  Canvas(int width, int height);                 // transparent
  Canvas(int width, int height, Rgb fill);       // opaque
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  Rgb get(int x, int y) const { return c[static_cast<size_t>(y) * w + x]; }
  float alpha(int x, int y) const { return a[static_cast<size_t>(y) * w + x]; }

  // Sets the pixel, fully opaque.
  void set(int x, int y, Rgb col);
  // Sets the pixel to the dithered colour, fully opaque.
  void dset(int x, int y, Rgb col);
  // Draws col over the pixel with coverage k (0..1).
  void blend(int x, int y, Rgb col, float k);

  void fill(int x0, int y0, int x1, int y1, Rgb col);  // inclusive corners
  // Copies src onto this canvas at (x, y); transparent source pixels are skipped.
  void paste(const Canvas& src, int x, int y);
};

// Shapes. Coordinates are pixel centres; edges are antialiased where noted.
void hline(Canvas& cv, int x0, int x1, int y, Rgb col);
void vline(Canvas& cv, int x, int y0, int y1, Rgb col);
// An antialiased line of the given width.
void aa_line(Canvas& cv, float x0, float y0, float x1, float y1, float width, Rgb col);
// Filled disc with an antialiased rim.
void disc(Canvas& cv, float cx, float cy, float r, Rgb col);
// Rectangle outline, inclusive corners.
void frame(Canvas& cv, int x0, int y0, int x1, int y1, Rgb col);
// Raised (or sunken) bevel: light top/left edges, dark bottom/right edges.
void bevel(Canvas& cv, int x0, int y0, int x1, int y1, Rgb light, Rgb dark, int thickness = 1);
// Vertical gradient through the stops over rows y0..y1, dithered.
void vgradient(Canvas& cv, int x0, int y0, int x1, int y1, const std::vector<Rgb>& stops);
// Horizontal gradient over columns x0..x1, dithered.
void hgradient(Canvas& cv, int x0, int y0, int x1, int y1, const std::vector<Rgb>& stops);
// Filled convex or concave polygon (even-odd rule), no antialiasing.
void polygon(Canvas& cv, const std::vector<float>& xy, Rgb col);

// A small deterministic random source (xorshift), so every run draws the
// same stars and speckles.
struct Rand {
  uint32_t s;
  explicit Rand(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
  uint32_t next();
  float unit();                    // 0..1
  int range(int lo, int hi);       // lo..hi inclusive
};

}  // namespace pics
