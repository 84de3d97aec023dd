// The pixel result and its span kernels: SSE2 on x86-64, plain loops
// elsewhere. The SSE2 kernels do the same float operations as shade_pixel,
// four pixels at a time.
#include "platform/w3d_span.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorna::w3d {
namespace {

// Takes the 8 bits at shift from texel and destination and puts the result back at the same shift,
// so three calls can be ORed together. With t = 200, ca = 0.5, d = 100 and k = 0.5 it gives 150.
uint32_t channel(uint32_t t, uint32_t d, int shift, float ca, float k) {
  const float tc = static_cast<float>((t >> shift) & 0xFF);
  const float dc = static_cast<float>((d >> shift) & 0xFF);
  float o = tc * ca + dc * k;
  o = o > 0.0f ? o : 0.0f;  // also turns NaN into 0
  // The upper clamp keeps the value within 8 bits, so it cannot spill into the next channel, and
  // small enough for the 2^23 rounding to work.
  o = o < 255.0f ? o : 255.0f;
  // Adding and removing 2^23 rounds to the nearest integer, ties to even.
  return static_cast<uint32_t>((o + 0x1p23f) - 0x1p23f) << shift;
}

// False for NaN too, since both comparisons then fail.
bool unit(float v) { return v >= 0.0f && v <= 1.0f; }

// Far enough from the subnormal range that scaling by 2^-16 stays exact.
bool scalable(float v) { return v == 0.0f || v >= 0x1p-100f; }

void general_span(uint32_t* dst, const uint32_t* tex, int n, const Shade& s) {
  for (int i = 0; i < n; ++i) dst[i] = shade_pixel(tex[i], dst[i], s);
}

#if defined(__SSE2__)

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

__m128i load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Keeps the destination where the texel is transparent (alpha bit 31 clear).
__m128i select_opaque(__m128i t, __m128i out, __m128i d) {
  const __m128i m = _mm_srai_epi32(t, 31);
  return _mm_or_si128(_mm_and_si128(m, out), _mm_andnot_si128(m, d));
}

// o = t * c. Masked kernels select without branching: transparent and
// opaque texels alternate too often for a branch to be predicted.
template <bool Masked>
void replace_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  const Channels ca = factors(op.ca[0], op.ca[1], op.ca[2]);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i t = load(tex + i);
    __m128i out = pack(scaled(t, ca));
    if (Masked) out = select_opaque(t, out, load(dst + i));
    store(dst + i, out);
  }
  general_span(dst + i, tex + i, n - i, op.shade);
}

// o = t * (c * a) + d * (1 - a)
template <bool Masked>
void blend_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  const Channels ca = factors(op.ca[0], op.ca[1], op.ca[2]);
  const Channels k = factors(op.k, op.k, op.k);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i t = load(tex + i);
    const __m128i d = load(dst + i);
    const Channels s = scaled(t, ca), e = scaled(d, k);
    __m128i out = pack({_mm_add_ps(s.r, e.r), _mm_add_ps(s.g, e.g), _mm_add_ps(s.b, e.b)});
    if (Masked) out = select_opaque(t, out, d);
    store(dst + i, out);
  }
  general_span(dst + i, tex + i, n - i, op.shade);
}

#else

template <bool Masked>
void replace_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  general_span(dst, tex, n, op.shade);
}

template <bool Masked>
void blend_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  general_span(dst, tex, n, op.shade);
}

#endif

}  // namespace

uint32_t shade_pixel(uint32_t texel, uint32_t dst, const Shade& s) {
  float a = 1.0f;
  if (s.blend) {
    if (!(texel & kOpaque)) return dst;
    a = s.a;
  }
  // With blending off a stays 1, so k is 0 and the destination drops out.
  const float k = 1.0f - a;
  return channel(texel, dst, 16, s.r * a, k) | channel(texel, dst, 8, s.g * a, k) | channel(texel, dst, 0, s.b * a, k);
}

SpanOp plan_span(const Shade& shade, bool has_transparent) {
  SpanOp op;
  op.shade = shade;
  const float a = shade.blend ? shade.a : 1.0f;
  op.ca[0] = shade.r * a;
  op.ca[1] = shade.g * a;
  op.ca[2] = shade.b * a;
  op.k = 1.0f - a;
  // These early returns leave the default kGeneral. The AVX2 kernels pack without clamping, so
  // they need factors in 0..1.
  if (!unit(shade.r) || !unit(shade.g) || !unit(shade.b) || !unit(a)) return op;
  // Two factors in range can still have a tiny product: 2^-60 * 2^-60 = 2^-120 is below the 2^-100
  // limit.
  if (!scalable(op.ca[0]) || !scalable(op.ca[1]) || !scalable(op.ca[2])) return op;
  op.masked = shade.blend && has_transparent;
  if (a == 0.0f)
    op.kind = SpanKind::kNone;
  else
    op.kind = a == 1.0f ? SpanKind::kReplace : SpanKind::kBlend;
  return op;
}

void draw_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  switch (op.kind) {
    case SpanKind::kNone: return;
    case SpanKind::kReplace:
      op.masked ? replace_span<true>(dst, tex, n, op) : replace_span<false>(dst, tex, n, op);
      return;
    case SpanKind::kBlend:
      op.masked ? blend_span<true>(dst, tex, n, op) : blend_span<false>(dst, tex, n, op);
      return;
    case SpanKind::kGeneral: general_span(dst, tex, n, op.shade); return;
  }
}

}  // namespace zorna::w3d
