// Polyphase windowed-sinc filters that take a source rate to the audio
// device's output rate. Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorna::platform {

constexpr int kMixRate = 48000;
constexpr int kTaps = 32;           // input samples under the filter
constexpr int kHalf = kTaps / 2;    // the centre is tap kHalf - 1
constexpr uint32_t kMaxRate = 8 * kMixRate;

// Output sample n of a source at rate in lies at input position n * M / L;
// its integer part is the centre tap, p / L (p = n * M mod L) the phase.
struct ResampleFilter {
  uint32_t L = 1;
  uint32_t M = 1;
  bool bypass = true;  // same rate: the centre sample itself
  uint32_t phases = 1;
  std::vector<float> coeffs;  // phases rows of kTaps
  // The largest sum of magnitudes of a row: no output sample is larger
  // than this times the largest input sample under the taps.
  float gain_bound = 1;
  const float* row(uint32_t p) const {
    uint32_t r = phases == L ? p : static_cast<uint32_t>(uint64_t{p} * phases / L);
    return coeffs.data() + static_cast<size_t>(r) * kTaps;
  }
};

// The filter from rate (1 .. kMaxRate) to kMixRate; made once, kept for the
// whole run. Safe from any thread.
const ResampleFilter& resample_filter(uint32_t rate);

// The sum of kTaps products, in a fixed order (the same result whether or
// not the compiler vectorises it).
inline float dot_taps(const float* a, const float* b) {
  float s[8] = {};
  for (int j = 0; j < kTaps; j += 8)
    for (int k = 0; k < 8; ++k) s[k] += a[j + k] * b[j + k];
  return ((s[0] + s[4]) + (s[1] + s[5])) + ((s[2] + s[6]) + (s[3] + s[7]));
}

}  // namespace zorna::platform
