#include "platform/capture/ffmpeg/video_intra.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
}

namespace zorna::platform {

IntraEncoders::~IntraEncoders() {
  {
    std::lock_guard<std::mutex> g(lock_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
  for (auto& job : jobs_) av_packet_free(&job->packet);
  for (AVCodecContext*& c : encoders_) avcodec_free_context(&c);
}

bool IntraEncoders::start(std::vector<AVCodecContext*> encoders, int width, int height, std::string* why) {
  width_ = width;
  height_ = height;
  encoders_ = std::move(encoders);
  if (encoders_.empty()) {
    *why = "no encoder";
    return false;
  }
  for (AVCodecContext* c : encoders_) threads_.emplace_back([this, c] { work(c); });
  return true;
}

void IntraEncoders::submit(const uint32_t* pixels, int64_t pts) {
  auto job = std::make_unique<Job>();
  job->pts = pts;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!spare_.empty()) {
      job->pixels = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  job->pixels.assign(pixels, pixels + static_cast<size_t>(width_) * height_);
  {
    std::lock_guard<std::mutex> g(lock_);
    jobs_.push_back(std::move(job));
  }
  work_.notify_one();
}

AVPacket* IntraEncoders::next(bool wait) {
  std::unique_lock<std::mutex> g(lock_);
  if (wait) done_.wait(g, [this] { return jobs_.empty() || jobs_.front()->done; });
  if (jobs_.empty() || !jobs_.front()->done) return nullptr;
  std::unique_ptr<Job> job = std::move(jobs_.front());
  jobs_.pop_front();
  spare_.push_back(std::move(job->pixels));
  return job->packet;
}

size_t IntraEncoders::queued() {
  std::lock_guard<std::mutex> g(lock_);
  return jobs_.size();
}

std::string IntraEncoders::error() {
  std::lock_guard<std::mutex> g(lock_);
  return error_;
}

void IntraEncoders::work(AVCodecContext* encoder) {
  AVFrame* frame = av_frame_alloc();
  if (frame) {
    frame->format = encoder->pix_fmt;
    frame->width = width_;
    frame->height = height_;
  }
  const bool ready = frame && av_frame_get_buffer(frame, 0) >= 0;
  std::unique_lock<std::mutex> g(lock_);
  if (!ready && error_.empty()) error_ = "out of memory";
  for (;;) {
    Job* job = nullptr;
    work_.wait(g, [&] {
      for (auto& j : jobs_)
        if (!j->taken) return (job = j.get()) != nullptr;
      return stopping_;
    });
    if (!job) break;
    job->taken = true;
    g.unlock();
    if (ready) code(encoder, frame, job);
    g.lock();
    job->done = true;
    done_.notify_all();
  }
  av_frame_free(&frame);
}

// Codes one frame into its packet (left null on a failure).
void IntraEncoders::code(AVCodecContext* encoder, AVFrame* frame, Job* job) {
  const char* failed = nullptr;
  if (av_frame_make_writable(frame) < 0) failed = "out of memory";
  if (!failed) {
    const size_t row = static_cast<size_t>(width_) * sizeof(uint32_t);
    for (int y = 0; y < height_; ++y)
      std::memcpy(frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0],
                  job->pixels.data() + static_cast<size_t>(y) * width_, row);
    frame->pts = job->pts;
    AVPacket* packet = av_packet_alloc();
    if (!packet || avcodec_send_frame(encoder, frame) < 0 || avcodec_receive_packet(encoder, packet) < 0) {
      av_packet_free(&packet);
      failed = "encoding";
    }
    job->packet = packet;
  }
  if (failed) {
    std::lock_guard<std::mutex> g(lock_);
    if (error_.empty()) error_ = failed;
  }
}

}  // namespace zorna::platform
