#include "platform/audio_device/voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zorna::platform {
namespace {

template <typename T, int kChannels>
void convert(const uint8_t* p, int64_t frames, float* left, float* right) {
  const float scale = 1.0f / (sizeof(T) == 1 ? 128.0f : 32768.0f);  // exact: a power of two
  for (int64_t k = 0; k < frames; ++k) {
    T v[kChannels];
    std::memcpy(v, p + k * sizeof v, sizeof v);
    left[k] = static_cast<float>(v[0]) * scale;
    right[k] = static_cast<float>(v[kChannels - 1]) * scale;
  }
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

Voice::Voice(AHIRequest* first) : left_(kBuffer), right_(kBuffer) {
  chain_.push_back(entry_for(first, 0));
  filter_ = chain_.front().filter;
  take_front_settings();
  base_ = end_ = -(kHalf - 1);  // silence before the start
  refill();
}

Voice::Entry Voice::entry_for(AHIRequest* request, int64_t start) const {
  const uint32_t bytes = frame_bytes(request->ahir_Type);
  const float volume = static_cast<float>(request->ahir_Volume) / 65536.0f;
  const float position = std::clamp(static_cast<float>(request->ahir_Position) / 65536.0f, 0.0f, 1.0f);
  Entry e;
  e.request = request;
  e.start = start;
  e.end = start + request->io_Length / bytes;
  e.filter = &resample_filter(request->ahir_Frequency);
  // Balance: the centre leaves both sides at full volume.
  e.gain_left = volume * std::min(1.0f, 2.0f * (1.0f - position));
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

void Voice::decode(int64_t from, int64_t to) {
  if (from >= to) return;
  float* left = left_.data() + (from - base_);
  float* right = right_.data() + (from - base_);
  std::fill(left, left + (to - from), 0.0f);
  std::fill(right, right + (to - from), 0.0f);
  for (const Entry& e : chain_) {
    const int64_t a = std::max(from, e.start), b = std::min(to, e.end);
    if (a >= b) continue;
    const AHIRequest* r = e.request;
    const uint8_t* p = static_cast<const uint8_t*>(r->io_Data) + (a - e.start) * frame_bytes(r->ahir_Type);
    float* l = left + (a - from);
    float* rt = right + (a - from);
    switch (r->ahir_Type) {
      case AHIST_M8S: convert<int8_t, 1>(p, b - a, l, rt); break;
      case AHIST_M16S: convert<int16_t, 1>(p, b - a, l, rt); break;
      case AHIST_S8S: convert<int8_t, 2>(p, b - a, l, rt); break;
      case AHIST_S16S: convert<int16_t, 2>(p, b - a, l, rt); break;
      default: break;
    }
    if (e.stereo) stereo_until_ = std::max(stereo_until_, b - 1);
  }
}

void Voice::refill() {
  const int64_t base = centre_ - (kHalf - 1);
  const int64_t keep = std::max<int64_t>(0, end_ - base);
  if (keep > 0) {
    std::memmove(left_.data(), left_.data() + (base - base_), keep * sizeof(float));
    std::memmove(right_.data(), right_.data() + (base - base_), keep * sizeof(float));
  }
  base_ = base;
  const int64_t from = base + keep;
  end_ = base + kBuffer;
  decode(from, end_);
}

void Voice::take_front_settings() {
  if (chain_.empty()) return;
  const Entry& f = chain_.front();
  if (f.filter != filter_) {
    phase_ = static_cast<uint32_t>(uint64_t{phase_} * f.filter->L / filter_->L);
    filter_ = f.filter;
  }
  gain_left_ = f.gain_left;
  gain_right_ = f.gain_right;
}

void Voice::queue(AHIRequest* request) {
  const int64_t start = chain_.empty() ? centre_ : chain_.back().end;
  chain_.push_back(entry_for(request, start));
  // Decoding may already have run past the end of the one before.
  decode(std::max(start, base_), end_);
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
  // What was decoded of it and of those after it is decoded again.
  decode(std::max(front ? centre_ : old_start, base_), end_);
  if (chain_.empty()) tail_end_ = centre_ + kHalf;
  if (front) take_front_settings();
  return true;
}

void Voice::finish_played(std::vector<AHIRequest*>* finished) {
  while (!chain_.empty() && chain_.front().end <= centre_) {
    AHIRequest* r = chain_.front().request;
    if (finished) {  // not a preview
      r->io_Actual = r->io_Length;
      finished->push_back(r);
    }
    chain_.pop_front();
    if (chain_.empty())
      tail_end_ = centre_ + kHalf;
    else
      take_front_settings();
  }
}

bool Voice::done() const { return chain_.empty() && centre_ >= tail_end_; }

int64_t Voice::input_span(int frames) const {
  double step = static_cast<double>(filter_->M) / filter_->L;  // input frames an output frame
  for (const Entry& e : chain_) step = std::max(step, static_cast<double>(e.filter->M) / e.filter->L);
  return kHalf + 2 + static_cast<int64_t>(frames * step);
}

bool Voice::exact() const {
  bool exact = filter_->bypass && gain_left_ <= 1 && gain_right_ <= 1;
  for (const Entry& e : chain_) exact &= e.filter->bypass && e.gain_left <= 1 && e.gain_right <= 1;
  return exact;
}

void Voice::take_state_of(const Voice& other, int frames) {
  chain_ = other.chain_;
  filter_ = other.filter_;
  gain_left_ = other.gain_left_;
  gain_right_ = other.gain_right_;
  phase_ = other.phase_;
  centre_ = other.centre_;
  tail_end_ = other.tail_end_;
  stereo_until_ = other.stereo_until_;
  base_ = centre_ - (kHalf - 1);
  end_ = std::min(other.end_, centre_ + input_span(frames));
  const int64_t from = base_ - other.base_;
  std::copy(other.left_.begin() + from, other.left_.begin() + from + (end_ - base_), left_.begin());
  std::copy(other.right_.begin() + from, other.right_.begin() + from + (end_ - base_), right_.begin());
}

void Voice::preview(float* out, int frames, std::optional<Voice>* scratch) const {
  if (*scratch)
    (*scratch)->take_state_of(*this, frames);
  else
    scratch->emplace(*this);
  (*scratch)->mix(out, frames, nullptr);
}

float Voice::peak_bound(int frames) const {
  if (done()) return 0;
  float gain = std::max(gain_left_, gain_right_);
  float filter_gain = filter_->gain_bound;
  for (const Entry& e : chain_) {
    gain = std::max({gain, e.gain_left, e.gain_right});
    filter_gain = std::max(filter_gain, e.filter->gain_bound);
  }
  // The input frames under the taps meanwhile; where they are not decoded
  // yet, any sample is at most full scale.
  const int64_t from = centre_ - (kHalf - 1);
  const int64_t to = centre_ + input_span(frames);
  float peak = 1;
  if (to <= end_) {
    peak = 0;
    for (int64_t k = from - base_; k < to - base_; ++k)
      peak = std::max({peak, std::fabs(left_[k]), std::fabs(right_[k])});
  }
  return gain * filter_gain * peak;
}

void Voice::mix(float* out, int frames, std::vector<AHIRequest*>* finished) {
  int n = 0;
  while (n < frames && !done()) {
    if (centre_ + kHalf >= end_) refill();
    // Outputs with nothing to change: the window inside the buffer and the
    // request at the centre the same.
    const int64_t until = std::min(end_ - kHalf, chain_.empty() ? tail_end_ : chain_.front().end);
    const ResampleFilter& f = *filter_;
    if (f.bypass) {
      // The same rate: each output frame is the input frame at the centre.
      const int64_t span = std::min<int64_t>(frames - n, until - centre_);
      const float* l = left_.data() + (centre_ - base_);
      const float* r = right_.data() + (centre_ - base_);
      for (int64_t k = 0; k < span; ++k) {
        out[2 * (n + k)] += l[k] * gain_left_;
        out[2 * (n + k) + 1] += r[k] * gain_right_;
      }
      n += static_cast<int>(span);
      centre_ += span;
      finish_played(finished);
      continue;
    }
    for (; n < frames && centre_ < until; ++n) {
      const int64_t oldest = centre_ - (kHalf - 1);
      const float* wl = left_.data() + (oldest - base_);
      const float* wr = right_.data() + (oldest - base_);
      const float* h = f.row(phase_);
      const float yl = dot_taps(wl, h);
      // Mono frames hold the same on both sides: one sum does.
      const float yr = stereo_until_ >= oldest ? dot_taps(wr, h) : yl;
      out[2 * n] += yl * gain_left_;
      out[2 * n + 1] += yr * gain_right_;
      phase_ += f.M;
      while (phase_ >= f.L) {
        phase_ -= f.L;
        ++centre_;
      }
    }
    finish_played(finished);
  }
}

}  // namespace zorna::platform
