// The pixel result, the plan of a span and the choice of kernels; the plain
// loops that every path's tails use.
#include "platform/renderer3d/span.h"

#include <atomic>
#include <initializer_list>

#include "platform/renderer3d/kernels.h"

namespace zorna::w3d {
namespace {

uint32_t channel(uint32_t t, uint32_t d, int shift, float ca, float k) {
  const float tc = static_cast<float>((t >> shift) & 0xFF);
  const float dc = static_cast<float>((d >> shift) & 0xFF);
  float o = tc * ca + dc * k;
  o = o > 0.0f ? o : 0.0f;  // also turns NaN into 0
  o = o < 255.0f ? o : 255.0f;
  // Adding and removing 2^23 rounds to the nearest integer, ties to even.
  return static_cast<uint32_t>((o + 0x1p23f) - 0x1p23f) << shift;
}

bool unit(float v) { return v >= 0.0f && v <= 1.0f; }

// Far enough from the subnormal range that scaling by 2^-16 stays exact.
bool scalable(float v) { return v == 0.0f || v >= 0x1p-100f; }

bool cpu_has_avx2() {
#if ZORNA_W3D_AVX2
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// The kernels the build has for a path.
const Kernels* built(SpanPath path) {
  switch (path) {
    case SpanPath::kPortable: return &kPortableKernels;
#if defined(__SSE2__)
    case SpanPath::kSse2: return &kSse2Kernels;
#endif
#if ZORNA_W3D_AVX2
    case SpanPath::kAvx2: return &kAvx2Kernels;
#endif
    default: return nullptr;
  }
}

const Kernels* kernels_of(SpanPath path) {
  if (path == SpanPath::kAvx2 && !cpu_has_avx2()) return nullptr;
  return built(path);
}

SpanPath widest_path() {
  for (SpanPath p : {SpanPath::kAvx2, SpanPath::kSse2})
    if (kernels_of(p)) return p;
  return SpanPath::kPortable;
}

// -1 until the first draw picks the widest path.
std::atomic<int> active_path{-1};

}  // namespace

void portable_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  for (int i = 0; i < n; ++i) dst[i] = shade_pixel(tex[i], dst[i], op.shade);
}

const Kernels kPortableKernels = {portable_span, portable_span, portable_span, portable_span,
                                  portable_expand_a1r5g5b5, portable_expand_r5g6b5};

uint32_t shade_pixel(uint32_t texel, uint32_t dst, const Shade& s) {
  float a = 1.0f;
  if (s.blend) {
    if (!(texel & kOpaque)) return dst;
    a = s.a;
  }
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
  if (!unit(shade.r) || !unit(shade.g) || !unit(shade.b) || !unit(a)) return op;
  if (!scalable(op.ca[0]) || !scalable(op.ca[1]) || !scalable(op.ca[2])) return op;
  op.masked = shade.blend && has_transparent;
  if (a == 0.0f)
    op.kind = SpanKind::kNone;
  else
    op.kind = a == 1.0f ? SpanKind::kReplace : SpanKind::kBlend;
  return op;
}

bool span_path_available(SpanPath path) { return kernels_of(path) != nullptr; }

SpanPath span_path() {
  int p = active_path.load(std::memory_order_relaxed);
  if (p < 0) {
    p = static_cast<int>(widest_path());
    active_path.store(p, std::memory_order_relaxed);
  }
  return static_cast<SpanPath>(p);
}

bool use_span_path(SpanPath path) {
  if (!span_path_available(path)) return false;
  active_path.store(static_cast<int>(path), std::memory_order_relaxed);
  return true;
}

const Kernels& kernels() { return *built(span_path()); }

void draw_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  const Kernels& k = kernels();
  switch (op.kind) {
    case SpanKind::kNone: return;
    case SpanKind::kReplace: (op.masked ? k.replace_masked : k.replace)(dst, tex, n, op); return;
    case SpanKind::kBlend: (op.masked ? k.blend_masked : k.blend)(dst, tex, n, op); return;
    case SpanKind::kGeneral: portable_span(dst, tex, n, op); return;
  }
}

}  // namespace zorna::w3d
