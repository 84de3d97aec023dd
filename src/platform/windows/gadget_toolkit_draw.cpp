// Drawing of the toolkit's gadgets in the classic four-pen look: grey faces
// with a white and black bevel, black text, blue for a gadget held down,
// and a dot pattern over a disabled one.
#include <string_view>

#include "platform/windows/gadget_toolkit.h"
#include "platform/windows/topaz8.h"

namespace zorna::platform {
namespace {

constexpr uint32_t kGrey = 0xAAAAAA;   // faces
constexpr uint32_t kBlack = 0x000000;  // text, shadows, ghosting
constexpr uint32_t kWhite = 0xFFFFFF;  // shine
constexpr uint32_t kBlue = 0x6688BB;   // face of a gadget held down

// The cycle glyph: a loop with an arrowhead on its right.
constexpr std::string_view kCycleGlyph[] = {
    "..######....",  //
    ".##....##...",  //
    "##......##..",  //
    "##....######",  //
    "##.....####.",  //
    "##......##..",  //
    "##..........",  //
    ".##.....##..",  //
    "..#######...",  //
};
constexpr int kGlyphLeft = 5;   // from the gadget's left edge
constexpr int kSeparator = 19;  // dark column; the light one follows
constexpr int kCycleTextLeft = 21;
constexpr int kLabelGap = 8;  // between a label and its gadget

void plot(BitMap* bm, int x, int y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= bm->width || y >= bm->height) return;
  bm->pixels[static_cast<size_t>(y) * bm->width + x] = colour;
}

void fill(BitMap* bm, int x0, int y0, int x1, int y1, uint32_t colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) plot(bm, x, y, colour);
}

// One-pixel top and bottom edges, two-pixel sides; raised: light top-left,
// dark bottom-right; recessed the other way round.
void bevel(BitMap* bm, int l, int t, int w, int h, bool raised) {
  uint32_t light = raised ? kWhite : kBlack;
  uint32_t dark = raised ? kBlack : kWhite;
  int r = l + w - 1, b = t + h - 1;
  fill(bm, l, t, r - 1, t, light);
  fill(bm, l, t, l, b, light);
  fill(bm, l + 1, t + 1, l + 1, b - 1, light);
  fill(bm, l + 1, b, r, b, dark);
  fill(bm, r, t, r, b, dark);
  fill(bm, r - 1, t + 1, r - 1, b - 1, dark);
}

// Text in one pen over what is there (the background shows between the
// strokes).
void text(BitMap* bm, int x, int y, std::string_view s, uint32_t colour) {
  for (unsigned char c : s) {
    const uint8_t* rows = topaz8_glyph(c);
    for (int row = 0; row < kTopazSize; ++row)
      for (int col = 0; col < kTopazSize; ++col)
        if (rows[row] & (0x80 >> col)) plot(bm, x + col, y + row, colour);
    x += kTopazSize;
  }
}

// The top of a line of text centred in a height.
int text_top(int top, int height) { return top + (height - kTopazSize + 1) / 2; }

// Every fourth pixel of a row in black, the rows' dots two apart.
void ghost(BitMap* bm, int l, int t, int w, int h) {
  for (int y = t; y < t + h; ++y)
    for (int x = l; x < l + w; ++x)
      if ((x & 3) == ((y & 1) ? 0 : 2)) plot(bm, x, y, kBlack);
}

void draw_label(BitMap* bm, const Gadget& g) {
  if (g.label.empty() || g.label_place != PLACETEXT_LEFT) return;
  int x = g.LeftEdge - topaz8_width(g.label) - kLabelGap;
  text(bm, x, text_top(g.TopEdge, g.Height), g.label, kBlack);
}

void draw_face(BitMap* bm, const Gadget& g) {
  bool down = (g.Flags & GFLG_SELECTED) != 0;
  int l = g.LeftEdge, t = g.TopEdge, w = g.Width, h = g.Height;
  fill(bm, l + 2, t + 1, l + w - 3, t + h - 2, down ? kBlue : kGrey);
  bevel(bm, l, t, w, h, !down);
  int ty = text_top(t, h);
  if (g.kind == CYCLE_KIND) {
    int gy = t + (h - static_cast<int>(std::size(kCycleGlyph))) / 2;
    for (size_t row = 0; row < std::size(kCycleGlyph); ++row)
      for (size_t col = 0; col < kCycleGlyph[row].size(); ++col)
        if (kCycleGlyph[row][col] == '#')
          plot(bm, l + kGlyphLeft + static_cast<int>(col), gy + static_cast<int>(row), kBlack);
    fill(bm, l + kSeparator, t + 2, l + kSeparator, t + h - 3, kBlack);
    fill(bm, l + kSeparator + 1, t + 2, l + kSeparator + 1, t + h - 3, kWhite);
    if (g.active >= 0 && g.active < static_cast<int>(g.entries.size())) {
      const std::string& entry = g.entries[static_cast<size_t>(g.active)];
      int room = w - 2 - kCycleTextLeft;
      text(bm, l + kCycleTextLeft + (room - topaz8_width(entry)) / 2, ty, entry, kBlack);
    }
  } else if (g.label_place == PLACETEXT_IN) {
    text(bm, l + (w - topaz8_width(g.label)) / 2, ty, g.label, kBlack);
  }
  if (g.disabled) ghost(bm, l, t, w, h);
}

}  // namespace

void draw_gadgets(Window* window) {
  if (!window || !window->RPort || !window->RPort->bitmap) return;
  BitMap* bm = window->RPort->bitmap;
  for (const Gadget* g = window->FirstGadget; g; g = g->NextGadget) {
    if (g->kind != CYCLE_KIND && g->kind != BUTTON_KIND) continue;
    draw_label(bm, *g);
    draw_face(bm, *g);
  }
}

}  // namespace zorna::platform
