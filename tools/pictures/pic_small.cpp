// The small pictures: the list marker, the mouse pointer and the scroll bar.
#include "effects.h"
#include "pictures.h"
#include "style.h"

namespace pics {

Canvas make_marker(const Assets&) {
  // A chrome arrowhead pointing right with speed lines behind it. Ink stays
  // in columns 1..25: the lists' wipes repaint only those columns.
  Canvas cv(32, 32);
  const int tip = 25, mid = 17, half = 9, len = 12, base = tip - len;
  for (int y = mid - half - 1; y <= mid + half + 1; ++y) {
    int reach = base + (half + 1 - std::abs(y - mid)) * len / (half + 1);
    for (int x = base - 1; x <= std::min(reach + 1, tip); ++x) cv.set(x, y, hex(0x06041A));
  }
  for (int y = mid - half; y <= mid + half; ++y) {
    int reach = base + (half - std::abs(y - mid)) * len / half;
    Rgb row = ramp(chrome_blue(), static_cast<float>(y - (mid - half)) / (2 * half));
    for (int x = base; x <= std::min(reach, tip - 1); ++x) cv.dset(x, y, x == base ? mix(row, hex(0xFFFFFF), 0.4f) : row);
  }
  const Rgb lines[3] = {hex(0x3A2A98), hex(0x6A58D8), hex(0xA898FF)};
  for (int i = 0; i < 3; ++i) {
    int x0 = 1 + i * 4, x1 = x0 + 1;
    hline(cv, x0, x1, mid - 3, lines[i]);
    hline(cv, x0 + 1, x1 + 1, mid, lines[i]);
    hline(cv, x0, x1, mid + 3, lines[i]);
  }
  return cv;
}

Canvas make_cursor(const Assets&) {
  // The classic arrow pointer, hot spot at the top-left pixel.
  static const char* const shape[] = {
      "X..........", "XX.........", "XoX........", "XooX.......", "XoooX......", "XooooX.....",
      "XoooooX....", "XooooooX...", "XoooooooX..", "XooooooooX.", "XoooooXXXXX", "XooXooX....",
      "XoX.XooX...", "XX..XooX...", "X....XooX..", ".....XooX..", "......XX...",
  };
  Canvas cv(32, 32);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; shape[y][x]; ++x) {
      char c = shape[y][x];
      if (c == 'X') cv.set(x, y, hex(0x0A0620));
      else if (c == 'o') cv.dset(x, y, mix(hex(0xFFFFFF), hex(0x9A88F0), static_cast<float>(y + x) / 24));
    }
  return cv;
}

Canvas make_bar(const Assets&) {
  // A rounded chrome rod across the 11 shown columns; grip lines every four
  // rows, so the 16-row picture repeats seamlessly down a tall bar.
  static const uint32_t across[11] = {0x1A1050, 0x5A44C8, 0xA490FF, 0xE4DCFF, 0xC4B4FF, 0x9C88F8,
                                      0x7C66E8, 0x5E48D0, 0x4432B0, 0x2C1E84, 0x140C44};
  Canvas cv(16, 16, hex(0x140C44));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 11; ++x) {
      Rgb c = hex(across[x]);
      if (y % 4 == 3 && x > 0 && x < 10) c = scale(c, 0.72f);
      cv.set(x, y, c);
    }
  return cv;
}

}  // namespace pics
