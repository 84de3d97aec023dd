// The renderer's per-instruction-set kernels behind draw_span and the texel
// row conversions: one table per path, each giving results bit-identical to
// the plain loops.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "platform/renderer3d/span.h"

// AVX2 and AVX-512 kernels are built on x86 with GCC or clang (target
// attributes), and taken only where the processor has them.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define ZORNA_W3D_AVX2 1
#else
#define ZORNA_W3D_AVX2 0
#endif

namespace zorna::w3d {

using SpanKernel = void (*)(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op);
using ExpandKernel = void (*)(const uint8_t* words, int n, uint32_t* out);

struct Kernels {
  SpanKernel replace, replace_masked, blend, blend_masked;
  // The integer kernel of a StepPlan, for unmasked or masked texels. The
  // plain loops have none (they are the reference the others are tested
  // against): theirs is the per-pixel definition.
  SpanKernel (*steps)(const StepPlan& plan, bool masked);
  ExpandKernel expand_a1r5g5b5, expand_r5g6b5;
  // The float kernels of kReplace and kBlend that read the words of format
  // 3 (rgb565) or 2 themselves and convert them in registers; null for the
  // other kinds. A path without them leaves this null, and its rows are
  // converted before they are drawn.
  WordsSpanFn (*from_words)(SpanKind kind, bool masked, bool rgb565) = nullptr;
};

// A vector path's integer kernels by their StepPlan: one loop for each
// number of thresholds, falling or rising, per kind. Path::loop<N, Falling,
// FromDest, Masked> is the path's own loop, compiled for its target.
namespace steps_table {
template <typename Path, bool FromDest, bool Masked, bool Falling, int... N>
constexpr std::array<SpanKernel, sizeof...(N)> loops(std::integer_sequence<int, N...>) {
  return {{&Path::template loop<N, Falling, FromDest, Masked>...}};
}
template <typename Path, bool FromDest, bool Masked, bool Falling>
constexpr std::array<SpanKernel, kMaxSteps + 1> kLoops =
    loops<Path, FromDest, Masked, Falling>(std::make_integer_sequence<int, kMaxSteps + 1>());
template <typename Path, bool FromDest, bool Masked>
SpanKernel loop_of(const StepPlan& plan) {
  return (plan.falling ? kLoops<Path, FromDest, Masked, true> : kLoops<Path, FromDest, Masked, false>)[plan.count];
}
}  // namespace steps_table

template <typename Path>
SpanKernel steps_kernel_of(const StepPlan& plan, bool masked) {
  using steps_table::loop_of;
  if (plan.from_dest) return masked ? loop_of<Path, true, true>(plan) : loop_of<Path, true, false>(plan);
  return masked ? loop_of<Path, false, true>(plan) : loop_of<Path, false, false>(plan);
}

// The plain loops, which the vector kernels also use for their tails.
void portable_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op);
void portable_expand_a1r5g5b5(const uint8_t* words, int n, uint32_t* out);
void portable_expand_r5g6b5(const uint8_t* words, int n, uint32_t* out);

extern const Kernels kPortableKernels;
#if defined(__SSE2__)
extern const Kernels kSse2Kernels;
#endif
#if ZORNA_W3D_AVX2
extern const Kernels kAvx2Kernels;
// The AVX2 table with the float kernels on sixteen pixels and the row
// conversions on thirty-two words.
const Kernels& avx512_kernels();
#endif

// The kernels of the path in use.
const Kernels& kernels();

}  // namespace zorna::w3d
