// The four section clips: 256 x 384 pictures of which 156 x 306 are drawn at
// (17, 48) and 153 x 303 show through the clip window. Each carries a
// drawing for its section above its name in chrome.
#include <cmath>

#include "effects.h"
#include "layout.h"
#include "pictures.h"
#include "style.h"

namespace pics {
namespace {

using namespace layout;

// The visible window in clip coordinates.
constexpr int kX0 = kClipWinX0 - kClipX, kY0 = kClipWinY0 - kClipY;
// Last column and row of the window, both inclusive, so its width is kX1 - kX0 + 1. Sky, caption
// and name plate hang on these edges and follow the layout; the drawings use fixed rows such as
// 50..150 and do not.
constexpr int kX1 = kClipWinX1 - kClipX, kY1 = kClipWinY1 - kClipY;
constexpr int kCx = (kX0 + kX1) / 2;
constexpr float kPi = 3.14159265f;

// Everything is measured up from the window's last row: the bars lie 72 and 8 rows above it, the
// name and its subtitle between them.
void name_plate(Canvas& cv, const Assets& as, const char* name, const char* sub) {
  copper_bar(cv, kX0, kX1, kY1 - 72, 2, hex(0x5A3CE0));
  Chrome style;
  style.stops = chrome_blue();
  style.outline_width = 2;
  Mask m = logo_mask(as.font, name, 1, true);
  draw_chrome(cv, m, kCx - m.w / 2, kY1 - 60, style);
  int w = as.font.width(sub);
  draw_text_shadow(cv, as.font, kCx - w / 2, kY1 - 30, sub, ink_cyan(), hex(0x000000));
  copper_bar(cv, kX0, kX1, kY1 - 8, 2, hex(0x5A3CE0));
}

// Two lines of small print between the drawing and the name.
void caption(Canvas& cv, const Assets& as, const char* a, const char* b) {
  draw_text_shadow(cv, as.font, kCx - as.font.width(a) / 2, kY1 - 100, a, ink_lavender(), hex(0x000000));
  draw_text_shadow(cv, as.font, kCx - as.font.width(b) / 2, kY1 - 88, b, ink_lavender(), hex(0x000000));
}

void sky(Canvas& cv, uint32_t seed) {
  // The gradient spans the whole picture width, the stars only the window. They end at kY1 - 80,
  // eight rows above the upper bar of name_plate(), so none shows behind the name.
  vgradient(cv, 0, 0, cv.w - 1, kY1 + 2, {hex(0x02020A), hex(0x0A0828), hex(0x1C1050), hex(0x0A0828)});
  starfield(cv, kX0, kY0, kX1, kY1 - 80, 70, seed, 0.9f);
}

// A lit sphere: Lambert shading from the upper left, dithered through the ramp.
void sphere(Canvas& cv, float cx, float cy, float r, const std::vector<Rgb>& shades) {
  for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
    for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
      // Offsets in units of the radius, which puts the edge at d2 = 1 for any r. Points beyond it
      // are skipped before the square root below could get a negative number.
      float dx = (static_cast<float>(x) - cx) / r, dy = (static_cast<float>(y) - cy) / r;
      float d2 = dx * dx + dy * dy;
      if (d2 > 1) continue;
      float dz = std::sqrt(1 - d2);
      // (dx, dy, dz) is the unit surface normal, and the line is its dot product with the light
      // direction. The centre (0, 0, 1) gets 0.58; dx = -0.55, dy = -0.6 gives dz = 0.58 and a
      // light of about 1. Negative dy is up, as rows grow downwards.
      float light = clamp01(-0.55f * dx - 0.6f * dy + 0.58f * dz);
      // A bluish edge light: 0 at the centre, about 0.08 where dz = 0.5, and 0.6 at the very edge.
      float rim = std::pow(1 - dz, 3.0f) * 0.6f;
      cv.dset(x, y, add(ramp(shades, light), scale(hex(0x60A0FF), rim)));
    }
}

// An elliptic ring around (cx, cy); front selects the half nearer the viewer.
void ring(Canvas& cv, float cx, float cy, float rx, float ry, float tilt, bool front) {
  const std::vector<Rgb> bands = {hex(0x6A4AB0), hex(0xC8A8F0), hex(0x8A6AD0), hex(0xE8D8FF), hex(0x5A3A98)};
  for (int b = 0; b < 16; ++b) {
    // Sixteen ellipses side by side make the ring's breadth, from 1.0 to 1.33 times the radii.
    // With rx = 70 the outermost reaches 93, where 1200 samples lie at most half a pixel apart, so
    // the curve has no holes.
    float k = 1.0f + static_cast<float>(b) * 0.022f;
    Rgb col = ramp(bands, static_cast<float>(b) / 15);
    for (int s = 0; s < 1200; ++s) {
      float t = 2 * kPi * static_cast<float>(s) / 1200;
      // Positive sine is the lower half on screen before the tilt, taken as the near one. A sample
      // skipped for one value of front is drawn for the other, so two calls make the full ring.
      if ((std::sin(t) > 0) != front) continue;
      float ex = std::cos(t) * rx * k, ey = std::sin(t) * ry * k;
      float x = cx + ex * std::cos(tilt) - ey * std::sin(tilt), y = cy + ex * std::sin(tilt) + ey * std::cos(tilt);
      cv.dset(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), col);
    }
  }
}

