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
// That float arithmetic is the definition. The float kernels do the same
// 32-bit float operations on every path: the plain loops, SSE2 and AVX2
// (chosen at run time where the processor has it), never fused. Where a
// shade makes each channel a function of one byte (the texel's where the
// destination is not read, the destination's where the colour is 0), the
// span is drawn by integer kernels instead, whose thresholds are taken from
// the definition's own results for every byte value and checked against
// them before they are used (StepPlan); every other shade keeps the float
// kernels.
#pragma once

#include <cstdint>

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

// The most thresholds an integer kernel counts per channel.
constexpr int kMaxSteps = 6;

// A shade whose every channel is a function f of one byte x of its pixel
// (the texel's channel for kReplace, where d * 0 adds nothing; the
// destination's for kBlend with c * a = 0, where t * 0 adds nothing) and f
// rises by 0 or 1 from each x to the next. Then f(x) is the number of
// thresholds x has reached (rising), or x less that number (falling): a
// few byte compares per pixel instead of the float arithmetic.
struct StepPlan {
  bool from_dest = false;  // x is the destination's channel, else the texel's
  bool falling = false;    // f(x) = x - count, else count
  int count = 0;           // thresholds per channel (unused ones are never reached)
  // Per threshold, one byte per channel of a pixel (blue, green, red,
  // alpha from the lowest): theta - 1 XOR 0x80, so that x reaches theta
  // when the signed bytes compare (x XOR 0x80) > it. Alpha's is 0x7F:
  // never reached.
  uint32_t limit[kMaxSteps] = {};
};

struct SpanOp {
  SpanKind kind = SpanKind::kGeneral;
  bool masked = false;  // transparent texels are skipped
  Shade shade;
  float ca[3] = {};  // c * a' for red, green, blue
  float k = 0;       // 1 - a'
  bool integer = false;  // drawn with `steps`
  StepPlan steps;
};

// The kernel for a shade over a texture (has_transparent: whether any of
// its texels is transparent). Integer plans are kept per shade, so a shade
// drawn again costs no new derivation.
SpanOp plan_span(const Shade& shade, bool has_transparent);

// Derives and checks the integer form of an op's shade: true, with *plan
// set, when every channel's thresholds reproduce the definition for all
// 256 values of its byte; false where the shade has no such form (a
// channel rises by more than 1 or by less than 0 somewhere, needs more
// than kMaxSteps thresholds, or the channels disagree on rising and
// falling) or a threshold plan disagrees with the definition anywhere.
bool derive_steps(const SpanOp& op, StepPlan* plan);
// The integer form's result for one byte of a channel (the plain model the
// vector kernels compute, and that derive_steps checks).
uint32_t step_channel(const StepPlan& plan, int channel_shift, uint32_t x);

// dst[i] := shade_pixel(tex[i], dst[i], op.shade) for i < n.
void draw_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op);
// The kernel draw_span takes for op on the path in use, for a caller that
// draws many spans of one op; null for kNone.
using SpanFn = void (*)(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op);
SpanFn span_kernel(const SpanOp& op);
// The kernel that draws a span straight from n texel words of format 2
// (A1R5G5B5) or 3 (R5G6B5), as span_kernel does from the words' converted
// texels, on a path that converts them in registers; null where the path
// in use has none for op (the caller converts the row, then draws it).
using WordsSpanFn = void (*)(uint32_t* dst, const uint8_t* words, int n, const SpanOp& op);
WordsSpanFn words_span_kernel(const SpanOp& op, uint32_t format);

// The instruction sets the kernels come in. The widest one the build and
// the processor have is taken unless a test or benchmark picks another.
enum class SpanPath { kPortable, kSse2, kAvx2, kAvx512 };
bool span_path_available(SpanPath path);
SpanPath span_path();
// Makes draw_span and the texel row conversions take `path`; false, and no
// change, where it is not available.
bool use_span_path(SpanPath path);

}  // namespace zorna::w3d
