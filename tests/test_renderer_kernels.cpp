// The span kernels and row conversions of every path (plain loops, SSE2,
// AVX2, AVX-512) against the per-pixel definition and the plain loops:
// every texel channel value the two formats can hold, every destination
// value, the fade levels the program draws with, and random spans, shades
// and edges. The integer plans are checked against the definition on
// every texel and destination pair, and shades without one must keep the
// float kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/w3d.h"
#include "platform/renderer3d/span.h"
#include "platform/renderer3d/texels.h"
#include "support/renderer_canvas.h"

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

// Runs a test on one kernel path, skipped where the build or the processor
// lacks it, and goes back to the path that was in use.
class RendererPaths : public ::testing::TestWithParam<SpanPath> {
 protected:
  void SetUp() override {
    if (!use_span_path(GetParam())) GTEST_SKIP() << "path not available here";
  }
  void TearDown() override { use_span_path(saved_); }
  // Runs f on the plain loops, then back on the path under test.
  template <class F>
  void on_portable(F f) {
    use_span_path(SpanPath::kPortable);
    f();
    use_span_path(GetParam());
  }

 private:
  SpanPath saved_ = span_path();
};

std::string path_name(const ::testing::TestParamInfo<SpanPath>& info) {
  switch (info.param) {
    case SpanPath::kPortable: return "Portable";
    case SpanPath::kSse2: return "Sse2";
    case SpanPath::kAvx2: return "Avx2";
    case SpanPath::kAvx512: return "Avx512";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(EveryPath, RendererPaths,
                         ::testing::Values(SpanPath::kPortable, SpanPath::kSse2, SpanPath::kAvx2, SpanPath::kAvx512),
                         path_name);

TEST_P(RendererPaths, SpansEqualThePixelDefinition) {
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

// Shades the program and the library's callers may pass: fade levels, the
// edges 0 and 1, blending off, and colours or alphas outside 0..1 (drawn
// per pixel by every path); and random shades of the two kinds that have
// integer plans: colours near 1 at alpha 1, and colour 0 at any alpha.
std::vector<Shade> random_shades(std::mt19937& rng) {
  std::vector<Shade> out = {{0.99f, 0.99f, 0.99f, 0.5f, true}, {1, 1, 1, 1, true},      {1, 1, 1, 0, true},
                            {0, 0, 0, 0.25f, true},            {0.3f, 0.6f, 0.9f, 1, false},
                            {1.5f, 0.5f, -0.25f, 0.5f, true},  {0.5f, 0.5f, 0.5f, 1.75f, true},
                            {1e-30f, 0.5f, 0.5f, 0.5f, true}};
  std::uniform_real_distribution<float> unit(0.0f, 1.0f), near_one(0.975f, 1.0f), near_zero(0.0f, 0.025f);
  for (int n = 0; n < 40; ++n) out.push_back({unit(rng), unit(rng), unit(rng), unit(rng), n % 5 != 0});
  for (int n = 0; n < 20; ++n) {
    out.push_back({near_one(rng), near_one(rng), near_one(rng), 1.0f, n % 2 == 0});
    out.push_back({0, 0, 0, n % 2 ? near_one(rng) : near_zero(rng), true});
  }
  return out;
}

// The shades the magazine draws with: colour 0.99 at each fade level as
// alpha, each fade level as colour at alpha 0.99 and at alpha 1.
std::vector<Shade> magazine_shades() {
  std::vector<Shade> out;
  for (float level : levels())
    for (const Shade& s : {Shade{0.99f, 0.99f, 0.99f, level, true}, Shade{level, level, level, 0.99f, true},
                           Shade{level, level, level, 1.0f, true}})
      out.push_back(s);
  return out;
}

TEST_P(RendererPaths, RandomSpansEqualThePlainLoops) {
  std::mt19937 rng(17);
  std::uniform_int_distribution<uint32_t> word;
  std::vector<Shade> shades = random_shades(rng);
  for (const Shade& shade : magazine_shades()) shades.push_back(shade);
  int integer = 0;
  for (const Shade& shade : shades) integer += plan_span(shade, false).integer;
  EXPECT_GT(integer, 30) << "too few shades with integer plans to try their kernels";
  for (const Shade& shade : shades)
    for (bool masked : {false, true})
      for (int span = 0; span < 12; ++span) {
        const int n = int(rng() % 70), start = int(rng() % 9);
        std::vector<uint32_t> texels(size_t(start + n)), dest(texels.size());
        for (auto& t : texels) t = (word(rng) & 0xFFFFFF) | (masked && rng() % 3 == 0 ? 0u : kOpaque);
        for (auto& d : dest) d = word(rng) & 0xFFFFFF;
        const SpanOp op = plan_span(shade, masked);
        std::vector<uint32_t> want = dest, got = dest;
        on_portable([&] { draw_span(want.data() + start, texels.data() + start, n, op); });
        draw_span(got.data() + start, texels.data() + start, n, op);
        ASSERT_EQ(got, want) << "colour " << shade.r << " " << shade.g << " " << shade.b << " alpha " << shade.a
                             << " blend " << shade.blend << " masked " << masked << " start " << start << " n " << n;
      }
}

TEST_P(RendererPaths, RowConversionsEqualThePlainLoops) {
  std::mt19937 rng(23);
  for (uint32_t format : {uint32_t(zorna::W3D_A1R5G5B5), uint32_t(zorna::W3D_R5G6B5)})
    for (int row = 0; row < 200; ++row) {
      const int n = int(rng() % 80), start = int(rng() % 5);
      std::vector<uint8_t> words(2 * size_t(start + n));
      for (auto& b : words) b = static_cast<uint8_t>(rng());
      // Sentinels past the end show a conversion that writes too far.
      std::vector<uint32_t> want(size_t(n) + 16, 0xDEADBEEF), got = want;
      on_portable([&] { expand_words(format, words.data() + 2 * start, n, want.data()); });
      expand_words(format, words.data() + 2 * start, n, got.data());
      ASSERT_EQ(got, want) << "format " << format << " start " << start << " n " << n;
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(got[size_t(i)], texel_of(texel_tables(format), &words[2 * size_t(start + i)]));
    }
}

// Spans drawn straight from texel words, on each path that converts them
// in registers, against converting the words and drawing the texels on
// the plain loops: both formats, masked and not, lengths across the vector
// widths and their tails, and nothing written past a span.
TEST(RendererKernels, SpansFromWordsEqualConvertedSpans) {
  struct Restore {
    SpanPath path;
    ~Restore() { use_span_path(path); }
  } restore{span_path()};
  std::mt19937 rng(29);
  std::vector<Shade> shades = random_shades(rng);
  for (const Shade& shade : magazine_shades()) shades.push_back(shade);
  int drawn = 0;
  for (SpanPath path : {SpanPath::kSse2, SpanPath::kAvx2, SpanPath::kAvx512}) {
    if (!span_path_available(path)) continue;
    for (uint32_t format : {uint32_t(zorna::W3D_A1R5G5B5), uint32_t(zorna::W3D_R5G6B5)})
      for (const Shade& shade : shades)
        for (bool masked : {false, true}) {
          use_span_path(path);
          const SpanOp op = plan_span(shade, masked);
          const WordsSpanFn from_words = words_span_kernel(op, format);
          if (!from_words) continue;
          ++drawn;
          for (int span = 0; span < 6; ++span) {
            const int n = int(rng() % 100), start = int(rng() % 5);
            std::vector<uint8_t> words(2 * size_t(start + n));
            for (auto& b : words) b = static_cast<uint8_t>(rng());
            // Unmasked kernels are only planned for textures without transparency.
            if (!masked && format == zorna::W3D_A1R5G5B5)
              for (size_t i = 0; i < words.size(); i += 2) words[i] |= 0x80;
            std::vector<uint32_t> dest(size_t(n) + 16);
            for (auto& d : dest) d = rng() & 0xFFFFFF;
            std::vector<uint32_t> want = dest, got = dest;
            std::vector<uint32_t> texels(static_cast<size_t>(n));
            from_words(got.data(), words.data() + 2 * start, n, op);
            use_span_path(SpanPath::kPortable);
            expand_words(format, words.data() + 2 * start, n, texels.data());
            draw_span(want.data(), texels.data(), n, op);
            ASSERT_EQ(got, want) << "path " << int(path) << " format " << format << " colour " << shade.r << " "
                                 << shade.g << " " << shade.b << " alpha " << shade.a << " blend " << shade.blend
                                 << " masked " << masked << " n " << n;
          }
        }
  }
  if (drawn == 0) GTEST_SKIP() << "no path here converts words in registers";
}

// Whole draws through the library: both formats, in place, stretched and
// wrapped, opaque, blended and Gouraud-shaded, over a patterned frame.
TEST_P(RendererPaths, FramesEqualThePlainLoops) {
  const auto frame = [] {
    zorna::test::Canvas canvas;
    for (size_t i = 0; i < canvas.bm.pixels.size(); ++i) canvas.bm.pixels[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    uint32_t seed = 9;
    const auto word = [&](uint32_t, uint32_t) {
      seed = seed * 1664525u + 1013904223u;
      return uint16_t(seed >> 16);
    };
    zorna::W3D_Texture* opaque = canvas.texture(zorna::W3D_R5G6B5, 64, 32, word);
    zorna::W3D_Texture* masked = canvas.texture(zorna::W3D_A1R5G5B5, 32, 64, word);
    canvas.draw(opaque, 3, 1, 67, 33, 0, 0, 64, 32, 0.99f, 1.0f);
    canvas.draw(opaque, 70, 5, 301, 77, 7, 3, 90, 40, 0.99f, 0.37f);
    canvas.draw(masked, 10, 100, 42, 164, 0, 0, 32, 64, 0.99f, 0.99f);
    canvas.draw(masked, 50, 90, 413, 181, 5, 0, 60, 64, 0.6f, 1.0f);
    canvas.vertices[1].color = {0.2f, 0.9f, 0.4f, 0.7f};
    canvas.draw_strip(masked);
    return canvas.bm.pixels;
  };
  zorna::Pixels want;
  on_portable([&] { want = frame(); });
  EXPECT_TRUE(frame() == want);
}

// Every shade the magazine draws, and the random ones, that has an integer
// plan gives the definition's result on every texel and destination pair
// of every channel (the plan itself is checked on each byte alone; the
// other byte adds exactly 0).
TEST(RendererKernels, IntegerPlansEqualTheDefinitionOnEveryPair) {
  std::mt19937 rng(29);
  std::vector<Shade> shades = magazine_shades();
  for (const Shade& s : random_shades(rng)) shades.push_back(s);
  int planned = 0;
  for (const Shade& shade : shades) {
    const SpanOp op = plan_span(shade, false);
    if (!op.integer) continue;
    ++planned;
    for (uint32_t t = 0; t < 256; ++t)
      for (uint32_t d = 0; d < 256; ++d) {
        const uint32_t want = shade_pixel(kOpaque | t * 0x010101u, d * 0x010101u, shade);
        const uint32_t x = op.steps.from_dest ? d : t;
        const uint32_t got = step_channel(op.steps, 16, x) << 16 | step_channel(op.steps, 8, x) << 8 |
                             step_channel(op.steps, 0, x);
        ASSERT_EQ(got, want) << "colour " << shade.r << " alpha " << shade.a << " texel " << t << " dest " << d;
      }
  }
  EXPECT_GT(planned, 20);
}

// Colour 0.99 at alpha 1 (a clip shown fully, the opaque backdrop of the
// benchmark) is 0.99 t, rounded: the result stays one below t from 51 on,
// two from 150 (148.5 rounds to even) and three from 251; colour 0 at
// alpha 0.99 (the logo's first frames) is 0.01 d: 1 from 51 on, 2 from 151,
// 3 from 251.
TEST(RendererKernels, IntegerPlansCountTheDefinitionsSteps) {
  struct Case {
    Shade shade;
    bool from_dest, falling;
    std::vector<uint32_t> thresholds;
  };
  for (const Case& c : {Case{{0.99f, 0.99f, 0.99f, 1.0f, true}, false, true, {51, 150, 251}},
                        Case{{0, 0, 0, 0.99f, true}, true, false, {51, 151, 251}},
                        Case{{1, 1, 1, 1, true}, false, true, {}}}) {
    const SpanOp op = plan_span(c.shade, false);
    ASSERT_TRUE(op.integer) << c.shade.r << " " << c.shade.a;
    EXPECT_EQ(op.steps.from_dest, c.from_dest);
    EXPECT_EQ(op.steps.falling, c.falling);
    ASSERT_EQ(op.steps.count, int(c.thresholds.size()));
    for (size_t j = 0; j < c.thresholds.size(); ++j)
      EXPECT_EQ(((op.steps.limit[j] >> 16 & 0xFF) ^ 0x80) + 1, c.thresholds[j]);
  }
}

// Shades whose channels do not each follow a few thresholds keep the float
// kernels: a mid colour rises at every other byte, a colour of 0.99 in red
// and 0.01 in green needs the falling form in one channel and the rising
// form in the other (built so that no integer plan fits), and every blend
// that reads both bytes.
TEST_P(RendererPaths, ShadesWithoutAnIntegerPlanFallBackToTheFloatKernels) {
  const Grid grid;
  for (const Shade& shade : {Shade{0.5f, 0.5f, 0.5f, 1.0f, true}, Shade{0.99f, 0.01f, 0.99f, 1.0f, true},
                             Shade{0.99f, 0.99f, 0.99f, 0.99f, true}, Shade{0.99f, 0.99f, 0.99f, 0.5f, true}}) {
    SpanOp op = plan_span(shade, true);
    EXPECT_FALSE(op.integer) << shade.r << " " << shade.g << " " << shade.a;
    StepPlan plan;
    EXPECT_FALSE(derive_steps(op, &plan));
    std::vector<uint32_t> got = grid.dest;
    draw_span(got.data(), grid.texels.data(), int(got.size()), op);
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], shade_pixel(grid.texels[i], grid.dest[i], shade)) << i;
  }
}

TEST(RendererKernels, WidestAvailablePathIsTaken) {
  // A fresh process draws with the widest path the processor has.
  EXPECT_TRUE(span_path_available(SpanPath::kPortable));
  EXPECT_TRUE(span_path_available(span_path()));
#if defined(__SSE2__)
  EXPECT_NE(span_path(), SpanPath::kPortable);
#endif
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
