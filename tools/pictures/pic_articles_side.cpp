// Article pictures beside the text: left pictures (256 wide, the text runs
// in the right column) and right pictures (256 x 256, columns 0..183 show,
// the text runs on the left).
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "effects.h"
#include "pictures.h"
#include "style.h"

namespace pics {
namespace {

constexpr int kRightShown = 184;
constexpr float kPi = 3.14159265f;

void label(Canvas& cv, const Assets& as, int cx, int y, const std::string& s, const InkFn& ink) {
  draw_text_shadow(cv, as.font, cx - as.font.width(s) / 2, y, s, ink, hex(0x000000));
}

// Filled ellipse, no antialiasing.
void ellipse(Canvas& cv, float cx, float cy, float rx, float ry, Rgb col) {
  for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
    for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
      float dx = (static_cast<float>(x) - cx) / rx, dy = (static_cast<float>(y) - cy) / ry;
      if (dx * dx + dy * dy <= 1) cv.set(x, y, col);
    }
}

// Shaded ellipse: lit from the upper left through the ramp, dithered.
void shaded(Canvas& cv, float cx, float cy, float rx, float ry, const std::vector<Rgb>& shades) {
  for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
    for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
      float dx = (static_cast<float>(x) - cx) / rx, dy = (static_cast<float>(y) - cy) / ry;
      float d2 = dx * dx + dy * dy;
      if (d2 > 1) continue;
      float light = clamp01(0.5f - 0.45f * dx - 0.35f * dy + 0.35f * std::sqrt(1 - d2));
      cv.dset(x, y, ramp(shades, light));
    }
}

}  // namespace

Canvas make_interview_portrait(const Assets& as) {
  // A musician in headphones, in a round vignette, name underneath.
  Canvas cv(256, 128);
  const float cx = 128, cy = 54;
  for (int y = 0; y < 112; ++y)
    for (int x = 60; x < 196; ++x) {
      float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
      float d = std::sqrt(dx * dx + dy * dy);
      if (d <= 54) cv.dset(x, y, ramp({hex(0x6A50D0), hex(0x2A1A70), hex(0x0C0828)}, d / 54));
    }
  for (int a = 0; a < 720; ++a) {
    float t = 2 * kPi * static_cast<float>(a) / 720;
    cv.set(static_cast<int>(std::lround(cx + std::cos(t) * 55)), static_cast<int>(std::lround(cy + std::sin(t) * 55)),
           hex(0xB8A8FF));
  }
  const std::vector<Rgb> skin = {hex(0x5A3050), hex(0xB07080), hex(0xE8A8A0), hex(0xFFE0D0)};
  const std::vector<Rgb> shirt = {hex(0x0A0824), hex(0x241C60), hex(0x4A3AA8)};
  // Shoulders, neck, head, hair.
  for (int y = 84; y < 109; ++y) {
    float half = 30 + static_cast<float>(y - 84) * 0.9f;
    for (int x = static_cast<int>(cx - half); x <= static_cast<int>(cx + half); ++x) {
      float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
      if (dx * dx + dy * dy > 54 * 54) continue;
      cv.dset(x, y, ramp(shirt, clamp01(0.7f - (static_cast<float>(x) - cx) / half * 0.5f)));
    }
  }
  // The group's star on the shirt.
  for (int i = 0; i < 4; ++i) {
    float a = static_cast<float>(i) * kPi / 4;
    aa_line(cv, 140 - std::cos(a) * 4, 96 - std::sin(a) * 4, 140 + std::cos(a) * 4, 96 + std::sin(a) * 4, 1.0f,
            hex(0x9CF4FF));
  }
  shaded(cv, cx, 80, 9, 10, skin);
  shaded(cv, cx, 52, 22, 28, skin);
  // Hair: a dark cap with a fringe.
  for (int y = 22; y < 44; ++y)
    for (int x = 104; x < 153; ++x) {
      float dx = (static_cast<float>(x) - cx) / 24, dy = (static_cast<float>(y) - 50) / 30;
      bool fringe = y > 36 && ((x / 3) % 2 == 0 ? y > 40 : y > 38);
      if (dx * dx + dy * dy <= 1 && !fringe) cv.dset(x, y, mix(hex(0x1A0A20), hex(0x4A2040), (44 - y) / 40.0f));
    }
  // Sunglasses, a smile.
  ellipse(cv, 119, 52, 7, 4.5f, hex(0x06041A));
  ellipse(cv, 137, 52, 7, 4.5f, hex(0x06041A));
  hline(cv, 124, 132, 51, hex(0x06041A));
  cv.set(116, 50, hex(0x9CF4FF));
  cv.set(134, 50, hex(0x9CF4FF));
  for (int x = 121; x <= 135; ++x) {
    float t = (static_cast<float>(x) - 128) / 7;
    cv.set(x, 67 + static_cast<int>(std::lround(-t * t * 2 + 2)), hex(0x6A2838));
  }
  // Headphones: the band over the head and two cups.
  for (int a = 0; a <= 180; ++a) {
    float t = kPi + kPi * static_cast<float>(a) / 180;
    float x = cx + std::cos(t) * 27, y = 50 + std::sin(t) * 32;
    disc(cv, x, y, 2.2f, hex(0x2A2448));
    cv.set(static_cast<int>(x), static_cast<int>(y) - 1, hex(0x8A80C0));
  }
  for (int side = -1; side <= 1; side += 2) {
    float hx = cx + static_cast<float>(side) * 25;
    shaded(cv, hx, 54, 7, 11, {hex(0x0A0824), hex(0x3A3070), hex(0xA898E8)});
    ellipse(cv, hx + static_cast<float>(side) * 2, 54, 2.5f, 6, hex(0x9CF4FF));
  }
  label(cv, as, 128, 114, as.lists.tracks.at(1).author + " of " + as.lists.group, ink_white());
  return cv;
}

