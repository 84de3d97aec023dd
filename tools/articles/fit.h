// How well an article's length suits its scroll constants.
//
// The text travels D = 50 - y_min = 256 x strips - 864 + 16 x end line
// pixels from its top to its end; the bar travels T = 370 - bar height. Each
// way of moving gives the text distance at which the bar meets its end:
//   paging (370 text pixels per page_keys_y bar pixels): T x 370 / page_keys_y
//   arrows (4 text pixels per arrow_keys_y bar pixels):  T x 4 / arrow_keys_y
//   dragging (y = (8 - bar position) x scroll_value):   T x scroll_value + 50 - 8 x scroll_value
// A mismatch is D minus that distance: positive when the bar reaches its end
// before the text, negative when the text stops short of the bar's end.
#pragma once

namespace zorna::articles {

struct ScrollConstants {
  float arrow_keys_y;
  float page_keys_y;
  float scroll_value;
};

// The bar's height in pixels for an article of strips strips (2 or more).
int bar_height(int strips);

struct Fit {
  int strips = 0;
  int end_line = 0;     // line index 0-15 of the end byte in its strip
  int text_travel = 0;  // D
  int bar_travel = 0;   // T
  bool paging = false;  // page keys act only on articles of 3 strips or more
  double page_mismatch = 0;
  double arrow_mismatch = 0;
  double drag_mismatch = 0;
  double worst = 0;  // the largest mismatch in size, over the ways that act
};

// One line of text: a mismatch within it is not seen as one.
constexpr double kLineTolerance = 16.0;

Fit fit_of(int strips, int end_line, const ScrollConstants& c);
// The length (strips 2-250, end line 0-15) with the smallest worst mismatch.
Fit best_fit(const ScrollConstants& c);
// Within one line for every way of moving, or, where the constants
// themselves disagree by more than that, the closest length they allow.
bool suits(const Fit& fit, const Fit& best);

}  // namespace zorna::articles
