// The pixel result of the renderer and the kernels that apply it to runs of
// pixels.
//
// For one texel t (0xAARRGGBB, alpha 0xFF or 0) over one destination pixel
// d (0x00RRGGBB), with vertex colour c (per channel) and vertex alpha a, each
// channel is, in 32-bit float and in this order:
//
//   o = t * (c * a') + d * (1 - a')
//   result = o clamped to 0..255, rounded to nearest (ties to even)
//
// where a' = a for an opaque texel. With blending on, a transparent texel
// leaves the destination as it is; with blending off a' = 1 for every texel.
// The kernels give bit-identical results to shade_pixel on every path: the
// plain loops, SSE2 and AVX2 (chosen at run time where the processor has
// it) do the same 32-bit float operations, never fused.
#pragma once

#include <cstdint>

#include "platform/renderer3d/texels.h"

namespace zorna::w3d {

struct Shade {
  float r = 0, g = 0, b = 0, a = 0;
  bool blend = true;
};

// The reference definition, for any colour and alpha.
uint32_t shade_pixel(uint32_t texel, uint32_t dst, const Shade& shade);

// How a run of pixels with one shade is drawn.
enum class SpanKind {
  kNone,     // nothing changes (blending at alpha 0)
  kReplace,  // result = t * c (alpha 1 or blending off)
  kBlend,    // the full formula
  kGeneral,  // colour or alpha outside 0..1: shade_pixel per pixel
};

struct SpanOp {
  SpanKind kind = SpanKind::kGeneral;
  bool masked = false;  // transparent texels are skipped
  Shade shade;
  float ca[3] = {};  // c * a' for red, green, blue
  float k = 0;       // 1 - a'
};

// The kernel for a shade over a texture (has_transparent: whether any of
// its texels is transparent).
SpanOp plan_span(const Shade& shade, bool has_transparent);

// dst[i] := shade_pixel(tex[i], dst[i], op.shade) for i < n.
void draw_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op);

// The instruction sets the kernels come in. The widest one the build and
// the processor have is taken unless a test or benchmark picks another.
enum class SpanPath { kPortable, kSse2, kAvx2 };
bool span_path_available(SpanPath path);
SpanPath span_path();
// Makes draw_span and the texel row conversions take `path`; false, and no
// change, where it is not available.
bool use_span_path(SpanPath path);

}  // namespace zorna::w3d
