// The AVX-512 kernels, taken at run time where the processor has AVX-512F
// and AVX-512BW: the AVX2 kernels' float operations on sixteen pixels at a
// time (no fused multiply-add: contraction is off), with a span's last
// pixels under a lane mask, and the row conversions thirty-two words at a
// time. The float kernels also come in a form that reads a texture's words
// and looks up each channel's shaded value in registers, so that a row
// drawn from its words needs no converted row in memory between. The
// integer kernels stay the AVX2 ones, which run near the speed of a copy
// already.
#include "platform/renderer3d/kernels.h"

#if ZORNA_W3D_AVX2
#include <immintrin.h>

// GCC 12's AVX-512 intrinsics start their unused lanes from a deliberately
// self-initialised vector, which its own warning takes for a read of an
// uninitialised one.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

// Every function here has the same target, so that the kernels' helpers
// inline into them; the path is taken only with both extensions.
#define ZORNA_AVX512 __attribute__((target("avx512f,avx512bw")))
// The conversions return two registers, or four tables; called rather than
// inlined, they would go back through memory on every block.
#define ZORNA_AVX512_INLINE __attribute__((target("avx512f,avx512bw"), always_inline)) inline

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

// The shaded channels of sixteen converted texels (alpha in bit 31).
struct FromTexels {
  Channels ca;
  ZORNA_AVX512 Channels operator()(__m512i t) const { return scaled(t, ca); }
  ZORNA_AVX512 static __mmask16 opaque(__m512i t) { return _mm512_cmplt_epi32_mask(t, _mm512_setzero_si512()); }
};

// Sixteen destination pixels under `lanes` given block(t, d) of their
// texels; the others are neither read nor written.
template <bool NeedDst, class Block>
ZORNA_AVX512 inline void masked_block(uint32_t* dst, __mmask16 lanes, __m512i t, const Block& block) {
  const __m512i d = NeedDst ? _mm512_maskz_loadu_epi32(lanes, dst) : _mm512_setzero_si512();
  _mm512_mask_storeu_epi32(dst, lanes, block(t, d));
}

// Runs block(t, d), the new value of sixteen destination pixels from their
// texels and themselves, over a span, with the texels from load(i) or
// load(i, lanes); the last one to fifteen pixels go through masked loads
// and stores, which neither read nor write past the span (the lanes beyond
// it compute on zeros and are dropped).
template <bool NeedDst, class Load, class Block>
ZORNA_AVX512 inline void each_block(uint32_t* dst, int n, const Load& load, const Block& block) {
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512i t = load(i);
    const __m512i d = NeedDst ? _mm512_loadu_si512(dst + i) : _mm512_setzero_si512();
    _mm512_storeu_si512(dst + i, block(t, d));
  }
  if (i == n) return;
  const __mmask16 lanes = static_cast<__mmask16>((1u << (n - i)) - 1);
  masked_block<NeedDst>(dst + i, lanes, load(i, lanes), block);
}

// Sixteen converted texels.
struct TexelLoad {
  const uint32_t* tex;
  ZORNA_AVX512 __m512i operator()(int i) const { return _mm512_loadu_si512(tex + i); }
  ZORNA_AVX512 __m512i operator()(int i, __mmask16 lanes) const { return _mm512_maskz_loadu_epi32(lanes, tex + i); }
};

// Keeps the destination where the texel is transparent.
template <bool Masked, class Source>
ZORNA_AVX512 inline __m512i keep_transparent(__m512i t, __m512i out, __m512i d) {
  return Masked ? _mm512_mask_blend_epi32(Source::opaque(t), d, out) : out;
}

template <bool Masked, class Source>
struct ReplaceBlock {
  Source texel;
  ZORNA_AVX512 __m512i operator()(__m512i t, __m512i d) const {
    return keep_transparent<Masked, Source>(t, pack(texel(t)), d);
  }
};

