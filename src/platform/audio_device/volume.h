// The volume stage at the end of the audio device's output: the final mix
// scaled by the run's volume (--volume, percent), rounded to the nearest,
// halves away from zero. Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorna::platform {

inline void scale_volume(int16_t* samples, size_t count, int percent) {
  if (percent >= 100) return;
  for (size_t k = 0; k < count; ++k) {
    const int32_t v = samples[k] * percent;
    samples[k] = static_cast<int16_t>((v + (v < 0 ? -50 : 50)) / 100);
  }
}

}  // namespace zorna::platform
