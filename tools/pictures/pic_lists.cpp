// The scene and coding list pictures: a heading, one plate per title on the
// title's click rows ending at its right edge, and decoration. The picture
// is drawn at (180, 40); this file works in screen coordinates and shifts.
#include <cmath>
#include <stdexcept>

#include "effects.h"
#include "layout.h"
#include "pictures.h"
#include "style.h"

namespace pics {
namespace {

using namespace layout;

// Screen to picture coordinates.
constexpr int px(int sx) { return sx - kListX; }
// Headings, plates, hints and sine dots take screen positions and convert them inside. globe() and
// cube() expect picture positions, so their callers convert; doing it twice would shift the
// drawing off its place.
constexpr int py(int sy) { return sy - kListY; }

void heading(Canvas& cv, const Assets& as, const char* word, const char* sub, int x) {
  Chrome style;
  style.stops = chrome_blue();
  style.outline_width = 2;
  style.shadow_dx = 3;
  style.shadow_dy = 3;
  Mask m = logo_mask(as.font, word, 2, true);
  draw_chrome(cv, m, px(x), py(56), style);
  draw_text_shadow(cv, as.font, px(x + 2), py(104), sub, ink_cyan(), hex(0x000000));
  // A copper rule fading out to the right.
  for (int sx = x; sx <= 620; ++sx) {
    // Falls from 1 at x to 0 at column 620, which takes the brightness below from full to a
    // quarter. x must be less than 620, or the divisor is zero or negative.
    float k = 1.0f - static_cast<float>(sx - x) / static_cast<float>(620 - x);
    for (int d = -1; d <= 1; ++d) {
      Rgb c = scale(d == 0 ? hex(0xB0A0FF) : hex(0x5A40D0), 0.25f + 0.75f * k);
      cv.dset(px(sx), py(128 + d), c);
    }
  }
}

void title_plate(Canvas& cv, const Assets& as, const Row& r, int text_x, const std::string& title) {
  // The plate is 13 rows high around the middle of the click row, whatever the row's height. For
  // rows 100..115 the middle is 107 and the plate covers 101..113.
  const int cy = (r.y0 + r.y1) / 2, top = cy - 6, bottom = cy + 6;
  const int x0 = text_x - 6;
  // Two pixels stay free before the right edge: with text_x = 300 and r.x1 = 600 a title may be
  // 298 wide. A wider one stops the whole picture with an error instead of being cut.
  if (text_x + as.font.width(title) > r.x1 - 2)
    throw std::runtime_error("list title \"" + title + "\" is wider than its row (right edge " +
                             std::to_string(r.x1) + ")");
  plate(cv, px(x0), py(top), px(r.x1), py(bottom), {hex(0x2E2278), hex(0x1C145A), hex(0x100A3A)}, hex(0x8070E0),
        hex(0x06041A));
  // A lit stripe at the left end, like a tab.
  for (int y = top + 2; y <= bottom - 2; ++y) hline(cv, px(x0 + 1), px(x0 + 2), py(y), hex(0x9CF4FF));
  draw_text_shadow(cv, as.font, px(text_x), py(top + 2), title, ink_white(), hex(0x04020E));
}

void hint(Canvas& cv, const Assets& as, int x0, int x1) {
  const char* text = "cursor keys and return, or click a title";
  int w = as.font.width(text);
  draw_text_shadow(cv, as.font, px((x0 + x1) / 2 - w / 2), py(398), text, ink_lavender(), hex(0x000000));
}

// A wireframe globe: latitudes and longitudes of a tilted sphere, the far
// side dimmer, over a soft glow.
void globe(Canvas& cv, float cx, float cy, float r) {
  glow(cv, cx, cy, r * 1.5f, hex(0x3020A0), 0.5f);
  const float tilt = 0.45f, spin = 0.3f;
  // Latitude and longitude in radians to a point on the sphere, tilted so that the north pole
  // leans towards the viewer. Model y points up, hence the minus in sy. Larger depth is nearer,
  // which the test in seg relies on.
  auto project = [&](float lat, float lon, float& sx, float& sy, float& depth) {
    float x = std::cos(lat) * std::sin(lon + spin), y = std::sin(lat), z = std::cos(lat) * std::cos(lon + spin);
    float y2 = y * std::cos(tilt) - z * std::sin(tilt), z2 = y * std::sin(tilt) + z * std::cos(tilt);
    sx = cx + x * r;
    sy = cy - y2 * r;
    depth = z2;
  };
  const float pi = 3.14159265f;
  auto seg = [&](float la0, float lo0, float la1, float lo1) {
    float x0, y0, z0, x1, y1, z1;
    project(la0, lo0, x0, y0, z0);
    project(la1, lo1, x1, y1, z1);
    bool front = z0 + z1 > 0;
    aa_line(cv, x0, y0, x1, y1, front ? 1.2f : 0.8f, front ? hex(0x90E8FF) : hex(0x2C3C90));
  };
  const int steps = 48;
  // Circles every 22.5 degrees from -67.5 to 67.5. The next step, 90, would be a pole, where the
  // circle shrinks to a point.
  for (int i = -3; i <= 3; ++i) {
    float lat = static_cast<float>(i) * pi / 8;
    for (int s = 0; s < steps; ++s)
      seg(lat, 2 * pi * static_cast<float>(s) / steps, lat, 2 * pi * static_cast<float>(s + 1) / steps);
  }
  // Each pass draws the meridian at lon and the one opposite it, together a full circle, so six
  // passes give twelve meridians 30 degrees apart.
  for (int j = 0; j < 6; ++j) {
    float lon = static_cast<float>(j) * pi / 6;
    for (int s = 0; s < steps; ++s)
      seg(-pi / 2 + pi * static_cast<float>(s) / steps, lon, -pi / 2 + pi * static_cast<float>(s + 1) / steps, lon);
    for (int s = 0; s < steps; ++s)
      seg(-pi / 2 + pi * static_cast<float>(s) / steps, lon + pi, -pi / 2 + pi * static_cast<float>(s + 1) / steps,
          lon + pi);
  }
}

// A wireframe cube in perspective.
void cube(Canvas& cv, float cx, float cy, float size) {
  const float ay = 0.6f, ax = 0.45f;
  float p[8][2];
  float depth[8];
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the signs of the corner: i = 5 is x = 1, y = -1, z = 1. The edge
    // test below depends on this numbering.
    float x = (i & 1) ? 1.f : -1.f, y = (i & 2) ? 1.f : -1.f, z = (i & 4) ? 1.f : -1.f;
    float x1 = x * std::cos(ay) + z * std::sin(ay), z1 = -x * std::sin(ay) + z * std::cos(ay);
    float y1 = y * std::cos(ax) - z1 * std::sin(ax), z2 = y * std::sin(ax) + z1 * std::cos(ax);
    // Perspective: larger z2 is further away and smaller. Corners stay within 1.74 of the centre,
    // so the divisor stays above 3 and k runs between about 0.59 and 1.22.
    float k = 4.0f / (5.0f + z2);
    p[i][0] = cx + x1 * size * k;
    p[i][1] = cy + y1 * size * k;
    depth[i] = z2;
  }
  glow(cv, cx, cy, size * 2.0f, hex(0x3020A0), 0.45f);
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b) {
      // Corners joined by an edge differ in exactly one bit. 1 and 3 give 2, an edge; 1 and 2 give
      // 3, a diagonal, which is skipped.
      int diff = a ^ b;
      if (diff != 1 && diff != 2 && diff != 4) continue;
      bool back = depth[a] + depth[b] > 0.5f;
      aa_line(cv, p[a][0], p[a][1], p[b][0], p[b][1], back ? 0.9f : 1.4f, back ? hex(0x3A4AA8) : hex(0x9CF4FF));
    }
  for (int i = 0; i < 8; ++i) disc(cv, p[i][0], p[i][1], 1.6f, hex(0xFFFFFF));
}