template <bool Masked, class Source>
struct BlendBlock {
  Source texel;
  Channels k;
  ZORNA_AVX512 __m512i operator()(__m512i t, __m512i d) const {
    const Channels s = texel(t), e = scaled(d, k);
    const __m512i out = pack({_mm512_add_ps(s.r, e.r), _mm512_add_ps(s.g, e.g), _mm512_add_ps(s.b, e.b)});
    return keep_transparent<Masked, Source>(t, out, d);
  }
};

template <bool Masked>
ZORNA_AVX512 void replace_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  each_block<Masked>(dst, n, TexelLoad{tex},
                     ReplaceBlock<Masked, FromTexels>{{factors(op.ca[0], op.ca[1], op.ca[2])}});
}

template <bool Masked>
ZORNA_AVX512 void blend_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  each_block<true>(dst, n, TexelLoad{tex},
                   BlendBlock<Masked, FromTexels>{{factors(op.ca[0], op.ca[1], op.ca[2])}, factors(op.k, op.k, op.k)});
}

// Thirty-two big-endian words in 16-bit lanes, byte-swapped, with their
// 64-bit eighths ordered 0, 4, 1, 5, 2, 6, 3, 7 so that the in-lane unpacks
// below give texels 0-15 and 16-31.
ZORNA_AVX512 __m512i words_at(const uint8_t* p) {
  const __m512i w = _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 4, 1, 5, 2, 6, 3, 7), _mm512_loadu_si512(p));
  return _mm512_or_si512(_mm512_slli_epi16(w, 8), _mm512_srli_epi16(w, 8));
}
ZORNA_AVX512 __m512i widen5(__m512i v) {
  return _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_and_si512(v, _mm512_set1_epi16(31)), _mm512_set1_epi16(33)), 2);
}
ZORNA_AVX512 __m512i widen6(__m512i v) {
  return _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_and_si512(v, _mm512_set1_epi16(63)), _mm512_set1_epi16(65)), 4);
}

// Thirty-two texels of A1R5G5B5 (or R5G6B5) words, as the AVX2 conversion
// makes sixteen: texels 0-15 and 16-31.
struct ThirtyTwo {
  __m512i low, high;
};
template <bool Rgb565>
ZORNA_AVX512_INLINE ThirtyTwo texels_of(__m512i w) {
  const __m512i high = _mm512_set1_epi16(static_cast<int16_t>(0xFF00));
  const __m512i alpha = Rgb565 ? high : _mm512_and_si512(_mm512_srai_epi16(w, 15), high);
  const __m512i ar = _mm512_or_si512(alpha, widen5(_mm512_srli_epi16(w, Rgb565 ? 11 : 10)));
  const __m512i g = _mm512_srli_epi16(w, 5);
  const __m512i gb = _mm512_or_si512(_mm512_slli_epi16(Rgb565 ? widen6(g) : widen5(g), 8), widen5(w));
  return {_mm512_unpacklo_epi16(gb, ar), _mm512_unpackhi_epi16(gb, ar)};
}

// The last few words go to the AVX2 conversion.
template <bool Rgb565>
ZORNA_AVX512 void expand(const uint8_t* words, int n, uint32_t* out) {
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    const ThirtyTwo t = texels_of<Rgb565>(words_at(words + 2 * i));
    _mm512_storeu_si512(out + i, t.low);
    _mm512_storeu_si512(out + i + 16, t.high);
  }
  (Rgb565 ? kAvx2Kernels.expand_r5g6b5 : kAvx2Kernels.expand_a1r5g5b5)(words + 2 * i, n - i, out + i);
}

// Sixteen big-endian words, byte-swapped into the low halves of 32-bit
// lanes.
ZORNA_AVX512_INLINE __m512i sixteen_words(__m256i raw) {
  const __m512i swap = _mm512_broadcast_i32x4(_mm_setr_epi32(int(0x80800001), int(0x80800405), int(0x80800809),
                                                             int(0x80800C0D)));
  return _mm512_shuffle_epi8(_mm512_cvtepu16_epi32(raw), swap);
}

