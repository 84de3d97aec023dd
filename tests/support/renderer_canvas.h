// A 640 x 480 draw area with a render context set up the way the program
// sets it (scissor on with the whole area, blending on), textures made from
// texel functions, and one-call rectangle drawing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include "platform/base/fault.h"
#include "platform/graphics.h"
#include "platform/w3d.h"

namespace zorna::test {

// Pixel channels and the expected result of the blend formula, computed in
// double from the texel's 8-bit channel (bit-replicated), the vertex colour
// and alpha and the destination channel.
inline int red(uint32_t p) { return int(p >> 16 & 0xFF); }
inline int green(uint32_t p) { return int(p >> 8 & 0xFF); }
inline int blue(uint32_t p) { return int(p & 0xFF); }
inline uint32_t rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

inline int expected_channel(int texel8, double colour, double alpha, int dest) {
  const double o = texel8 * colour * alpha + dest * (1.0 - alpha);
  // The cases keep away from halves, where float and double may round apart.
  EXPECT_GT(std::fabs(o - std::floor(o) - 0.5), 1e-3) << "case too close to a tie: " << o;
  return std::clamp(int(std::lround(o)), 0, 255);
}

struct Canvas {
  BitMap bm{640, 480, 32, Pixels(640 * 480, 0)};
  W3D_Context* context = nullptr;
  std::list<std::vector<uint8_t>> images;  // outlive their textures
  W3D_Vertex vertices[4];
  W3D_Triangles strip;
  // Whether each draw is made with the context locked, and finished before
  // draw() returns, or left waiting with the frame's others for
  // W3D_WaitIdle.
  bool lock = true;
  bool finish_each = true;

  Canvas() {
    int32_t error = 1;
    context = W3D_CreateContext(&error, &bm, 0, 2, true);
    EXPECT_EQ(error, W3D_SUCCESS);
    W3D_SetState(context, W3D_SCISSOR, W3D_ENABLE);
    W3D_Scissor whole{0, 0, 640, 480};
    W3D_SetScissor(context, &whole);
    W3D_SetState(context, W3D_BLENDING, W3D_ENABLE);
    W3D_SetBlendMode(context, W3D_SRC_ALPHA, W3D_ONE_MINUS_SRC_ALPHA);
  }
  ~Canvas() {
    W3D_DestroyContext(context);
    platform::clear_faults();
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // A texture whose texel (x, y) is the 16-bit word word(x, y), stored
  // big-endian as the picture files hold it.
  W3D_Texture* texture(uint32_t format, uint32_t width, uint32_t height,
                       const std::function<uint16_t(uint32_t, uint32_t)>& word) {
    std::vector<uint8_t>& image = images.emplace_back(2 * width * height);
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x) {
        const uint16_t w = word(x, y);
        image[2 * (y * width + x)] = uint8_t(w >> 8);
        image[2 * (y * width + x) + 1] = uint8_t(w);
      }
    int32_t error = 1;
    W3D_Texture* t = W3D_AllocTexObj(context, &error, image.data(), format, width, height);
    EXPECT_EQ(error, W3D_SUCCESS);
    return t;
  }

  void fill(uint32_t pixel) {
    W3D_WaitIdle(context);
    std::fill(bm.pixels.begin(), bm.pixels.end(), pixel);
  }
  uint32_t& at(int x, int y) { return bm.pixels[size_t(y) * 640 + size_t(x)]; }

  // One rectangle, corners in the program's order, one colour and alpha.
  uint32_t draw(W3D_Texture* t, float xl, float yt, float xr, float yb, float ul, float vt, float ur, float vb,
                float colour = 1.0f, float alpha = 1.0f) {
    const float corner[4][4] = {{xl, yt, ul, vt}, {xr, yt, ur, vt}, {xl, yb, ul, vb}, {xr, yb, ur, vb}};
    for (int n = 0; n < 4; ++n) {
      vertices[n] = {};
      vertices[n].x = corner[n][0];
      vertices[n].y = corner[n][1];
      vertices[n].w = 1.0f;
      vertices[n].u = corner[n][2];
      vertices[n].v = corner[n][3];
      vertices[n].color = {colour, colour, colour, alpha};
    }
    return draw_strip(t);
  }
  uint32_t draw_strip(W3D_Texture* t) {
    strip.vertexcount = 4;
    strip.v = vertices;
    strip.tex = t;
    if (lock) W3D_LockHardware(context);
    const uint32_t result = W3D_DrawTriStrip(context, &strip);
    if (lock) W3D_UnLockHardware(context);
    if (finish_each) W3D_WaitIdle(context);
    return result;
  }

  // The pixels that differ from `before`, as a bounding box; empty when none.
  struct Box {
    int x0 = 640, y0 = 480, x1 = 0, y1 = 0;
    int count = 0;
  };
  Box changed(const Pixels& before) const {
    Box b;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (bm.pixels[size_t(y) * 640 + size_t(x)] != before[size_t(y) * 640 + size_t(x)]) {
          b.x0 = std::min(b.x0, x);
          b.y0 = std::min(b.y0, y);
          b.x1 = std::max(b.x1, x + 1);
          b.y1 = std::max(b.y1, y + 1);
          ++b.count;
        }
    return b;
  }
};

}  // namespace zorna::test
