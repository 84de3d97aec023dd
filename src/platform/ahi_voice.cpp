#include "platform/ahi_voice.h"

#include <algorithm>
#include <cstring>

namespace zorna::platform {
namespace {

constexpr int64_t kSlotMask = kTaps - 1;

template <typename T>
float sample_at(const uint8_t* p, float scale) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return static_cast<float>(v) / scale;
}

}  // namespace

uint32_t frame_bytes(uint32_t type) {
  switch (type) {
    case AHIST_M8S: return 1;
    case AHIST_M16S: return 2;
    case AHIST_S8S: return 2;
    case AHIST_S16S: return 4;
    default: return 0;
  }
}

Voice::Voice(AHIRequest* first) {
  chain_.push_back(entry_for(first, 0));
  filter_ = chain_.front().filter;
  take_front_settings();
  for (int64_t k = -(kHalf - 1); k <= kHalf; ++k) store(k);
}

Voice::Entry Voice::entry_for(AHIRequest* request, int64_t start) const {
  const uint32_t bytes = frame_bytes(request->ahir_Type);
  const float volume = static_cast<float>(request->ahir_Volume) / 65536.0f;
  const float position = std::clamp(static_cast<float>(request->ahir_Position) / 65536.0f, 0.0f, 1.0f);
  Entry e;
  e.request = request;
  e.start = start;
  // A part-frame at the end is dropped: 10 bytes of 16-bit stereo make 2 frames.
  e.end = start + request->io_Length / bytes;
  e.filter = &resample_filter(request->ahir_Frequency);
  // Balance: the centre leaves both sides at full volume.
  e.gain_left = volume * std::min(1.0f, 2.0f * (1.0f - position));
  // Position 0x4000 is 0.25: left stays at min(1, 1.5) = 1 and right falls to 0.5.
  e.gain_right = volume * std::min(1.0f, 2.0f * position);
  e.stereo = request->ahir_Type == AHIST_S8S || request->ahir_Type == AHIST_S16S;
  return e;
}

bool Voice::holds(const AHIRequest* request) const {
  return std::any_of(chain_.begin(), chain_.end(), [request](const Entry& e) { return e.request == request; });
}

std::vector<AHIRequest*> Voice::requests() const {
  std::vector<AHIRequest*> all;
  for (const Entry& e : chain_) all.push_back(e.request);
  return all;
}

void Voice::fetch(int64_t index, float* left, float* right, bool* stereo) const {
  *left = *right = 0;
  *stereo = false;
  for (const Entry& e : chain_) {
    if (index < e.start) return;  // a gap before it
    if (index >= e.end) continue;
    const AHIRequest* r = e.request;
    const uint8_t* p = static_cast<const uint8_t*>(r->io_Data) + (index - e.start) * frame_bytes(r->ahir_Type);
    switch (r->ahir_Type) {
      case AHIST_M8S: *left = *right = sample_at<int8_t>(p, 128.0f); break;
      case AHIST_M16S: *left = *right = sample_at<int16_t>(p, 32768.0f); break;
      case AHIST_S8S:
        *left = sample_at<int8_t>(p, 128.0f);
        *right = sample_at<int8_t>(p + 1, 128.0f);
        break;
      case AHIST_S16S:
        *left = sample_at<int16_t>(p, 32768.0f);
        *right = sample_at<int16_t>(p + 2, 32768.0f);
        break;
      default: break;
    }
    *stereo = e.stereo;
    return;
  }
}

void Voice::store(int64_t index) {
  float l, r;
  bool stereo;
  fetch(index, &l, &r, &stereo);
  const int64_t slot = index & kSlotMask;
  left_[slot] = left_[slot + kTaps] = l;
  right_[slot] = right_[slot + kTaps] = r;
  if (stereo) stereo_until_ = std::max(stereo_until_, index);
}

void Voice::take_front_settings() {
  if (chain_.empty()) return;
  const Entry& f = chain_.front();
  if (f.filter != filter_) {
    // The fraction between two input frames carries over: phase 80 of 160 (44100 Hz) becomes 160
    // of 320 (22050 Hz). The result stays below the new L because phase_ was below the old one.
    phase_ = static_cast<uint32_t>(uint64_t{phase_} * f.filter->L / filter_->L);
    filter_ = f.filter;
  }
  gain_left_ = f.gain_left;
  gain_right_ = f.gain_right;
}

void Voice::queue(AHIRequest* request) {
  const int64_t start = chain_.empty() ? centre_ : chain_.back().end;
  chain_.push_back(entry_for(request, start));
  // The filter may already look past the end of the one before.
  for (int64_t k = std::max(start, centre_ - (kHalf - 1)); k <= centre_ + kHalf; ++k) store(k);
}

bool Voice::remove(AHIRequest* request) {
  auto it = std::find_if(chain_.begin(), chain_.end(), [request](const Entry& e) { return e.request == request; });
  if (it == chain_.end()) return false;
  const bool front = it == chain_.begin();
  const int64_t played = std::clamp<int64_t>(centre_ - it->start, 0, it->end - it->start);
  request->io_Actual = static_cast<uint32_t>(played * frame_bytes(request->ahir_Type));
  const int64_t old_start = it->start;
  int64_t next = front ? centre_ : old_start;
  it = chain_.erase(it);
  for (; it != chain_.end(); ++it) {
    const int64_t length = it->end - it->start;
    it->start = next;
    it->end = next = it->start + length;
  }
  // What the window held of it and of those after it is read again.
  const int64_t from = front ? centre_ : std::max(old_start, centre_ - (kHalf - 1));
  for (int64_t k = from; k <= centre_ + kHalf; ++k) store(k);
  if (chain_.empty()) tail_end_ = centre_ + kHalf;
  if (front) take_front_settings();
  return true;
}

void Voice::advance(std::vector<AHIRequest*>* finished) {
  ++centre_;
  store(centre_ + kHalf);
  while (!chain_.empty() && chain_.front().end <= centre_) {
    AHIRequest* r = chain_.front().request;
    r->io_Actual = r->io_Length;
    finished->push_back(r);
    chain_.pop_front();
    if (chain_.empty())
      tail_end_ = centre_ + kHalf;
    else
      take_front_settings();
  }
}

// After the last request the voice plays on for kHalf input frames, until its samples have left
// the taps.
bool Voice::done() const { return chain_.empty() && centre_ >= tail_end_; }

void Voice::mix(float* out, int frames, std::vector<AHIRequest*>* finished) {
  for (int n = 0; n < frames && !done(); ++n) {
    const int64_t oldest = centre_ - (kHalf - 1);
    const float* wl = left_ + (oldest & kSlotMask);
    const float* wr = right_ + (oldest & kSlotMask);
    float yl, yr;
    if (filter_->bypass) {
      yl = wl[kHalf - 1];
      yr = wr[kHalf - 1];
    } else {
      const float* h = filter_->row(phase_);
      yl = dot_taps(wl, h);
      yr = stereo_until_ >= oldest ? dot_taps(wr, h) : yl;
    }
    out[2 * n] += yl * gain_left_;
    out[2 * n + 1] += yr * gain_right_;
    phase_ += filter_->M;
    while (phase_ >= filter_->L) {
      phase_ -= filter_->L;
      advance(finished);
    }
  }
}

}  // namespace zorna::platform