struct WordLoad {
  const uint8_t* words;
  ZORNA_AVX512 __m512i operator()(int i) const {
    return sixteen_words(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + 2 * i)));
  }
  ZORNA_AVX512 __m512i operator()(int i, __mmask16 lanes) const {
    return sixteen_words(_mm512_castsi512_si256(_mm512_maskz_loadu_epi16(lanes, words + 2 * i)));
  }
};

// A row drawn from its words: each channel of a word has 32 values (64
// for R5G6B5's green), so its shaded value is looked up in a table of them
// (vpermt2ps picks by the low five bits of the shifted word) instead of
// being widened, converted and multiplied. Each entry is made by the same
// multiply the converted texel would get, so the products are the same.
struct Table {
  __m512 low, high;  // entries 0-15 and 16-31
  ZORNA_AVX512 __m512 operator[](__m512i index) const { return _mm512_permutex2var_ps(low, index, high); }
};

// The values e(i) << shift times the factor, where e widens a channel of
// `bits` bits to a byte.
ZORNA_AVX512_INLINE __m512 entries(int bits, __m512i i, int shift, __m512 factor) {
  const __m512i byte = bits == 5 ? widen5(i) : widen6(i);
  return _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_slli_epi32(byte, shift)), factor);
}

// The table of entries for i = first to first + 31.
ZORNA_AVX512_INLINE Table products(int bits, int first, int shift, __m512 factor) {
  const __m512i i = _mm512_add_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                     _mm512_set1_epi32(first));
  return {entries(bits, i, shift, factor), entries(bits, _mm512_add_epi32(i, _mm512_set1_epi32(16)), shift, factor)};
}

template <bool Rgb565>
struct FromWords {
  Table r, g, g_high, b;  // g_high: R5G6B5's green values 32-63
  ZORNA_AVX512 explicit FromWords(const Channels& f)
      : r(products(5, 0, 16, f.r)),
        g(products(Rgb565 ? 6 : 5, 0, 8, f.g)),
        g_high(Rgb565 ? products(6, 32, 8, f.g) : g),
        b(products(5, 0, 0, f.b)) {}
  ZORNA_AVX512 Channels operator()(__m512i w) const {
    const __m512i gi = _mm512_srli_epi32(w, 5);
    const __m512 green =
        Rgb565 ? _mm512_mask_mov_ps(g[gi], _mm512_test_epi32_mask(w, _mm512_set1_epi32(0x400)), g_high[gi]) : g[gi];
    return {r[_mm512_srli_epi32(w, Rgb565 ? 11 : 10)], green, b[w]};
  }
  // R5G6B5 has no transparent texels.
  ZORNA_AVX512 static __mmask16 opaque(__m512i w) {
    return Rgb565 ? __mmask16(0xFFFF) : _mm512_test_epi32_mask(w, _mm512_set1_epi32(0x8000));
  }
};

template <bool Rgb565, bool Masked>
ZORNA_AVX512 void replace_words(uint32_t* dst, const uint8_t* words, int n, const SpanOp& op) {
  each_block<Masked>(dst, n, WordLoad{words},
                     ReplaceBlock<Masked, FromWords<Rgb565>>{FromWords<Rgb565>(factors(op.ca[0], op.ca[1], op.ca[2]))});
}

template <bool Rgb565, bool Masked>
ZORNA_AVX512 void blend_words(uint32_t* dst, const uint8_t* words, int n, const SpanOp& op) {
  each_block<true>(dst, n, WordLoad{words},
                   BlendBlock<Masked, FromWords<Rgb565>>{FromWords<Rgb565>(factors(op.ca[0], op.ca[1], op.ca[2])),
                                                         factors(op.k, op.k, op.k)});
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
