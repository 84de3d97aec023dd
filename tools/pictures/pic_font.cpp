// The texture font: 16 x 16 cells of 16 x 16 pixels, code c in cell c - 32,
// each glyph standing left-aligned on rows 4..13 of its cell.
#include "pictures.h"

namespace pics {

Canvas make_font(const Assets& as) {
  // Light ink, brightest at the top of the letters, so text reads on the
  // dark backdrop with a hint of a copper gradient.
  static const uint32_t shade[kGlyphRows] = {0xFFFFFF, 0xFFFFFF, 0xF8F8FF, 0xF0F0FF, 0xE8E8FF,
                                             0xE0DCFF, 0xD4D0FF, 0xC8C4F8, 0xB8B4F0, 0xB0ACE8};
  Canvas cv(256, 256);
  for (int code = 0x21; code <= 0x7F; ++code) {
    const Glyph* g = as.font.glyph(static_cast<unsigned char>(code));
    if (!g) continue;
    int cell = code - 0x20, x0 = cell % 16 * 16, y0 = cell / 16 * 16 + 4;
    for (int y = 0; y < kGlyphRows; ++y)
      for (int x = 0; x < g->advance; ++x)
        if (g->ink(x, y)) cv.set(x0 + x, y0 + y, hex(shade[y]));
  }
  return cv;
}

}  // namespace pics
