// The span kernels against the per-pixel definition, over every texel
// channel value the two formats can hold, every destination value and the
// fade levels the program draws with.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/w3d_span.h"

using namespace zorna::w3d;

namespace {

// Every 8-bit value a 5- or 6-bit channel widens to, in all three channels,
// against every destination value; every third texel transparent.
struct Grid {
  std::vector<uint32_t> texels, dest;
  Grid() {
    std::vector<uint32_t> values;
    for (uint32_t v = 0; v < 32; ++v) values.push_back(v << 3 | v >> 2);
    for (uint32_t v = 0; v < 64; ++v) values.push_back(v << 2 | v >> 4);
    for (size_t i = 0; i < values.size(); ++i)
      for (uint32_t d = 0; d < 256; ++d) {
        const uint32_t t = values[i], u = values[(i + 7) % values.size()], w = values[(i + 31) % values.size()];
        const uint32_t alpha = (texels.size() % 3 == 2) ? 0 : kOpaque;
        texels.push_back(alpha | t << 16 | u << 8 | w);
        dest.push_back(d << 16 | (255 - d) << 8 | (d * 7 & 255));
      }
  }
};

// The levels of the program's fades: 0, 0.01 ... 0.99 in steps of 0.02 as
// a float sum, 0.02 ... 0.98, alp_val and 1.
std::vector<float> levels() {
  std::vector<float> out = {0.0f, 0.99f, 1.0f};
  for (float aa = 0.01f; aa < 0.99f; aa += 0.02f) out.push_back(aa);
  for (float aa = 0.0f; aa < 0.99f - 0.02f; aa += 0.02f) out.push_back(aa);
  return out;
}

TEST(RendererKernels, SpansEqualThePixelDefinition) {
  const Grid grid;
  const int n = int(grid.texels.size());
  for (float level : levels())
    for (bool masked : {false, true})
      for (const Shade& shade : {Shade{0.99f, 0.99f, 0.99f, level, true}, Shade{level, level, level, 0.99f, true},
                                 Shade{level, level, level, 1.0f, true}, Shade{level, 0.5f, 0.99f, level, false}}) {
        std::vector<uint32_t> fast = grid.dest;
        // Unaligned starts and odd lengths leave tails for the scalar path.
        for (int start = 0; start < n; start += 1021)
          draw_span(fast.data() + start, grid.texels.data() + start, std::min(1021, n - start),
                    plan_span(shade, masked));
        for (int i = 0; i < n; ++i) {
          const bool transparent = !(grid.texels[size_t(i)] & kOpaque);
          // Unmasked kernels are only planned for textures without transparency.
          if (!masked && transparent && shade.blend) continue;
          ASSERT_EQ(fast[size_t(i)], shade_pixel(grid.texels[size_t(i)], grid.dest[size_t(i)], shade))
              << "level " << level << " colour " << shade.r << " alpha " << shade.a << " texel " << std::hex
              << grid.texels[size_t(i)] << " dest " << grid.dest[size_t(i)];
        }
      }
}

TEST(RendererKernels, PixelDefinitionRoundsTheBlendFormula) {
  // Away from halves, where float and double may round apart, the result is
  // the nearest integer to t * c * a + d * (1 - a).
  const Grid grid;
  for (float level : levels()) {
    const Shade shade{0.99f, 0.99f, 0.99f, level, true};
    for (size_t i = 0; i < grid.texels.size(); ++i) {
      const uint32_t t = grid.texels[i], d = grid.dest[i];
      const uint32_t got = shade_pixel(t, d, shade);
      if (!(t & kOpaque)) {
        ASSERT_EQ(got, d);
        continue;
      }
      for (int shift : {16, 8, 0}) {
        const double o = double(t >> shift & 255) * 0.99f * level + double(d >> shift & 255) * (1.0 - level);
        if (std::fabs(o - std::floor(o) - 0.5) < 1e-4) continue;
        ASSERT_EQ(int(got >> shift & 255), int(std::lround(o))) << "level " << level << " o " << o;
      }
    }
  }
}

}  // namespace
