// The last stage of the audio device's mix: the summed voices to 16-bit
// samples, with a limiter where the sum would not fit. Internal to the
// platform layer.
#pragma once

#include <cstdint>
#include <vector>

namespace zorna::platform {

// How far ahead the limiter looks, in output frames (2 ms).
constexpr int kLookAhead = 96;

// One gain for both channels. Where no sample within kLookAhead frames
// ahead would leave the 16-bit range, and the gain has come back to 1,
// the samples are only rounded, exactly as without a limiter. Where one
// would, the gain has come down to fit it by the time it is reached, so
// no sample is ever clamped:
// - a need that was in view kLookAhead frames before (any sound already
//   playing) is met by a fall of at most 1 / kLookAhead a frame;
// - a need that was not (a sound that starts loud enough to need less
//   gain within its first kLookAhead frames) is met by the least fall
//   that still reaches every need in view on a straight line;
// - afterwards the gain rises back by at most kRelease a frame (from
//   half gain to full in 50 ms).
// The same samples give the same output in any division into calls.
class Limiter {
 public:
  static constexpr float kRelease = 1.0f / 4800;

  // mix holds frames interleaved stereo frames to put out (full scale 1),
  // then the ahead (0 .. kLookAhead) frames that follow them as far as they
  // are known now; any frames of the look-ahead not given fit. Writes
  // frames frames to out.
  void run(const float* mix, int frames, int ahead, int16_t* out);
  // The gain of each frame of the last call (for tests).
  const std::vector<float>& gains() const { return gains_; }

 private:
  float gain_ = 1;  // of the last frame put out
  std::vector<float> need_;    // the largest gain each frame can take
  std::vector<float> target_;  // need met by falls of 1 / kLookAhead
  std::vector<float> gains_;
  bool unity_ = false;  // gains_ holds only 1s
};

}  // namespace zorna::platform
