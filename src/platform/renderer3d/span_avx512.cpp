// The AVX-512 kernels, taken at run time where the processor has AVX-512F
// and AVX-512BW: the AVX2 kernels' float operations on sixteen pixels at a
// time (no fused multiply-add: contraction is off), with a span's last
// pixels under a lane mask, and the row conversions thirty-two words at a
// time. The float kernels also come in a form that reads a texture's words
// and converts them in registers, so that a row drawn from its words needs
// no converted row in memory between. The integer kernels stay the AVX2
// ones, which run near the speed of a copy already.
#include "platform/renderer3d/kernels.h"

#if ZORNA_W3D_AVX2
#include <immintrin.h>

// GCC 12's AVX-512 intrinsics start their unused lanes from a deliberately
// self-initialised vector, which its own warning takes for a read of an
// uninitialised one.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define ZORNA_AVX512 __attribute__((target("avx512f")))
#define ZORNA_AVX512BW __attribute__((target("avx512f,avx512bw")))

namespace zorna::w3d {
namespace {

// Channels in place, factors scaled by 2^-16 and 2^-8 (see the SSE2
// kernels: the products are those of shade_pixel).
struct Channels {
  __m512 r, g, b;
};

ZORNA_AVX512 Channels factors(float r, float g, float b) {
  return {_mm512_set1_ps(r * 0x1p-16f), _mm512_set1_ps(g * 0x1p-8f), _mm512_set1_ps(b)};
}

ZORNA_AVX512 Channels scaled(__m512i p, const Channels& f) {
  const __m512i mr = _mm512_set1_epi32(0xFF0000), mg = _mm512_set1_epi32(0xFF00), mb = _mm512_set1_epi32(0xFF);
  return {_mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_and_si512(p, mr)), f.r),
          _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_and_si512(p, mg)), f.g),
          _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_and_si512(p, mb)), f.b)};
}

// cvtps2dq in the current rounding mode: nearest, ties to even.
ZORNA_AVX512 __m512i pack(const Channels& o) {
  const __m512i qr = _mm512_slli_epi32(_mm512_cvtps_epi32(o.r), 16);
  const __m512i qg = _mm512_slli_epi32(_mm512_cvtps_epi32(o.g), 8);
  return _mm512_or_si512(_mm512_or_si512(qr, qg), _mm512_cvtps_epi32(o.b));
}

// Keeps the destination where the texel is transparent (alpha bit 31 clear).
ZORNA_AVX512 __m512i select_opaque(__m512i t, __m512i out, __m512i d) {
  return _mm512_mask_blend_epi32(_mm512_cmplt_epi32_mask(t, _mm512_setzero_si512()), d, out);
}

// Sixteen destination pixels under `lanes` given block(t, d) of their
// texels; the others are neither read nor written.
template <bool NeedDst, class Block>
ZORNA_AVX512 inline void masked_block(uint32_t* dst, __mmask16 lanes, __m512i t, const Block& block) {
  const __m512i d = NeedDst ? _mm512_maskz_loadu_epi32(lanes, dst) : _mm512_setzero_si512();
  _mm512_mask_storeu_epi32(dst, lanes, block(t, d));
}

// Runs block(t, d), the new value of sixteen destination pixels from their
// texels and themselves, over a span; the last one to fifteen pixels go
// through masked loads and stores, which neither read nor write past the
// span (the lanes beyond it compute on zeros and are dropped).
template <bool NeedTex, bool NeedDst, class Block>
ZORNA_AVX512 inline void each_block(uint32_t* dst, const uint32_t* tex, int n, const Block& block) {
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512i t = NeedTex ? _mm512_loadu_si512(tex + i) : _mm512_setzero_si512();
    const __m512i d = NeedDst ? _mm512_loadu_si512(dst + i) : _mm512_setzero_si512();
    _mm512_storeu_si512(dst + i, block(t, d));
  }
  if (i == n) return;
  const __mmask16 lanes = static_cast<__mmask16>((1u << (n - i)) - 1);
  const __m512i t = NeedTex ? _mm512_maskz_loadu_epi32(lanes, tex + i) : _mm512_setzero_si512();
  masked_block<NeedDst>(dst + i, lanes, t, block);
}

template <bool Masked>
struct ReplaceBlock {
  Channels ca;
  ZORNA_AVX512 __m512i operator()(__m512i t, __m512i d) const {
    const __m512i out = pack(scaled(t, ca));
    return Masked ? select_opaque(t, out, d) : out;
  }
};

template <bool Masked>
struct BlendBlock {
  Channels ca, k;
  ZORNA_AVX512 __m512i operator()(__m512i t, __m512i d) const {
    const Channels s = scaled(t, ca), e = scaled(d, k);
    const __m512i out = pack({_mm512_add_ps(s.r, e.r), _mm512_add_ps(s.g, e.g), _mm512_add_ps(s.b, e.b)});
    return Masked ? select_opaque(t, out, d) : out;
  }
};

template <bool Masked>
ZORNA_AVX512 void replace_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  each_block<true, Masked>(dst, tex, n, ReplaceBlock<Masked>{factors(op.ca[0], op.ca[1], op.ca[2])});
}

template <bool Masked>
ZORNA_AVX512 void blend_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  each_block<true, true>(dst, tex, n,
                         BlendBlock<Masked>{factors(op.ca[0], op.ca[1], op.ca[2]), factors(op.k, op.k, op.k)});
}

