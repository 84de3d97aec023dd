// An intra-only video encoder (FFV1 with every frame a key frame) on a
// thread of its own, so that the frames are coded while the caller goes on
// making the next ones. The encoder splits each frame into a fixed number of
// slices that its own threads code at once: the bytes are the same for any
// number of threads. Internal to the platform layer; used by one thread at a
// time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace zorna::platform {

class IntraEncoder {
 public:
  ~IntraEncoder();
  // Takes the open encoder (not its ownership) for frames of width × height
  // pixels 0RGB32.
  bool start(AVCodecContext* encoder, int width, int height, std::string* why);
  // Queues the next frame (its pixels are copied).
  void submit(const uint32_t* pixels, int64_t pts);
  // The next packet in the frames' order once it is coded; with wait, waits
  // for it. Null when there is none yet (or, waiting, none queued); the
  // caller frees it. A failure of the encoder shows in error().
  AVPacket* next(bool wait);
  size_t queued();
  std::string error();

 private:
  struct Job {
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool done = false;
  };
  void work();
  AVPacket* code(AVFrame* frame);

  AVCodecContext* encoder_ = nullptr;
  int width_ = 0, height_ = 0;
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable work_, done_;
  std::deque<Job> jobs_;         // in the frames' order; the first not done is being coded
  std::vector<AVFrame*> spare_;  // frames of jobs taken, for the next ones
  bool stopping_ = false;
  std::string error_;
};

}  // namespace zorna::platform