// Dots riding a sine wave, a frozen sine scroller.
void sine_dots(Canvas& cv, int x0, int x1, int cy, int amp) {
  for (int x = x0; x <= x1; x += 6) {
    // 40 pixels make one radian, so a wave is about 251 pixels long. The colour swings at half
    // that rate.
    float t = static_cast<float>(x - x0) / 40.0f;
    float y = static_cast<float>(cy) + static_cast<float>(amp) * std::sin(t);
    float k = 0.5f + 0.5f * std::cos(t * 0.5f);
    disc(cv, static_cast<float>(px(x)), static_cast<float>(py(0)) + y, 1.4f,
         mix(hex(0x4A38C0), hex(0xB8F4FF), k));
  }
}

}  // namespace

Canvas make_list(const Assets& as, bool coding) {
  Canvas cv(512, 384);
  if (!coding) {
    heading(cv, as, "SCENE", "seven articles from the scene", kSceneTitleX);
    globe(cv, static_cast<float>(px(550)), static_cast<float>(py(242)), 60);
    // The plates come after the globe and cover it where they overlap. The first seven titles are
    // used, in the order of kSceneRows, so the list must follow the click rows.
    for (int k = 0; k < 7; ++k) title_plate(cv, as, kSceneRows[k], kSceneTitleX, as.lists.scene.at(static_cast<size_t>(k)));
    hint(cv, as, kSceneTitleX - 6, 620);
  } else {
    heading(cv, as, "CODING", "eight articles for coders", kCodingTitleX);
    cube(cv, static_cast<float>(px(572)), static_cast<float>(py(88)), 26);
    for (int k = 0; k < 8; ++k)
      title_plate(cv, as, kCodingRows[k], kCodingTitleX, as.lists.coding.at(static_cast<size_t>(k)));
    sine_dots(cv, 420, 618, 362, 12);
    hint(cv, as, kCodingTitleX - 6, 620);
  }
  return cv;
}

}  // namespace pics
