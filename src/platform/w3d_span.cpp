// The pixel result and its span kernels: SSE2 on x86-64, plain loops
// elsewhere. The SSE2 kernels do the same float operations in the same order
// as shade_pixel, four pixels at a time.
#include "platform/w3d_span.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorna::w3d {
namespace {

uint32_t channel(uint32_t t, uint32_t d, int shift, float c, float a, float k) {
  float tc = static_cast<float>((t >> shift) & 0xFF);
  float dc = static_cast<float>((d >> shift) & 0xFF);
  float o = tc * c * a + dc * k;
  o = o > 0.0f ? o : 0.0f;  // also turns NaN into 0
  o = o < 255.0f ? o : 255.0f;
  // Adding and removing 2^23 rounds to the nearest integer, ties to even.
  return static_cast<uint32_t>((o + 0x1p23f) - 0x1p23f) << shift;
}

bool unit(float v) { return v >= 0.0f && v <= 1.0f; }

void general_span(uint32_t* dst, const uint32_t* tex, int n, const Shade& s) {
  for (int i = 0; i < n; ++i) dst[i] = shade_pixel(tex[i], dst[i], s);
}

#if defined(__SSE2__)

// With colour and alpha in 0..1 every channel's o lies in 0..255.00003, so
// the clamps of shade_pixel change nothing and cvtps2dq (round to nearest
// even) gives the same integer.
struct Lanes {
  __m128 r, g, b;
};

Lanes unpack(__m128i p) {
  const __m128i ff = _mm_set1_epi32(0xFF);
  return {_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 16), ff)),
          _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 8), ff)), _mm_cvtepi32_ps(_mm_and_si128(p, ff))};
}

__m128i pack(__m128 r, __m128 g, __m128 b) {
  __m128i qr = _mm_slli_epi32(_mm_cvtps_epi32(r), 16);
  __m128i qg = _mm_slli_epi32(_mm_cvtps_epi32(g), 8);
  return _mm_or_si128(_mm_or_si128(qr, qg), _mm_cvtps_epi32(b));
}

__m128i load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Keeps the destination where the texel is transparent (alpha bit 31 clear).
__m128i select_opaque(__m128i t, __m128i out, __m128i d) {
  __m128i m = _mm_srai_epi32(t, 31);
  return _mm_or_si128(_mm_and_si128(m, out), _mm_andnot_si128(m, d));
}

// result = t * c
template <bool Masked>
void replace_span(uint32_t* dst, const uint32_t* tex, int n, const Shade& s) {
  const __m128 cr = _mm_set1_ps(s.r), cg = _mm_set1_ps(s.g), cb = _mm_set1_ps(s.b);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i t = load(tex + i);
    int opaque = Masked ? _mm_movemask_ps(_mm_castsi128_ps(t)) : 0xF;
    if (opaque == 0) continue;
    Lanes tl = unpack(t);
    __m128i out = pack(_mm_mul_ps(tl.r, cr), _mm_mul_ps(tl.g, cg), _mm_mul_ps(tl.b, cb));
    if (opaque != 0xF) out = select_opaque(t, out, load(dst + i));
    store(dst + i, out);
  }
  general_span(dst + i, tex + i, n - i, s);
}

// result = (t * c) * a + d * (1 - a)
template <bool Masked>
void blend_span(uint32_t* dst, const uint32_t* tex, int n, const Shade& s) {
  const __m128 cr = _mm_set1_ps(s.r), cg = _mm_set1_ps(s.g), cb = _mm_set1_ps(s.b);
  const __m128 a = _mm_set1_ps(s.a), k = _mm_set1_ps(1.0f - s.a);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i t = load(tex + i);
    int opaque = Masked ? _mm_movemask_ps(_mm_castsi128_ps(t)) : 0xF;
    if (opaque == 0) continue;
    __m128i d = load(dst + i);
    Lanes tl = unpack(t);
    Lanes dl = unpack(d);
    __m128 r = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(tl.r, cr), a), _mm_mul_ps(dl.r, k));
    __m128 g = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(tl.g, cg), a), _mm_mul_ps(dl.g, k));
    __m128 b = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(tl.b, cb), a), _mm_mul_ps(dl.b, k));
    __m128i out = pack(r, g, b);
    if (opaque != 0xF) out = select_opaque(t, out, d);
    store(dst + i, out);
  }
  general_span(dst + i, tex + i, n - i, s);
}

#else

template <bool Masked>
void replace_span(uint32_t* dst, const uint32_t* tex, int n, const Shade& s) {
  general_span(dst, tex, n, s);
}

template <bool Masked>
void blend_span(uint32_t* dst, const uint32_t* tex, int n, const Shade& s) {
  general_span(dst, tex, n, s);
}

#endif

}  // namespace

uint32_t shade_pixel(uint32_t texel, uint32_t dst, const Shade& s) {
  float a = 1.0f;
  if (s.blend) {
    if (!(texel & kOpaque)) return dst;
    a = s.a;
  }
  const float k = 1.0f - a;
  return channel(texel, dst, 16, s.r, a, k) | channel(texel, dst, 8, s.g, a, k) | channel(texel, dst, 0, s.b, a, k);
}

SpanOp plan_span(const Shade& shade, bool has_transparent) {
  SpanOp op;
  op.shade = shade;
  if (!unit(shade.r) || !unit(shade.g) || !unit(shade.b)) return op;
  if (!shade.blend) {
    op.kind = SpanKind::kReplace;
    return op;
  }
  if (!unit(shade.a)) return op;
  op.masked = has_transparent;
  if (shade.a == 0.0f)
    op.kind = SpanKind::kNone;
  else
    op.kind = shade.a == 1.0f ? SpanKind::kReplace : SpanKind::kBlend;
  return op;
}

void draw_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  switch (op.kind) {
    case SpanKind::kNone: return;
    case SpanKind::kReplace:
      op.masked ? replace_span<true>(dst, tex, n, op.shade) : replace_span<false>(dst, tex, n, op.shade);
      return;
    case SpanKind::kBlend:
      op.masked ? blend_span<true>(dst, tex, n, op.shade) : blend_span<false>(dst, tex, n, op.shade);
      return;
    case SpanKind::kGeneral: general_span(dst, tex, n, op.shade); return;
  }
}

}  // namespace zorna::w3d
