/*
 * Paints decorations onto a Canvas that may already hold a picture: stars, shaded bars, a
 * perspective floor, glows, metallic lettering and framed plates. Stars and glows read the pixel
 * beneath and lighten it, so they belong after their backdrop, whereas bars and floors overwrite.
 * Lettering starts as a mask from logo_mask, which draw_chrome then colours in layers. The
 * masthead functions combine two such masks, one measuring and the other drawing.
 */
#include "effects.h"

#include <algorithm>
#include <cmath>

namespace pics {

void starfield(Canvas& cv, int x0, int y0, int x1, int y1, int count, uint32_t seed, float brightness) {
  // Each star takes three or four numbers from this one sequence, so adding or reordering a draw
  // moves all later stars.
  Rand rnd(seed);
  for (int i = 0; i < count; ++i) {
    int x = rnd.range(x0, x1), y = rnd.range(y0, y1);
    float v = rnd.unit();
    // Squaring favours dim stars: v = 0.5 gives 0.44 of full brightness, not 0.63.
    float k = (0.25f + 0.75f * v * v) * brightness;
    Rgb tint = mix(hex(0xA0B0FF), hex(0xFFFFFF), rnd.unit());
    Rgb star = scale(tint, k);
    auto over = [&](int px, int py, float f) {
      if (!cv.inside(px, py)) return;
      Rgb o = cv.get(px, py);
      // Taking the maximum per channel means a star cannot darken a bright backdrop or another
      // star.
      cv.set(px, py, {std::max(o.r, star.r * f), std::max(o.g, star.g * f), std::max(o.b, star.b * f)});
    };
    over(x, y, 1.0f);
    // About 7 in 100 stars, the brightest, also get a faint cross.
    if (v > 0.93f) {
      over(x - 1, y, 0.45f);
      over(x + 1, y, 0.45f);
      over(x, y - 1, 0.45f);
      over(x, y + 1, 0.45f);
    }
  }
}

void copper_bar(Canvas& cv, int x0, int x1, int y, int half, Rgb hue) {
  for (int d = -half; d <= half; ++d) {
    // For half = 3, t runs from 1 in the middle to 0.25 at the outer rows, where brightness is 0.2
    // + 0.8 * 0.5 = 0.6.
    float t = 1.0f - std::fabs(static_cast<float>(d)) / static_cast<float>(half + 1);
    Rgb col = scale(hue, 0.2f + 0.8f * std::sqrt(t));
    if (t > 0.75f) col = mix(col, hex(0xFFFFFF), (t - 0.75f) * 2.0f);
    for (int x = x0; x <= x1; ++x) cv.dset(x, y + d, col);
  }
}

void checker_floor(Canvas& cv, const Floor& f) {
  const float cx = static_cast<float>(f.x0 + f.x1) / 2;
  const int depth = f.bottom - f.horizon;
  for (int y = f.horizon + 1; y <= f.bottom; ++y)
    for (int x = f.x0; x <= f.x1; ++x) {
      // 3 x 3 samples keep the far rows from turning into moire.
      float on = 0;
      for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 3; ++sx) {
          // Rows start one below the horizon, so py is at least 2/3 and the division is defined.
          float py = static_cast<float>(y - f.horizon) + (static_cast<float>(sy) - 1) / 3;
          float z = 40.0f / py;
          // The 40s cancel: 20 pixels right of centre and 10 rows down is 2 units across, before
          // dividing by the tile size.
          float u = ((static_cast<float>(x) + (static_cast<float>(sx) - 1) / 3 - cx) * z / 40.0f) / f.tile + f.shift;
          float v = z / f.tile;
          // floor, unlike a plain cast, keeps -0.5 and 0.5 in different tiles, so the pattern does
          // not double up at zero.
          on += static_cast<float>((static_cast<int>(std::floor(u)) + static_cast<int>(std::floor(v))) & 1);
        }
      Rgb col = mix(f.a, f.b, on / 9);
      // Fog is thickest at the horizon and ends about 71% of the way down (1 / 1.4).
      float fog = clamp01(1.0f - static_cast<float>(y - f.horizon) / static_cast<float>(depth) * 1.4f);
      cv.dset(x, y, mix(col, f.fog, fog * fog));
    }
}

void draw_chrome(Canvas& cv, const Mask& m, int x, int y, const Chrome& s) {
  // The layers go down as shadow, outline, then face, each covering part of the one before.
  // Subtracting ow lines the widened mask up with the letters.
  Mask out = dilate(m, s.outline_width);
  const int ow = s.outline_width;
  for (int j = 0; j < out.h; ++j)
    for (int i = 0; i < out.w; ++i)
      if (out.at(i, j)) cv.blend(x - ow + i + s.shadow_dx, y - ow + j + s.shadow_dy, s.shadow, s.shadow_alpha);
  for (int j = 0; j < out.h; ++j)
    for (int i = 0; i < out.w; ++i)
      if (out.at(i, j)) cv.set(x - ow + i, y - ow + j, s.outline);
  for (int j = 0; j < m.h; ++j) {
    Rgb row = ramp(s.stops, m.h > 1 ? static_cast<float>(j) / static_cast<float>(m.h - 1) : 0);
    for (int i = 0; i < m.w; ++i) {
      if (!m.at(i, j)) continue;
      Rgb col = row;
      // Lit from above: top edges lighten, bottom and right edges darken. At the border this asks
      // at() for row -1, row m.h or column m.w.
      if (!m.at(i, j - 1)) col = mix(col, hex(0xFFFFFF), s.edge_light);
      else if (!m.at(i, j + 1) || !m.at(i + 1, j)) col = scale(col, 1.0f - s.edge_dark);
      cv.dset(x + i, y + j, col);
    }
  }
}

