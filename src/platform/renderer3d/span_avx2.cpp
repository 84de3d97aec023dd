// The AVX2 kernels, taken at run time where the processor has AVX2: the
// SSE2 kernels' float operations on eight pixels at a time (no fused
// multiply-add: the target is AVX2 alone and contraction is off), their
// integer kernels on eight pixels, and the row conversions sixteen words
// at a time.
#include "platform/renderer3d/kernels.h"

#if ZORNA_W3D_AVX2
#include <immintrin.h>

#include <array>
#include <utility>

#define ZORNA_AVX2 __attribute__((target("avx2")))

namespace zorna::w3d {
namespace {

// Channels in place, factors scaled by 2^-16 and 2^-8 (see the SSE2
// kernels: the products are those of shade_pixel).
struct Channels {
  __m256 r, g, b;
};

ZORNA_AVX2 Channels factors(float r, float g, float b) {
  return {_mm256_set1_ps(r * 0x1p-16f), _mm256_set1_ps(g * 0x1p-8f), _mm256_set1_ps(b)};
}

ZORNA_AVX2 Channels scaled(__m256i p, const Channels& f) {
  const __m256i mr = _mm256_set1_epi32(0xFF0000), mg = _mm256_set1_epi32(0xFF00), mb = _mm256_set1_epi32(0xFF);
  return {_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(p, mr)), f.r),
          _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(p, mg)), f.g),
          _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(p, mb)), f.b)};
}

ZORNA_AVX2 __m256i pack(const Channels& o) {
  const __m256i qr = _mm256_slli_epi32(_mm256_cvtps_epi32(o.r), 16);
  const __m256i qg = _mm256_slli_epi32(_mm256_cvtps_epi32(o.g), 8);
  return _mm256_or_si256(_mm256_or_si256(qr, qg), _mm256_cvtps_epi32(o.b));
}

ZORNA_AVX2 __m256i load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
ZORNA_AVX2 void store(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }

// Keeps the destination where the texel is transparent (alpha bit 31 clear).
ZORNA_AVX2 __m256i select_opaque(__m256i t, __m256i out, __m256i d) {
  return _mm256_blendv_epi8(d, out, _mm256_srai_epi32(t, 31));
}

// The last few words of a row conversion go to the SSE2 kernel (eight at a
// time, then the plain loop).
#if defined(__SSE2__)
const Kernels& kTails = kSse2Kernels;
#else
const Kernels& kTails = kPortableKernels;
#endif

// Runs block(t, d), the new value of eight destination pixels from their
// texels and themselves, over a span; the last one to seven pixels go
// through masked loads and stores, which neither read nor write past the
// span (the lanes beyond it compute on zeros and are dropped).
template <bool NeedTex, bool NeedDst, class Block>
ZORNA_AVX2 inline void each_block(uint32_t* dst, const uint32_t* tex, int n, const Block& block) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i t = NeedTex ? load(tex + i) : _mm256_setzero_si256();
    const __m256i d = NeedDst ? load(dst + i) : _mm256_setzero_si256();
    store(dst + i, block(t, d));
  }
  if (i == n) return;
  const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256i t = NeedTex ? _mm256_maskload_epi32(reinterpret_cast<const int*>(tex + i), lanes) : _mm256_setzero_si256();
  const __m256i d = NeedDst ? _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), lanes) : _mm256_setzero_si256();
  _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), lanes, block(t, d));
}

// o = t * c; masked kernels select without branching: transparent and
// opaque texels alternate too often for a branch to be predicted.
template <bool Masked>
struct ReplaceBlock {
  Channels ca;
  ZORNA_AVX2 __m256i operator()(__m256i t, __m256i d) const {
    const __m256i out = pack(scaled(t, ca));
    return Masked ? select_opaque(t, out, d) : out;
  }
};

// o = t * (c * a) + d * (1 - a).
template <bool Masked>
struct BlendBlock {
  Channels ca, k;
  ZORNA_AVX2 __m256i operator()(__m256i t, __m256i d) const {
    const Channels s = scaled(t, ca), e = scaled(d, k);
    const __m256i out = pack({_mm256_add_ps(s.r, e.r), _mm256_add_ps(s.g, e.g), _mm256_add_ps(s.b, e.b)});
    return Masked ? select_opaque(t, out, d) : out;
  }
};

template <bool Masked>
ZORNA_AVX2 void replace_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  each_block<true, Masked>(dst, tex, n, ReplaceBlock<Masked>{factors(op.ca[0], op.ca[1], op.ca[2])});
}

