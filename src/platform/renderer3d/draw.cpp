// Drawing a textured rectangle: clipping, the texel mapping and the choice
// between the constant-shade span kernels and per-pixel Gouraud shading.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/graphics.h"
#include "platform/memory.h"
#include "platform/renderer3d/objects.h"
#include "platform/renderer3d/row_draw.h"
#include "platform/renderer3d/rows.h"
#include "platform/renderer3d/span.h"

namespace zorna {
namespace {

using w3d::Axis;
using w3d::RowDraw;
using w3d::TexelRows;
using w3d::wrap;

// Pixel bounds [x0, x1) x [y0, y1) of the draw area.
struct Bounds {
  int64_t x0, y0, x1, y1;
  void intersect(const W3D_Scissor& r) {
    x0 = std::max<int64_t>(x0, r.left);
    y0 = std::max<int64_t>(y0, r.top);
    x1 = std::min<int64_t>(x1, int64_t(r.left) + r.width);
    y1 = std::min<int64_t>(y1, int64_t(r.top) + r.height);
  }
};

// First and one-past-last pixel whose centre p + 0.5 lies in [lo, hi),
// limited to [b0, b1).
void pixel_range(double lo, double hi, int64_t b0, int64_t b1, int* first, int* end) {
  double f = std::clamp(std::ceil(lo - 0.5), double(b0), double(b1));
  double e = std::clamp(std::ceil(hi - 0.5), double(b0), double(b1));
  *first = static_cast<int>(f);
  *end = std::max(*first, static_cast<int>(e));
}

bool finite(const W3D_Vertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}

bool same_colour(const W3D_Color& a, const W3D_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// One colour channel of the strip's two triangles (TL, TR, BL) and
// (TR, BL, BR), interpolated linearly inside each at the fractions s across
// and t down the rectangle.
float mix(float tl, float tr, float bl, float br, double s, double t) {
  if (s + t <= 1.0) return static_cast<float>(tl + s * (double(tr) - tl) + t * (double(bl) - tl));
  return static_cast<float>(br + (1.0 - s) * (double(bl) - br) + (1.0 - t) * (double(tr) - br));
}

w3d::Shade gouraud(const W3D_Vertex* v, double s, double t, bool blend) {
  const auto channel = [&](float W3D_Color::*ch) {
    return mix(v[0].color.*ch, v[1].color.*ch, v[2].color.*ch, v[3].color.*ch, s, t);
  };
  return {channel(&W3D_Color::r), channel(&W3D_Color::g), channel(&W3D_Color::b), channel(&W3D_Color::a), blend};
}

// The texel column of each of the n pixels from px0; true when they are
// consecutive, so that a texel row can be read in place.
bool texel_columns(const Axis& across, int px0, int n, uint32_t width, uint32_t* cols) {
  int64_t first = 0;
  if (across.unit_steps(px0, n, &first)) {
    const uint32_t start = static_cast<uint32_t>(static_cast<uint64_t>(first) & (width - 1));
    for (int i = 0; i < n; ++i) cols[i] = (start + uint32_t(i)) & (width - 1);
    return start + uint32_t(n) <= width;
  }
  bool contiguous = true;
  for (int i = 0; i < n; ++i) {
    cols[i] = wrap(across.at(px0 + i), width);
    contiguous = contiguous && cols[i] == cols[0] + uint32_t(i);
  }
  return contiguous;
}

// Format 3's converted copy: its memory is asked for at each draw until it
// is had (none when memory is short: the texture is then drawn from its
// image), its texels converted at the first draw that reads them.
void copy_on_draw(W3D_Texture& tex, bool reads_texels) {
  if (tex.format != W3D_R5G6B5) return;
  if (!tex.texels) {
    tex.texels.reset(static_cast<uint32_t*>(mem_alloc_lines(sizeof(uint32_t) * size_t(tex.width) * tex.height)));
    tex.texels_converted = false;
  }
  if (tex.texels && reads_texels && !tex.texels_converted) {
    w3d::expand_words(tex.format, tex.image, int(tex.width * tex.height), tex.texels.get());
    tex.texels_converted = true;
  }
}

// The texels under pixels [first, end) of a row, indexed from the span's
// first pixel: the converted copy in place when the columns are
// consecutive, else collected into `out` (converted from the image for a
// texture without a copy, `copy` null).
const uint32_t* row_texels(const W3D_Texture& tex, const uint32_t* copy, w3d::ExpandFn expand, const uint32_t* cols,
                           uint32_t* out, uint32_t row, bool contiguous, int first, int end) {
  if (copy) {
    const uint32_t* texels = copy + size_t(row) * tex.width;
    if (contiguous) return texels + cols[0];
    for (int i = first; i < end; ++i) out[i] = texels[cols[i]];
    return out;
  }
  const uint8_t* words = tex.image + 2 * size_t(row) * tex.width;
  if (contiguous) {
    expand(words + 2 * (size_t(cols[0]) + size_t(first)), end - first, out + first);
  } else {
    for (int i = first; i < end; ++i) out[i] = w3d::texel_of(*tex.tables, words + 2 * size_t(cols[i]));
  }
  return out;
}

}  // namespace

namespace w3d {

void draw_rows(const void* draw, int first, int end, int slot) {
  const RowDraw& d = *static_cast<const RowDraw*>(draw);
  const W3D_Texture& tex = *d.tex;
  const int n = d.n;
  if (d.whole_rows) {
    for (int r = first; r < end; ++r) {
      const uint32_t* src = d.copy ? d.copy + size_t(d.rows->at(d.py0 + r)) * tex.width + d.cols[0] : nullptr;
      d.span(d.drow0 + size_t(r) * d.stride, src, n, *d.op);
    }
    return;
  }
  uint32_t* const gathered = d.scratch + size_t(slot) * d.scratch_stride;
  for (int r = first; r < end; ++r) {
    const int py = d.py0 + r;
    const uint32_t trow_index = d.rows->at(py);
    uint32_t* drow = d.drow0 + size_t(r) * d.stride;
    // With blending on only the row's opaque extent can change anything.
    int from = 0, to = n;
    if (d.blend) {
      const W3D_Texture::Extent e = tex.extents[trow_index];
      if (e.first == e.end) continue;
      if (d.contiguous) {
        from = std::clamp(int(e.first) - int(d.cols[0]), 0, n);
        to = std::clamp(int(e.end) - int(d.cols[0]), from, n);
      }
    }
    if (d.words_span) {
      const uint8_t* words = tex.image + 2 * (size_t(trow_index) * tex.width + d.cols[0] + size_t(from));
      d.words_span(drow + from, words, to - from, *d.op);
      continue;
    }
    const uint32_t* src = d.reads_texels
                              ? row_texels(tex, d.copy, d.expand, d.cols, gathered, trow_index, d.contiguous, from, to)
                              : nullptr;
    if (d.uniform) {
      if (d.span) d.span(drow + from, src ? src + from : nullptr, to - from, *d.op);
      continue;
    }
    const W3D_Vertex* v = d.v;
    const W3D_Vertex& tl = v[0];
    const W3D_Vertex& br = v[3];
    const double t = (py + 0.5 - tl.y) / (double(br.y) - tl.y);
    for (int i = from; i < to; ++i) {
      const double s = (d.px0 + i + 0.5 - tl.x) / (double(br.x) - tl.x);
      drow[i] = w3d::shade_pixel(src[i], drow[i], gouraud(v, s, t, d.blend));
    }
  }
}

int share_rows(W3D_Context* c, bool computes, int rows, int width, size_t* stride) {
  *stride = 0;
  const int parts = computes ? row_parts(rows, width) : 1;
  if (parts <= 1) return 1;
  const size_t slot = (size_t(width) + 15) & ~size_t(15);
  const size_t need = slot * size_t(parts - 1) + size_t(width);
  if (c->gathered.size() < need) {
    try {
      c->gathered.resize(need);
    } catch (const std::bad_alloc&) {
      return 1;
    }
  }
  *stride = slot;
  return parts;
}

}  // namespace w3d

void W3D_Texture::FreeCopy::operator()(uint32_t* p) const { mem_free_lines(p); }

uint32_t W3D_DrawTriStrip(W3D_Context* c, W3D_Triangles* strip) {
  if (!c || !strip || strip->vertexcount != 4 || !strip->v || !strip->tex) return W3D_ILLEGALINPUT;
  if (!w3d::valid_target(c->target, c->yoffset)) return W3D_ILLEGALBITMAP;
  const W3D_Vertex* v = strip->v;
  const W3D_Vertex& tl = v[0];
  const W3D_Vertex& br = v[3];
  if (!finite(tl) || !finite(br)) return W3D_ILLEGALINPUT;
  W3D_Texture& tex = *strip->tex;
  BitMap& bm = *c->target;

  Bounds clip{0, 0, bm.width, bm.height - c->yoffset};
  if (c->states & W3D_SCISSOR) clip.intersect(c->scissor);
  if (tl.x == br.x || tl.y == br.y) return W3D_SUCCESS;
  int px0, px1, py0, py1;
  pixel_range(std::min(tl.x, br.x), std::max(tl.x, br.x), clip.x0, clip.x1, &px0, &px1);
  pixel_range(std::min(tl.y, br.y), std::max(tl.y, br.y), clip.y0, clip.y1, &py0, &py1);
  const int n = px1 - px0;
  if (n <= 0 || py1 <= py0) return W3D_SUCCESS;

  if (!w3d::fit_scratch(c, n)) return W3D_NOMEMORY;
  const Axis across(tl.x, br.x, tl.u, br.u);
  const Axis down(tl.y, br.y, tl.v, br.v);
  uint32_t* cols = c->columns.data();
  const bool contiguous = texel_columns(across, px0, n, tex.width, cols);

  const bool blend = (c->states & W3D_BLENDING) != 0;
  const bool uniform =
      same_colour(v[0].color, v[1].color) && same_colour(v[0].color, v[2].color) && same_colour(v[0].color, v[3].color);
  const w3d::SpanOp op = w3d::plan_span({tl.color.r, tl.color.g, tl.color.b, tl.color.a, blend}, tex.has_transparent);
  if (uniform && op.kind == w3d::SpanKind::kNone) return W3D_SUCCESS;
  // At colour 0 over opaque texels the result is the destination's alone.
  const bool reads_texels = !(uniform && op.integer && op.steps.from_dest && !op.masked);
  copy_on_draw(tex, reads_texels);
  if (blend) w3d::find_extents(tex);
  const w3d::SpanFn span = w3d::span_kernel(op);
  const w3d::ExpandFn expand = w3d::expand_kernel(tex.format);

  const int count = py1 - py0;
  const TexelRows rows(down, tex.height, py0, count);
  // An opaque picture drawn with one shade, one texel a pixel down and in
  // place across, from its copy: whole rows, nothing to look up per row.
  const bool whole_rows =
      uniform && contiguous && rows.stepped && !tex.has_transparent && (tex.texels || !reads_texels);
  if (whole_rows && !span) return W3D_SUCCESS;
  // A row read in place from the image is converted in registers where the
  // path can, instead of into the gathered row first.
  const w3d::WordsSpanFn words_span =
      uniform && span && reads_texels && contiguous && !tex.texels ? w3d::words_span_kernel(op, tex.format) : nullptr;
  const size_t stride = static_cast<size_t>(bm.width);
  RowDraw d{.tex = &tex,
            .copy = reads_texels ? tex.texels.get() : nullptr,
            .v = v,
            .rows = &rows,
            .op = &op,
            .span = span,
            .words_span = words_span,
            .expand = expand,
            .cols = cols,
            .scratch = c->gathered.data(),
            .scratch_stride = 0,
            .drow0 = bm.pixels.data() + size_t(py0 + c->yoffset) * stride + px0,
            .stride = stride,
            .px0 = px0,
            .py0 = py0,
            .n = n,
            .blend = blend,
            .uniform = uniform,
            .contiguous = contiguous,
            .reads_texels = reads_texels,
            .whole_rows = whole_rows};
  // A large draw's rows are shared among threads, each drawing whole rows
  // exactly as one thread would. Only where the kernel computes more than
  // it moves (the float kernels below AVX-512, per-pixel shading): the
  // integer kernels and the sixteen-pixel float kernels run near the speed
  // of a copy, and a worker pays more to fetch rows that the calling
  // thread's cache holds than it saves.
  const bool near_copy = op.integer || w3d::span_path() == w3d::SpanPath::kAvx512;
  const bool computes = !uniform || !near_copy;
  const int top = py0 + c->yoffset;
  // In a locked context the draw waits for the others of its frame (with
  // a texture of its own: freeing a texture draws its owner's queue).
  if (c->locked && tex.owner == c && w3d::queue_draw(c, d, rows, op, top, count, computes)) return W3D_SUCCESS;
  w3d::draw_queued(c);
  const int parts = w3d::share_rows(c, computes, count, n, &d.scratch_stride);
  d.scratch = c->gathered.data();  // where the queue's draws or the slots left it
  w3d::draw_row_bands(top, count, parts, w3d::draw_rows, &d);
  return W3D_SUCCESS;
}

}  // namespace zorna
