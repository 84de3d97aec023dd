// One voice of the audio mixer: a request playing, the requests linked
// behind it, and the resampler that takes their samples to the output
// rate without a seam between them. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/ahi.h"
#include "platform/audio_device/filter.h"

namespace zorna::platform {

// Bytes of one frame of a sample type, 0 for a type the device cannot play.
uint32_t frame_bytes(uint32_t type);

class Voice {
 public:
  explicit Voice(AHIRequest* first);

  bool holds(const AHIRequest* request) const;
  // Queues a request to start exactly when the last one queued ends.
  void queue(AHIRequest* request);
  // Takes a request out (abort); what follows it moves up. Sets io_Actual
  // to the bytes played. False when the voice does not hold it.
  bool remove(AHIRequest* request);
  // Adds frames output frames (interleaved stereo) to out; appends every
  // request that has been played to its end to finished.
  void mix(float* out, int frames, std::vector<AHIRequest*>* finished);
  // Adds the next frames output frames to out as mix would, but leaves the
  // voice and its requests as they are; scratch (made once, kept by the
  // caller) plays them.
  void preview(float* out, int frames, std::optional<Voice>* scratch) const;
  // No output sample of the next frames frames is larger than this in
  // magnitude (full scale 1).
  float peak_bound(int frames) const;
  // Each output sample is an input sample at a volume of at most 1: alone,
  // this voice always fits.
  bool exact() const;
  // Nothing more to play: no request left and the filter has rung out.
  bool done() const;
  // Every request still held, for a device that stops.
  std::vector<AHIRequest*> requests() const;

 private:
  struct Entry {
    AHIRequest* request;
    int64_t start;  // input frame index of its first frame
    int64_t end;    // one past its last
    const ResampleFilter* filter;
    float gain_left;
    float gain_right;
    bool stereo;
  };

  Entry entry_for(AHIRequest* request, int64_t start) const;
  // The input frames past the centre that the next frames output frames
  // read, at most.
  int64_t input_span(int frames) const;
  // This voice's state as other's, with only the decoded frames that the
  // next frames output frames read.
  void take_state_of(const Voice& other, int frames);
  // Decodes input frames [from, to) (inside the buffer) from the chain.
  void decode(int64_t from, int64_t to);
  // Moves the filter's window to the buffer's start and decodes ahead.
  void refill();
  void finish_played(std::vector<AHIRequest*>* finished);
  void take_front_settings();

  static constexpr int64_t kBuffer = 2048;  // input frames decoded at once

  std::deque<Entry> chain_;  // front: the request at the centre
  const ResampleFilter* filter_;
  float gain_left_ = 1, gain_right_ = 1;
  uint32_t phase_ = 0;
  int64_t centre_ = 0;         // input frame under the centre tap
  int64_t tail_end_ = 0;       // when the chain is empty: where ringing stops
  int64_t stereo_until_ = -1;  // last frame decoded from a stereo request
  // Decoded input frames base_ .. end_ - 1; the filter reads centre -
  // (kHalf - 1) .. centre + kHalf of them. Decoding runs ahead of the chain
  // (silence past its end) and is redone when the chain changes.
  int64_t base_ = 0;
  int64_t end_ = 0;
  std::vector<float> left_, right_;
};

}  // namespace zorna::platform
