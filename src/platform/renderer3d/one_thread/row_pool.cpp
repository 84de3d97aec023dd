// Where the build has no threads (the browser), every draw's rows are drawn
// on the calling thread.
#include "platform/renderer3d/rows.h"

namespace zorna::w3d {

int row_parts(int, int) { return 1; }

void draw_row_bands(int, int rows, int, RowBandFn fn, const void* draw) {
  if (rows > 0) fn(draw, 0, rows, 0);
}

void set_row_sharing(const RowSharing&) {}

int row_threads() { return 1; }

}  // namespace zorna::w3d
