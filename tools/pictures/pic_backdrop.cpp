// The navigation backdrop: title rows, the menu column with the clip window
// and the menu panel's housing, the calm article band with the scroll track,
// and the bottom panel with its four buttons.
#include "effects.h"
#include "layout.h"
#include "pictures.h"
#include "style.h"

namespace pics {
namespace {

using namespace layout;

void title_rows(Canvas& cv, const Assets& as) {
  vgradient(cv, 0, 0, kScreenW - 1, 43, {hex(0x04040E), hex(0x100A30), hex(0x1C1048)});
  starfield(cv, 0, 0, kScreenW - 1, 41, 90, 7, 0.8f);
  copper_bar(cv, 0, kScreenW - 1, 46, 3, hex(0x5A3CE0));

  // THE  ZORNA  #1 in chrome, centred over the article band.
  Mask the = logo_mask(as.font, "THE", 1, true);
  Mask zorna = logo_mask(as.font, "ZORNA", 2, true);
  Mask one = logo_mask(as.font, "#1", 2, false);
  const int gap = 8, total = the.w + gap + zorna.w + gap + one.w;
  int x = (kBandX0 + kScreenW) / 2 - total / 2;
  // Capitals stand on glyph rows 1..7: baseline at row 8 after bolding.
  const int base = 40;
  Chrome big;
  big.stops = chrome_blue();
  big.outline_width = 2;
  draw_chrome(cv, the, x, base - 9 * 2, big);
  x += the.w + gap;
  draw_chrome(cv, zorna, x, base - 9 * 4, big);
  x += zorna.w + gap;
  Chrome pink = big;
  pink.stops = chrome_purple();
  draw_chrome(cv, one, x, base - 9 * 4, pink);

  // The masthead's small print, above the menu column.
  draw_text_shadow(cv, as.font, 16, 6, "disk magazine", ink_lavender(), hex(0x000000));
  draw_text_shadow(cv, as.font, 16, 19, "issue one - 1997", ink_cyan(), hex(0x000000));
}

void menu_column(Canvas& cv) {
  vgradient(cv, 0, 50, kBandX0 - 1, 423, {hex(0x1A1240), hex(0x120C30), hex(0x1E1446)});
  // A dark groove between the column and the article band.
  vline(cv, kBandX0 - 3, 44, 423, hex(0x2A2060));
  vline(cv, kBandX0 - 2, 44, 423, hex(0x06040E));
  vline(cv, kBandX0 - 1, 44, 423, hex(0x000000));

  // The clip window: a chrome frame recessed into the column.
  recessed_frame(cv, kClipWinX0 - 5, kClipWinY0 - 5, kClipWinX1 + 5, kClipWinY1 + 5);
  cv.fill(kClipWinX0, kClipWinY0, kClipWinX1, kClipWinY1, hex(0x000000));

  // The menu panel's housing: the items are drawn into its inside, the rows
  // between them keep the housing's colour and a faint rule.
  const int px0 = kMenuX, px1 = kMenuX + kMenuItemW - 1;
  const int py0 = kMenuY, py1 = kMenuY + kMenuPitch * (kMenuItems - 1) + kMenuItemH - 1;
  recessed_frame(cv, px0 - 4, py0 - 4, px1 + 4, py1 + 3);
  cv.fill(px0, py0, px1, py1, menu_plate());
  for (int k = 0; k + 1 < kMenuItems; ++k) {
    int gap = py0 + kMenuPitch * k + kMenuItemH;
    hline(cv, px0 + 4, px1 - 4, gap, hex(0x241A58));
  }
}

void article_band(Canvas& cv) {
  // Dark and quiet: light text is drawn straight over it.
  vgradient(cv, kBandX0, kBandY0, kScreenW - 1, kBandY1, {hex(0x06061A), hex(0x090922), hex(0x0E0A2A)});
  starfield(cv, kBandX0 + 2, kBandY0 + 2, kTrackX0 - 6, kBandY1 - 2, 160, 23, 0.28f);
  // Corner marks of the text area.
  const Rgb mark = hex(0x2C2468);
  for (int i = 0; i < 6; ++i) {
    cv.set(kBandX0 + 1 + i, kBandY0 + 1, mark);
    cv.set(kBandX0 + 1, kBandY0 + 1 + i, mark);
    cv.set(kTrackX0 - 4 - i, kBandY0 + 1, mark);
    cv.set(kTrackX0 - 4, kBandY0 + 1 + i, mark);
    cv.set(kBandX0 + 1 + i, kBandY1 - 1, mark);
    cv.set(kBandX0 + 1, kBandY1 - 1 - i, mark);
    cv.set(kTrackX0 - 4 - i, kBandY1 - 1, mark);
    cv.set(kTrackX0 - 4, kBandY1 - 1 - i, mark);
  }
  // The scroll bar's track: a groove the bar slides in.
  vline(cv, kTrackX0 - 2, kBandY0, kBandY1, hex(0x1E1848));
  vline(cv, kTrackX0 - 1, kBandY0, kBandY1, hex(0x020208));
  cv.fill(kTrackX0, kBandY0, kTrackX1, kBandY1, hex(0x04040E));
  for (int y = kBandY0 + 2; y < kBandY1; y += 4) cv.set((kTrackX0 + kTrackX1) / 2, y, hex(0x16123A));
}

void bottom_panel(Canvas& cv, const Assets& as) {
  copper_bar(cv, 0, kScreenW - 1, 426, 3, hex(0x4A36D0));
  vgradient(cv, 0, kPanelY0, kScreenW - 1, kScreenH - 1, {hex(0x2E2466), hex(0x1A1444), hex(0x0C0822)});
  hline(cv, 0, kScreenW - 1, kPanelY0, hex(0x7A6AD8));
  hline(cv, 0, kScreenW - 1, kPanelY0 + 1, hex(0x3C3088));
  hline(cv, 0, kScreenW - 1, kScreenH - 1, hex(0x04020C));

  // The buttons sit in one recessed housing.
  recessed_frame(cv, 243, 439, 397, 474);
  cv.fill(245, 441, 395, 472, hex(0x0A0824));
  for (int k = 0; k < 4; ++k) {
    const Button& b = kButtons[k];
    draw_button(cv, b.x, b.y, b.w, b.h, k, false);
  }

  // Left: the magazine's name again, small; right: a row of level meters.
  Chrome small;
  small.stops = chrome_blue();
  small.shadow_dx = 1;
  small.shadow_dy = 1;
  Mask name = logo_mask(as.font, "ZORNA", 1, true);
  draw_chrome(cv, name, 24, 440, small);
  draw_text_shadow(cv, as.font, 24 + name.w + 8, 447, "#1", ink_cyan(), hex(0x000000));
  draw_text_shadow(cv, as.font, 24, 462, "scroll: arrows or wheel", ink_lavender(), hex(0x000000));

  Rand rnd(99);
  for (int i = 0; i < 26; ++i) {
    int x = 420 + i * 8, level = 6 + rnd.range(0, 22);
    for (int s = 0; s < 14; ++s) {
      int y = 470 - s * 2;
      bool lit = s * 2 < level;
      Rgb col = lit ? ramp({hex(0x3050F0), hex(0x60C0FF), hex(0xF0F8FF)}, static_cast<float>(s) / 13)
                    : hex(0x161238);
      hline(cv, x, x + 5, y, col);
    }
  }
}

// Copies the w x h block of src at (sx, sy) to (dx, dy).
void copy_block(Canvas& cv, const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (src.alpha(sx + x, sy + y) >= 0.5f) cv.set(dx + x, dy + y, src.get(sx + x, sy + y));
}

// The program shows the backdrop as it is until the first section change:
// so it carries the intro's clip at rest in the clip window and the menu
// with the intro item lit, as the menu draws them.
void intro_state(Canvas& cv, const Assets& as) {
  Canvas clip = make_clip(as, 0);
  copy_block(cv, clip, kClipWinX0 - kClipX, kClipWinY0 - kClipY, kClipWinX1 - kClipWinX0 + 1,
             kClipWinY1 - kClipWinY0 + 1, kClipWinX0, kClipWinY0);
  Canvas normal = make_menu_panel(as, false), lit = make_menu_panel(as, true);
  for (int k = 0; k < kMenuItems; ++k)
    copy_block(cv, k == 0 ? lit : normal, 0, kMenuPitch * k, kMenuItemW, kMenuItemH, kMenuX, kMenuY + kMenuPitch * k);
}

}  // namespace

Canvas make_backdrop(const Assets& as) {
  Canvas cv(kScreenW, kScreenH, hex(0x05050F));
  title_rows(cv, as);
  article_band(cv);
  menu_column(cv);
  bottom_panel(cv, as);
  intro_state(cv, as);
  return cv;
}

}  // namespace pics
