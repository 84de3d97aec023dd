// Drawing a draw call's rows on more than one thread. The rows are cut into
// bands of whole rows, and each band is drawn exactly once, by the calling
// thread or by one of a few workers, with the same code and the same
// arithmetic as on one thread: no pixel depends on which thread drew it or
// on how the rows were cut, so every frame is the same on any number of
// threads. Small draws stay on the calling thread, where handing bands out
// would cost more than it gives.
//
// The native build draws on a pool of worker threads (threads/), started
// at the first draw large enough to share and ended at exit; the browser's
// build has no threads and draws every row on the calling thread
// (one_thread/).
#pragma once

namespace zorna::w3d {

// The most threads, the calling one included, that draw one call's rows.
constexpr int kMaxRowThreads = 4;

// Draws rows [first, end) of a draw (counted from its first row), using the
// scratch of `slot` (0 <= slot < the parts the rows were shared among).
using RowBandFn = void (*)(const void* draw, int first, int end, int slot);

// How many threads share a draw of `rows` rows of `width` pixels: 1 where
// the draw is too small to pay for sharing or there are no workers.
int row_parts(int rows, int width);

// Draws the rows of a draw, rows [top, top + rows) of its target, among
// `parts` threads (as row_parts gave), the calling thread one of them, and
// returns when every row is drawn. The target's rows are dealt out in
// bands by their place on it, the same band to the same thread in every
// draw, so that a row's pixels stay in the cache of the thread that drew
// them last.
void draw_row_bands(int top, int rows, int parts, RowBandFn fn, const void* draw);

// How draws are shared, for tests and benchmarks. threads: the most threads
// a draw is shared among (1: every draw on the calling thread; 0: as many
// as the machine's cores give, at most kMaxRowThreads). min_pixels: the
// smallest draw that is shared (0: the measured break-even). band_rows: the
// rows of a band (0: the measured one).
struct RowSharing {
  int threads = 0;
  long min_pixels = 0;
  int band_rows = 0;
};
void set_row_sharing(const RowSharing& sharing);
// The most threads a draw is shared among as set now (1 where there are no
// workers).
int row_threads();

}  // namespace zorna::w3d
