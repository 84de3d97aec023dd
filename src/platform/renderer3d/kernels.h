// The renderer's per-instruction-set kernels behind draw_span and the texel
// row conversions: one table per path, each giving results bit-identical to
// the plain loops.
#pragma once

#include <cstdint>

#include "platform/renderer3d/span.h"

// AVX2 kernels are built on x86 with GCC or clang (target attributes), and
// taken only where the processor has AVX2.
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
};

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
#endif

// The kernels of the path in use.
const Kernels& kernels();

}  // namespace zorna::w3d
