// Window sizes and picture placement on the desktop: the window scale, where
// a picture goes in a window or on a full screen, and how a pointer position
// in the window maps back to picture pixels.
#pragma once

namespace zorna::platform {

// The default window scale: the largest whole factor at which a
// width × height window fits within 90 % of the desktop; at least 1.
int default_scale(int desktop_width, int desktop_height, int width, int height);

// A picture drawn at a whole factor with its top-left corner at (x, y) of the
// area it is drawn in.
struct Placement {
  int factor = 1;
  int x = 0;
  int y = 0;
};

// Places a width × height picture in an area: the largest whole factor that
// fits (at least 1), centred. A picture larger than the area is centred at
// factor 1 and cut at the edges.
Placement place_picture(int area_width, int area_height, int width, int height);

// The picture pixel under an area pixel. Positions left of or above the
// picture give negative values, those right of or below it values past its
// size.
void area_to_picture(const Placement& placement, int ax, int ay, int* px, int* py);

// Integer division rounding toward minus infinity.
int floor_div(int a, int b);

}  // namespace zorna::platform
