// The bottom panel's arrow buttons, raised on the backdrop and sunken in the
// pressed-buttons picture, so both line up pixel for pixel.
#include "layout.h"
#include "pictures.h"

namespace pics {
namespace {

// A triangle pointing up (or down), its tip at (cx, tip), rows rows tall.
void arrow(Canvas& cv, int cx, int tip, int rows, bool up, Rgb col) {
  for (int i = 0; i < rows; ++i) hline(cv, cx - i, cx + i, up ? tip + i : tip - i, col);
}

}  // namespace

void draw_button(Canvas& cv, int x, int y, int w, int h, int kind, bool pressed) {
  const int x1 = x + w - 1, y1 = y + h - 1;
  if (pressed) {
    vgradient(cv, x, y, x1, y1, {hex(0x100A34), hex(0x2A2078), hex(0x4A38B0)});
    bevel(cv, x, y, x1, y1, hex(0x06041A), hex(0x8A7AE8));
  } else {
    vgradient(cv, x, y, x1, y1, {hex(0x6C5CD0), hex(0x3A2C98), hex(0x221868)});
    bevel(cv, x, y, x1, y1, hex(0xB0A4FF), hex(0x0C0828));
  }
  const int d = pressed ? 1 : 0;  // a pressed face sinks by a pixel
  const int cx = x + w / 2 - 1 + d;
  const Rgb ink = pressed ? hex(0x9CF4FF) : hex(0xE8ECFF), shadow = pressed ? hex(0x0A0830) : hex(0x140C40);
  const bool up = kind == layout::kPageUp || kind == layout::kScrollUp;
  auto draw = [&](int dx, int dy, Rgb col) {
    if (kind == layout::kPageUp || kind == layout::kPageDown) {
      // Two stacked chevrons: a page at a time.
      int top = y + 3 + d + dy;
      arrow(cv, cx + dx, up ? top : top + 3, 4, up, col);
      arrow(cv, cx + dx, up ? top + 4 : top + 7, 4, up, col);
    } else {
      int top = y + 4 + d + dy;
      arrow(cv, cx + dx, up ? top : top + 4, 5, up, col);
    }
  };
  draw(1, 1, shadow);
  draw(0, 0, ink);
}

Canvas make_pressed_buttons(const Assets&) {
  Canvas cv(64, 64);
  for (int k = 0; k < 4; ++k) {
    const layout::Button& b = layout::kButtons[k];
    draw_button(cv, 0, b.texel_y, b.w, b.h, k, true);
  }
  return cv;
}

}  // namespace pics
