#include "platform/audio_device/mixer.h"

#include <algorithm>


namespace zorna::platform {

void AudioMixer::play(AHIRequest* request) {
  if (request->ahir_Link) {
    for (auto& v : voices_) {
      if (v->holds(request->ahir_Link)) {
        v->queue(request);
        return;
      }
    }
  }
  voices_.push_back(std::make_unique<Voice>(request));
}

bool AudioMixer::remove(AHIRequest* request) {
  for (auto& v : voices_)
    if (v->remove(request)) return true;
  return false;
}

void AudioMixer::mix(int16_t* out, int frames, std::vector<AHIRequest*>* finished) {
  sum_.assign(2 * static_cast<size_t>(frames + kLookAhead), 0.0f);
  for (auto& v : voices_) v->mix(sum_.data(), frames, finished);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const auto& v) { return v->done(); }),
                voices_.end());
  const int ahead = look_ahead(sum_.data() + 2 * static_cast<size_t>(frames));
  limiter_.run(sum_.data(), frames, ahead, out);
}

int AudioMixer::look_ahead(float* ahead) {
  // Below this no sum can round out of range: the look-ahead is not needed.
  constexpr float kSafe = 0.9999f;
  if (voices_.size() == 1 && voices_[0]->exact()) return 0;
  float bound = 0;
  for (const auto& v : voices_) bound += v->peak_bound(kLookAhead);
  if (bound <= kSafe) return 0;
  for (const auto& v : voices_) v->preview(ahead, kLookAhead, &scratch_);
  return kLookAhead;
}

std::vector<AHIRequest*> AudioMixer::clear() {
  std::vector<AHIRequest*> held;
  for (auto& v : voices_) {
    auto r = v->requests();
    held.insert(held.end(), r.begin(), r.end());
  }
  voices_.clear();
  return held;
}

}  // namespace zorna::platform
