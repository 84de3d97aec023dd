#include "platform/capture/ffmpeg/yuv.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace zorna::platform {
namespace {

// BT.601 in 8-bit limited range, rounded, as integer sums (the usual
// coefficients times 256).
inline uint8_t luma(uint32_t p) {
  const int r = p >> 16 & 0xff, g = p >> 8 & 0xff, b = p & 0xff;
  return static_cast<uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
}

}  // namespace

void to_yuv420(const uint32_t* pixels, int width, int height, int scale, uint8_t* y, int y_stride, uint8_t* u,
               uint8_t* v, int uv_stride) {
  const int out_width = width * scale, out_height = height * scale;
  // Luma: each pixel's, repeated across its block.
  std::vector<uint8_t> row(static_cast<size_t>(out_width));
  for (int sy = 0; sy < height; ++sy) {
    const uint32_t* in = pixels + static_cast<size_t>(sy) * width;
    for (int sx = 0, x = 0; sx < width; ++sx) {
      const uint8_t l = luma(in[sx]);
      for (int k = 0; k < scale; ++k) row[x++] = l;
    }
    for (int k = 0; k < scale; ++k)
      std::memcpy(y + static_cast<ptrdiff_t>(sy * scale + k) * y_stride, row.data(), row.size());
  }
  // Colour: the mean of the four pixels a sample covers, each the pixel of
  // the magazine's it shows.
  for (int cy = 0; cy < out_height / 2; ++cy) {
    const uint32_t* top = pixels + static_cast<size_t>(2 * cy / scale) * width;
    const uint32_t* bottom = pixels + static_cast<size_t>((2 * cy + 1) / scale) * width;
    uint8_t* uo = u + static_cast<ptrdiff_t>(cy) * uv_stride;
    uint8_t* vo = v + static_cast<ptrdiff_t>(cy) * uv_stride;
    for (int cx = 0; cx < out_width / 2; ++cx) {
      const int left = 2 * cx / scale, right = (2 * cx + 1) / scale;
      const uint32_t q[4] = {top[left], top[right], bottom[left], bottom[right]};
      int r = 0, g = 0, b = 0;
      for (uint32_t p : q) {
        r += p >> 16 & 0xff;
        g += p >> 8 & 0xff;
        b += p & 0xff;
      }
      // Sums of four: the coefficients' scale is 256 · 4.
      uo[cx] = static_cast<uint8_t>(((-38 * r - 74 * g + 112 * b + 512) >> 10) + 128);
      vo[cx] = static_cast<uint8_t>(((112 * r - 94 * g - 18 * b + 512) >> 10) + 128);
    }
  }
}

}  // namespace zorna::platform
