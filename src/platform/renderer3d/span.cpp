// The pixel result, the plan of a span (with the integer form of its shade
// where it has one, derived from the definition and kept per shade) and
// the choice of kernels; the plain loops that every path's tails use.
#include "platform/renderer3d/span.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <initializer_list>

#include "platform/w3d.h"
#include "platform/renderer3d/kernels.h"
#include "platform/renderer3d/texels.h"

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

bool cpu_has(SpanPath path) {
#if ZORNA_W3D_AVX2
  __builtin_cpu_init();
  if (path == SpanPath::kAvx512) return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  if (path == SpanPath::kAvx2) return __builtin_cpu_supports("avx2");
#endif
  return path == SpanPath::kPortable || path == SpanPath::kSse2;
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
    case SpanPath::kAvx512: return &avx512_kernels();
#endif
    default: return nullptr;
  }
}

const Kernels* kernels_of(SpanPath path) {
  if (!cpu_has(path)) return nullptr;
  return built(path);
}

SpanPath widest_path() {
  for (SpanPath p : {SpanPath::kAvx512, SpanPath::kAvx2, SpanPath::kSse2})
    if (kernels_of(p)) return p;
  return SpanPath::kPortable;
}

// -1 until the first draw picks the widest path.
std::atomic<int> active_path{-1};

}  // namespace

void portable_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  for (int i = 0; i < n; ++i) dst[i] = shade_pixel(tex[i], dst[i], op.shade);
}

namespace {

// The definition where the texels are opaque and do not count (colour 0):
// the texel row is not read.
void portable_dest_span(uint32_t* dst, const uint32_t*, int n, const SpanOp& op) {
  for (int i = 0; i < n; ++i) dst[i] = shade_pixel(kOpaque, dst[i], op.shade);
}

SpanKernel portable_steps(const StepPlan& plan, bool masked) {
  return plan.from_dest && !masked ? portable_dest_span : portable_span;
}

}  // namespace

const Kernels kPortableKernels = {portable_span,
                                  portable_span,
                                  portable_span,
                                  portable_span,
                                  portable_steps,
                                  portable_expand_a1r5g5b5,
                                  portable_expand_r5g6b5};

uint32_t shade_pixel(uint32_t texel, uint32_t dst, const Shade& s) {
  float a = 1.0f;
  if (s.blend) {
    if (!(texel & kOpaque)) return dst;
    a = s.a;
  }
  const float k = 1.0f - a;
  return channel(texel, dst, 16, s.r * a, k) | channel(texel, dst, 8, s.g * a, k) | channel(texel, dst, 0, s.b * a, k);
}

uint32_t step_channel(const StepPlan& plan, int shift, uint32_t x) {
  const int8_t biased = static_cast<int8_t>(x ^ 0x80);
  uint32_t count = 0;
  for (int j = 0; j < plan.count; ++j) count += biased > static_cast<int8_t>(plan.limit[j] >> shift & 0xFF) ? 1 : 0;
  return plan.falling ? x - count : count;
}

namespace {

constexpr int kShifts[3] = {16, 8, 0};

// The definition's result for byte x in every channel: as the texel's
// channels over a black destination, or as the destination's under a
// black opaque texel.
uint32_t defined(const SpanOp& op, bool from_dest, uint32_t x) {
  const uint32_t bytes = x * 0x010101u;
  return from_dest ? shade_pixel(kOpaque, bytes, op.shade) : shade_pixel(kOpaque | bytes, 0, op.shade);
}

}  // namespace