void intro_art(Canvas& cv) {
  const float cx = static_cast<float>(kCx), cy = 112;
  glow(cv, cx, cy, 90, hex(0x2A1A80), 0.8f);
  // Far half, sphere, near half: this order alone makes the ring pass behind the planet and then
  // in front of it, as no depth is kept.
  ring(cv, cx, cy, 70, 16, -0.35f, false);
  sphere(cv, cx, cy, 46, {hex(0x0A0620), hex(0x2A1670), hex(0x6A3AC0), hex(0xC07AE8), hex(0xFFE0FF)});
  ring(cv, cx, cy, 70, 16, -0.35f, true);
  sphere(cv, cx + 52, cy - 62, 9, {hex(0x060410), hex(0x303070), hex(0x8090D0), hex(0xE0E8FF)});
}

// A 3.5 inch disk, seen from the front.
void scene_art(Canvas& cv, const Assets& as) {
  const int x0 = kCx - 50, y0 = 50, x1 = kCx + 50, y1 = 150;
  glow(cv, static_cast<float>(kCx), 100, 95, hex(0x2A1A80), 0.7f);
  vgradient(cv, x0, y0, x1, y1, {hex(0x3A3498), hex(0x221C6A), hex(0x140E44)});
  // Row i starts one pixel further right than the row before, so the dark wedge shrinks from six
  // pixels to one.
  for (int i = 0; i < 6; ++i) hline(cv, x1 - 5 + i, x1, y0 + i, hex(0x0A0820));  // the cut corner
  bevel(cv, x0, y0, x1, y1, hex(0x7A70D8), hex(0x0A0620));
  // The metal shutter with its window.
  hgradient(cv, x0 + 24, y0, x1 - 18, y0 + 34, {hex(0x8088A0), hex(0xE8ECF8), hex(0xA0A8C0), hex(0x707890)});
  cv.fill(x0 + 52, y0 + 6, x0 + 64, y0 + 28, hex(0x14102C));
  frame(cv, x0 + 24, y0, x1 - 18, y0 + 34, hex(0x404860));
  // The label.
  vgradient(cv, x0 + 10, y0 + 44, x1 - 10, y1 - 4, {hex(0xF8F4FF), hex(0xD8D0F0)});
  frame(cv, x0 + 10, y0 + 44, x1 - 10, y1 - 4, hex(0x9088C0));
  const InkFn navy = ink_ramp(hex(0x281C80), hex(0x503CB0));
  draw_text(cv, as.font, kCx - as.font.width("ZORNA #1") / 2, y0 + 48, "ZORNA #1", navy);
  for (int i = 0; i < 3; ++i) hline(cv, x0 + 16, x1 - 16, y0 + 61 + i * 8, hex(0xB0A8D8));
  draw_text(cv, as.font, kCx - as.font.width("disk 1 of 1") / 2, y0 + 80, "disk 1 of 1", ink_ramp(hex(0x7060B0), hex(0x9080C8)));
  // Write-protect hole and sparkles.
  cv.fill(x0 + 4, y1 - 12, x0 + 8, y1 - 5, hex(0x06041A));
  Rand rnd(5);
  for (int i = 0; i < 7; ++i) {
    int sx = rnd.range(kX0 + 6, kX1 - 6), sy = rnd.range(kY0 + 8, 200);
    // Sparkles that would touch the disk are dropped, not moved, so there may be fewer than seven.
    // The test comes before the length is drawn, so moving the disk also changes the random
    // numbers that later sparkles get.
    if (sx > x0 - 6 && sx < x1 + 6 && sy > y0 - 6 && sy < y1 + 6) continue;
    int len = rnd.range(2, 4);
    hline(cv, sx - len, sx + len, sy, hex(0xC8E8FF));
    vline(cv, sx, sy - len, sy + len, hex(0xC8E8FF));
    cv.set(sx, sy, hex(0xFFFFFF));
  }
}

