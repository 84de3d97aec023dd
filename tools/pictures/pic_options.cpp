// The options page: the track list (five rows of 144 x 30, normal and
// selected) and the frame laid over the module pictures.
#include <cstdio>

#include "effects.h"
#include "layout.h"
#include "pictures.h"
#include "style.h"

namespace pics {

Canvas make_track_list(const Assets& as, bool lit) {
  using namespace layout;
  Canvas cv(256, 256);
  for (int k = 0; k < kTracks; ++k) {
    const Track& t = as.lists.tracks.at(static_cast<size_t>(k));
    // The plate fills the row but its first texel row, so stacked rows part.
    const int y0 = kTrackRowH * k + 1, y1 = kTrackRowH * k + kTrackRowH - 1, x1 = kTrackRowW - 1;
    if (lit) plate(cv, 0, y0, x1, y1, {hex(0x5A40C8), hex(0x3A2894), hex(0x241866)}, hex(0xC8B8FF), hex(0x100838));
    else plate(cv, 0, y0, x1, y1, {hex(0x1E1650), hex(0x140E3A), hex(0x0C0828)}, hex(0x4A3A98), hex(0x06041A));

    // The track number in a small recessed box.
    cv.fill(4, y0 + 4, 25, y1 - 4, lit ? hex(0x140C40) : hex(0x06041A));
    frame(cv, 4, y0 + 4, 25, y1 - 4, lit ? hex(0x9CF4FF) : hex(0x3A2E80));
    char num[12];
    std::snprintf(num, sizeof num, "%02d", k + 1);
    draw_text(cv, as.font, 15 - as.font.width(num) / 2, y0 + 8, num, lit ? ink_cyan() : ink_lavender());

    draw_text_shadow(cv, as.font, 32, y0 + 2, t.name, lit ? ink_white() : ink_lavender(), hex(0x020108));
    std::string by = "by " + t.author;
    draw_text(cv, as.font, 32, y0 + 15, by, lit ? ink_ramp(hex(0xB8F0FF), hex(0x60B8F0)) : ink_ramp(hex(0x8C7CD8), hex(0x4C3CA0)));
    if (lit)  // a play sign for the tune on air
      for (int i = 0; i < 6; ++i) vline(cv, 126 + i, y0 + 8 + i, y1 - 8 - i, hex(0x9CF4FF));
  }
  return cv;
}

Canvas make_frame(const Assets& as) {
  using namespace layout;
  Canvas cv(256, 256);
  const int x1 = kModuleW - 1, y1 = kModuleH - 1;
  raised_frame(cv, 0, 0, x1, y1, 3);
  bevel(cv, 3, 3, x1 - 3, y1 - 3, hex(0x06041A), hex(0x5A4AB8));
  // Rivets in the corners.
  const int rx[2] = {7, x1 - 7}, ry[2] = {7, y1 - 7};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      disc(cv, static_cast<float>(rx[i]), static_cast<float>(ry[j]), 2.2f, hex(0x1A1050));
      disc(cv, static_cast<float>(rx[i]) - 0.5f, static_cast<float>(ry[j]) - 0.5f, 1.2f, hex(0xD8D0FF));
    }
  // A caption tab over the top edge.
  const char* caption = "now playing";
  const int w = as.font.width(caption) + 16, tx = (kModuleW - w) / 2;
  plate(cv, tx, 0, tx + w - 1, 13, {hex(0x6A54D8), hex(0x3A2A98), hex(0x241866)}, hex(0xD8D0FF), hex(0x100838));
  draw_text_shadow(cv, as.font, tx + 8, 1, caption, ink_white(), hex(0x100838));
  return cv;
}

}  // namespace pics