// Thirty-two big-endian words in 16-bit lanes, byte-swapped, with their
// 64-bit eighths ordered 0, 4, 1, 5, 2, 6, 3, 7 so that the in-lane unpacks
// below give texels 0-15 and 16-31.
ZORNA_AVX512BW __m512i ordered_words(__m512i loaded) {
  const __m512i w = _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 4, 1, 5, 2, 6, 3, 7), loaded);
  return _mm512_or_si512(_mm512_slli_epi16(w, 8), _mm512_srli_epi16(w, 8));
}
ZORNA_AVX512BW __m512i words_at(const uint8_t* p) { return ordered_words(_mm512_loadu_si512(p)); }
ZORNA_AVX512BW __m512i widen5(__m512i v) {
  return _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_and_si512(v, _mm512_set1_epi16(31)), _mm512_set1_epi16(33)), 2);
}
ZORNA_AVX512BW __m512i widen6(__m512i v) {
  return _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_and_si512(v, _mm512_set1_epi16(63)), _mm512_set1_epi16(65)), 4);
}

// The first n (fewer than 32) words of a block, ordered as words_at orders
// thirty-two; the lanes past them are 0, and nothing past them is read.
ZORNA_AVX512BW __m512i words_at(const uint8_t* p, int n) {
  return ordered_words(_mm512_maskz_loadu_epi16(static_cast<__mmask32>((1u << n) - 1), p));
}

// Thirty-two texels of A1R5G5B5 (or R5G6B5) words, as the AVX2 conversion
// makes sixteen: texels 0-15 and 16-31.
struct ThirtyTwo {
  __m512i low, high;
};
template <bool Rgb565>
ZORNA_AVX512BW ThirtyTwo texels_of(__m512i w) {
  const __m512i high = _mm512_set1_epi16(static_cast<int16_t>(0xFF00));
  const __m512i alpha = Rgb565 ? high : _mm512_and_si512(_mm512_srai_epi16(w, 15), high);
  const __m512i ar = _mm512_or_si512(alpha, widen5(_mm512_srli_epi16(w, Rgb565 ? 11 : 10)));
  const __m512i g = _mm512_srli_epi16(w, 5);
  const __m512i gb = _mm512_or_si512(_mm512_slli_epi16(Rgb565 ? widen6(g) : widen5(g), 8), widen5(w));
  return {_mm512_unpacklo_epi16(gb, ar), _mm512_unpackhi_epi16(gb, ar)};
}

// The last few words go to the AVX2 conversion.
template <bool Rgb565>
ZORNA_AVX512BW void expand(const uint8_t* words, int n, uint32_t* out) {
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    const ThirtyTwo t = texels_of<Rgb565>(words_at(words + 2 * i));
    _mm512_storeu_si512(out + i, t.low);
    _mm512_storeu_si512(out + i + 16, t.high);
  }
  (Rgb565 ? kAvx2Kernels.expand_r5g6b5 : kAvx2Kernels.expand_a1r5g5b5)(words + 2 * i, n - i, out + i);
}

// each_block over the texels of n words, converted in registers.
template <bool Rgb565, bool NeedDst, class Block>
ZORNA_AVX512BW inline void each_word_block(uint32_t* dst, const uint8_t* words, int n, const Block& block) {
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    const ThirtyTwo t = texels_of<Rgb565>(words_at(words + 2 * i));
    const __m512i d0 = NeedDst ? _mm512_loadu_si512(dst + i) : _mm512_setzero_si512();
    const __m512i d1 = NeedDst ? _mm512_loadu_si512(dst + i + 16) : _mm512_setzero_si512();
    _mm512_storeu_si512(dst + i, block(t.low, d0));
    _mm512_storeu_si512(dst + i + 16, block(t.high, d1));
  }
  const int left = n - i;
  if (left == 0) return;
  const ThirtyTwo t = texels_of<Rgb565>(words_at(words + 2 * i, left));
  const auto lanes = [](int count) { return static_cast<__mmask16>(count >= 16 ? 0xFFFF : (1u << count) - 1); };
  masked_block<NeedDst>(dst + i, lanes(left), t.low, block);
  if (left > 16) masked_block<NeedDst>(dst + i + 16, lanes(left - 16), t.high, block);
}

template <bool Rgb565, bool Masked>
ZORNA_AVX512BW void replace_words(uint32_t* dst, const uint8_t* words, int n, const SpanOp& op) {
  each_word_block<Rgb565, Masked>(dst, words, n, ReplaceBlock<Masked>{factors(op.ca[0], op.ca[1], op.ca[2])});
}

template <bool Rgb565, bool Masked>
ZORNA_AVX512BW void blend_words(uint32_t* dst, const uint8_t* words, int n, const SpanOp& op) {
  each_word_block<Rgb565, true>(dst, words, n,
                                BlendBlock<Masked>{factors(op.ca[0], op.ca[1], op.ca[2]), factors(op.k, op.k, op.k)});
}

template <bool Rgb565>
WordsSpanFn words_kernel(SpanKind kind, bool masked) {
  if (kind == SpanKind::kReplace) return masked ? replace_words<Rgb565, true> : replace_words<Rgb565, false>;
  return masked ? blend_words<Rgb565, true> : blend_words<Rgb565, false>;
}

WordsSpanFn from_words(SpanKind kind, bool masked, bool rgb565) {
  if (kind != SpanKind::kReplace && kind != SpanKind::kBlend) return nullptr;
  return rgb565 ? words_kernel<true>(kind, masked) : words_kernel<false>(kind, masked);
}

}  // namespace

const Kernels& avx512_kernels() {
  static const Kernels k = {replace_span<false>, replace_span<true>, blend_span<false>, blend_span<true>,
                            kAvx2Kernels.steps,  expand<false>,      expand<true>,      from_words};
  return k;
}

}  // namespace zorna::w3d

#endif