// A wireframe torus over a few lines of 68k assembly.
void coding_art(Canvas& cv, const Assets& as) {
  const float cx = static_cast<float>(kCx), cy = 78, big = 44, small = 17;
  glow(cv, cx, cy, 80, hex(0x20308A), 0.7f);
  const float tilt = 1.05f;
  // Maps the torus angles to the screen: u runs around the big circle, v around the tube. The
  // point is then tilted about the horizontal axis and projected without perspective; z serves
  // only to tell near from far.
  auto point = [&](float u, float v, float& x, float& y, float& z) {
    float px = (big + small * std::cos(v)) * std::cos(u), py = (big + small * std::cos(v)) * std::sin(u);
    float pz = small * std::sin(v);
    float y2 = py * std::cos(tilt) - pz * std::sin(tilt), z2 = py * std::sin(tilt) + pz * std::cos(tilt);
    x = cx + px;
    y = cy + y2;
    z = z2;
  };
  const int nu = 20, nv = 10, seg = 6;
  // Each grid edge is cut into six short lines to look curved. The last piece ends on the next
  // grid point, and after the last i or j on the first one again, which closes the loops.
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j)
      for (int s = 0; s < seg; ++s) {
        float u = 2 * kPi * static_cast<float>(i) / nu, v = 2 * kPi * static_cast<float>(j) / nv;
        float du = 2 * kPi / nu / seg, dv = 2 * kPi / nv / seg;
        float ax, ay, az, bx, by, bz;
        // Along u at fixed v, then along v at fixed u.
        point(u + du * static_cast<float>(s), v, ax, ay, az);
        point(u + du * static_cast<float>(s + 1), v, bx, by, bz);
        // The sign of the sum is the sign of the piece's middle depth. Here negative z is near,
        // the reverse of globe() in the list pictures.
        bool near = az + bz < 0;
        aa_line(cv, ax, ay, bx, by, near ? 1.1f : 0.7f, near ? hex(0x9CF4FF) : hex(0x28408A));
        point(u, v + dv * static_cast<float>(s), ax, ay, az);
        point(u, v + dv * static_cast<float>(s + 1), bx, by, bz);
        near = az + bz < 0;
        aa_line(cv, ax, ay, bx, by, near ? 1.1f : 0.7f, near ? hex(0x9CF4FF) : hex(0x28408A));
      }
  static const char* const code[] = {"loop:", "  move.l (a0)+,d0", "  add.l d1,d0", "  move.l d0,(a1)+",
                                     "  dbra d7,loop", "  rts"};
  vgradient(cv, kX0 + 6, 134, kX1 - 6, 216, {hex(0x06041A), hex(0x0C0830)});
  frame(cv, kX0 + 6, 134, kX1 - 6, 216, hex(0x3A2E90));
  // The count must match the entries of code[]. The last line starts at row 138 + 5 * 13 = 203,
  // inside the box that ends at 216.
  for (int i = 0; i < 6; ++i)
    draw_text(cv, as.font, kX0 + 12, 138 + i * 13, code[i],
              i == 0 ? ink_gold() : ink_ramp(hex(0xB8F4FF), hex(0x5AA8F0)));
}

