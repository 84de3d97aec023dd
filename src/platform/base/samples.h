// Float samples to 8- and 16-bit integers: scaled, clamped and rounded to
// the nearest (halves away from zero), without a library call per sample.
// Internal to the platform layer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zorna::platform {

inline int32_t to_integer_sample(float v, float scale) {
  const float s = std::min(std::max(v * scale, -scale), scale - 1);
  return static_cast<int32_t>(s + std::copysign(0.5f, s));
}
inline int16_t to_s16(float v) { return static_cast<int16_t>(to_integer_sample(v, 32768.0f)); }
inline int8_t to_s8(float v) { return static_cast<int8_t>(to_integer_sample(v, 128.0f)); }

}  // namespace zorna::platform
