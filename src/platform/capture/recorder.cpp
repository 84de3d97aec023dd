#include "platform/capture/recorder.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/run_end.h"
#include "platform/base/run_files.h"
#include "platform/capture/video_out.h"
#include "platform/windows/input.h"

namespace zorna::platform {
namespace {

using Pixels = std::vector<uint32_t>;
constexpr size_t kPixels = static_cast<size_t>(kVideoWidth) * kVideoHeight;
// Changed frames waiting for the desktop's encoder: half a second of them.
constexpr size_t kQueueFrames = 25;

// The frame on view: the window that has the input, centred on black (a
// smaller window, the options window, sits in the middle).
void frame_on_view(Pixels* out) {
  Window* w = input_window();
  const BitMap* bm = w ? w->RPort->bitmap : nullptr;
  if (bm && bm->width == kVideoWidth && bm->height == kVideoHeight) {
    out->assign(bm->pixels.begin(), bm->pixels.end());
    return;
  }
  out->assign(kPixels, 0);
  if (!bm) return;
  const int left = (kVideoWidth - bm->width) / 2, top = (kVideoHeight - bm->height) / 2;
  const int x0 = std::max(0, -left), x1 = std::min(bm->width, kVideoWidth - left);
  if (x1 <= x0) return;
  for (int y = std::max(0, -top); y < bm->height && y + top < kVideoHeight; ++y)
    std::memcpy(out->data() + static_cast<size_t>(y + top) * kVideoWidth + left + x0,
                bm->pixels.data() + static_cast<size_t>(y) * bm->width + x0,
                static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
}

struct Frame {
  int64_t index = 0;
  Pixels pixels;
};

class Recorder {
 public:
  bool start(const std::string& path, bool real_time, bool announce, std::string* why) {
    finish();
    std::lock_guard<std::mutex> g(lock_);
    announce_ = announce;
    threaded_ = real_time;
    if (!out_.open(path, !threaded_, why)) return false;
    path_ = path;
    active_ = true;
    start_tick_ = last_tick_;
    newest_ = 0;
    encoded_ = 0;
    late_ = 0;
    error_.clear();
    Frame first;
    frame_on_view(&first.pixels);
    if (threaded_) {
      queued_ = first.pixels;
      queue_.push_back(std::move(first));
      stopping_ = false;
      try {
        worker_ = std::thread([this] { work_guarded(); });
      } catch (const std::exception& e) {
        active_ = false;
        queue_.clear();
        std::string ignored;
        out_.finish(&ignored);
        *why = e.what();
        return false;
      }
    } else {
      encode(first);
    }
    return true;
  }

  // Ends the recording. On the desktop a thread of its own completes the
  // file once the encoder has taken the queue, so the magazine does not
  // wait for it.
  void stop() {
    std::unique_lock<std::mutex> g(lock_);
    if (!active_) return;
    active_ = false;
    if (!threaded_) return complete();
    stopping_ = true;
    wake_.notify_one();
    g.unlock();
    auto finish_file = [this] {
      worker_.join();
      std::lock_guard<std::mutex> g2(lock_);
      complete();
    };
    try {
      finisher_ = std::thread(finish_file);
    } catch (const std::exception&) {
      finish_file();  // no thread for it: here, then
    }
  }

  // Stops and waits until the file is complete.
  void finish() {
    stop();
    if (finisher_.joinable()) finisher_.join();
  }

  bool active() {
    std::lock_guard<std::mutex> g(lock_);
    return active_;
  }

  void tick(int64_t tick) {
    std::unique_lock<std::mutex> g(lock_);
    last_tick_ = tick;
    if (!active_ || tick <= start_tick_) return;
    Frame f;
    f.index = newest_ = tick - start_tick_;
    if (!threaded_) {
      frame_on_view(&f.pixels);
      encode(f);
      return;
    }
    g.unlock();
    frame_on_view(&view_);  // the main thread's windows; no lock needed
    g.lock();
    // A frame like the last one queued takes no room: the worker repeats
    // the frame before for every tick it was not given.
    if (view_ == queued_) return;
    if (queue_.size() >= kQueueFrames) {
      ++late_;
      return;
    }
    if (!spare_.empty()) {
      f.pixels = std::move(spare_.back());
      spare_.pop_back();
    }
    f.pixels = view_;
    queued_ = view_;
    queue_.push_back(std::move(f));
    wake_.notify_one();
  }

  void audio(const int16_t* frames, int count) {
    std::lock_guard<std::mutex> g(lock_);
    if (!active_) return;
    if (!threaded_) {
      if (!out_.audio(frames, count)) note_error();
      return;
    }
    sound_.insert(sound_.end(), frames, frames + 2 * static_cast<size_t>(count));
    wake_.notify_one();
  }

 private:
  // Completes the file: the lock held, the worker ended.
  void complete() {
    // The ticks after the last frame the encoder had (unchanged, or late)
    // repeat it.
    if (!last_.empty())
      while (encoded_ <= newest_ && out_.frame(last_.data())) ++encoded_;
    std::string why;
    if (!out_.finish(&why) && error_.empty()) error_ = why;
    if (!error_.empty()) output_write_failed("zorna: recording " + path_ + " failed: " + error_);
    if (late_ > 0)
      std::fprintf(stderr,
                   "zorna: recording %s: %ld of %lld frames were late (the encoder could not keep up); each shows "
                   "the frame before it\n",
                   path_.c_str(), late_, static_cast<long long>(encoded_));
    if (announce_) std::fprintf(stderr, "zorna: recording stopped: %s\n", path_.c_str());
    last_.clear();
    queued_.clear();
    queue_.clear();
    spare_.clear();
  }

  // Encodes a frame, repeating the one before for the ticks in between;
  // the frame keeps the buffer of the one before. Called with the lock
  // held, or by the worker alone.
  void encode(Frame& f) {
    while (!last_.empty() && encoded_ < f.index && out_.frame(last_.data())) ++encoded_;
    if (out_.frame(f.pixels.data()))
      ++encoded_;
    else
      note_error();
    last_.swap(f.pixels);
  }

  void note_error() {
    if (error_.empty()) out_.finish(&error_);
  }

  // What escapes the worker ends the run; the file is completed with the
  // frames it had.
  void work_guarded() {
    try {
      work();
    } catch (...) {
      end_run_refused_soon(exception_line());
    }
  }

  void work() {
    std::vector<int16_t> sound;
    std::unique_lock<std::mutex> g(lock_);
    for (;;) {
      wake_.wait(g, [this] { return stopping_ || !queue_.empty() || !sound_.empty(); });
      if (queue_.empty() && sound_.empty()) return;  // stopping, and nothing left
      sound.swap(sound_);
      std::deque<Frame> frames;
      frames.swap(queue_);
      g.unlock();
      if (!sound.empty() && !out_.audio(sound.data(), static_cast<int>(sound.size() / 2))) {
        g.lock();
        note_error();
        g.unlock();
      }
      sound.clear();
      for (Frame& f : frames) encode(f);
      g.lock();
      for (Frame& f : frames) spare_.push_back(std::move(f.pixels));
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  VideoOut out_;
  std::thread worker_;
  std::thread finisher_;
  std::string path_;
  std::string error_;
  bool active_ = false;
  bool threaded_ = false;
  bool stopping_ = false;
  bool announce_ = false;  // a line on standard error when the file is complete
  int64_t last_tick_ = 0;   // the tick hook's last tick, recording or not
  int64_t start_tick_ = 0;  // the tick of the first frame
  int64_t newest_ = 0;      // the index of the last tick seen
  int64_t encoded_ = 0;     // frames in the file
  long late_ = 0;
  std::deque<Frame> queue_;
  std::vector<Pixels> spare_;
  std::vector<int16_t> sound_;
  Pixels last_;    // the last frame encoded
  Pixels view_;    // the main thread's: the frame on view at this tick
  Pixels queued_;  // the main thread's: the last frame queued
};

Recorder& recorder() {
  static Recorder r;
  return r;
}

}  // namespace

bool start_recording(const std::string& path, bool real_time, bool announce, std::string* why) {
  return recorder().start(path, real_time, announce, why);
}
void stop_recording() { recorder().stop(); }
void finish_recording() { recorder().finish(); }
bool recording() { return recorder().active(); }
void record_tick(int64_t tick) { recorder().tick(tick); }
void record_audio(const int16_t* frames, int count) { recorder().audio(frames, count); }

}  // namespace zorna::platform