void glow(Canvas& cv, float cx, float cy, float radius, Rgb col, float strength) {
  int x0 = static_cast<int>(cx - radius), x1 = static_cast<int>(cx + radius);
  int y0 = static_cast<int>(cy - radius), y1 = static_cast<int>(cy + radius);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!cv.inside(x, y)) continue;
      float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
      float d = std::sqrt(dx * dx + dy * dy) / radius;
      if (d >= 1) continue;
      // Falls off quadratically: halfway out, a quarter of the strength is left.
      float k = (1 - d) * (1 - d) * strength;
      if (cv.alpha(x, y) < 0.5f) {
        // Over a transparent pixel the glow is stippled: the backdrop shows
        // between its dots.
        if (k > bayer(x, y)) cv.set(x, y, dither(col, x, y));
        continue;
      }
      Rgb o = cv.get(x, y);
      cv.dset(x, y, {clamp01(o.r + col.r * k), clamp01(o.g + col.g * k), clamp01(o.b + col.b * k)});
    }
}

std::vector<Rgb> chrome_blue() {
  // The jump from white to near-black between the fourth and fifth stops makes the sharp horizon
  // across the middle of the letters.
  return {hex(0x1A2A80), hex(0x4E8CF0), hex(0xBFE4FF), hex(0xFFFFFF), hex(0x20124A), hex(0x6A3A8A),
          hex(0xE090C0), hex(0xFFE8F0)};
}

std::vector<Rgb> chrome_purple() {
  return {hex(0x3A1070), hex(0x9A50E0), hex(0xF0D0FF), hex(0xFFFFFF), hex(0x1A0830), hex(0x702080),
          hex(0xF060A0), hex(0xFFD0E0)};
}

std::vector<Rgb> chrome_gold() {
  return {hex(0x603000), hex(0xE09020), hex(0xFFF0A0), hex(0xFFFFFF), hex(0x402000), hex(0x905010),
          hex(0xF0B040), hex(0xFFF0C0)};
}

Mask logo_mask(const PixFont& font, const char* text, int steps, bool bold, int extra) {
  Mask m = text_mask(font, text, extra);
  // Bolding before scaling lets the added weight grow with the letters.
  if (bold) m = bolden(m);
  for (int i = 0; i < steps; ++i) m = scale2x(m);
  return m;
}

namespace {
int masthead_gap(int steps) { return 3 << steps; }
}  // namespace

// Builds the same masks as draw_masthead just to measure them; texts, bold flags and gap must
// match there for the widths to agree.
int masthead_width(const PixFont& font, int steps) {
  return logo_mask(font, "THE ZORNA", steps, true).w + masthead_gap(steps) + logo_mask(font, "#1", steps, false).w;
}

int draw_masthead(Canvas& cv, const PixFont& font, int x, int y, int steps, const Chrome& words, const Chrome& number) {
  Mask a = logo_mask(font, "THE ZORNA", steps, true), b = logo_mask(font, "#1", steps, false);
  draw_chrome(cv, a, x, y, words);
  draw_chrome(cv, b, x + a.w + masthead_gap(steps), y, number);
  return a.w + masthead_gap(steps) + b.w;
}

void plate(Canvas& cv, int x0, int y0, int x1, int y1, const std::vector<Rgb>& stops, Rgb rim_light, Rgb rim_dark) {
  // The corners keep what was under them, so the plate looks rounded.
  const int cx[4] = {x0, x1, x0, x1}, cy[4] = {y0, y0, y1, y1};
  Rgb keep_c[4];
  float keep_a[4];
  for (int i = 0; i < 4; ++i) {
    bool in = cv.inside(cx[i], cy[i]);
    // get has no bounds check, so corners off the canvas get a placeholder.
    keep_c[i] = in ? cv.get(cx[i], cy[i]) : Rgb{};
    keep_a[i] = in ? cv.alpha(cx[i], cy[i]) : 0.0f;
  }
  vgradient(cv, x0, y0, x1, y1, stops);
  hline(cv, x0 + 1, x1 - 1, y0, rim_light);
  vline(cv, x0, y0 + 1, y1 - 1, rim_light);
  hline(cv, x0 + 1, x1 - 1, y1, rim_dark);
  vline(cv, x1, y0 + 1, y1 - 1, rim_dark);
  for (int i = 0; i < 4; ++i) {
    if (!cv.inside(cx[i], cy[i])) continue;
    size_t at = static_cast<size_t>(cy[i]) * cv.w + cx[i];
    // Written directly, because set would force alpha to 1 and turn a transparent corner opaque.
    cv.c[at] = keep_c[i];
    cv.a[at] = keep_a[i];
  }
}

}  // namespace pics
