// The options window's background, 293 x 215. The five gadgets stand on
// two calm mid-grey panels (their places: window offsets 4 and 11 added to
// the gadget table); the magazine's name and a floor fill the rest.
#include "effects.h"
#include "pictures.h"
#include "raw_formats.h"
#include "style.h"

namespace pics {
namespace {

constexpr int kW = kWindowWidth, kH = kWindowHeight;

// A panel the gadgets and their labels sit on: mid-tone, so the toolkit's
// dark or light label text both read.
void gadget_panel(Canvas& cv, int y0, int y1) {
  vgradient(cv, 6, y0, kW - 7, y1, {hex(0x9C98C4), hex(0x8A86B4), hex(0x7C78A6)});
  bevel(cv, 6, y0, kW - 7, y1, hex(0xD8D4F4), hex(0x3A3670));
  bevel(cv, 5, y0 - 1, kW - 6, y1 + 1, hex(0x140E38), hex(0x6A5AC8));
}

}  // namespace

Canvas make_window(const Assets& as) {
  Canvas cv(kW, kH, hex(0x0A0824));
  vgradient(cv, 0, 0, kW - 1, kH - 1, {hex(0x06061A), hex(0x140C3A), hex(0x06061A)});
  starfield(cv, 1, 16, kW - 2, 143, 60, 293, 0.8f);

  // Title strip.
  copper_bar(cv, 1, kW - 2, 8, 7, hex(0x4A34C8));
  const char* title = "THE ZORNA #1  -  OPTIONS";
  draw_text_shadow(cv, as.font, kW / 2 - as.font.width(title) / 2, 2, title, ink_white(), hex(0x100838));

  gadget_panel(cv, 17, 107);
  gadget_panel(cv, 145, 179);
  draw_text(cv, as.font, 20, 155, "ready?", ink_ramp(hex(0x1A1050), hex(0x302080)));

  Chrome chrome;
  chrome.stops = chrome_blue();
  chrome.shadow_dx = 2;
  chrome.shadow_dy = 2;
  Chrome pink = chrome;
  pink.stops = chrome_purple();
  draw_masthead(cv, as.font, kW / 2 - masthead_width(as.font, 1) / 2, 112, 1, chrome, pink);

  Floor floor{1, kW - 2, 181, kH - 2, hex(0x1A0A48), hex(0x6A34C8), hex(0x30106A), 1.0f, 0.5f};
  checker_floor(cv, floor);
  const char* keys = "return: run   esc or q: no way";
  draw_text_shadow(cv, as.font, kW / 2 - as.font.width(keys) / 2, 199, keys, ink_lavender(), hex(0x000000));

  // The edge columns are one grey: the file's rows overlap by two bytes, so
  // a row's last pixel borrows from the next row's first; grey survives that.
  frame(cv, 0, 0, kW - 1, kH - 1, hex(0x808080));
  return cv;
}

}  // namespace pics