template <bool Masked>
ZORNA_AVX2 void blend_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  each_block<true, true>(dst, tex, n,
                         BlendBlock<Masked>{factors(op.ca[0], op.ca[1], op.ca[2]), factors(op.k, op.k, op.k)});
}

// The integer kernels of a StepPlan on eight pixels at a time (see the
// SSE2 kernels).
template <int N, bool Falling, bool FromDest, bool Masked>
struct StepsBlock {
  __m256i limit[N > 0 ? N : 1];
  ZORNA_AVX2 explicit StepsBlock(const StepPlan& plan) {
    for (int j = 0; j < N; ++j) limit[j] = _mm256_set1_epi32(static_cast<int>(plan.limit[j]));
  }
  ZORNA_AVX2 __m256i operator()(__m256i t, __m256i d) const {
    const __m256i x = FromDest ? d : t;
    const __m256i biased = _mm256_xor_si256(x, _mm256_set1_epi8(static_cast<char>(0x80)));
    __m256i out = Falling ? x : _mm256_setzero_si256();
    for (int j = 0; j < N; ++j) {
      const __m256i reached = _mm256_cmpgt_epi8(biased, limit[j]);  // -1 where reached
      out = Falling ? _mm256_add_epi8(out, reached) : _mm256_sub_epi8(out, reached);
    }
    if (Falling) out = _mm256_and_si256(out, _mm256_set1_epi32(0xFFFFFF));
    return Masked ? select_opaque(t, out, d) : out;
  }
};

// The integer kernels' loops, one for each number of thresholds.
struct Steps {
  template <int N, bool Falling, bool FromDest, bool Masked>
  static ZORNA_AVX2 void loop(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
    each_block<!FromDest || Masked, FromDest || Masked>(dst, tex, n, StepsBlock<N, Falling, FromDest, Masked>(op.steps));
  }
};

SpanKernel steps_kernel(const StepPlan& plan, bool masked) { return steps_kernel_of<Steps>(plan, masked); }

// Sixteen big-endian words in 16-bit lanes, byte-swapped, with their
// 64-bit quarters ordered 0, 2, 1, 3 so that the in-lane unpacks below give
// texels 0-7 and 8-15.
ZORNA_AVX2 __m256i words_at(const uint8_t* p) {
  const __m256i w = _mm256_permute4x64_epi64(load(p), 0xD8);
  return _mm256_or_si256(_mm256_slli_epi16(w, 8), _mm256_srli_epi16(w, 8));
}
ZORNA_AVX2 __m256i widen5(__m256i v) {
  return _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(v, _mm256_set1_epi16(31)), _mm256_set1_epi16(33)), 2);
}
ZORNA_AVX2 __m256i widen6(__m256i v) {
  return _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(v, _mm256_set1_epi16(63)), _mm256_set1_epi16(65)), 4);
}

// Sixteen texels of A1R5G5B5 (or R5G6B5) words, as the SSE2 conversion
// makes eight.
template <bool Rgb565>
ZORNA_AVX2 void expand_sixteen(__m256i w, uint32_t* out) {
  const __m256i high = _mm256_set1_epi16(static_cast<int16_t>(0xFF00));
  const __m256i alpha = Rgb565 ? high : _mm256_and_si256(_mm256_srai_epi16(w, 15), high);
  const __m256i ar = _mm256_or_si256(alpha, widen5(_mm256_srli_epi16(w, Rgb565 ? 11 : 10)));
  const __m256i g = _mm256_srli_epi16(w, 5);
  const __m256i gb = _mm256_or_si256(_mm256_slli_epi16(Rgb565 ? widen6(g) : widen5(g), 8), widen5(w));
  store(out, _mm256_unpacklo_epi16(gb, ar));
  store(out + 8, _mm256_unpackhi_epi16(gb, ar));
}

template <bool Rgb565>
ZORNA_AVX2 void expand(const uint8_t* words, int n, uint32_t* out) {
  int i = 0;
  for (; i + 16 <= n; i += 16) expand_sixteen<Rgb565>(words_at(words + 2 * i), out + i);
  (Rgb565 ? kTails.expand_r5g6b5 : kTails.expand_a1r5g5b5)(words + 2 * i, n - i, out + i);
}

}  // namespace

const Kernels kAvx2Kernels = {replace_span<false>,
                              replace_span<true>,
                              blend_span<false>,
                              blend_span<true>,
                              steps_kernel,
                              expand<false>,
                              expand<true>};

}  // namespace zorna::w3d

#endif
