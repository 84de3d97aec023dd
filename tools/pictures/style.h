// The magazine's house style: the ink ramps of its text and the frames and
// plates its pages are built from.
#pragma once

#include "canvas.h"
#include "pixfont.h"

namespace pics {

// Ink ramps over the ten glyph rows.
InkFn ink_lavender();
InkFn ink_cyan();
InkFn ink_white();
InkFn ink_gold();
InkFn ink_ramp(Rgb top, Rgb bottom);

// The dark plate colour behind the menu items.
Rgb menu_plate();

// A chrome frame sunk into the surface: light outer rim, dark inner rim,
// from (x0, y0) to (x1, y1) inclusive, four pixels deep.
void recessed_frame(Canvas& cv, int x0, int y0, int x1, int y1);

// A raised chrome frame, for borders that stand out.
void raised_frame(Canvas& cv, int x0, int y0, int x1, int y1, int thickness);

}  // namespace pics
