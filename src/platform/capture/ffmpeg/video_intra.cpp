#include "platform/capture/ffmpeg/video_intra.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
}

namespace zorna::platform {

IntraEncoder::~IntraEncoder() {
  {
    std::lock_guard<std::mutex> g(lock_);
    stopping_ = true;
  }
  work_.notify_all();
  if (thread_.joinable()) thread_.join();
  for (Job& job : jobs_) {
    av_frame_free(&job.frame);
    av_packet_free(&job.packet);
  }
  for (AVFrame*& f : spare_) av_frame_free(&f);
}

bool IntraEncoder::start(AVCodecContext* encoder, int width, int height, std::string* why) {
  if (!encoder) {
    *why = "no encoder";
    return false;
  }
  encoder_ = encoder;
  width_ = width;
  height_ = height;
  thread_ = std::thread([this] { work(); });
  return true;
}

void IntraEncoder::submit(const uint32_t* pixels, int64_t pts) {
  AVFrame* frame = nullptr;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!spare_.empty()) {
      frame = spare_.back();
      spare_.pop_back();
    }
  }
  if (!frame && (frame = av_frame_alloc())) {
    frame->format = encoder_->pix_fmt;
    frame->width = width_;
    frame->height = height_;
    if (av_frame_get_buffer(frame, 0) < 0) av_frame_free(&frame);
  }
  if (frame && av_frame_make_writable(frame) < 0) av_frame_free(&frame);
  if (frame) {
    const size_t row = static_cast<size_t>(width_) * sizeof(uint32_t);
    for (int y = 0; y < height_; ++y)
      std::memcpy(frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0],
                  pixels + static_cast<size_t>(y) * width_, row);
    frame->pts = pts;
  }
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!frame && error_.empty()) error_ = "out of memory";
    jobs_.push_back(Job{frame, nullptr, !frame});
  }
  work_.notify_one();
}

AVPacket* IntraEncoder::next(bool wait) {
  std::unique_lock<std::mutex> g(lock_);
  if (wait) done_.wait(g, [this] { return jobs_.empty() || jobs_.front().done; });
  if (jobs_.empty() || !jobs_.front().done) return nullptr;
  Job job = jobs_.front();
  jobs_.pop_front();
  if (job.frame) spare_.push_back(job.frame);
  return job.packet;
}

size_t IntraEncoder::queued() {
  std::lock_guard<std::mutex> g(lock_);
  return jobs_.size();
}

std::string IntraEncoder::error() {
  std::lock_guard<std::mutex> g(lock_);
  return error_;
}

void IntraEncoder::work() {
  std::unique_lock<std::mutex> g(lock_);
  for (;;) {
    Job* job = nullptr;
    work_.wait(g, [&] {
      for (Job& j : jobs_)
        if (!j.done) return (job = &j) != nullptr;
      return stopping_;
    });
    if (!job) return;
    // Only this thread takes jobs and marks them done, and the deque keeps
    // the address of an element while others are added behind it.
    AVFrame* frame = job->frame;
    g.unlock();
    AVPacket* packet = code(frame);
    g.lock();
    job->packet = packet;
    job->done = true;
    if (!packet && error_.empty()) error_ = "encoding";
    done_.notify_all();
  }
}

// Codes one frame into its packet; null on a failure.
AVPacket* IntraEncoder::code(AVFrame* frame) {
  AVPacket* packet = av_packet_alloc();
  if (!packet || avcodec_send_frame(encoder_, frame) < 0 || avcodec_receive_packet(encoder_, packet) < 0)
    av_packet_free(&packet);
  return packet;
}

}  // namespace zorna::platform
