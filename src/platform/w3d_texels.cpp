// Texel conversion: per-byte tables, and an SSE2 row conversion for the
// textures drawn straight from their image.
#include "platform/w3d_texels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/w3d.h"

namespace zorna::w3d {
namespace {

// Copying the top bits into the low ones makes the range end exactly at 255: 31 gives 248 | 7 =
// 255, and 0 stays 0.
uint32_t widen5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t widen6(uint32_t v) { return (v << 2) | (v >> 4); }

uint32_t convert(uint16_t w, uint32_t format) {
  if (format == W3D_R5G6B5) return kOpaque | widen5(w >> 11 & 31) << 16 | widen6(w >> 5 & 63) << 8 | widen5(w & 31);
  // A clear top bit zeroes only the alpha; the colour stays, so 0x7FFF becomes 0x00FFFFFF.
  const uint32_t alpha = (w & 0x8000) ? kOpaque : 0u;
  return alpha | widen5(w >> 10 & 31) << 16 | widen5(w >> 5 & 31) << 8 | widen5(w & 31);
}

// Converting each byte with the other one zero works even for green, which straddles both bytes,
// because widening only shifts and ORs. For 0x03E0 in A1R5G5B5, hi[0x03] has green 0xC6 and
// lo[0xE0] has 0x39, together 0xFF.
TexelTables make_tables(uint32_t format) {
  TexelTables t{};
  for (uint32_t b = 0; b < 256; ++b) {
    t.hi[b] = convert(static_cast<uint16_t>(b << 8), format);
    t.lo[b] = convert(static_cast<uint16_t>(b), format);
  }
  return t;
}

}  // namespace

// The first call builds both tables, whichever format it asks for; any format but R5G6B5 gets the
// A1R5G5B5 one.
const TexelTables& texel_tables(uint32_t format) {
  static const TexelTables format2 = make_tables(W3D_A1R5G5B5), format3 = make_tables(W3D_R5G6B5);
  return format == W3D_R5G6B5 ? format3 : format2;
}

void expand_a1r5g5b5(const uint8_t* words, int n, uint32_t* out) {
  int i = 0;
#if defined(__SSE2__)
  // Eight words at a time in 16-bit lanes; a 5-bit v widens to
  // (v * 33) >> 2 = v << 3 | v >> 2.
  const __m128i m31 = _mm_set1_epi16(31), x33 = _mm_set1_epi16(33);
  const __m128i high = _mm_set1_epi16(static_cast<int16_t>(0xFF00));
  const auto widen = [&](__m128i v) { return _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(v, m31), x33), 2); };
  for (; i + 8 <= n; i += 8) {
    __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 2 * i));
    w = _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8));  // big-endian words
    const __m128i gb = _mm_or_si128(_mm_slli_epi16(widen(_mm_srli_epi16(w, 5)), 8), widen(w));
    const __m128i ar = _mm_or_si128(_mm_and_si128(_mm_srai_epi16(w, 15), high), widen(_mm_srli_epi16(w, 10)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi16(gb, ar));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_unpackhi_epi16(gb, ar));
  }
#endif
  const TexelTables& t = texel_tables(W3D_A1R5G5B5);
  for (; i < n; ++i) out[i] = texel_of(t, words + 2 * i);
}

}  // namespace zorna::w3d
