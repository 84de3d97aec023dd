// The magazine's frames (pixels 0x00RRGGBB) as YUV 4:2:0 (BT.601, limited
// range) at a whole scale, every pixel a block of scale × scale. A colour
// sample takes the mean of the 2 × 2 pixels it covers: at scale 2 those are
// one pixel of the magazine's, whose colour it keeps exactly. Internal to
// the platform layer.
#pragma once

#include <cstdint>

namespace zorna::platform {

// pixels: width × height; y: (width · scale) × (height · scale), u and v
// half that each way; each plane with its own stride in bytes.
void to_yuv420(const uint32_t* pixels, int width, int height, int scale, uint8_t* y, int y_stride, uint8_t* u,
               uint8_t* v, int uv_stride);

}  // namespace zorna::platform