bool derive_steps(const SpanOp& op, StepPlan* plan) {
  StepPlan p;
  if (op.kind == SpanKind::kReplace) {
    p.from_dest = false;  // k = 0: d * k adds exactly 0 for every destination byte
  } else if (op.kind == SpanKind::kBlend && op.ca[0] == 0.0f && op.ca[1] == 0.0f && op.ca[2] == 0.0f) {
    p.from_dest = true;  // c * a = 0: t * 0 adds exactly 0 for every texel byte
  } else {
    return false;
  }
  uint32_t f[256];
  for (uint32_t x = 0; x < 256; ++x) f[x] = defined(op, p.from_dest, x);
  // Per channel, the bytes at which f rises (rising) or stays (falling).
  int rises[3] = {}, stays[3] = {};
  uint32_t rise_at[3][256], stay_at[3][256];
  for (int c = 0; c < 3; ++c) {
    const int sh = kShifts[c];
    if ((f[0] >> sh & 0xFF) != 0) return false;
    for (uint32_t x = 1; x < 256; ++x) {
      const uint32_t step = (f[x] >> sh & 0xFF) - (f[x - 1] >> sh & 0xFF);
      if (step == 1)
        rise_at[c][rises[c]++] = x;
      else if (step == 0)
        stay_at[c][stays[c]++] = x;
      else
        return false;
    }
  }
  const int most_rises = std::max({rises[0], rises[1], rises[2]});
  const int most_stays = std::max({stays[0], stays[1], stays[2]});
  p.falling = most_stays < most_rises;
  p.count = p.falling ? most_stays : most_rises;
  if (p.count > kMaxSteps) return false;
  for (int j = 0; j < p.count; ++j) {
    uint32_t limit = 0x7Fu << 24;  // alpha: never reached
    for (int c = 0; c < 3; ++c) {
      const int n = p.falling ? stays[c] : rises[c];
      const uint32_t theta = j < n ? (p.falling ? stay_at[c][j] : rise_at[c][j]) : 256;
      limit |= ((theta - 1) ^ 0x80) << kShifts[c];
    }
    p.limit[j] = limit;
  }
  // The plan is used only where it gives the definition's result for every
  // byte of every channel.
  for (uint32_t x = 0; x < 256; ++x)
    for (int c = 0; c < 3; ++c)
      if (step_channel(p, kShifts[c], x) != (f[x] >> kShifts[c] & 0xFF)) return false;
  *plan = p;
  return true;
}

namespace {

// The integer plans of the shades drawn lately, by the bits of c * a' and
// 1 - a' (which decide the plan) and the kind: a fade draws a few dozen
// levels, a page a handful of shades again and again.
struct PlanCache {
  struct Entry {
    uint32_t key[4] = {};
    SpanKind kind = SpanKind::kGeneral;
    bool used = false, integer = false;
    StepPlan plan;
  };
  static constexpr size_t kSize = 128;
  Entry entries[kSize];
};

uint32_t bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

void plan_integer(SpanOp& op) {
  if (op.kind != SpanKind::kReplace && op.kind != SpanKind::kBlend) return;
  thread_local PlanCache cache;
  const uint32_t key[4] = {bits(op.ca[0]), bits(op.ca[1]), bits(op.ca[2]), bits(op.k)};
  uint32_t h = static_cast<uint32_t>(op.kind);
  for (uint32_t b : key) h = (h ^ b) * 0x9E3779B1u;
  PlanCache::Entry& e = cache.entries[(h >> 16) % PlanCache::kSize];
  if (!e.used || e.kind != op.kind || std::memcmp(e.key, key, sizeof key) != 0) {
    e.used = true;
    e.kind = op.kind;
    std::memcpy(e.key, key, sizeof key);
    e.integer = derive_steps(op, &e.plan);
  }
  op.integer = e.integer;
  if (e.integer) op.steps = e.plan;
}

}  // namespace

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
  plan_integer(op);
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

SpanFn span_kernel(const SpanOp& op) {
  const Kernels& k = kernels();
  if (op.integer && (op.kind == SpanKind::kReplace || op.kind == SpanKind::kBlend))
    return k.steps(op.steps, op.masked);
  switch (op.kind) {
    case SpanKind::kNone: return nullptr;
    case SpanKind::kReplace: return op.masked ? k.replace_masked : k.replace;
    case SpanKind::kBlend: return op.masked ? k.blend_masked : k.blend;
    case SpanKind::kGeneral: return portable_span;
  }
  return portable_span;
}

WordsSpanFn words_span_kernel(const SpanOp& op, uint32_t format) {
  const Kernels& k = kernels();
  if (op.integer || !k.from_words) return nullptr;
  return k.from_words(op.kind, op.masked, format == W3D_R5G6B5);
}

void draw_span(uint32_t* dst, const uint32_t* tex, int n, const SpanOp& op) {
  if (SpanFn f = span_kernel(op)) f(dst, tex, n, op);
}

}  // namespace zorna::w3d
