/*
 * Works out by how many pixels an article's text and scroll bar miss each other at the end of
 * their travel, and judges that miss. fit_of scores one length, and best_fit runs it over a range
 * of lengths to find the best score the constants allow. suits compares the two results, so both
 * must come from the same constants.
 */
#include "fit.h"

#include <algorithm>
#include <cmath>

namespace zorna::articles {

int bar_height(int strips) {
  // Three strips give n = 832 / 370 = 2 and a height of 370 / 2 = 185, cut to 176, a multiple of
  // 16. One strip gives n = 0, which must return before the division.
  int n = (256 * strips + 64) / 370;
  if (n <= 0) return 368;
  int height = 370 / n / 16 * 16;
  return std::max(height, 16);
}

Fit fit_of(int strips, int end_line, const ScrollConstants& c) {
  Fit f;
  f.strips = strips;
  f.end_line = end_line;
  f.text_travel = 256 * strips - 864 + 16 * end_line;
  f.bar_travel = 370 - bar_height(strips);
  f.paging = strips > 2;
  const double t = f.bar_travel;
  const double d = f.text_travel;
  const double sv = c.scroll_value;
  f.page_mismatch = d - t * 370.0 / c.page_keys_y;
  f.arrow_mismatch = d - t * 4.0 / c.arrow_keys_y;
  f.drag_mismatch = d - (t * sv + 50.0 - 8.0 * sv);
  f.worst = std::max(std::fabs(f.arrow_mismatch), std::fabs(f.drag_mismatch));
  if (f.paging) f.worst = std::max(f.worst, std::fabs(f.page_mismatch));
  return f;
}

Fit best_fit(const ScrollConstants& c) {
  // Starts from a real candidate; since only a strictly smaller mismatch replaces it, the shortest
  // length wins a tie.
  Fit best = fit_of(2, 0, c);
  for (int strips = 2; strips <= 250; ++strips)
    for (int line = 0; line < 16; ++line) {
      Fit f = fit_of(strips, line, c);
      if (f.worst < best.worst) best = f;
    }
  return best;
}

bool suits(const Fit& fit, const Fit& best) {
  // Half a pixel absorbs the float rounding of the constants.
  return fit.worst <= kLineTolerance || fit.worst <= best.worst + 0.5;
}

}  // namespace zorna::articles
