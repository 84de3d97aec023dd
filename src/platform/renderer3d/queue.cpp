// The draws of a frame, queued from W3D_LockHardware on and drawn together
// at W3D_FlushFrame or W3D_WaitIdle (as a display's drawing is finished
// only there), or before anything else reads or changes the target or a
// texture the queue draws from.
//
// Drawn together, a frame's draws share one handing over of bands among
// the threads instead of one each, and each thread draws every draw over
// its own bands one after the other, band by band, while those rows are in
// its cache: the backdrop and the text over it no longer pass the same
// rows from core to core. Each band is drawn by one thread, draw after
// draw in the order they were made, and each draw's rows exactly as on
// their own, so every frame is the same however it is drawn.
#include <algorithm>
#include <climits>
#include <new>

#include "platform/renderer3d/objects.h"
#include "platform/renderer3d/row_draw.h"
#include "platform/renderer3d/rows.h"

namespace zorna::w3d {
namespace {

// The queue's rows [top + first, top + end) of the target: of each draw in
// turn, those it covers.
struct Batch {
  const std::vector<QueuedDraw>* draws;
  int top;
};

void draw_batch(const void* batch, int first, int end, int slot) {
  const Batch& b = *static_cast<const Batch*>(batch);
  for (const QueuedDraw& q : *b.draws) {
    const int from = std::max(b.top + first, q.top), to = std::min(b.top + end, q.top + q.count);
    if (from < to) draw_rows(&q.d, from - q.top, to - q.top, slot);
  }
}

}  // namespace

bool queue_draw(W3D_Context* c, const RowDraw& d, const TexelRows& rows, const SpanOp& op, int top, int count,
                bool computes) {
  const bool all_columns = !d.contiguous;
  try {
    if (c->queued.size() == c->queued.capacity()) c->queued.reserve(std::max<size_t>(16, 2 * c->queued.size()));
    if (all_columns) c->queued_columns.reserve(c->queued_columns.size() + size_t(d.n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  c->queued.push_back(QueuedDraw{.d = d,
                                 .rows = rows,
                                 .op = op,
                                 .v = {d.v[0], d.v[1], d.v[2], d.v[3]},
                                 .first_column = d.cols[0],
                                 .columns_at = c->queued_columns.size(),
                                 .top = top,
                                 .count = count,
                                 .computes = computes});
  if (all_columns) c->queued_columns.insert(c->queued_columns.end(), d.cols, d.cols + d.n);
  return true;
}

void draw_queued(W3D_Context* c) {
  std::vector<QueuedDraw>& queued = c->queued;
  if (queued.empty()) return;
  int top = INT_MAX, bottom = INT_MIN, widest = 0;
  bool computes = false;
  for (const QueuedDraw& q : queued) {
    top = std::min(top, q.top);
    bottom = std::max(bottom, q.top + q.count);
    widest = std::max(widest, q.d.n);
    computes = computes || q.computes;
  }
  // Shared where one of the draws would be on its own.
  size_t stride = 0;
  const int parts = share_rows(c, computes, bottom - top, widest, &stride);
  // The pointers of each draw to its own copies, fixed now that the queue
  // no longer moves.
  for (QueuedDraw& q : queued) {
    q.d.v = q.v;
    q.d.rows = &q.rows;
    q.d.op = &q.op;
    q.d.cols = q.d.contiguous ? &q.first_column : c->queued_columns.data() + q.columns_at;
    q.d.scratch = c->gathered.data();
    q.d.scratch_stride = stride;
  }
  const Batch batch{&queued, top};
  draw_row_bands(top, bottom - top, parts, draw_batch, &batch);
  // Between frames the queue holds no memory: a frame's few kilobytes are
  // taken again at its first draw, 20 ms later.
  std::vector<QueuedDraw>().swap(queued);
  std::vector<uint32_t>().swap(c->queued_columns);
}

}  // namespace zorna::w3d
