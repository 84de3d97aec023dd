/*
 * Implements colour arithmetic, ordered dithering, pixel access and the shapes built on them.
 * Every shape ends in set, dset or blend, and those check the bounds, so the shape loops can run
 * past the edges; get and alpha do no such check. Hard shapes use set, gradients use dset, and
 * antialiased ones pass a coverage to blend. Dithering depends on a pixel's position alone, so
 * neighbouring areas share one unbroken pattern.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace pics {

Rgb hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
          static_cast<float>(rgb & 255) / 255.0f};
}

Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

Rgb add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Needs at least one stop. With three stops, t = 0.75 gives p = 1.5, halfway between the second
// and third. At t = 1 the cap on i keeps i + 1 in range, and the fraction becomes 1, which yields
// the last stop.
Rgb ramp(const std::vector<Rgb>& stops, float t) {
  if (stops.size() == 1) return stops[0];
  float p = clamp01(t) * static_cast<float>(stops.size() - 1);
  size_t i = std::min(static_cast<size_t>(p), stops.size() - 2);
  return mix(stops[i], stops[i + 1], p - static_cast<float>(i));
}

float bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The added half keeps thresholds between 1/32 and 31/32. The mask with 3 repeats the matrix
  // every four pixels, for negative coordinates too.
  return (static_cast<float>(m[y & 3][x & 3]) + 0.5f) / 16.0f;
}

// For v = 0.5, s is 15.5: the eight thresholds below 0.5 give level 16 and the other eight level
// 15. A value exactly on a level has no fraction, so it stays put and white cannot reach level 32.
static float dither_channel(float v, float t) {
  float s = clamp01(v) * 31.0f;
  float lo = std::floor(s);
  return (s - lo > t ? lo + 1 : lo) / 31.0f;
}

Rgb dither(Rgb c, int x, int y) {
  float t = bayer(x, y);
  return {dither_channel(c.r, t), dither_channel(c.g, t), dither_channel(c.b, t)};
}

Canvas::Canvas(int width, int height)
    : w(width), h(height), c(static_cast<size_t>(width) * height), a(static_cast<size_t>(width) * height, 0.0f) {}

Canvas::Canvas(int width, int height, Rgb fill)
    : w(width), h(height), c(static_cast<size_t>(width) * height, fill),
      a(static_cast<size_t>(width) * height, 1.0f) {}

void Canvas::set(int x, int y, Rgb col) {
  if (!inside(x, y)) return;
  size_t i = static_cast<size_t>(y) * w + x;
  c[i] = col;
  a[i] = 1.0f;
}

void Canvas::dset(int x, int y, Rgb col) { set(x, y, dither(col, x, y)); }

void Canvas::blend(int x, int y, Rgb col, float k) {
  // Rejecting k <= 0 also keeps out above zero, so the division below is defined.
  if (!inside(x, y) || k <= 0) return;
  size_t i = static_cast<size_t>(y) * w + x;
  k = std::min(k, 1.0f);
  float old = a[i];
  float out = k + old * (1 - k);
  // Straight-alpha "over": the colour is weighted by each layer's coverage.
  float wnew = k / out;
  // With old and k both 0.5, out is 0.75 and the new colour weighs 2/3. On a transparent pixel the
  // weight is 1, so the meaningless colour stored there does not bleed in.
  c[i] = mix(c[i], col, wnew);
  a[i] = out;
}

void Canvas::fill(int x0, int y0, int x1, int y1, Rgb col) {
  for (int y = std::max(y0, 0); y <= std::min(y1, h - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, w - 1); ++x) set(x, y, col);
}

void Canvas::paste(const Canvas& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) {
      float k = src.alpha(i, j);
      if (k > 0) blend(x + i, y + j, src.get(i, j), k);
    }
}

void hline(Canvas& cv, int x0, int x1, int y, Rgb col) { cv.fill(std::min(x0, x1), y, std::max(x0, x1), y, col); }

void vline(Canvas& cv, int x, int y0, int y1, Rgb col) { cv.fill(x, std::min(y0, y1), x, std::max(y0, y1), col); }

void aa_line(Canvas& cv, float x0, float y0, float x1, float y1, float width, Rgb col) {
  float half = width / 2;
  int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - half - 1));
  int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
  int by0 = static_cast<int>(std::floor(std::min(y0, y1) - half - 1));
  int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
  float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x) {
      float px = static_cast<float>(x) - x0, py = static_cast<float>(y) - y0;
      // Position of the closest point along the segment. Clamping it gives round ends, and a
      // zero-length line becomes a dot.
      float t = len2 > 0 ? clamp01((px * dx + py * dy) / len2) : 0;
      float ex = px - t * dx, ey = py - t * dy;
      float d = std::sqrt(ex * ex + ey * ey);
      // Coverage fades over one pixel centred on the edge: for half = 1 it is full up to d = 0.5
      // and gone at 1.5. The box's extra pixel leaves room for this fade.
      float k = clamp01(half + 0.5f - d);
      if (k > 0) cv.blend(x, y, col, k);
    }
}

void disc(Canvas& cv, float cx, float cy, float r, Rgb col) {
  int x0 = static_cast<int>(std::floor(cx - r - 1)), x1 = static_cast<int>(std::ceil(cx + r + 1));
  int y0 = static_cast<int>(std::floor(cy - r - 1)), y1 = static_cast<int>(std::ceil(cy + r + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
      float k = clamp01(r + 0.5f - std::sqrt(dx * dx + dy * dy));
      if (k > 0) cv.blend(x, y, col, k);
    }
}

void frame(Canvas& cv, int x0, int y0, int x1, int y1, Rgb col) {
  hline(cv, x0, x1, y0, col);
  hline(cv, x0, x1, y1, col);
  vline(cv, x0, y0, y1, col);
  vline(cv, x1, y0, y1, col);
}

void bevel(Canvas& cv, int x0, int y0, int x1, int y1, Rgb light, Rgb dark, int thickness) {
  for (int t = 0; t < thickness; ++t) {
    hline(cv, x0 + t, x1 - t, y0 + t, light);
    vline(cv, x0 + t, y0 + t, y1 - t, light);
    // The dark lines start one pixel in, so the top-right and bottom-left corners stay light. Each
    // further pass moves inward by one.
    hline(cv, x0 + t + 1, x1 - t, y1 - t, dark);
    vline(cv, x1 - t, y0 + t + 1, y1 - t, dark);
  }
}

void vgradient(Canvas& cv, int x0, int y0, int x1, int y1, const std::vector<Rgb>& stops) {
  for (int y = y0; y <= y1; ++y) {
    // A single row would divide by zero, so it takes the first stop.
    Rgb col = ramp(stops, y1 > y0 ? static_cast<float>(y - y0) / static_cast<float>(y1 - y0) : 0);
    for (int x = x0; x <= x1; ++x) cv.dset(x, y, col);
  }
}

void hgradient(Canvas& cv, int x0, int y0, int x1, int y1, const std::vector<Rgb>& stops) {
  for (int x = x0; x <= x1; ++x) {
    Rgb col = ramp(stops, x1 > x0 ? static_cast<float>(x - x0) / static_cast<float>(x1 - x0) : 0);
    for (int y = y0; y <= y1; ++y) cv.dset(x, y, col);
  }
}

// The points are a flat list of x, y pairs and the last joins back to the first; fewer than three
// draw nothing.
void polygon(Canvas& cv, const std::vector<float>& xy, Rgb col) {
  size_t n = xy.size() / 2;
  if (n < 3) return;
  float ymin = xy[1], ymax = xy[1];
  for (size_t i = 0; i < n; ++i) {
    ymin = std::min(ymin, xy[2 * i + 1]);
    ymax = std::max(ymax, xy[2 * i + 1]);
  }
  for (int y = static_cast<int>(std::floor(ymin)); y <= static_cast<int>(std::ceil(ymax)); ++y) {
    float sy = static_cast<float>(y) + 0.5f;
    std::vector<float> xs;
    for (size_t i = 0; i < n; ++i) {
      float ax = xy[2 * i], ay = xy[2 * i + 1];
      float bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
      // The half-open test counts a vertex lying on the scanline once where the outline passes
      // through it, which keeps the crossings even. Horizontal edges fail it, so by - ay is not
      // zero.
      if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings pair up as entry and exit. A span from 1.5 to 4.5 fills pixels 1 to 4,
    // those whose centres lie within it.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5f)); x <= static_cast<int>(std::floor(xs[i + 1] - 0.5f)); ++x)
        cv.set(x, y, col);
  }
}

// Zero would map to itself for ever, which is why the constructor replaces a zero seed.
uint32_t Rand::next() {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

// The top 24 bits fit a float exactly, so the result stays below 1.
float Rand::unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }

// hi must not be below lo: at hi = lo - 1 the modulus would be zero.
int Rand::range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }

}  // namespace pics
