// The SSE2 kernels: the same float operations as shade_pixel, four pixels
// at a time, the integer kernels of the shades that have one, and the row
// conversions eight words at a time. The browser build compiles these too,
// as WebAssembly SIMD.
#include "platform/renderer3d/kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <array>
#include <utility>

namespace zorna::w3d {
namespace {

// The kernels take the channels in place, masked but not shifted (red as
// r * 2^16, green as g * 2^8) and scale the factors by 2^-16 and 2^-8 to
// match. Scaling by a power of two is exact, so each product is the same
// float as in shade_pixel. With colour and alpha in 0..1 every o lies in
// 0..255.00003: the clamps change nothing and cvtps2dq rounds to nearest
// even as shade_pixel does. WebAssembly has no rounding conversion (it
// emulates cvtps2dq lane by lane): there adding 2^23 rounds the same way,
// and the integer is the low bits of the sum.
struct Channels {
  __m128 r, g, b;
};

Channels factors(float r, float g, float b) {
  return {_mm_set1_ps(r * 0x1p-16f), _mm_set1_ps(g * 0x1p-8f), _mm_set1_ps(b)};
}

// Each channel of four pixels times its factor.
Channels scaled(__m128i p, const Channels& f) {
  const __m128i mr = _mm_set1_epi32(0xFF0000), mg = _mm_set1_epi32(0xFF00), mb = _mm_set1_epi32(0xFF);
  return {_mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(p, mr)), f.r),
          _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(p, mg)), f.g),
          _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(p, mb)), f.b)};
}

__m128i round_to_int(__m128 o) {
#if defined(__wasm_simd128__)
  const __m128 magic = _mm_set1_ps(0x1p23f);
  return _mm_sub_epi32(_mm_castps_si128(_mm_add_ps(o, magic)), _mm_castps_si128(magic));
#else
  return _mm_cvtps_epi32(o);
#endif
}

__m128i pack(const Channels& o) {
  const __m128i qr = _mm_slli_epi32(round_to_int(o.r), 16);
  const __m128i qg = _mm_slli_epi32(round_to_int(o.g), 8);
  return _mm_or_si128(_mm_or_si128(qr, qg), round_to_int(o.b));
}

__m128i load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
void store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// Keeps the destination where the texel is transparent (alpha bit 31 clear).
__m128i select_opaque(__m128i t, __m128i out, __m128i d) {
  const __m128i m = _mm_srai_epi32(t, 31);
  return _mm_or_si128(_mm_and_si128(m, out), _mm_andnot_si128(m, d));
}

// Runs block(t, d), the new value of four destination pixels from their
// texels and themselves, over a span. Each result depends only on its own
// texel and the destination as it was, so a span that does not end on a
// block ends with the last four pixels again, loaded before any was
// written: the pixels drawn twice get the same values. Spans of fewer than
// four pixels go to the plain loop `tail`.
template <bool NeedTex, bool NeedDst, class Block>
inline void each_block(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op, SpanKernel tail,
                       const Block& block) {
  if (n < 4) {
    tail(dst, tex, n, op);
    return;
  }
  const __m128i t_last = NeedTex ? load(tex + n - 4) : __m128i{};
  const __m128i d_last = NeedDst ? load(dst + n - 4) : __m128i{};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i t = NeedTex ? load(tex + i) : __m128i{};
    const __m128i d = NeedDst ? load(dst + i) : __m128i{};
    store(dst + i, block(t, d));
  }
  if (i < n) store(dst + n - 4, block(t_last, d_last));
}

// o = t * c. Masked kernels select without branching: transparent and
// opaque texels alternate too often for a branch to be predicted.
template <bool Masked>
struct ReplaceBlock {
  Channels ca;
  __m128i operator()(__m128i t, __m128i d) const {
    const __m128i out = pack(scaled(t, ca));
    return Masked ? select_opaque(t, out, d) : out;
  }
};

// o = t * (c * a) + d * (1 - a).
template <bool Masked>
struct BlendBlock {
  Channels ca, k;
  __m128i operator()(__m128i t, __m128i d) const {
    const Channels s = scaled(t, ca), e = scaled(d, k);
    const __m128i out = pack({_mm_add_ps(s.r, e.r), _mm_add_ps(s.g, e.g), _mm_add_ps(s.b, e.b)});
    return Masked ? select_opaque(t, out, d) : out;
  }
};

