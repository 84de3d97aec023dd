// Copies of an intra-only video encoder (FFV1 with every frame a key frame)
// on threads of their own. Each frame is coded on its own, so any copy may
// take any frame, and the packets come back in the frames' order: the same
// bytes as one encoder gives, faster. Internal to the platform layer; used
// by one thread at a time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace zorna::platform {

class IntraEncoders {
 public:
  ~IntraEncoders();
  // Takes the open encoders (one thread each) for frames of pixels 0RGB32.
  bool start(std::vector<AVCodecContext*> encoders, int width, int height, std::string* why);
  // Queues the next frame (its pixels are copied).
  void submit(const uint32_t* pixels, int64_t pts);
  // The next packet in the frames' order once it is coded; with wait, waits
  // for it. Null when there is none yet (or, waiting, none queued); the
  // caller frees it. A failure of an encoder shows in error().
  AVPacket* next(bool wait);
  size_t queued();
  std::string error();

 private:
  struct Job {
    int64_t pts = 0;
    std::vector<uint32_t> pixels;
    AVPacket* packet = nullptr;
    bool taken = false, done = false;
  };
  void work(AVCodecContext* encoder);
  void code(AVCodecContext* encoder, AVFrame* frame, Job* job);

  int width_ = 0, height_ = 0;
  std::vector<AVCodecContext*> encoders_;
  std::vector<std::thread> threads_;
  std::mutex lock_;
  std::condition_variable work_, done_;
  std::deque<std::unique_ptr<Job>> jobs_;  // in the frames' order
  std::vector<std::vector<uint32_t>> spare_;
  bool stopping_ = false;
  std::string error_;
};

}  // namespace zorna::platform
