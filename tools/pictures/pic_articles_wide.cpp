// Full-width article pictures: 448 pixels wide, of which columns 0..439
// show; everything is kept inside them.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "effects.h"
#include "pictures.h"
#include "style.h"

namespace pics {
namespace {

// Layouts centre on kShown / 2 = 220, not on 224, the middle of the 448-column canvas.
constexpr int kShown = 440;  // visible columns of a full-width picture

// A rounded, framed panel filling the visible width: the pictures that are
// scenes rather than shapes stand in one.
void panel(Canvas& cv, int h, const std::vector<Rgb>& stops) {
  // Corners are inclusive, hence the - 1. The plate fills its whole area, so a panel has to be
  // drawn before anything that stands on it; the bevel then runs one pixel inside the rim.
  plate(cv, 0, 0, kShown - 1, h - 1, stops, hex(0x9888F0), hex(0x100830));
  bevel(cv, 1, 1, kShown - 2, h - 2, hex(0x5A4AB8), hex(0x201850));
}

// Text centred on x.
void centred(Canvas& cv, const Assets& as, int cx, int y, const std::string& s, const InkFn& ink) {
  // The half width is rounded down: a text 31 wide starts 15 columns left of cx.
  draw_text_shadow(cv, as.font, cx - as.font.width(s) / 2, y, s, ink, hex(0x000000));
}

// A monospaced cell of 6 columns: the glyph centred in it.
void mono(Canvas& cv, const Assets& as, int x, int y, const std::string& s, const InkFn& ink) {
  for (size_t i = 0; i < s.size(); ++i) {
    std::string one(1, s[i]);
    // One column is taken off the reported width before centring in five columns; the sixth
    // separates the cells. A glyph reported as 4 wide counts as 3 and starts (5 - 3) / 2 = 1
    // column in.
    int w = as.font.width(one) - 1;
    draw_text(cv, as.font, x + static_cast<int>(i) * 6 + (5 - w) / 2, y, one, ink);
  }
}

}  // namespace

// Painted in layers, each over the last: panel, stars, copper bars, lettering. The bars are
// centred on rows 16, 32 and 48 and reach 3 rows either way, so the middle one covers 29..35.
Canvas make_intro_banner(const Assets& as) {
  Canvas cv(448, 64);
  panel(cv, 64, {hex(0x0A0828), hex(0x140C40)});
  starfield(cv, 3, 3, kShown - 4, 60, 60, 64, 0.8f);
  for (int i = 0; i < 3; ++i) copper_bar(cv, 3, kShown - 4, 16 + i * 16, 3, i == 1 ? hex(0x8030D0) : hex(0x3050E0));
  Chrome words, number;
  words.stops = chrome_blue();
  words.outline_width = 2;
  words.shadow_dx = words.shadow_dy = 3;
  // Copied after the outline and shadow are set, so both styles share them and differ only in
  // their stops; a later change to words would not reach number.
  number = words;
  number.stops = chrome_purple();
  // Measured with the same steps value as the drawing call below; if the two differed, the
  // masthead would sit off centre.
  int w = masthead_width(as.font, 2);
  draw_masthead(cv, as.font, kShown / 2 - w / 2, 6, 2, words, number);
  return cv;
}

// Painted from back to front: hall, screen, speakers, light beams, audience. The beams mix with
// the pixels already there, so they tint the screen and speakers, while the crowd drawn after them
// stays dark.
Canvas make_party_crowd(const Assets& as) {
  const int h = 96;
  Canvas cv(448, h);
  panel(cv, h, {hex(0x04030E), hex(0x0E0A2A), hex(0x1A1240)});
  // The big screen at the back, a demo running on it.
  const int sx0 = 160, sx1 = 280, sy0 = 8, sy1 = 50;
  // Laid down before the screen is filled, so the glow is left only around its edges.
  glow(cv, (sx0 + sx1) / 2.0f, (sy0 + sy1) / 2.0f, 90, hex(0x3A2A90), 0.8f);
  cv.fill(sx0 - 2, sy0 - 2, sx1 + 2, sy1 + 2, hex(0x2A2448));
  vgradient(cv, sx0, sy0, sx1, sy1, {hex(0x04041A), hex(0x1A0A48)});
  starfield(cv, sx0, sy0, sx1, sy1, 30, 8, 1.0f);
  copper_bar(cv, sx0, sx1, sy0 + 12, 3, hex(0x3070FF));
  copper_bar(cv, sx0, sx1, sy0 + 30, 3, hex(0xD040C0));
  Chrome c;
  c.stops = chrome_blue();
  c.shadow_dx = c.shadow_dy = 1;
  Mask demo = logo_mask(as.font, "DEMO", 1, true);
  draw_chrome(cv, demo, (sx0 + sx1) / 2 - demo.w / 2, sy0 + 9, c);
  // Speaker stacks either side of the screen.
  for (int side = 0; side < 2; ++side) {
    // A stack is 26 columns wide: 120..145 on the left, 294..319 on the right. Its boxes are 15
    // rows high at a pitch of 16, which leaves one row between them.
    int x0 = side ? sx1 + 14 : sx0 - 40;
    for (int b = 0; b < 3; ++b) {
      int y0 = 10 + b * 16;
      cv.fill(x0, y0, x0 + 25, y0 + 14, hex(0x0C0A20));
      frame(cv, x0, y0, x0 + 25, y0 + 14, hex(0x2A2458));
      disc(cv, static_cast<float>(x0) + 12.5f, static_cast<float>(y0) + 7, 5, hex(0x242050));
      disc(cv, static_cast<float>(x0) + 12.5f, static_cast<float>(y0) + 7, 2, hex(0x4A4490));
    }
  }
  // Spotlights from the ceiling: stippled cones.
  const float beams[4][3] = {{40, 0.35f, 0.0f}, {120, 0.15f, 1.0f}, {330, -0.2f, 2.0f}, {400, -0.35f, 3.0f}};
  const Rgb tints[4] = {hex(0xF060C0), hex(0x60C0FF), hex(0xA070FF), hex(0xF0D060)};
  for (int i = 0; i < 4; ++i) {
    float x0 = beams[i][0], slope = beams[i][1];
    for (int y = 3; y < 70; ++y) {
      // The axis drifts sideways with each row while the cone widens. For the first beam at row 50
      // the axis is 40 + 0.35 * 50 * 2.2 = 78.5 and the half width 2 + 11 = 13.
      float cx = x0 + slope * static_cast<float>(y) * 2.2f, half = 2 + static_cast<float>(y) * 0.22f;
      for (int x = static_cast<int>(cx - half); x <= static_cast<int>(cx + half); ++x) {
        // Strength falls to nothing at the cone's sides and fades downwards; on the axis at row 40
        // it is 0.5 * 0.45 = 0.225. Comparing it with the Bayer threshold turns that strength into
        // a density of dots, each mixed by the same 0.6.
        float k = (1 - std::fabs(static_cast<float>(x) - cx) / half) * (1 - static_cast<float>(y) / 80) * 0.45f;
        if (k > bayer(x, y) && cv.inside(x, y)) cv.set(x, y, mix(cv.get(x, y), tints[i], 0.6f));
      }
    }
  }
  // Rows of tables seen from behind: monitors glowing, the backs of heads
  // in front of them, bigger towards the front.
  Rand rnd(1997);
  // Back rows come first so that nearer heads cover the monitors behind them. The generator has a
  // fixed seed and is drawn from in sequence, so adding or removing one rnd call reshuffles
  // everybody after it.
  for (int row = 0; row < 4; ++row) {
    const float k = static_cast<float>(row) / 3;
    // From the back row to the front the monitors grow from 5 x 3 to 11 x 6 pixels and the spacing
    // from 13 to 28 columns.
    const int ty = 56 + row * 10, mw = 5 + row * 2, mh = 3 + row, pitch = 13 + row * 5;
    hline(cv, 4, kShown - 5, ty + mh + 1, mix(hex(0x2A2050), hex(0x4A3A88), k));
    for (int x = 6 + rnd.range(0, 6); x < kShown - mw - 6; x += pitch + rnd.range(-2, 3)) {
      Rgb screen = rnd.unit() > 0.5f ? hex(0x4A90E8) : hex(0x9A70E8);
      cv.fill(x - 1, ty - 1, x + mw, ty + mh, hex(0x100C24));
      cv.fill(x, ty, x + mw - 1, ty + mh - 1, scale(screen, 0.55f + 0.3f * k));
      // The monitor is already drawn, so it still glows at an empty seat, and the loop's step
      // still moves on to the next one.
      if (rnd.unit() < 0.2f) continue;  // an empty seat
      float hx = static_cast<float>(x + mw / 2) + static_cast<float>(rnd.range(-2, 2));
      float hy = static_cast<float>(ty + mh) + 1.0f + k;
      // Head radius runs from 1.8 at the back to 4.0 in front. The shoulders are a disc half as
      // large again, centred 1.9 radii lower.
      float r = 1.8f + k * 2.2f;
      Rgb dark = hex(0x07050E);
      disc(cv, hx, hy + r * 1.9f, r * 1.5f, dark);
      disc(cv, hx, hy, r, dark);
      // One pixel of the monitor's colour on the upper left of the head, to part it from the dark
      // behind.
      cv.set(static_cast<int>(hx - r * 0.5f), static_cast<int>(hy - r + 0.5f), scale(screen, 0.5f));
    }
  }
  return cv;
}

// Drawn without a panel, so the lettering, podium and bars stand directly on the canvas.
Canvas make_charts_header(const Assets& as) {
  Canvas cv(448, 48);
  Chrome gold;
  gold.stops = chrome_gold();
  gold.outline_width = 2;
  gold.shadow_dx = gold.shadow_dy = 3;
  Mask word = logo_mask(as.font, "CHARTS", 2, true);
  draw_chrome(cv, word, kShown / 2 - word.w / 2, 0, gold);
  // A podium on the left, rising bars on the right.
  const int podium[3][2] = {{30, 22}, {54, 30}, {78, 16}};  // x, height
  const char* places[3] = {"2", "1", "3"};
  for (int i = 0; i < 3; ++i) {
    // The steps share their foot at row 44, so height alone sets the top: 22, 14 and 28. They are
    // 22 columns wide at a pitch of 24. places runs parallel to podium, which puts "1" on the
    // highest, middle step.
    int x = podium[i][0], top = 44 - podium[i][1];
    vgradient(cv, x, top, x + 21, 44, {hex(0x8A70F0), hex(0x3A2A98)});
    bevel(cv, x, top, x + 21, 44, hex(0xD0C4FF), hex(0x140C40));
    draw_text(cv, as.font, x + 9, top + 2, places[i], ink_gold());
  }
  for (int i = 0; i < 8; ++i) {
    // The i % 3 term makes the climb uneven: the tops are 40, 33, 26, then back to 28, 21, 14,
    // then 16 and 9.
    int x = 330 + i * 12, top = 40 - (i * 4 + (i % 3) * 3);
    vgradient(cv, x, top, x + 8, 44, {hex(0xF0B040), hex(0xA04010)});
    frame(cv, x, top, x + 8, 44, hex(0x401800));
  }
  hline(cv, 20, kShown - 20, 46, hex(0x8A70F0));
  hline(cv, 20, kShown - 20, 47, hex(0x2A1A70));
  return cv;
}

// The pattern is made up from a seeded generator, so it comes out the same on each run. Cells have
// a fixed width through mono(), which keeps the columns aligned whatever the glyph widths.
Canvas make_tracker_pattern(const Assets& as) {
  const int h = 128;
  Canvas cv(448, h);
  // A tracker's pattern editor: cool grey bevels, four channels.
  plate(cv, 0, 0, kShown - 1, h - 1, {hex(0x4A4A78), hex(0x3A3A66)}, hex(0xB8B8E0), hex(0x14142C));
  const InkFn label = ink_ramp(hex(0xFFFFFF), hex(0xC8C8F0));
  draw_text(cv, as.font, 8, 3, "POS 0012   PAT 07   BPM 125   SPEED 06", label);
  draw_text(cv, as.font, 300, 3, "Joy Engine.mod", ink_gold());
  const int top = 16, row_h = 12, rows = 9, chan_w = 102, x0 = 28;
  cv.fill(4, top, kShown - 5, h - 5, hex(0x0A0A1E));
  bevel(cv, 4, top, kShown - 5, h - 5, hex(0x14142C), hex(0x8A8AB8));
  static const char* const notes[] = {"C-3", "D#3", "G-3", "A#2", "F-3", "C-4", "---", "E-2"};
  Rand rnd(125);
  for (int r = 0; r < rows; ++r) {
    int y = top + 3 + r * row_h;
    // With nine rows this is the fifth, numbered 12; the numbers run from 08 to 16.
    bool cur = r == rows / 2;
    // Spans y - 1 .. y + 10, exactly one row pitch, and goes down before the row's text, which it
    // would otherwise cover.
    if (cur) vgradient(cv, 5, y - 1, kShown - 6, y + row_h - 2, {hex(0x3A2A98), hex(0x6A50D0), hex(0x3A2A98)});
    char num[12];
    std::snprintf(num, sizeof num, "%02d", 8 + r);
    mono(cv, as, 9, y, num, cur ? ink_white() : ink_gold());
    for (int c = 0; c < 4; ++c) {
      int x = x0 + c * chan_w;
      // Drawn at full height again for each row, because the current row's gradient covers the
      // separators left by earlier passes.
      vline(cv, x - 3, top + 1, h - 6, hex(0x2A2A50));
      std::string cell;
      // The diagonals where r + c divides by 3 are always filled; the test stops there, so a
      // random number is used up only for the other cells.
      if ((r + c) % 3 == 0 || rnd.unit() > 0.55f) {
        char buf[16];
        // Ten characters, such as "C-3 05 A20", the same length as the empty cell below, so filled
        // and empty cells line up.
        std::snprintf(buf, sizeof buf, "%s %02d %c%02X", notes[rnd.range(0, 7)], rnd.range(1, 12),
                      "0ACF"[rnd.range(0, 3)], static_cast<unsigned>(rnd.range(0, 64)));
        cell = buf;
      } else {
        cell = "--- 00 000";
      }
      mono(cv, as, x, y, cell, cur ? ink_white() : ink_ramp(hex(0xB8F4FF), hex(0x5AA8F0)));
    }
  }
  return cv;
}

// Rows of keys are laid out from a table of widths and codes, then the cursor block and a mouse
// are placed by hand to the right. The key lambda draws each keycap, wherever it stands.
Canvas make_rawkey_map(const Assets& as) {
  const int h = 96;
  Canvas cv(448, h);
  panel(cv, h, {hex(0x14103A), hex(0x0C0A28)});
  struct Key {
    float w;   // in key units
    int code;  // -1: a key without a code of its own, -2: a gap
  };
  const int unit = 17, key_h = 14;
  // The main block of an Amiga keyboard, row by row, with each key's raw code.
  const std::vector<std::vector<Key>> rows = {
      {{1.5f, 0x45}, {0.5f, -2}, {1, 0x50}, {1, 0x51}, {1, 0x52}, {1, 0x53}, {1, 0x54}, {1, 0x55}, {1, 0x56},
       {1, 0x57}, {1, 0x58}, {1, 0x59}},
      {{1, 0x00}, {1, 0x01}, {1, 0x02}, {1, 0x03}, {1, 0x04}, {1, 0x05}, {1, 0x06}, {1, 0x07}, {1, 0x08},
       {1, 0x09}, {1, 0x0A}, {1, 0x0B}, {1, 0x0C}, {1, 0x0D}, {1, 0x41}},
      {{1.5f, 0x42}, {1, 0x10}, {1, 0x11}, {1, 0x12}, {1, 0x13}, {1, 0x14}, {1, 0x15}, {1, 0x16}, {1, 0x17},
       {1, 0x18}, {1, 0x19}, {1, 0x1A}, {1, 0x1B}, {1.5f, 0x44}},
      {{1, 0x63}, {1, 0x62}, {1, 0x20}, {1, 0x21}, {1, 0x22}, {1, 0x23}, {1, 0x24}, {1, 0x25}, {1, 0x26},
       {1, 0x27}, {1, 0x28}, {1, 0x29}, {1, 0x2A}, {2, -1}},
      {{2, 0x60}, {1, 0x31}, {1, 0x32}, {1, 0x33}, {1, 0x34}, {1, 0x35}, {1, 0x36}, {1, 0x37}, {1, 0x38},
       {1, 0x39}, {1, 0x3A}, {3, 0x61}},
      {{1.5f, 0x64}, {1.5f, 0x66}, {9, 0x40}, {1.5f, 0x67}, {1.5f, 0x65}},
  };
  // The keys the magazine reacts to are lit.
  auto used = [](int code) {
    // Each code listed here belongs to a key drawn in this picture; one without a key would light
    // nothing.
    static const int keys[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x10, 0x17, 0x18, 0x21, 0x33,
                               0x40, 0x44, 0x45, 0x4C, 0x4D, 0x4E, 0x4F};
    for (int k : keys)
      if (k == code) return true;
    return false;
  };
  auto key = [&](int x, int y, int w, int code) {
    bool lit = used(code);
    // The face stops at x + w - 2, which leaves a one-column gap to the next key; downwards, 13
    // rows at a pitch of 15 leave two.
    vgradient(cv, x, y, x + w - 2, y + key_h - 2,
              lit ? std::vector<Rgb>{hex(0x7A60E8), hex(0x4A34B0)} : std::vector<Rgb>{hex(0x3A3470), hex(0x241E50)});
    bevel(cv, x, y, x + w - 2, y + key_h - 2, lit ? hex(0xD8D0FF) : hex(0x6A62A8), hex(0x08061A));
    // A key marked -1 keeps its blank cap; only the label is left out.
    if (code < 0) return;
    char hexcode[12];
    std::snprintf(hexcode, sizeof hexcode, "%02X", static_cast<unsigned>(code));
    int tw = as.font.width(hexcode);
    draw_text(cv, as.font, x + (w - 1 - tw) / 2 + 1, y + 1, hexcode, lit ? ink_white() : ink_ramp(hex(0xA8A0E0), hex(0x7068B8)));
  };
  const int left = 8, top = 5;
  for (size_t r = 0; r < rows.size(); ++r) {
    float x = left;
    for (const Key& k : rows[r]) {
      // Widths are rounded one by one: 1.5 units are 25.5 columns and become 26. x advances by the
      // rounded width, so neighbours never overlap, but the bottom row with four such keys is 257
      // columns wide instead of 255.
      int w = static_cast<int>(std::lround(k.w * unit));
      // A gap draws nothing, yet still moves x on below.
      if (k.code != -2) key(static_cast<int>(x), top + static_cast<int>(r) * (key_h + 1), w, k.code);
      x += static_cast<float>(w);
    }
  }
  // The cursor keys and Del/Help to the right of the main block.
  const int cx = 282;
  // These keys use the main block's row pitch, so they line up with its rows 0, 4 and 5. The up
  // key 4C sits straight above the down key 4D, one unit in from cx.
  key(cx, top, unit + 8, 0x46);
  key(cx + unit + 8, top, unit + 8, 0x5F);
  key(cx + unit, top + 4 * (key_h + 1), unit, 0x4C);
  key(cx, top + 5 * (key_h + 1), unit, 0x4F);
  key(cx + unit, top + 5 * (key_h + 1), unit, 0x4D);
  key(cx + 2 * unit, top + 5 * (key_h + 1), unit, 0x4E);
  // The wheel arrives as two more codes: a mouse beside the keyboard.
  const float mx = 378, my = 50;
  // The larger dark disc leaves a two-pixel outline round the mouse's top. The order matters below
  // too: the body fill covers the lower half of both discs, and the button line and wheel go on
  // last.
  disc(cv, mx, my, 22, hex(0x08061A));
  disc(cv, mx, my, 20, hex(0x3A3470));
  cv.fill(static_cast<int>(mx) - 20, static_cast<int>(my), static_cast<int>(mx) + 20, static_cast<int>(my) + 30, hex(0x3A3470));
  vline(cv, static_cast<int>(mx), static_cast<int>(my) - 20, static_cast<int>(my) + 2, hex(0x08061A));
  cv.fill(static_cast<int>(mx) - 2, static_cast<int>(my) - 14, static_cast<int>(mx) + 2, static_cast<int>(my) - 4, hex(0x9CF4FF));
  draw_text_shadow(cv, as.font, 404, 30, "7A", ink_white(), hex(0x000000));
  draw_text_shadow(cv, as.font, 404, 46, "7B", ink_white(), hex(0x000000));
  // Two leads fan out from the wheel, the upper one to the label 7A and the lower one to 7B; they
  // stop three columns short of the text at 404.
  aa_line(cv, mx + 4, my - 12, 401, 36, 1.0f, hex(0x9CF4FF));
  aa_line(cv, mx + 4, my - 6, 401, 52, 1.0f, hex(0x9CF4FF));
  centred(cv, as, static_cast<int>(mx), 82, "wheel", ink_lavender());
  return cv;
}

}  // namespace pics
