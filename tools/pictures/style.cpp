/*
 * Builds the shared text inks and chrome borders from a few fixed colours, by mixing along the
 * glyph rows or by nesting one-pixel bevels.
 */
#include "style.h"

namespace pics {

InkFn ink_ramp(Rgb top, Rgb bottom) {
  // The first row gets top exactly and the last, kGlyphRows - 1, gets bottom.
  return [top, bottom](int row, int, int) { return mix(top, bottom, static_cast<float>(row) / (kGlyphRows - 1)); };
}

InkFn ink_lavender() { return ink_ramp(hex(0xE8E0FF), hex(0x8070D0)); }
InkFn ink_cyan() { return ink_ramp(hex(0xE0FFFF), hex(0x40A0F0)); }
InkFn ink_white() { return ink_ramp(hex(0xFFFFFF), hex(0xC0C8FF)); }
InkFn ink_gold() { return ink_ramp(hex(0xFFF8C0), hex(0xE08020)); }

Rgb menu_plate() { return hex(0x100A2E); }

void recessed_frame(Canvas& cv, int x0, int y0, int x1, int y1) {
  bevel(cv, x0, y0, x1, y1, hex(0x9888F0), hex(0x281C60));
  bevel(cv, x0 + 1, y0 + 1, x1 - 1, y1 - 1, hex(0x5A4AB8), hex(0x140E38));
  bevel(cv, x0 + 2, y0 + 2, x1 - 2, y1 - 2, hex(0x100A2C), hex(0x6C5CD0));
  bevel(cv, x0 + 3, y0 + 3, x1 - 3, y1 - 3, hex(0x020108), hex(0x3A2E90));
}

void raised_frame(Canvas& cv, int x0, int y0, int x1, int y1, int thickness) {
  for (int t = 0; t < thickness; ++t) {
    // Runs from 0 on the outermost ring to 1 on the innermost: thickness 3 gives 0, 0.5, 1. A
    // thickness of 1 divides by 1 instead of 0.
    float k = static_cast<float>(t) / static_cast<float>(thickness > 1 ? thickness - 1 : 1);
    bevel(cv, x0 + t, y0 + t, x1 - t, y1 - t, mix(hex(0xD8D0FF), hex(0x7060D0), k),
          mix(hex(0x302070), hex(0x100830), k));
  }
}

}  // namespace pics