// A loudspeaker with notes flying out of it.
void options_art(Canvas& cv) {
  const int x0 = kCx - 34, x1 = kCx + 34, y0 = 36, y1 = 196;
  glow(cv, static_cast<float>(kCx), 116, 100, hex(0x2A1A80), 0.6f);
  hgradient(cv, x0, y0, x1, y1, {hex(0x140E3C), hex(0x2E2472), hex(0x140E3C)});
  bevel(cv, x0, y0, x1, y1, hex(0x7A6AD8), hex(0x06041A), 2);
  auto cone = [&](float cx, float cy, float r) {
    disc(cv, cx, cy, r + 2, hex(0x8A7AE8));
    disc(cv, cx, cy, r, hex(0x06041A));
    // Discs go from large to small, each covering the middle of the one before. The second disc,
    // 1.2 smaller, leaves a thin lighter rim. For r = 28 the radii are 25.2, 19.6, 14 and 8.4.
    for (int i = 0; i < 4; ++i) {
      float rr = r * (0.9f - 0.2f * static_cast<float>(i));
      disc(cv, cx, cy, rr, mix(hex(0x1A1450), hex(0x4A3AA8), static_cast<float>(i) / 3));
      disc(cv, cx, cy, rr - 1.2f, mix(hex(0x100A34), hex(0x2A2070), static_cast<float>(i) / 3));
    }
    disc(cv, cx, cy, r * 0.2f, hex(0xC8B8FF));
    disc(cv, cx - 1, cy - 1, r * 0.08f, hex(0xFFFFFF));
  };
  cone(static_cast<float>(kCx), 76, 18);
  cone(static_cast<float>(kCx), 148, 28);
  // Notes: a head, a stem and a flag each.
  auto note = [&](float x, float y, Rgb col) {
    disc(cv, x, y, 3.2f, col);
    vline(cv, static_cast<int>(x + 3), static_cast<int>(y - 14), static_cast<int>(y), col);
    aa_line(cv, x + 3, y - 14, x + 8, y - 9, 1.6f, col);
  };
  note(static_cast<float>(kX0 + 14), 70, hex(0x9CF4FF));
  note(static_cast<float>(kX0 + 20), 140, hex(0xE0C8FF));
  note(static_cast<float>(kX1 - 16), 100, hex(0xE0C8FF));
  // The flag reaches 8 pixels right of the head's centre, so this one ends at kX1 - 4, still
  // inside the window.
  note(static_cast<float>(kX1 - 12), 170, hex(0x9CF4FF));
  note(static_cast<float>(kX1 - 20), 44, hex(0xFFFFFF));
}

}  // namespace

// Sections 0 to 2 are scene by scene choices, and any other number gets the options clip. The sky
// goes first because it paints over the background; its seed differs per section (11, 18, 25, 32
// for 0 to 3), so the star fields differ too.
Canvas make_clip(const Assets& as, int section) {
  Canvas cv(256, 384, hex(0x000000));
  sky(cv, 11u + static_cast<uint32_t>(section) * 7u);
  switch (section) {
    case 0:
      intro_art(cv);
      caption(cv, as, "issue one", "autumn 1997");
      name_plate(cv, as, "INTRO", "welcome aboard");
      break;
    case 1:
      scene_art(cv, as);
      caption(cv, as, "party reports, charts", "news and interviews");
      name_plate(cv, as, "SCENE", "the people");
      break;
    case 2:
      // No caption here: the drawing carries its own text down to row 216.
      coding_art(cv, as);
      name_plate(cv, as, "CODING", "for coders");
      break;
    default:
      options_art(cv);
      caption(cv, as, "five tunes by", "four musicians");
      name_plate(cv, as, "OPTIONS", "pick a tune");
      break;
  }
  return cv;
}

}  // namespace pics
