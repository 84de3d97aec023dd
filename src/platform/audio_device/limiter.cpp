#include "platform/audio_device/limiter.h"

#include <algorithm>

#include "platform/base/samples.h"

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

bool fits(float v) { return v < kTooHigh && v > kTooLow; }

}  // namespace

void Limiter::run(const float* mix, int frames, int ahead, int16_t* out) {
  const int known = frames + kLookAhead;
  if (gain_ == 1) {
    // Most often everything fits and rounding is all. A sample rounded to
    // either end of the range may not have fitted: only then is it looked
    // at again.
    bool at_an_end = false;
    for (int k = 2 * frames; k < 2 * (frames + ahead); ++k) at_an_end |= !fits(mix[k]);
    for (int k = 0; k < 2 * frames; ++k) {
      const int32_t v = to_integer_sample(mix[k], 32768.0f);
      out[k] = static_cast<int16_t>(v);
      at_an_end |= (v == 32767) | (v == -32768);
    }
    if (!at_an_end) {
      if (!unity_ || gains_.size() != static_cast<size_t>(frames)) gains_.assign(static_cast<size_t>(frames), 1.0f);
      unity_ = true;
      return;
    }
  }
  unity_ = false;
  gains_.resize(static_cast<size_t>(frames));
  need_.resize(static_cast<size_t>(known));
  for (int k = 0; k < known; ++k)
    need_[k] = k < frames + ahead ? std::min(need_of(mix[2 * k]), need_of(mix[2 * k + 1])) : 1.0f;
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
