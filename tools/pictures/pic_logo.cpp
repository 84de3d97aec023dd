// The intro logo: the magazine's name in big chrome over copper bars, a
// setting sun and a checkerboard floor under a starry sky.
#include <cmath>

#include "effects.h"
#include "layout.h"
#include "pictures.h"
#include "style.h"

namespace pics {
namespace {

// Shared by the sky, the sun and the floor, which all meet at this row; moving it moves the three
// together.
constexpr int kHorizon = 318;

void sun(Canvas& cv, float cx, float cy, float r) {
  glow(cv, cx, cy, r * 2.2f, hex(0x601A80), 0.9f);
  for (int y = static_cast<int>(cy - r); y <= kHorizon; ++y) {
    // 0 at the top of the sun, 1 at its bottom. With the centre at 262 and r = 96 the colours,
    // stretched by 1.6, reach the end of the ramp at row 286, before the horizon cuts the disc.
    float t = (static_cast<float>(y) - (cy - r)) / (2 * r);
    // Slices cut out of the lower half, thicker towards the horizon.
    float below = (static_cast<float>(y) - (cy - r * 0.15f)) / (r * 0.85f);
    if (below > 0) {
      float period = 12.0f, gapw = 1.0f + below * 6.0f;
      // Counting from the horizon keeps the slices anchored there. Rows 313..318 are left out just
      // above the floor, while near row 250 a gap is only two rows.
      if (std::fmod(static_cast<float>(kHorizon - y), period) < gapw) continue;
    }
    Rgb col = ramp({hex(0xFFF4A0), hex(0xFFB040), hex(0xF04890), hex(0x9020A0)}, t * 1.6f);
    for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
      float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
      // Coverage of the pixel: 1 up to half a pixel inside the radius, 0 from half a pixel
      // outside, which smooths the rim.
      float k = clamp01(r + 0.5f - std::sqrt(dx * dx + dy * dy));
      if (k > 0) cv.blend(x, y, dither(col, x, y), k);
    }
  }
}

void centred_text(Canvas& cv, const Assets& as, int y, const char* text, const InkFn& ink, int extra = 0) {
  // extra is added once per character, so 28 characters at 3 widen the line by 84 pixels.
  int w = as.font.width(text) + extra * static_cast<int>(std::string_view(text).size());
  Mask m = text_mask(as.font, text, extra);
  int x = layout::kScreenW / 2 - w / 2;
  for (int j = 0; j < m.h; ++j)
    for (int i = 0; i < m.w; ++i)
      if (m.at(i, j)) {
        // The shadow falls on a pixel the loop visits later, so ink there overwrites it and
        // letters are never darkened by their neighbours.
        cv.set(x + i + 1, y + j + 1, hex(0x000000));
        cv.set(x + i, y + j, ink(j, x + i, y + j));
      }
}

}  // namespace

Canvas make_logo(const Assets& as) {
  using namespace layout;
  Canvas cv(kScreenW, kScreenH, hex(0x000000));
  vgradient(cv, 0, 0, kScreenW - 1, kHorizon,
            {hex(0x010108), hex(0x06062A), hex(0x160A48), hex(0x3A0E62), hex(0x801C78)});
  starfield(cv, 0, 0, kScreenW - 1, kHorizon - 60, 420, 1997, 1.0f);
  sun(cv, kScreenW / 2.0f, 262, 96);

  Floor floor{0, kScreenW - 1, kHorizon, kScreenH - 1, hex(0x1A0A48), hex(0x7A3AD8), hex(0x90287A), 1.0f, 0.5f};
  checker_floor(cv, floor);
  // Drawn after sky, sun and floor, so it covers the seam between them.
  hline(cv, 0, kScreenW - 1, kHorizon, hex(0xFFB8E8));

  // Copper bars run behind the lettering.
  copper_bar(cv, 0, kScreenW - 1, 96, 8, hex(0x3050F0));
  copper_bar(cv, 0, kScreenW - 1, 194, 6, hex(0xB030D0));

  Chrome chrome;
  chrome.stops = chrome_blue();
  chrome.outline_width = 3;
  chrome.shadow_dx = 6;
  chrome.shadow_dy = 6;
  chrome.shadow_alpha = 0.8f;
  Mask the = logo_mask(as.font, "THE", 2, true);
  Mask zorna = logo_mask(as.font, "ZORNA", 3, true);
  Mask one = logo_mask(as.font, "#1", 3, false);
  // Only the big name and the number are centred; THE sits above their left end and does not
  // count.
  const int gap = 18, width = zorna.w + gap + one.w;
  const int x = kScreenW / 2 - width / 2, top = 70;
  draw_chrome(cv, the, x + 4, top - 36, chrome);
  draw_chrome(cv, zorna, x, top, chrome);
  Chrome pink = chrome;
  pink.stops = chrome_purple();
  draw_chrome(cv, one, x + zorna.w + gap, top, pink);

  centred_text(cv, as, 226, "THE DISK MAGAZINE OF POLARIS", ink_ramp(hex(0xFFFFFF), hex(0xC0B0FF)), 3);
  centred_text(cv, as, 440, "music by tormund - ostik - lumo - marvolt", ink_lavender());
  centred_text(cv, as, 456, "code and graphics by the polaris crew", ink_lavender());
  return cv;
}

}  // namespace pics