Canvas make_fixed_point(const Assets& as) {
  // 16.16 fixed point: 32 bit boxes, the integer half and the fraction half,
  // holding the value 1.5.
  Canvas cv(256, 96);
  const int box = 7, x0 = 16, y0 = 34;
  const uint32_t value = 0x00018000;
  label(cv, as, 128, 2, "16.16 fixed point", ink_white());
  label(cv, as, x0 + 8 * box, 18, "integer", ink_lavender());
  label(cv, as, x0 + 24 * box, 18, "fraction", ink_cyan());
  for (int i = 0; i < 32; ++i) {
    int bit = 31 - i, x = x0 + i * box + (i / 4) - 4;
    bool on = value >> bit & 1, integer = bit >= 16;
    Rgb fill = on ? (integer ? hex(0xC8B0FF) : hex(0x9CF4FF)) : (integer ? hex(0x2A1A70) : hex(0x12306A));
    // Cells of six columns and a one-column gap; nibbles part a little more.
    cv.fill(x, y0, x + box - 2, y0 + 12, fill);
    hline(cv, x, x + box - 2, y0, integer ? hex(0x8A70F0) : hex(0x5AA0F0));
    draw_text(cv, as.font, on ? x + 1 : x, y0 + 2, on ? "1" : "0",
              on ? ink_ramp(hex(0x100830), hex(0x201050)) : ink_ramp(hex(0x9A90D0), hex(0x7068B0)));
  }
  // The binary point between bit 16 and bit 15.
  const int point = x0 + 16 * box;
  disc(cv, static_cast<float>(point) - 1.0f, static_cast<float>(y0 + 16), 2.2f, hex(0xFFFFFF));
  // Bit numbers under the ends and either side of the point.
  draw_text(cv, as.font, x0 - 4, y0 + 15, "31", ink_lavender());
  draw_text(cv, as.font, point - 18, y0 + 15, "16", ink_lavender());
  draw_text(cv, as.font, point + 6, y0 + 15, "15", ink_cyan());
  draw_text(cv, as.font, x0 + 31 * box + 3, y0 + 15, "0", ink_cyan());
  label(cv, as, 128, 70, "1.5 = $00018000", ink_gold());
  label(cv, as, 128, 84, "a times b = (a * b) >> 16", ink_lavender());
  return cv;
}

