// Texel conversion: per-byte tables, the plain row conversions and the
// choice of the path's row conversion.
#include "platform/renderer3d/texels.h"

#include "platform/w3d.h"
#include "platform/renderer3d/kernels.h"

namespace zorna::w3d {
namespace {

uint32_t widen5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t widen6(uint32_t v) { return (v << 2) | (v >> 4); }

uint32_t convert(uint16_t w, uint32_t format) {
  if (format == W3D_R5G6B5) return kOpaque | widen5(w >> 11 & 31) << 16 | widen6(w >> 5 & 63) << 8 | widen5(w & 31);
  const uint32_t alpha = (w & 0x8000) ? kOpaque : 0u;
  return alpha | widen5(w >> 10 & 31) << 16 | widen5(w >> 5 & 31) << 8 | widen5(w & 31);
}

TexelTables make_tables(uint32_t format) {
  TexelTables t{};
  for (uint32_t b = 0; b < 256; ++b) {
    t.hi[b] = convert(static_cast<uint16_t>(b << 8), format);
    t.lo[b] = convert(static_cast<uint16_t>(b), format);
  }
  return t;
}

void expand_with(const TexelTables& t, const uint8_t* words, int n, uint32_t* out) {
  for (int i = 0; i < n; ++i) out[i] = texel_of(t, words + 2 * i);
}

}  // namespace

const TexelTables& texel_tables(uint32_t format) {
  static const TexelTables format2 = make_tables(W3D_A1R5G5B5), format3 = make_tables(W3D_R5G6B5);
  return format == W3D_R5G6B5 ? format3 : format2;
}

void portable_expand_a1r5g5b5(const uint8_t* words, int n, uint32_t* out) {
  expand_with(texel_tables(W3D_A1R5G5B5), words, n, out);
}

void portable_expand_r5g6b5(const uint8_t* words, int n, uint32_t* out) {
  expand_with(texel_tables(W3D_R5G6B5), words, n, out);
}

ExpandFn expand_kernel(uint32_t format) {
  const Kernels& k = kernels();
  return format == W3D_R5G6B5 ? k.expand_r5g6b5 : k.expand_a1r5g5b5;
}

void expand_words(uint32_t format, const uint8_t* words, int n, uint32_t* out) { expand_kernel(format)(words, n, out); }

}  // namespace zorna::w3d
