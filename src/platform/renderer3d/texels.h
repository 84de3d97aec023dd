// Texel words to converted texels: 0xAARRGGBB with the channels widened to
// 8 bits by bit replication and alpha 0xFF (opaque) or 0 (transparent).
#pragma once

#include <cstdint>

namespace zorna::w3d {

constexpr uint32_t kOpaque = 0xFF000000u;

// One table per byte of a big-endian word: the word's texel is
// hi[first byte] | lo[second byte], as the widened channels' bits taken
// from either byte never overlap.
struct TexelTables {
  uint32_t hi[256], lo[256];
};
// The tables of format 2 (A1R5G5B5) or 3 (R5G6B5).
const TexelTables& texel_tables(uint32_t format);

inline uint32_t texel_of(const TexelTables& t, const uint8_t* word) { return t.hi[word[0]] | t.lo[word[1]]; }

// Converts n consecutive words of a format (2 or 3), with the kernels of
// the path in use.
void expand_words(uint32_t format, const uint8_t* words, int n, uint32_t* out);
// The conversion expand_words takes for a format, for a caller that
// converts many rows.
using ExpandFn = void (*)(const uint8_t* words, int n, uint32_t* out);
ExpandFn expand_kernel(uint32_t format);

}  // namespace zorna::w3d
