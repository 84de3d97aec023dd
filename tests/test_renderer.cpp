// The software renderer's pixels: the blend formula for both texel formats
// and both fade ways, transparency, clipping, the texel mapping (repeat,
// pixel centres, fractional edges), persistence and Gouraud shading.
#include <gtest/gtest.h>

#include "support/renderer_canvas.h"

using namespace zorna;
using namespace zorna::test;

namespace {

constexpr float kFull = 0.99f;  // alp_val, the level of an element shown fully

struct PixelCase {
  const char* name;
  uint32_t format;
  uint16_t word;
  int texel8[3];  // the word's channels widened to 8 bits by bit replication
  bool drawn;     // opaque, or blending off
  uint32_t dest;
  float colour, alpha;
  bool blending;
};

// Format 3: R 10110 -> 10110101 (181), G 101101 -> 10110110 (182),
// B 01001 -> 01001010 (74). Format 2: R 10110 (181), G 01001 (74),
// B 11111 (255).
constexpr uint16_t kWord3 = 22 << 11 | 45 << 5 | 9;
constexpr uint16_t kWord2 = 0x8000 | 22 << 10 | 9 << 5 | 31;
constexpr uint16_t kClear2 = 22 << 10 | 9 << 5 | 31;  // alpha bit 0

const PixelCase kPixelCases[] = {
    // By opacity: colour 0.99, alpha = level.
    {"opacity_full_format3", W3D_R5G6B5, kWord3, {181, 182, 74}, true, rgb(10, 200, 31), kFull, kFull, true},
    {"opacity_full_format2", W3D_A1R5G5B5, kWord2, {181, 74, 255}, true, rgb(10, 200, 31), kFull, kFull, true},
    {"opacity_half", W3D_R5G6B5, kWord3, {181, 182, 74}, true, rgb(90, 13, 241), kFull, 0.43f, true},
    {"opacity_zero", W3D_R5G6B5, kWord3, {181, 182, 74}, true, rgb(90, 13, 241), kFull, 0.0f, true},
    {"white_at_full", W3D_R5G6B5, 0xFFFF, {255, 255, 255}, true, rgb(0, 128, 255), kFull, kFull, true},
    {"black_at_full", W3D_A1R5G5B5, 0x8000, {0, 0, 0}, true, rgb(201, 128, 255), kFull, kFull, true},
    // By colour: colour = level, alpha 0.99 (logo, menu items) or 1.0 (clips).
    {"colour_zero_darkens", W3D_R5G6B5, kWord3, {181, 182, 74}, true, rgb(210, 130, 70), 0.0f, kFull, true},
    {"colour_full", W3D_R5G6B5, kWord3, {181, 182, 74}, true, rgb(210, 130, 70), kFull, kFull, true},
    {"colour_level_alpha_one", W3D_R5G6B5, kWord3, {181, 182, 74}, true, rgb(210, 130, 70), 0.37f, 1.0f, true},
    {"colour_zero_alpha_one", W3D_A1R5G5B5, kWord2, {181, 74, 255}, true, rgb(210, 130, 70), 0.0f, 1.0f, true},
    // Transparent texels never change the destination.
    {"transparent_at_full", W3D_A1R5G5B5, kClear2, {181, 74, 255}, false, rgb(1, 2, 3), kFull, kFull, true},
    {"transparent_alpha_one", W3D_A1R5G5B5, kClear2, {181, 74, 255}, false, rgb(1, 2, 3), 0.6f, 1.0f, true},
    // With blending off the texel replaces the destination, alpha bit or not.
    {"no_blending", W3D_A1R5G5B5, kClear2, {181, 74, 255}, true, rgb(1, 2, 3), 0.61f, 0.3f, false},
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

class PixelResult : public ::testing::TestWithParam<PixelCase> {};

// Seven pixels wide and three high: whole groups of four and a remainder.
TEST_P(PixelResult, MatchesTheFormula) {
  const PixelCase& c = GetParam();
  Canvas canvas;
  canvas.fill(c.dest);
  if (!c.blending) W3D_SetState(canvas.context, W3D_BLENDING, W3D_DISABLE);
  W3D_Texture* t = canvas.texture(c.format, 8, 4, [&](uint32_t, uint32_t) { return c.word; });
  canvas.draw(t, 100, 200, 107, 203, 0, 0, 7, 3, c.colour, c.alpha);

  uint32_t want = c.dest;
  if (c.drawn) {
    const double a = c.blending ? c.alpha : 1.0;
    want = rgb(expected_channel(c.texel8[0], c.colour, a, red(c.dest)),
               expected_channel(c.texel8[1], c.colour, a, green(c.dest)),
               expected_channel(c.texel8[2], c.colour, a, blue(c.dest)));
  }
  for (int y = 199; y <= 203; ++y)
    for (int x = 99; x <= 107; ++x) {
      const bool inside = x >= 100 && x < 107 && y >= 200 && y < 203;
      EXPECT_EQ(canvas.at(x, y), inside ? want : c.dest) << "pixel " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Renderer, PixelResult, ::testing::ValuesIn(kPixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An n-bit channel widened to 8 bits by repeating its bit pattern from the
// top: 10110 -> 10110 101.
int replicate(int v, int bits) {
  int out = 0;
  for (int shift = 8 - bits; shift > -bits; shift -= bits) out |= shift >= 0 ? v << shift : v >> -shift;
  return out;
}

TEST(Renderer, EveryWordWidensByBitReplication) {
  for (uint32_t format : {W3D_A1R5G5B5, W3D_R5G6B5}) {
    Canvas canvas;
    canvas.fill(0x123456);  // red 0x12 is no widened 5-bit value
    W3D_Texture* t = canvas.texture(format, 256, 256, [](uint32_t x, uint32_t y) { return uint16_t(y << 8 | x); });
    canvas.draw(t, 0, 0, 256, 256, 0, 0, 256, 256);
    for (int w = 0; w < 65536; ++w) {
      const uint32_t got = canvas.at(w & 255, w >> 8);
      uint32_t want = 0x123456;
      if (format == W3D_R5G6B5)
        want = rgb(replicate(w >> 11, 5), replicate(w >> 5 & 63, 6), replicate(w & 31, 5));
      else if (w & 0x8000)
        want = rgb(replicate(w >> 10 & 31, 5), replicate(w >> 5 & 31, 5), replicate(w & 31, 5));
      ASSERT_EQ(got, want) << "format " << format << " word " << std::hex << w;
    }
  }
}

TEST(Renderer, HalvesRoundToEven) {
  // Red 00101 widens to 41: at alpha 0.5 over black 20.5 becomes 20, and
  // 41 * 0.5 + 255 * 0.5 = 148 exactly.
  Canvas canvas;
  W3D_Texture* t = canvas.texture(W3D_R5G6B5, 4, 4, [](uint32_t, uint32_t) { return uint16_t(5 << 11); });
  canvas.at(1, 0) = rgb(255, 0, 0);
  canvas.draw(t, 0, 0, 2, 1, 0, 0, 2, 1, 1.0f, 0.5f);
  EXPECT_EQ(canvas.at(0, 0), rgb(20, 0, 0));
  EXPECT_EQ(canvas.at(1, 0), rgb(148, 0, 0));
}

TEST(Renderer, ChannelsTakeTheirOwnVertexColour) {
  Canvas canvas;
  W3D_Texture* t = canvas.texture(W3D_R5G6B5, 4, 4, [](uint32_t, uint32_t) { return 0xFFFF; });
  canvas.draw(t, 0, 0, 4, 4, 0, 0, 4, 4);
  for (auto& v : canvas.vertices) v.color = {0.2f, 0.6f, 1.0f, 1.0f};
  canvas.draw_strip(t);
  EXPECT_EQ(canvas.at(1, 1), rgb(51, 153, 255));
}

// The context has one clip rectangle: the scissor call and the draw
// region's rectangle both set it, the later one replacing the earlier.
struct ClipCall {
  bool region;  // W3D_SetDrawRegion, else W3D_SetScissor
  W3D_Scissor rect;
};

struct ClipCase {
  const char* name;
  std::vector<ClipCall> calls;  // in this order
  bool scissor_on;
  int x0, y0, x1, y1;  // the pixels that change
};

constexpr W3D_Scissor kWhole{0, 0, 640, 480};
constexpr W3D_Scissor kMenuClip{18, 50, 153, 303};
constexpr W3D_Scissor kOptionsBand{0, 150, 640, 158};

const ClipCase kClipCases[] = {
    {"SwiDisp", {{false, kWhole}}, true, 0, 0, 640, 480},
    {"s", {{false, {0, 50, 640, 370}}}, true, 0, 50, 640, 420},
    {"menuclip_s", {{false, kMenuClip}}, true, 18, 50, 171, 353},
    {"options_s", {{false, kOptionsBand}}, true, 0, 150, 640, 308},
    {"DownPanel", {{false, {0, 430, 640, 480}}}, true, 0, 430, 640, 480},
    {"scissor_off", {{false, {0, 430, 640, 480}}}, false, 0, 0, 640, 480},
    {"region_sets_it", {{false, kOptionsBand}, {true, kMenuClip}}, true, 18, 50, 171, 353},
    {"scissor_replaces_the_region", {{true, kMenuClip}, {false, kOptionsBand}}, true, 0, 150, 640, 308},
    {"region_with_scissor_off", {{true, kMenuClip}}, false, 0, 0, 640, 480},
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class Clipping : public ::testing::TestWithParam<ClipCase> {};

// A rectangle reaching past every edge of the area changes exactly the
// pixels inside the clip rectangle and the area.
TEST_P(Clipping, ChangesOnlyTheClippedPixels) {
  const ClipCase& c = GetParam();
  Canvas canvas;
  for (const ClipCall& call : c.calls)
    call.region ? W3D_SetDrawRegion(canvas.context, &canvas.bm, 0, &call.rect)
                : W3D_SetScissor(canvas.context, &call.rect);
  W3D_SetState(canvas.context, W3D_SCISSOR, c.scissor_on ? W3D_ENABLE : W3D_DISABLE);
  const Pixels before = canvas.bm.pixels;
  W3D_Texture* t = canvas.texture(W3D_R5G6B5, 16, 16, [](uint32_t, uint32_t) { return 0xFFFF; });
  canvas.draw(t, -30, -20, 700, 910, 0, 0, 730, 930);
  const Canvas::Box b = canvas.changed(before);
  EXPECT_EQ(b.x0, c.x0);
  EXPECT_EQ(b.y0, c.y0);
  EXPECT_EQ(b.x1, c.x1);
  EXPECT_EQ(b.y1, c.y1);
  EXPECT_EQ(b.count, (c.x1 - c.x0) * (c.y1 - c.y0));
}

INSTANTIATE_TEST_SUITE_P(Renderer, Clipping, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A texture whose texel (x, y) has red = 8x (5 bits: x < 32) and blue = 8y
// as 5-bit values, so a drawn pixel tells which texel it took.
uint16_t coords(uint32_t x, uint32_t y) { return uint16_t((x & 31) << 11 | (y & 31)); }
int texel_x(uint32_t p) { return red(p) >> 3; }
int texel_y(uint32_t p) { return blue(p) >> 3; }

struct MappingCase {
  const char* name;
  uint32_t size;                   // texture side
  float xl, yt, xr, yb;            // pixel edges
  float ul, vt, ur, vb;            // texel edges
  int x0, y0, x1, y1;              // pixels drawn
  int first_u, first_v;            // texel of pixel (x0, y0)
  int last_u, last_v;              // texel of pixel (x1 - 1, y1 - 1)
};

const MappingCase kMappingCases[] = {
    // The scroll bar: 11 of 16 columns, 368 rows repeating the 16 rows.
    {"bar_repeats_down", 16, 629, 51, 640, 419, 0, 0, 11, 368, 629, 51, 640, 419, 0, 0, 10, 15},
    {"repeats_across", 16, 10, 10, 50, 12, 0, 0, 40, 2, 10, 10, 50, 12, 0, 0, 7, 1},
    {"negative_texels", 16, 10, 10, 42, 12, -8, -3, 24, -1, 10, 10, 42, 12, 8, 13, 7, 14},
    // Pixel centres: a pixel is drawn when x + 0.5 lies in [xl, xr).
    {"half_edges", 16, 10.5f, 20.5f, 14.5f, 22.5f, 0, 0, 4, 2, 10, 20, 14, 22, 0, 0, 3, 1},
    {"fractional_edges", 16, 10.6f, 20.4f, 14.4f, 22.6f, 0, 0, 3.8f, 2.2f, 11, 20, 14, 23, 0, 0, 2, 2},
    {"bar_float_y", 16, 629, 123.7f, 640, 139.7f, 0, 0, 11, 16, 629, 124, 640, 140, 0, 0, 10, 15},
    // Past the edges: the visible part maps as if the whole were drawn.
    {"left_top_outside", 32, -5, -7, 3, 2, 0, 0, 8, 9, 0, 0, 3, 2, 5, 7, 7, 8},
    {"right_bottom_outside", 32, 636, 470, 650, 500, 0, 0, 14, 30, 636, 470, 640, 480, 0, 0, 3, 9},
    {"stretched_twice", 16, 0, 0, 8, 8, 0, 0, 4, 4, 0, 0, 8, 8, 0, 0, 3, 3},
    // One texel a pixel from fractional edges, wrapping across: the texel
    // index steps by one; and a row start just past an integer, where each
    // row is computed on its own.
    {"one_to_one_offset", 32, 3.25f, 7.75f, 43.25f, 27.75f, 5.5f, 2.125f, 45.5f, 22.125f, 3, 8, 43, 28, 5, 2, 12, 21},
    {"one_to_one_near_integer", 16, 10, 20, 14, 22, 0, 0.5f + 0x1p-22f, 4, 2.5f + 0x1p-22f, 10, 20, 14, 22, 0, 1, 3, 2},
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class TexelMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(TexelMapping, TakesTheTexelUnderEachPixelCentre) {
  const MappingCase& c = GetParam();
  Canvas canvas;
  canvas.fill(0x00FF00);  // green marks untouched pixels: the texture has none
  const Pixels before = canvas.bm.pixels;
  W3D_Texture* t = canvas.texture(W3D_R5G6B5, c.size, c.size, coords);
  canvas.draw(t, c.xl, c.yt, c.xr, c.yb, c.ul, c.vt, c.ur, c.vb);
  const Canvas::Box b = canvas.changed(before);
  EXPECT_EQ(b.x0, c.x0);
  EXPECT_EQ(b.y0, c.y0);
  EXPECT_EQ(b.x1, c.x1);
  EXPECT_EQ(b.y1, c.y1);
  EXPECT_EQ(b.count, (c.x1 - c.x0) * (c.y1 - c.y0));
  EXPECT_EQ(texel_x(canvas.at(c.x0, c.y0)), c.first_u);
  EXPECT_EQ(texel_y(canvas.at(c.x0, c.y0)), c.first_v);
  EXPECT_EQ(texel_x(canvas.at(c.x1 - 1, c.y1 - 1)), c.last_u);
  EXPECT_EQ(texel_y(canvas.at(c.x1 - 1, c.y1 - 1)), c.last_v);
  // Every drawn pixel follows floor(u) mod size along its row and column.
  const double du = (double(c.ur) - c.ul) / (double(c.xr) - c.xl);
  const double dv = (double(c.vb) - c.vt) / (double(c.yb) - c.yt);
  const int n = int(c.size);
  for (int y = c.y0; y < c.y1; ++y)
    for (int x = c.x0; x < c.x1; ++x) {
      const int u = int(std::floor(c.ul + (x + 0.5 - c.xl) * du));
      const int v = int(std::floor(c.vt + (y + 0.5 - c.yt) * dv));
      ASSERT_EQ(texel_x(canvas.at(x, y)), ((u % n) + n) % n) << x << "," << y;
      ASSERT_EQ(texel_y(canvas.at(x, y)), ((v % n) + n) % n) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Renderer, TexelMapping, ::testing::ValuesIn(kMappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Renderer, OpaqueTexelsInsideTransparentRowsKeepTheirPlace) {
  // Opaque texels only in columns 5-9 of even rows; drawn shifted by three
  // texels, and repeated across, which takes the gathering path.
  Canvas canvas;
  canvas.fill(0x00FF00);
  const auto opaque = [](uint32_t x, uint32_t y) { return x >= 5 && x <= 9 && y % 2 == 0; };
  W3D_Texture* t = canvas.texture(W3D_A1R5G5B5, 16, 4, [&](uint32_t x, uint32_t y) {
    return uint16_t((opaque(x, y) ? 0x8000 : 0) | (x & 31) << 10 | 31);
  });
  canvas.draw(t, 100, 10, 110, 14, 3, 0, 13, 4);
  canvas.draw(t, 100, 20, 140, 24, 0, 0, 40, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint32_t shifted = canvas.at(100 + x, 10 + y), repeated = canvas.at(100 + x, 20 + y);
      if (x < 10 && opaque(uint32_t(x + 3), uint32_t(y)))
        EXPECT_EQ(red(shifted) >> 3, x + 3) << x << "," << y;
      else
        EXPECT_EQ(shifted, 0x00FF00u) << x << "," << y;
      if (opaque(uint32_t(x % 16), uint32_t(y)))
        EXPECT_EQ(red(repeated) >> 3, x % 16) << x << "," << y;
      else
        EXPECT_EQ(repeated, 0x00FF00u) << x << "," << y;
    }
}

// An opaque picture gets its converted copy when first drawn, converted at
// the first draw that reads it (not at colour 0, where the result is the
// destination's alone); where memory for that copy is short it is drawn
// from its words instead, with the same pixels. At colour 0, then in place,
// stretched, wrapped, blended and opaque.
TEST(Renderer, OpaquePictureWithoutRoomForItsCopyDrawsTheSame) {
  Pixels frames[2];
  for (bool short_of_memory : {false, true}) {
    Canvas canvas;
    canvas.fill(0x336699);
    uint32_t seed = 5;
    W3D_Texture* t = canvas.texture(W3D_R5G6B5, 64, 32, [&](uint32_t, uint32_t) {
      seed = seed * 1664525u + 1013904223u;
      return uint16_t(seed >> 16);
    });
    // Each draw tries for the copy again.
    if (short_of_memory) platform::parse_faults("alloc:1,alloc:2,alloc:3,alloc:4", nullptr);
    canvas.draw(t, 0, 0, 64, 32, 0, 0, 64, 32, 0.0f, kFull);
    canvas.draw(t, 0, 0, 64, 32, 0, 0, 64, 32, kFull, 1.0f);
    canvas.draw(t, 70, 0, 200, 45, 3, 0, 40, 20, kFull, 0.5f);
    canvas.draw(t, 0, 50, 203, 83, 10, 5, 213, 38, 0.5f, kFull);
    frames[short_of_memory] = canvas.bm.pixels;
  }
  EXPECT_TRUE(frames[0] == frames[1]);
}

TEST(Renderer, EmptyAndDegenerateRectanglesDrawNothing) {
  Canvas canvas;
  const Pixels before = canvas.bm.pixels;
  W3D_Texture* t = canvas.texture(W3D_R5G6B5, 16, 16, [](uint32_t, uint32_t) { return 0xFFFF; });
  EXPECT_EQ(canvas.draw(t, 10, 10, 10, 20, 0, 0, 0, 10), uint32_t(W3D_SUCCESS));       // no width
  EXPECT_EQ(canvas.draw(t, 10.6f, 10, 10.9f, 20, 0, 0, 1, 10), uint32_t(W3D_SUCCESS));  // no centre inside
  EXPECT_EQ(canvas.draw(t, 700, 10, 800, 20, 0, 0, 100, 10), uint32_t(W3D_SUCCESS));   // off the area
  EXPECT_EQ(canvas.changed(before).count, 0);
}

TEST(Renderer, WhatWasDrawnStaysUntilDrawnOver) {
  Canvas canvas;
  canvas.fill(0x123456);
  W3D_ClearDrawRegion(canvas.context, 0);
  EXPECT_EQ(canvas.changed(Pixels(640 * 480, 0)).count, 0);  // black after the clear

  W3D_Texture* white = canvas.texture(W3D_R5G6B5, 16, 16, [](uint32_t, uint32_t) { return 0xFFFF; });
  W3D_Texture* red5 = canvas.texture(W3D_R5G6B5, 16, 16, [](uint32_t, uint32_t) { return 0xF800; });
  canvas.draw(white, 0, 0, 100, 100, 0, 0, 100, 100);
  canvas.draw(red5, 50, 50, 150, 150, 0, 0, 100, 100, 1.0f, 0.5f);
  EXPECT_EQ(canvas.at(10, 10), 0xFFFFFFu);        // first drawing, not drawn over
  EXPECT_EQ(canvas.at(120, 120), rgb(128, 0, 0));    // half of 255 over black
  EXPECT_EQ(canvas.at(70, 70), rgb(255, 128, 128));  // half over the first drawing
  EXPECT_EQ(canvas.at(200, 200), 0u);
}

TEST(Renderer, DifferingVerticesShadeEachTriangleLinearly) {
  // Alpha 0 at top-left and bottom-right, 1 at the other two: the strip's
  // shared edge from top-right to bottom-left is fully opaque.
  Canvas canvas;
  W3D_Texture* t = canvas.texture(W3D_R5G6B5, 8, 8, [](uint32_t, uint32_t) { return 0xFFFF; });
  canvas.draw(t, 100, 100, 108, 108, 0, 0, 8, 8);
  const float alphas[4] = {0.0f, 1.0f, 1.0f, 0.0f};
  canvas.fill(rgb(7, 7, 7));  // 7 + 248 * a: whole numbers for the eighths a takes
  for (int n = 0; n < 4; ++n) canvas.vertices[n].color.a = alphas[n];
  canvas.draw_strip(t);
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) {
      const double s = (i + 0.5) / 8, u = (j + 0.5) / 8;
      const double a = s + u <= 1 ? s + u : 2 - s - u;
      EXPECT_EQ(red(canvas.at(100 + i, 100 + j)), expected_channel(255, 1.0, a, 7)) << i << "," << j;
    }
}

}  // namespace
