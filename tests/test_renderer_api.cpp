// The 3D library's driver list, context and texture creation with their
// error codes and faults, and the calls that must refuse bad input.
#include <gtest/gtest.h>

#include <cmath>

#include "support/renderer_canvas.h"

using namespace zorna;
using namespace zorna::test;

namespace {

// Keeps a fault list in force for one scope. The destructor clears it even when an ASSERT leaves
// the test early, so faults don't leak into later tests.
struct FaultGuard {
  // EXPECT is used because the fatal ASSERT macros return from the function, which does not
  // compile in a constructor.
  explicit FaultGuard(const char* list) { EXPECT_TRUE(platform::parse_faults(list, nullptr)) << list; }
  ~FaultGuard() { platform::clear_faults(); }
};

TEST(RendererDrivers, ListsTheOneSoftwareDriverUnlessReplaced) {
  const std::vector<W3D_Driver> drivers = W3D_GetDrivers();
  ASSERT_EQ(drivers.size(), 1u);
  EXPECT_EQ(drivers[0].name, W3D_SOFTWARE_DRIVER_NAME);
  {
    // The names after the colon replace the driver list, split at the semicolon. The block ends
    // this guard before the next one is made, so its clearing can't wipe out the new list.
    FaultGuard fault("w3d-drivers:Permedia2;Virge");
    const std::vector<W3D_Driver> replaced = W3D_GetDrivers();
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[0].name, "Permedia2");
    EXPECT_EQ(replaced[1].name, "Virge");
  }
  // With nothing after the colon the list is replaced by an empty one; it does not fall back to
  // the software driver.
  FaultGuard none("w3d-drivers:");
  EXPECT_TRUE(W3D_GetDrivers().empty());
}

struct ContextCase {
  const char* name;
  const char* faults;
  int width, height, depth;
  // Counted in 32-bit pixels and set apart from width and height, so a bitmap can claim 480 rows
  // while holding only 479.
  size_t pixels;  // size of the pixel store
  bool null_bitmap;
  int32_t yoffset;
  int32_t code;
};

// Rows that fail differ from "created" in the one respect they test. Valid y offsets run from 0 to
// height - 1, so 479 passes and 480 is refused. The number in a context fault comes back unchanged
// as the error, even one without a named constant here, such as -7.
const ContextCase kContextCases[] = {
    {"created", "", 640, 480, 32, 640 * 480, false, 0, W3D_SUCCESS},
    {"y_offset_inside", "", 640, 480, 32, 640 * 480, false, 479, W3D_SUCCESS},
    {"no_bitmap", "", 640, 480, 32, 0, true, 0, W3D_ILLEGALBITMAP},
    {"pixel_store_too_small", "", 640, 480, 32, 640 * 479, false, 0, W3D_ILLEGALBITMAP},
    {"palette_depth", "", 640, 480, 8, 640 * 480, false, 0, W3D_UNSUPPORTEDFMT},
    {"y_offset_past_the_end", "", 640, 480, 32, 640 * 480, false, 480, W3D_ILLEGALINPUT},
    {"negative_y_offset", "", 640, 480, 32, 640 * 480, false, -1, W3D_ILLEGALINPUT},
    {"no_driver", "w3d-drivers:", 640, 480, 32, 640 * 480, false, 0, W3D_NODRIVER},
    {"fault_illegal_input", "context:-2", 640, 480, 32, 640 * 480, false, 0, W3D_ILLEGALINPUT},
    {"fault_no_memory", "context:-3", 640, 480, 32, 640 * 480, false, 0, W3D_NOMEMORY},
    {"fault_no_driver", "context:-4", 640, 480, 32, 640 * 480, false, 0, W3D_NODRIVER},
    {"fault_unsupported_format", "context:-18", 640, 480, 32, 640 * 480, false, 0, W3D_UNSUPPORTEDFMT},
    {"fault_illegal_bitmap", "context:-22", 640, 480, 32, 640 * 480, false, 0, W3D_ILLEGALBITMAP},
    {"fault_other_code", "context:-7", 640, 480, 32, 640 * 480, false, 0, -7},
};

void PrintTo(const ContextCase& c, std::ostream* os) { *os << c.name; }

class ContextCreation : public ::testing::TestWithParam<ContextCase> {};

TEST_P(ContextCreation, ReturnsTheCode) {
  const ContextCase& c = GetParam();
  FaultGuard fault(c.faults);
  BitMap bm{c.width, c.height, c.depth, Pixels(c.pixels, 0)};
  int32_t error = 12345;
  W3D_Context* context = W3D_CreateContext(&error, c.null_bitmap ? nullptr : &bm, c.yoffset, 2, true);
  EXPECT_EQ(error, c.code);
  EXPECT_EQ(context != nullptr, c.code == W3D_SUCCESS);
  W3D_DestroyContext(context);
}

