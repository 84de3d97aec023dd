// The audio device's mixer: every playing request, each on its voice, and
// the requests linked behind them, mixed to 48000 Hz 16-bit stereo.
// Not locked: the device serialises the calls. Internal to the platform
// layer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ahi.h"
#include "platform/audio_device/limiter.h"
#include "platform/audio_device/voice.h"

namespace zorna::platform {

class AudioMixer {
 public:
  // Starts a request on a voice of its own, or, when its link is playing
  // or queued, queues it to start exactly when the link's voice runs out.
  void play(AHIRequest* request);
  // Takes a playing or queued request out; false when none holds it.
  bool remove(AHIRequest* request);
  // Mixes frames output frames (interleaved stereo) into out; the requests
  // played to their end are appended to finished. The voices are summed,
  // and the sum goes through the limiter, which sees what the voices will
  // play next as well.
  void mix(int16_t* out, int frames, std::vector<AHIRequest*>* finished);
  // Drops every voice; returns the requests they held.
  std::vector<AHIRequest*> clear();
  bool idle() const { return voices_.empty(); }
  const Limiter& limiter() const { return limiter_; }

 private:
  // Adds what the voices play in the kLookAhead frames after this call to
  // ahead and returns kLookAhead, where their sum might not fit 16 bits;
  // else returns 0.
  int look_ahead(float* ahead);

  std::vector<std::unique_ptr<Voice>> voices_;
  std::vector<float> sum_;
  std::optional<Voice> scratch_;  // plays the look-ahead
  Limiter limiter_;
};

}  // namespace zorna::platform