Canvas make_texture_grid(const Assets& as) {
  // A texture with its u and v axes, and the same texture mapped in
  // perspective onto a quad on screen.
  Canvas cv(256, 128);
  const int tx = 22, ty = 24, ts = 72;
  auto texel = [](float u, float v) {
    int cu = static_cast<int>(std::floor(u * 8)), cv_ = static_cast<int>(std::floor(v * 8));
    Rgb base = mix(mix(hex(0x4060F0), hex(0xF060C0), u), hex(0xF0E060), v * 0.6f);
    return (cu + cv_) % 2 ? base : scale(base, 0.45f);
  };
  for (int y = 0; y < ts; ++y)
    for (int x = 0; x < ts; ++x)
      cv.set(tx + x, ty + y, texel((static_cast<float>(x) + 0.5f) / ts, (static_cast<float>(y) + 0.5f) / ts));
  frame(cv, tx - 1, ty - 1, tx + ts, ty + ts, hex(0xD8D0FF));
  // Axes with arrowheads.
  aa_line(cv, tx, ty - 6, tx + ts + 8, ty - 6, 1.0f, hex(0x9CF4FF));
  aa_line(cv, tx + ts + 8, ty - 6, tx + ts + 4, ty - 9, 1.0f, hex(0x9CF4FF));
  aa_line(cv, tx + ts + 8, ty - 6, tx + ts + 4, ty - 3, 1.0f, hex(0x9CF4FF));
  aa_line(cv, tx - 6, ty, tx - 6, ty + ts + 8, 1.0f, hex(0x9CF4FF));
  aa_line(cv, tx - 6, ty + ts + 8, tx - 9, ty + ts + 4, 1.0f, hex(0x9CF4FF));
  aa_line(cv, tx - 6, ty + ts + 8, tx - 3, ty + ts + 4, 1.0f, hex(0x9CF4FF));
  draw_text(cv, as.font, tx + ts + 10, ty - 12, "u", ink_cyan());
  draw_text(cv, as.font, tx - 10, ty + ts + 8, "v", ink_cyan());
  draw_text_shadow(cv, as.font, tx, 2, "texture", ink_white(), hex(0x000000));
  draw_text(cv, as.font, tx + 2, ty + ts + 4, "0,0", ink_lavender());
  draw_text(cv, as.font, tx + ts - 18, ty + ts + 4, "1,0", ink_lavender());

  // The quad on screen: a floor tile seen in perspective, mapped per pixel
  // by dividing u/z and v/z.
  const float qx0 = 150, qx1 = 246, top = 30, bottom = 108, far_half = 22, near_half = 48;
  for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y) {
    float s = (static_cast<float>(y) - top) / (bottom - top);
    float zf = 2.5f, zn = 1.0f;
    float inv = (1 - s) / zf + s / zn, v = (s / zn) / inv;
    float half = far_half + (near_half - far_half) * s, mid = (qx0 + qx1) / 2;
    for (int x = static_cast<int>(mid - half); x <= static_cast<int>(mid + half); ++x) {
      float u = (static_cast<float>(x) - (mid - half)) / (2 * half);
      cv.set(x, y, texel(clamp01(u), clamp01(v)));
    }
  }
  aa_line(cv, (qx0 + qx1) / 2 - far_half, top, (qx0 + qx1) / 2 + far_half, top, 1.0f, hex(0xD8D0FF));
  aa_line(cv, (qx0 + qx1) / 2 - near_half, bottom, (qx0 + qx1) / 2 + near_half, bottom, 1.0f, hex(0xD8D0FF));
  aa_line(cv, (qx0 + qx1) / 2 - far_half, top, (qx0 + qx1) / 2 - near_half, bottom, 1.0f, hex(0xD8D0FF));
  aa_line(cv, (qx0 + qx1) / 2 + far_half, top, (qx0 + qx1) / 2 + near_half, bottom, 1.0f, hex(0xD8D0FF));
  draw_text_shadow(cv, as.font, 168, 2, "on screen", ink_white(), hex(0x000000));
  // From the one to the other.
  aa_line(cv, tx + ts + 8, 64, 136, 64, 1.6f, hex(0xF0C860));
  polygon(cv, {136, 59, 144, 64, 136, 69}, hex(0xF0C860));
  draw_text(cv, as.font, tx + ts + 12, 68, "u/z v/z", ink_gold());
  return cv;
}

