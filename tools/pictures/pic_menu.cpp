// The menu panel: five items of 144 x 10 at texel rows 0, 12, ... 48, in a
// normal (purple) and a highlighted (white) version.
#include "effects.h"
#include "layout.h"
#include "pictures.h"
#include "style.h"

namespace pics {

// Each item is built back to front: background, text shadow, text, gems. The items take rows 0 to
// 57 and columns 0 to 143; the rest of the canvas and the two rows between items keep the plate
// colour.
Canvas make_menu_panel(const Assets& as, bool lit) {
  using namespace layout;
  static const char* const items[kMenuItems] = {"INTRO", "SCENE", "CODING", "OPTIONS", "QUIT"};
  Canvas cv(256, 64, menu_plate());
  for (int k = 0; k < kMenuItems; ++k) {
    const int y = kMenuPitch * k, x1 = kMenuItemW - 1;
    if (lit) {
      vgradient(cv, 0, y, x1, y + kMenuItemH - 1, {hex(0x3A2A98), hex(0x8064F0), hex(0x3A2A98)});
      hline(cv, 0, x1, y, hex(0xA890FF));
    } else {
      hgradient(cv, 0, y, x1, y + kMenuItemH - 1, {hex(0x0A0624), menu_plate(), hex(0x1A1244), menu_plate(),
                                                    hex(0x0A0624)});
    }
    // Two more columns per letter, matching the extra of 2 given to text_mask below; a different
    // figure here would put text and gems off centre.
    const int w = as.font.width(items[k]) + 2 * static_cast<int>(std::string_view(items[k]).size());
    const int tx = (kMenuItemW - w) / 2;
    InkFn ink = lit ? ink_ramp(hex(0xFFFFFF), hex(0xD8D0FF)) : ink_ramp(hex(0xC0A8FF), hex(0x6A50C8));
    Mask m = text_mask(as.font, items[k], 2);
    // The shadow goes in before the ink; drawn after it, it would cover letter pixels.
    for (int j = 0; j < m.h; ++j)
      for (int i = 0; i < m.w; ++i) {
        if (!m.at(i, j)) continue;
        cv.set(tx + i + 1, y + j + 1, lit ? hex(0x1A1050) : hex(0x020108));
      }
    for (int j = 0; j < m.h; ++j)
      for (int i = 0; i < m.w; ++i)
        if (m.at(i, j)) cv.set(tx + i, y + j, ink(j, tx + i, y + j));
    // Diamonds either side of the item; lit ones glow cyan.
    const Rgb gem = lit ? hex(0x9CF4FF) : hex(0x4A3A98);
    for (int side = 0; side < 2; ++side) {
      int cx = side ? tx + w + 6 : tx - 8;
      // Rows y + 2 to y + 6 come out 1, 3, 5, 3 and 1 pixels wide; this loop includes the middle
      // row.
      for (int d = 0; d < 3; ++d) hline(cv, cx - d, cx + d, y + 2 + d, gem);
      for (int d = 0; d < 2; ++d) hline(cv, cx - d, cx + d, y + 6 - d, gem);
    }
  }
  return cv;
}

}  // namespace pics