template <bool Masked>
void replace_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  each_block<true, Masked>(dst, tex, n, op, portable_span, ReplaceBlock<Masked>{factors(op.ca[0], op.ca[1], op.ca[2])});
}

template <bool Masked>
void blend_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  each_block<true, true>(dst, tex, n, op, portable_span,
                         BlendBlock<Masked>{factors(op.ca[0], op.ca[1], op.ca[2]), factors(op.k, op.k, op.k)});
}

// The integer kernels of a StepPlan: each channel byte x of four pixels
// counts the thresholds it has reached, one signed byte compare each
// (x XOR 0x80 against theta - 1 XOR 0x80), sixteen channels at a time.
template <int N, bool Falling, bool FromDest, bool Masked>
struct StepsBlock {
  __m128i limit[N > 0 ? N : 1];
  explicit StepsBlock(const StepPlan& plan) {
    for (int j = 0; j < N; ++j) limit[j] = _mm_set1_epi32(static_cast<int>(plan.limit[j]));
  }
  __m128i operator()(__m128i t, __m128i d) const {
    const __m128i x = FromDest ? d : t;
    const __m128i biased = _mm_xor_si128(x, _mm_set1_epi8(static_cast<char>(0x80)));
    __m128i out = Falling ? x : _mm_setzero_si128();
    for (int j = 0; j < N; ++j) {
      const __m128i reached = _mm_cmpgt_epi8(biased, limit[j]);  // -1 where reached
      out = Falling ? _mm_add_epi8(out, reached) : _mm_sub_epi8(out, reached);
    }
    if (Falling) out = _mm_and_si128(out, _mm_set1_epi32(0xFFFFFF));
    return Masked ? select_opaque(t, out, d) : out;
  }
};

// The integer kernels' loops, one for each number of thresholds. Without a
// mask the destination's kernel has no texels to read.
struct Steps {
  template <int N, bool Falling, bool FromDest, bool Masked>
  static void loop(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
    each_block<!FromDest || Masked, FromDest || Masked>(dst, tex, n, op, kPortableKernels.steps(op.steps, Masked),
                                                       StepsBlock<N, Falling, FromDest, Masked>(op.steps));
  }
};

SpanKernel steps_kernel(const StepPlan& plan, bool masked) { return steps_kernel_of<Steps>(plan, masked); }

// Eight big-endian words in 16-bit lanes, byte-swapped. A 5-bit v widens
// to (v * 33) >> 2 = v << 3 | v >> 2, a 6-bit one to (v * 65) >> 4.
__m128i words_at(const uint8_t* p) {
  const __m128i w = load(p);
  return _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8));
}
__m128i widen5(__m128i v) { return _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(v, _mm_set1_epi16(31)), _mm_set1_epi16(33)), 2); }
__m128i widen6(__m128i v) { return _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(v, _mm_set1_epi16(63)), _mm_set1_epi16(65)), 4); }

// Eight texels of A1R5G5B5 (or R5G6B5) words, from their alpha-red and
// green-blue halves.
template <bool Rgb565>
void expand_eight(__m128i w, uint32_t* out) {
  const __m128i high = _mm_set1_epi16(static_cast<int16_t>(0xFF00));
  const __m128i ar = Rgb565 ? _mm_or_si128(high, widen5(_mm_srli_epi16(w, 11)))
                            : _mm_or_si128(_mm_and_si128(_mm_srai_epi16(w, 15), high), widen5(_mm_srli_epi16(w, 10)));
  const __m128i g = _mm_srli_epi16(w, 5);
  const __m128i gb = _mm_or_si128(_mm_slli_epi16(Rgb565 ? widen6(g) : widen5(g), 8), widen5(w));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(gb, ar));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(gb, ar));
}

template <bool Rgb565>
void expand(const uint8_t* words, int n, uint32_t* out) {
  int i = 0;
  for (; i + 8 <= n; i += 8) expand_eight<Rgb565>(words_at(words + 2 * i), out + i);
  (Rgb565 ? portable_expand_r5g6b5 : portable_expand_a1r5g5b5)(words + 2 * i, n - i, out + i);
}

}  // namespace

const Kernels kSse2Kernels = {replace_span<false>,
                              replace_span<true>,
                              blend_span<false>,
                              blend_span<true>,
                              steps_kernel,
                              expand<false>,
                              expand<true>};

}  // namespace zorna::w3d

#endif