Canvas make_group_logo(const Assets& as) {
  // The group's polar star over its name in chrome; the text of the
  // article runs on the left of it.
  Canvas cv(256, 256);
  const float cx = kRightShown / 2.0f, cy = 84;
  glow(cv, cx, cy, 80, hex(0x3A2AA0), 0.9f);
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * kPi / 4 - kPi / 2;
    float len = i % 2 ? 30 : 62, w = i % 2 ? 6 : 10;
    float ex = cx + std::cos(a) * len, ey = cy + std::sin(a) * len;
    float px = -std::sin(a) * w, py = std::cos(a) * w;
    polygon(cv, {cx + px, cy + py, ex, ey, cx - px, cy - py}, i % 2 ? hex(0x5A80E0) : hex(0xB8D8FF));
    polygon(cv, {cx, cy, ex, ey, cx - px, cy - py}, i % 2 ? hex(0x3A50B0) : hex(0x6A90F0));
  }
  disc(cv, cx, cy, 8, hex(0xFFFFFF));
  glow(cv, cx, cy, 24, hex(0xFFFFFF), 0.6f);
  Chrome c;
  c.stops = chrome_blue();
  c.outline_width = 2;
  c.shadow_dx = c.shadow_dy = 2;
  std::string name = as.lists.group;
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  Mask m = logo_mask(as.font, name.c_str(), 1, true);
  draw_chrome(cv, m, static_cast<int>(cx) - m.w / 2, 160, c);
  label(cv, as, static_cast<int>(cx), 190, "code - graphics - music", ink_lavender());
  label(cv, as, static_cast<int>(cx), 204, "since 1991", ink_cyan());
  return cv;
}

Canvas make_blend_layers(const Assets& as) {
  // Two layers, one laid over the other at half opacity; where they overlap
  // the result is src * a + dst * (1 - a). A ramp shows a from 0 to 1.
  Canvas cv(256, 256);
  const Rgb dst = hex(0xF04880), src = hex(0x40A0FF);
  const int ax0 = 14, ay0 = 22, bx0 = 70, by0 = 70, size = 96;
  label(cv, as, 92, 2, "alpha blending", ink_white());
  cv.fill(ax0, ay0, ax0 + size - 1, ay0 + size - 1, dst);
  for (int y = by0; y < by0 + size; ++y)
    for (int x = bx0; x < bx0 + size; ++x) {
      bool over = x < ax0 + size && y < ay0 + size;
      cv.set(x, y, over ? mix(dst, src, 0.5f) : src);
    }
  bevel(cv, ax0, ay0, ax0 + size - 1, ay0 + size - 1, hex(0xFFC0D8), hex(0x601030));
  frame(cv, bx0, by0, bx0 + size - 1, by0 + size - 1, hex(0xC8E8FF));
  draw_text_shadow(cv, as.font, ax0 + 4, ay0 + 3, "dst", ink_white(), hex(0x300818));
  draw_text_shadow(cv, as.font, bx0 + size - 50, by0 + size - 14, "src a=.5", ink_white(), hex(0x082040));
  // The ramp: src over dst with a growing across.
  const int ry = 176, rx0 = 14, rx1 = 169;
  for (int x = rx0; x <= rx1; ++x) {
    float a = static_cast<float>(x - rx0) / static_cast<float>(rx1 - rx0);
    for (int y = ry; y < ry + 14; ++y) cv.dset(x, y, mix(dst, src, a));
  }
  frame(cv, rx0 - 1, ry - 1, rx1 + 1, ry + 14, hex(0xD8D0FF));
  draw_text(cv, as.font, rx0, ry + 16, "a = 0", ink_lavender());
  draw_text(cv, as.font, rx1 - as.font.width("a = 1") + 1, ry + 16, "a = 1", ink_lavender());
  label(cv, as, 92, 214, "out = src*a + dst*(1-a)", ink_gold());
  return cv;
}

}  // namespace pics
