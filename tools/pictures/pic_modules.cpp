// The options page's module pictures, one per tune: 240 x 160 shown inside
// the frame, which covers their outer six pixels and a caption at the top.
#include <cmath>

#include "effects.h"
#include "layout.h"
#include "pictures.h"
#include "style.h"

namespace pics {
namespace {

using layout::kModuleH;
using layout::kModuleW;
constexpr float kPi = 3.14159265f;

void night_sky(Canvas& cv, const std::vector<Rgb>& stops, int bottom, uint32_t seed) {
  vgradient(cv, 0, 0, kModuleW - 1, bottom, stops);
  starfield(cv, 0, 0, kModuleW - 1, bottom, 90, seed, 0.9f);
}

// A mountain ridge: a jagged silhouette from x 0 to the right edge.
void ridge(Canvas& cv, int base, int height, uint32_t seed, Rgb col, Rgb rim) {
  Rand rnd(seed);
  // The height is a random walk with momentum: v takes a small push per column and loses 8
  // percent, which gives slopes rather than noise. h is held between 4 and height; v is not reset
  // there, so the ridge runs flat along the limit until the pushes turn it.
  float h = static_cast<float>(height) * 0.5f, v = 0;
  for (int x = 0; x < kModuleW; ++x) {
    v += (rnd.unit() - 0.5f) * 1.6f;
    v *= 0.92f;
    h = std::fmax(4.0f, std::fmin(static_cast<float>(height), h + v));
    int top = base - static_cast<int>(h);
    vline(cv, x, top, base, col);
    // Set after the column, or the fill would hide the rim.
    cv.set(x, top, rim);
  }
}

// Beam and spectrum are drawn before the prism, which then covers their inner ends: the beam stops
// at x 102, while the prism's left edge is near x 99 at that height.
void glasswork(Canvas& cv) {
  vgradient(cv, 0, 0, kModuleW - 1, kModuleH - 1, {hex(0x04040E), hex(0x0E0A2C), hex(0x1A1040)});
  starfield(cv, 0, 0, kModuleW - 1, kModuleH - 1, 50, 31, 0.5f);
  const float ax = 120, ay = 34, bx = 80, by = 120, cx = 160, cy = 120;
  // The white beam in, the spectrum out.
  aa_line(cv, 8, 96, 102, 80, 3.0f, hex(0xFFFFFF));
  const uint32_t spectrum[6] = {0xFF3050, 0xFF9030, 0xFFF040, 0x40F070, 0x40A0FF, 0xA050FF};
  for (int i = 0; i < 6; ++i) {
    // The bands leave the prism 1.5 pixels apart and reach the right side 11 apart: the first runs
    // from y 82 to 84, the last from 89.5 to 139. Five strands fill each band, and later colours
    // overlap earlier ones near the prism.
    float y0 = 82 + static_cast<float>(i) * 1.5f, y1 = 84 + static_cast<float>(i) * 11.0f;
    for (int t = 0; t < 5; ++t)
      aa_line(cv, 142, y0 + static_cast<float>(t) * 0.6f, 236, y1 + static_cast<float>(t) * 2.0f, 1.6f, hex(spectrum[i]));
  }
  // The prism: dark glass with bright edges and an inner sheen.
  polygon(cv, {ax, ay, cx, cy, bx, by}, hex(0x201858));
  polygon(cv, {ax, ay + 14, ax + 18, by - 10, ax - 4, by - 18}, hex(0x3A3090));
  aa_line(cv, ax, ay, bx, by, 1.6f, hex(0xD8F0FF));
  aa_line(cv, ax, ay, cx, cy, 1.6f, hex(0x9CC8FF));
  aa_line(cv, bx, by, cx, cy, 1.6f, hex(0x6A60D0));
  glow(cv, ax, ay, 14, hex(0xFFFFFF), 0.8f);
  // Shards of glass catching the light.
  Rand rnd(77);
  for (int i = 0; i < 9; ++i) {
    float x = 14 + rnd.unit() * 212, y = 14 + rnd.unit() * 130, s = 3 + rnd.unit() * 5;
    // Shards that land on the prism's box are dropped, so fewer than nine may show. Their three
    // random numbers are already taken by then, so changing the box leaves the other shards where
    // they were.
    if (x > 70 && x < 170 && y > 28 && y < 126) continue;
    polygon(cv, {x, y - s, x + s * 0.6f, y + s * 0.5f, x - s * 0.5f, y + s * 0.4f}, hex(0x2A2470));
    aa_line(cv, x, y - s, x + s * 0.6f, y + s * 0.5f, 1.0f, hex(0xB8E0FF));
  }
}

void riverlight(Canvas& cv) {
  const int shore = 98;
  night_sky(cv, {hex(0x02020C), hex(0x0A0A36), hex(0x2A1A6A), hex(0x6A2A8A)}, shore, 41);
  const float mx = 168, my = 38;
  glow(cv, mx, my, 46, hex(0x6A5AC0), 0.7f);
  disc(cv, mx, my, 15, hex(0xF4F0FF));
  disc(cv, mx + 4, my - 3, 3, hex(0xC8C0E8));
  disc(cv, mx - 5, my + 5, 2.2f, hex(0xD0C8EE));
  ridge(cv, shore, 40, 5, hex(0x1A1040), hex(0x4A3A90));
  ridge(cv, shore, 22, 9, hex(0x0A0620), hex(0x2A2060));
  // Water: dark ripples, the moon's light broken into dashes.
  for (int y = shore + 1; y < kModuleH; ++y) {
    // t runs from just above 0 at the shore to just under 1 at the bottom, and drives the colour,
    // number, spread and length of the dashes. Halfway down, at row 129, t is 0.5: 3 dashes, with
    // centres up to 26 pixels either side of the moon.
    float t = static_cast<float>(y - shore) / static_cast<float>(kModuleH - shore);
    Rgb base = mix(hex(0x1A1050), hex(0x06041A), t);
    for (int x = 0; x < kModuleW; ++x) cv.dset(x, y, base);
    // A generator per row makes a row's dashes independent of the other rows; the product wraps as
    // unsigned arithmetic.
    Rand rnd(static_cast<uint32_t>(y) * 2654435761u);
    int n = 2 + static_cast<int>(t * 3);
    for (int i = 0; i < n; ++i) {
      float spread = 6 + t * 40;
      int cx = static_cast<int>(mx + (rnd.unit() - 0.5f) * 2 * spread);
      int len = 3 + static_cast<int>(rnd.unit() * (6 + t * 14));
      hline(cv, cx - len / 2, cx + len / 2, y, mix(hex(0xF4F0FF), hex(0x8070D0), t));
    }
    if (y % 5 == 0) {
      int x0 = rnd.range(0, kModuleW - 30);
      hline(cv, x0, x0 + rnd.range(6, 24), y, mix(hex(0x3A2A80), hex(0x1A1050), t));
    }
  }
}

void trial_run(Canvas& cv) {
  const int horizon = 70;
  vgradient(cv, 0, 0, kModuleW - 1, horizon, {hex(0x0A0830), hex(0x4A1A70), hex(0xE05090), hex(0xFFB060)});
  disc(cv, 120, static_cast<float>(horizon) - 6, 20, hex(0xFFE890));
  ridge(cv, horizon, 16, 13, hex(0x2A1050), hex(0x7A3AA0));
  Floor side{0, kModuleW - 1, horizon, kModuleH - 1, hex(0x1A0A48), hex(0x5A2AB0), hex(0xC05090), 0.7f, 0.0f};
  checker_floor(cv, side);
  // The road narrows to a point on the horizon; kerbs and a dashed middle.
  for (int y = horizon + 1; y < kModuleH; ++y) {
    float d = static_cast<float>(y - horizon);
    // d starts at 1, so there is no division by zero. Depth z falls as 1 / d, which makes the
    // bands longer towards the viewer: floor(160 / d) is 3 for d 41 to 53 but 2 for d 54 to 80.
    float half = d * 1.15f, z = 40.0f / d;
    int l = static_cast<int>(120 - half), r = static_cast<int>(120 + half);
    Rgb road = mix(hex(0x6A5A9A), hex(0x2A2448), clamp01(d / 90));
    for (int x = l; x <= r; ++x) cv.dset(x, y, road);
    bool band = static_cast<int>(std::floor(z * 4.0f)) % 2 == 0;
    int kerb = 1 + static_cast<int>(d / 14);
    hline(cv, l - kerb, l, y, band ? hex(0xFF4060) : hex(0xF8F0FF));
    hline(cv, r, r + kerb, y, band ? hex(0xFF4060) : hex(0xF8F0FF));
    if (band) hline(cv, 120 - kerb / 2, 120 + kerb / 2, y, hex(0xF8F0FF));
  }
  // A chequered flag waving from a pole.
  vline(cv, 24, 12, 62, hex(0xC8C0E0));
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 8; ++i) {
      // The shift depends on the column alone, so the cells stay joined vertically. Truncated to
      // whole pixels it is 0, 1, 1, 1, 0, 0, -1, -1 from the pole outwards.
      float wave = std::sin(static_cast<float>(i) * 0.7f) * 2.0f;
      Rgb c = (i + j) % 2 ? hex(0x100A20) : hex(0xF8F8FF);
      int x = 25 + i * 4, y = 12 + j * 4 + static_cast<int>(wave);
      cv.fill(x, y, x + 3, y + 3, c);
    }
}

// A gear wheel of n teeth.
void gear(Canvas& cv, float cx, float cy, float r, int n, float turn, Rgb body, Rgb edge) {
  std::vector<float> xy;
  for (int i = 0; i < n * 4; ++i) {
    float a = turn + 2 * kPi * static_cast<float>(i) / static_cast<float>(n * 4);
    // Four points per tooth: two on the outer radius, two at 0.82 of it, so 12 teeth take 48
    // points.
    float rr = (i % 4 < 2) ? r : r * 0.82f;
    xy.push_back(cx + std::cos(a) * rr);
    xy.push_back(cy + std::sin(a) * rr);
  }
  polygon(cv, xy, body);
  disc(cv, cx, cy, r * 0.55f, edge);
  disc(cv, cx, cy, r * 0.45f, body);
  disc(cv, cx, cy, r * 0.18f, hex(0x06041A));
}

void joy_engine(Canvas& cv) {
  vgradient(cv, 0, 0, kModuleW - 1, kModuleH - 1, {hex(0x0A0828), hex(0x1A1248), hex(0x0A0828)});
  gear(cv, 52, 56, 40, 12, 0.1f, hex(0x241A5A), hex(0x3A2E80));
  gear(cv, 104, 26, 22, 8, 0.3f, hex(0x1E1650), hex(0x342A78));
  gear(cv, 196, 118, 34, 10, 0.2f, hex(0x241A5A), hex(0x3A2E80));
  // The joystick: a base, a stick and a ball on top, a fire button.
  const float bx = 120, by = 112;
  polygon(cv, {bx - 50, by, bx + 50, by, bx + 62, by + 30, bx - 62, by + 30}, hex(0x1A1438));
  polygon(cv, {bx - 62, by + 30, bx + 62, by + 30, bx + 62, by + 38, bx - 62, by + 38}, hex(0x0C0820));
  aa_line(cv, bx - 50, by, bx + 50, by, 1.5f, hex(0x8A80C0));
  aa_line(cv, bx - 50, by, bx - 62, by + 30, 1.2f, hex(0x5A5090));
  disc(cv, bx + 34, by + 14, 8, hex(0x600818));
  disc(cv, bx + 34, by + 12, 8, hex(0xF03050));
  disc(cv, bx + 32, by + 9, 2.5f, hex(0xFFB0C0));
  disc(cv, bx - 6, by + 12, 13, hex(0x0C0820));
  disc(cv, bx - 6, by + 11, 10, hex(0x2A2448));
  aa_line(cv, bx - 6, by + 10, bx - 16, by - 54, 7.0f, hex(0x2A2448));
  aa_line(cv, bx - 7.5f, by + 10, bx - 17.5f, by - 54, 2.0f, hex(0x6A6098));
  // The ball's shading is a stack of discs: the radius shrinks from 15 to 4 while the centre moves
  // 3 pixels up and left and the colour lightens, so the highlight sits off centre.
  for (int i = 0; i < 18; ++i) {
    float k = static_cast<float>(i) / 17;
    disc(cv, bx - 17 - k * 3, by - 62 - k * 3, 15 - k * 11, mix(hex(0x901030), hex(0xFF90A8), k));
  }
  disc(cv, bx - 24, by - 70, 2, hex(0xFFFFFF));
}

void starwalker(Canvas& cv) {
  vgradient(cv, 0, 0, kModuleW - 1, kModuleH - 1, {hex(0x02020A), hex(0x080830), hex(0x02020A)});
  const float cx = 150, cy = 62;
  Rand rnd(2024);
  for (int i = 0; i < 150; ++i) {
    // Streaks start 6 to 116 pixels from the centre and grow longer and thicker with distance.
    // They can end off the canvas, so aa_line must clip.
    float a = rnd.unit() * 2 * kPi, d0 = 6 + rnd.unit() * 110, len = 2 + d0 * (0.08f + rnd.unit() * 0.25f);
    float k = 0.3f + 0.7f * rnd.unit();
    Rgb col = scale(mix(hex(0x8090FF), hex(0xFFFFFF), rnd.unit()), k);
    aa_line(cv, cx + std::cos(a) * d0, cy + std::sin(a) * d0, cx + std::cos(a) * (d0 + len),
            cy + std::sin(a) * (d0 + len), 0.9f + d0 / 120, col);
  }
  glow(cv, cx, cy, 30, hex(0xA0C0FF), 0.9f);
  // A planet's rim rising from the lower left.
  const float px = 30, py = 210, pr = 110;
  glow(cv, px, py, pr + 22, hex(0x3050D0), 0.8f);
  // The planet's centre is below the canvas. Its disc tops out at row 100 and reaches column 127
  // on the last row, so these bounds enclose the visible part.
  for (int y = 90; y < kModuleH; ++y)
    for (int x = 0; x < 150; ++x) {
      float dx = static_cast<float>(x) - px, dy = static_cast<float>(y) - py;
      float d = std::sqrt(dx * dx + dy * dy);
      if (d > pr) continue;
      float light = clamp01((dx * 0.5f - dy * 0.86f) / pr);
      float bands = 0.5f + 0.5f * std::sin(static_cast<float>(y) * 0.35f + dx * 0.05f);
      Rgb col = ramp({hex(0x06041A), hex(0x2A1A70), hex(0x6A50D0), hex(0xC8B0FF)}, light * (0.8f + 0.2f * bands));
      cv.dset(x, y, col);
    }
}

void title(Canvas& cv, const Assets& as, const std::string& name) {
  draw_text_shadow(cv, as.font, 12, kModuleH - 20, name, ink_white(), hex(0x000000));
}

}  // namespace

Canvas make_module(const Assets& as, int track) {
  Canvas pic(kModuleW, kModuleH, hex(0x000000));
  switch (track) {
    case 0: glasswork(pic); break;
    case 1: riverlight(pic); break;
    case 2: trial_run(pic); break;
    case 3: joy_engine(pic); break;
    default: starwalker(pic); break;
  }
  // at() throws for a track outside the list, negative ones included since the cast makes them
  // huge, so the default case above does not let a bad number through.
  title(pic, as, as.lists.tracks.at(static_cast<size_t>(track)).name);
  Canvas cv(256, 256);
  cv.paste(pic, 0, 0);
  return cv;
}

}  // namespace pics
