#include "platform/ahi_limiter.h"

#include <algorithm>

#include "platform/ahi_samples.h"

namespace zorna::platform {
namespace {

constexpr float kFall = 1.0f / kLookAhead;
// Where a sample starts to round out of range, and what it is brought to.
constexpr float kTooHigh = 32767.5f / 32768;
constexpr float kTooLow = -32768.5f / 32768;
constexpr float kHighest = 32767.0f / 32768;
constexpr float kLowest = -1.0f;

float need_of(float v) {
  if (v >= kTooHigh) return kHighest / v;
  if (v <= kTooLow) return kLowest / v;
  return 1;
}

}  // namespace

void Limiter::run(const float* mix, int frames, int16_t* out) {
  const int known = frames + kLookAhead;
  need_.resize(static_cast<size_t>(known));
  bool any = false;
  for (int k = 0; k < known; ++k) {
    need_[k] = std::min(need_of(mix[2 * k]), need_of(mix[2 * k + 1]));
    any |= need_[k] < 1;
  }
  gains_.assign(static_cast<size_t>(frames), 1.0f);
  if (!any && gain_ == 1) {
    for (int k = 0; k < 2 * frames; ++k) out[k] = to_s16(mix[k]);
    return;
  }
  // Backwards: the highest gain that meets every later need by falls of at
  // most kFall. A need kLookAhead or more frames on cannot lower it below 1.
  target_.resize(static_cast<size_t>(known));
  float t = 1;
  for (int k = known - 1; k >= 0; --k) target_[k] = t = std::min(need_[k], t + kFall);
  for (int n = 0; n < frames; ++n) {
    float g = std::min(1.0f, gain_ + kRelease);
    if (target_[n] >= gain_ - kFall) {
      g = std::min(g, target_[n]);
    } else {
      // A need that came into view too late for that: the least fall now
      // that still reaches each need in view on a straight line.
      float line = gain_;
      for (int k = n; k <= n + kLookAhead; ++k)
        if (need_[k] < gain_) line = std::min(line, gain_ + (need_[k] - gain_) / static_cast<float>(k - n + 1));
      g = std::min(g, std::max(line, target_[n]));
    }
    gain_ = gains_[n] = g;
    out[2 * n] = to_s16(mix[2 * n] * g);
    out[2 * n + 1] = to_s16(mix[2 * n + 1] * g);
  }
}

}  // namespace zorna::platform
