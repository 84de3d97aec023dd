// One draw call's rows, ready to draw: the texel mapping of a textured
// rectangle and everything its rows are drawn with, kept by value where a
// draw waits in the context's queue.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/renderer3d/span.h"
#include "platform/renderer3d/texels.h"
#include "platform/w3d.h"

namespace zorna {
struct W3D_Texture;
}

namespace zorna::w3d {

// The texel index at coordinate c of a texture side of `size` texels (a
// power of two): floor(c) wrapped into 0..size-1. Exact for any finite c:
// beyond 2^62 c is a multiple of every texture size.
inline uint32_t wrap(double c, uint32_t size) {
  if (!(std::fabs(c) < 0x1p62)) return 0;
  int64_t i = static_cast<int64_t>(c);
  if (double(i) > c) --i;
  return static_cast<uint32_t>(static_cast<uint64_t>(i) & (size - 1));
}

// Linear texel coordinate at pixel centre p along one side:
// t0 + (p + 0.5 - e0) * (t1 - t0) / (e1 - e0).
struct Axis {
  double e0, t0, scale;
  Axis(float edge0, float edge1, float tex0, float tex1)
      : e0(edge0), t0(tex0), scale((double(tex1) - tex0) / (double(edge1) - edge0)) {}
  double at(int p) const { return t0 + (p + 0.5 - e0) * scale; }

  // Where the side maps one texel to one pixel, floor(at(p)) for the n
  // pixels from p0 on is first + 0, 1, 2 ...: true with *first set when
  // that holds. With the edges, texel coordinates and pixels below 2^20 in
  // size, at(p) is t0 + p + 0.5 - e0 within 2^-31 (two roundings in double),
  // so at(p0 + i) is at(p0) + i within 2^-30, and the floors step by one
  // as long as at(p0) keeps 2^-20 away from an integer. Nearer than that,
  // or off this range, each pixel's coordinate is computed on its own.
  bool unit_steps(int p0, int n, int64_t* first) const {
    constexpr double kRange = 0x1p20, kMargin = 0x1p-20;
    if (scale != 1.0 || !(std::fabs(e0) < kRange && std::fabs(t0) < kRange)) return false;
    if (std::abs(int64_t(p0)) + n >= int64_t(kRange)) return false;
    const double c = at(p0), f = std::floor(c);
    if (c - f < kMargin || c - f > 1.0 - kMargin) return false;
    *first = static_cast<int64_t>(f);
    return true;
  }
};

// The texel row of each pixel row from py0 on: stepped by one where the
// side maps one texel to one pixel, else computed for each row.
struct TexelRows {
  Axis down;
  uint32_t height;
  int py0;
  bool stepped;
  int64_t first = 0;
  TexelRows(const Axis& d, uint32_t h, int p0, int n) : down(d), height(h), py0(p0) {
    stepped = down.unit_steps(p0, n, &first);
  }
  uint32_t at(int py) const {
    if (stepped) return static_cast<uint32_t>(static_cast<uint64_t>(first + (py - py0)) & (height - 1));
    return wrap(down.at(py), height);
  }
};

// A draw's rows as each thread that draws some of them sees it: all of it
// is only read, but the destination rows and the slot's gathered texels.
// The pointers are the caller's while the draw is drawn at once, and a
// QueuedDraw's own while it waits.
struct RowDraw {
  const W3D_Texture* tex;
  // The texture's converted copy where the rows read it, else null (the
  // rows then convert from the image): as it was when the draw was made.
  const uint32_t* copy;
  const W3D_Vertex* v;
  const TexelRows* rows;
  const SpanOp* op;
  SpanFn span;
  WordsSpanFn words_span;  // a uniform row drawn straight from the image's
                           // words, or null
  ExpandFn expand;
  const uint32_t* cols;
  uint32_t* scratch;  // gathered texels, scratch_stride apart for each slot
  size_t scratch_stride;
  uint32_t* drow0;  // pixel px0 of row py0
  size_t stride;
  int px0, py0, n;
  bool blend, uniform, contiguous, reads_texels;
  bool whole_rows;  // an opaque picture drawn with one shade from its copy, in place
};

// Rows py0 + [first, end) of a draw (a RowBandFn over a RowDraw).
void draw_rows(const void* draw, int first, int end, int slot);

// How many threads share a draw of rows x width pixels (1 where it does
// not compute enough to pay for it, or the room below cannot be had), with
// room made in the context's gathered scratch for a slot of `width` texels
// each, a cache line apart; *stride is the distance between slots.
int share_rows(W3D_Context* c, bool computes, int rows, int width, size_t* stride);

// A draw waiting in its context's queue, with its own copy of what the
// caller's RowDraw points to. Where the texel columns are consecutive the
// rows read only the first, kept here; else they are in the context's
// queued columns from `columns_at`.
struct QueuedDraw {
  RowDraw d;
  TexelRows rows;
  SpanOp op;
  W3D_Vertex v[4];
  uint32_t first_column = 0;
  size_t columns_at = 0;
  int top = 0, count = 0;  // the target's rows
  bool computes = false;   // worth sharing among threads on its own
};

// Keeps a draw in the queue of a context that is locked, to be drawn with
// the others at W3D_FlushFrame or W3D_WaitIdle, or before anything else
// reads or changes its target or textures: false where the queue cannot
// grow (the caller then draws it at once).
bool queue_draw(W3D_Context* c, const RowDraw& d, const TexelRows& rows, const SpanOp& op, int top, int count,
                bool computes);
// Draws what is queued, in the order it was drawn, and empties the queue.
void draw_queued(W3D_Context* c);

}  // namespace zorna::w3d