INSTANTIATE_TEST_SUITE_P(Renderer, ContextCreation, ::testing::ValuesIn(kContextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RendererContext, DrawsBelowItsYOffset) {
  BitMap bm{16, 8, 32, Pixels(16 * 8, 0)};
  int32_t error = 1;
  W3D_Context* context = W3D_CreateContext(&error, &bm, 3, 2, true);
  ASSERT_NE(context, nullptr);
  const std::vector<uint8_t> image(2 * 4 * 4, 0xFF);
  W3D_Texture* t = W3D_AllocTexObj(context, &error, image.data(), W3D_R5G6B5, 4, 4);
  W3D_Vertex v[4] = {};
  const float corner[4][2] = {{0, 0}, {2, 0}, {0, 20}, {2, 20}};
  for (int n = 0; n < 4; ++n) {
    v[n].x = corner[n][0];
    v[n].y = corner[n][1];
    v[n].u = corner[n][0];
    v[n].v = corner[n][1];
    v[n].color = {1, 1, 1, 1};
  }
  W3D_Triangles strip{4, v, t};
  W3D_DrawTriStrip(context, &strip);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(bm.pixels[size_t(y) * 16], y < 3 ? 0u : 0xFFFFFFu) << y;
  W3D_DestroyContext(context);  // also frees the texture
}

struct TextureCase {
  const char* name;
  uint32_t format, width, height;
  bool image;
  int32_t code;
};

// 4096 is a power of two, so that row tests the size limit alone; 2048 is still accepted. A zero
// width must report illegal input, not an unsupported size.
const TextureCase kTextureCases[] = {
    {"format2", W3D_A1R5G5B5, 256, 64, true, W3D_SUCCESS},
    {"format3", W3D_R5G6B5, 16, 16, true, W3D_SUCCESS},
    {"largest", W3D_R5G6B5, 2048, 1, true, W3D_SUCCESS},
    {"no_image", W3D_R5G6B5, 16, 16, false, W3D_ILLEGALINPUT},
    {"zero_width", W3D_R5G6B5, 0, 16, true, W3D_ILLEGALINPUT},
    {"palette", W3D_CHUNKY, 16, 16, true, W3D_NOPALETTE},
    {"unknown_format", 7, 16, 16, true, W3D_UNSUPPORTEDTEXFMT},
    {"not_a_power_of_two", W3D_R5G6B5, 100, 64, true, W3D_UNSUPPORTEDTEXSIZE},
    {"too_large", W3D_A1R5G5B5, 4096, 16, true, W3D_UNSUPPORTEDTEXSIZE},
};

void PrintTo(const TextureCase& c, std::ostream* os) { *os << c.name; }

class TextureCreation : public ::testing::TestWithParam<TextureCase> {};

TEST_P(TextureCreation, ReturnsTheCode) {
  const TextureCase& c = GetParam();
  Canvas canvas;
  // Two bytes a texel, plus two spare ones: with a width of 0 the vector would otherwise be empty
  // and data() could be null, which would turn that row into a second no_image case.
  const std::vector<uint8_t> image(2 * size_t(c.width) * c.height + 2, 0x80);
  int32_t error = 12345;
  W3D_Texture* t =
      W3D_AllocTexObj(canvas.context, &error, c.image ? image.data() : nullptr, c.format, c.width, c.height);
  EXPECT_EQ(error, c.code);
  EXPECT_EQ(t != nullptr, c.code == W3D_SUCCESS);
  W3D_FreeTexObj(canvas.context, t);
}

INSTANTIATE_TEST_SUITE_P(Renderer, TextureCreation, ::testing::ValuesIn(kTextureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RendererTextures, FaultFailsTheNthCreationWithItsCode) {
  Canvas canvas;
  // The first number picks the creation to fail, and failed ones count too. Without a code the
  // error is W3D_NOMEMORY; -19 gives W3D_UNSUPPORTEDTEXSIZE. Creations 1 and 4 go through.
  FaultGuard fault("texture:2,texture:3:-19");
  const std::vector<uint8_t> image(2 * 16 * 16, 0);
  std::vector<int32_t> codes;
  for (int n = 0; n < 4; ++n) {
    int32_t error = 1;
    W3D_Texture* t = W3D_AllocTexObj(canvas.context, &error, image.data(), W3D_R5G6B5, 16, 16);
    EXPECT_EQ(t != nullptr, error == W3D_SUCCESS);
    codes.push_back(error);
  }
  EXPECT_EQ(codes, (std::vector<int32_t>{W3D_SUCCESS, W3D_NOMEMORY, W3D_UNSUPPORTEDTEXSIZE, W3D_SUCCESS}));
}

TEST(RendererTextures, NeedAContext) {
  const std::vector<uint8_t> image(2 * 16 * 16, 0);
  int32_t error = 1;
  EXPECT_EQ(W3D_AllocTexObj(nullptr, &error, image.data(), W3D_R5G6B5, 16, 16), nullptr);
  EXPECT_EQ(error, W3D_ILLEGALINPUT);
}

TEST(RendererStrips, BadStripsChangeNothing) {
  Canvas canvas;
  W3D_Texture* t = canvas.texture(W3D_R5G6B5, 4, 4, [](uint32_t, uint32_t) { return 0xFFFF; });
  const Pixels before = canvas.bm.pixels;
  canvas.draw(t, 0, 0, 4, 4, 0, 0, 4, 4);
  canvas.bm.pixels = before;

  canvas.strip.vertexcount = 3;
  EXPECT_EQ(W3D_DrawTriStrip(canvas.context, &canvas.strip), uint32_t(W3D_ILLEGALINPUT));
  canvas.strip.vertexcount = 4;
  canvas.strip.tex = nullptr;
  EXPECT_EQ(W3D_DrawTriStrip(canvas.context, &canvas.strip), uint32_t(W3D_ILLEGALINPUT));
  canvas.strip.tex = t;
  canvas.vertices[3].x = std::nanf("");
  EXPECT_EQ(W3D_DrawTriStrip(canvas.context, &canvas.strip), uint32_t(W3D_ILLEGALINPUT));
  canvas.vertices[3].x = 4;
  canvas.vertices[0].u = INFINITY;
  EXPECT_EQ(W3D_DrawTriStrip(canvas.context, &canvas.strip), uint32_t(W3D_ILLEGALINPUT));
  EXPECT_EQ(W3D_DrawTriStrip(nullptr, &canvas.strip), uint32_t(W3D_ILLEGALINPUT));
  EXPECT_EQ(canvas.changed(before).count, 0);
}

TEST(RendererStrips, OutOfRangeColoursClampPerChannel) {
  Canvas canvas;
  canvas.fill(rgb(100, 100, 100));
  W3D_Texture* t = canvas.texture(W3D_R5G6B5, 4, 4, [](uint32_t, uint32_t) { return 0xFFFF; });
  canvas.draw(t, 0, 0, 4, 4, 0, 0, 4, 4);
  // Set after draw, which fills in the vertices, and shown by drawing the strip again. 3.0 clamps
  // to 255, and both -1.0 and NaN give 0. A NaN colour is thus drawn, while a NaN position gets
  // the strip refused.
  for (auto& v : canvas.vertices) v.color = {3.0f, -1.0f, std::nanf(""), 1.0f};
  canvas.draw_strip(t);
  EXPECT_EQ(canvas.at(0, 0), rgb(255, 0, 0));
}

TEST(RendererStates, BlendModeOtherThanSourceAlphaIsRefused) {
  Canvas canvas;
  EXPECT_EQ(W3D_SetBlendMode(canvas.context, W3D_SRC_ALPHA, W3D_ONE_MINUS_SRC_ALPHA), uint32_t(W3D_SUCCESS));
  EXPECT_EQ(W3D_SetBlendMode(canvas.context, 1, 0), uint32_t(W3D_ILLEGALINPUT));
  EXPECT_EQ(W3D_SetState(canvas.context, W3D_BLENDING, 3), uint32_t(W3D_ILLEGALINPUT));
  EXPECT_EQ(W3D_SetScissor(canvas.context, nullptr), uint32_t(W3D_ILLEGALINPUT));
  // The bitmap claims 640 x 480 but holds no pixels, so it must be refused before anything can
  // draw into it.
  BitMap broken{640, 480, 32, {}};
  EXPECT_EQ(W3D_SetDrawRegion(canvas.context, &broken, 0, nullptr), uint32_t(W3D_ILLEGALBITMAP));
}

TEST(RendererStates, ClearFillsTheWholeAreaWhateverTheClip) {
  Canvas canvas;
  canvas.fill(0x123456);
  const W3D_Scissor region{10, 20, 30, 40};
  W3D_SetDrawRegion(canvas.context, &canvas.bm, 0, &region);
  const W3D_Scissor band{0, 50, 640, 370};
  W3D_SetScissor(canvas.context, &band);
  const Pixels before = canvas.bm.pixels;
  W3D_ClearDrawRegion(canvas.context, 0xFF000000u | 0x0000FF);
  const Canvas::Box b = canvas.changed(before);
  EXPECT_EQ(b.count, 640 * 480);
  EXPECT_EQ(canvas.at(0, 0), 0x0000FFu);
  EXPECT_EQ(canvas.at(639, 479), 0x0000FFu);
}

}  // namespace
