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

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
// Frames of sound a tick: the audio device's place of tick n's sound is
// n * kFramesPerTick.
constexpr int64_t kFramesPerTick = kVideoSampleRate / kVideoRate;
// The sound kept while nothing records, for a recording that starts after
// the device mixed the tick it starts at.
constexpr int64_t kRecentFrames = 8 * kFramesPerTick;

// Gives the memory a recording freed back to the system: its encoders'
// large buffers would otherwise stay with the process.
void release_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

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

// The recording's timeline is the run's ticks: frame n is the frame on view
// at tick n of the recording, and the sound the device mixed for that tick
// starts at n * kFramesPerTick, whenever it arrived. Ticks the device did
// not mix for are silent, and the sound ends at the last frame's tick.
class Recorder {
 public:
  void set_scale(int scale) {
    std::lock_guard<std::mutex> g(lock_);
    scale_ = scale;
  }

  bool start(const std::string& path, bool real_time, bool announce, std::string* why) {
    finish();
    std::lock_guard<std::mutex> g(lock_);
    announce_ = announce;
    threaded_ = real_time;
    if (!out_.open(path, !threaded_, scale_, why)) return false;
    path_ = path;
    active_ = true;
    start_tick_ = last_tick_;
    newest_ = 0;
    encoded_ = 0;
    late_ = 0;
    error_.clear();
    first_due_ = true;
    sound_.clear();
    sound_at_ = 0;
    take_recent();
    if (threaded_) {
      stopping_ = false;
      try {
        worker_ = std::thread([this] { work_guarded(); });
      } catch (const std::exception& e) {
        active_ = false;
        std::string ignored;
        out_.finish(&ignored);
        *why = e.what();
        return false;
      }
    }
    return true;
  }

  // Ends the recording. On the desktop a thread of its own completes the
  // file once the encoder has taken the queue, so the magazine does not
  // wait for it.
  void stop() {
    std::unique_lock<std::mutex> g(lock_);
    if (!active_) return;
    // A recording stopped within the tick it started at has its one frame.
    if (first_due_) {
      Frame first;
      frame_on_view(&first.pixels);
      take_first(first);
    }
    active_ = false;
    Pixels().swap(view_);
    Pixels().swap(queued_);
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
      // The sound up to this tick first, then its frame: the order the
      // device and the tick hook gave them in.
      write_sound(newest_ * kFramesPerTick);
      frame_on_view(&f.pixels);
      if (first_due_) {
        Frame first;
        first.pixels = f.pixels;
        take_first(first);
      }
      encode(f);
      return;
    }
    g.unlock();
    frame_on_view(&view_);  // the main thread's windows; no lock needed
    g.lock();
    // The first frame is the one on view as its tick ends.
    if (first_due_) {
      Frame first;
      first.pixels = view_;
      take_first(first);
    }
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

  void audio(int64_t position, const int16_t* frames, int count) {
    std::lock_guard<std::mutex> g(lock_);
    keep_recent(position, frames, count);
    if (!active_) return;
    place(position - start_tick_ * kFramesPerTick, frames, count);
    if (threaded_) wake_.notify_one();
  }

 private:
  // Frame 0, once: encoded, or queued for the worker. The lock held.
  void take_first(Frame& first) {
    first_due_ = false;
    first.index = 0;
    if (!threaded_) return encode(first);
    queued_ = first.pixels;
    queue_.push_back(std::move(first));
    wake_.notify_one();
  }

  // Sound at frame `at` of the recording's timeline: what comes before the
  // sound held is left out (it is there already), a gap after it is
  // silence. The lock held.
  void place(int64_t at, const int16_t* frames, int count) {
    const int64_t end = sound_at_ + static_cast<int64_t>(sound_.size() / 2);
    if (at + count <= end) return;
    if (at > end) sound_.resize(sound_.size() + 2 * static_cast<size_t>(at - end), 0);
    const int64_t skip = std::max<int64_t>(0, end - at);
    sound_.insert(sound_.end(), frames + 2 * skip, frames + 2 * static_cast<size_t>(count));
  }

  // The sound held up to frame `until` of the timeline, silence where
  // there is none; it is taken out. The lock held.
  std::vector<int16_t> take_sound(int64_t until) {
    std::vector<int16_t> out;
    if (until <= sound_at_) return out;
    const size_t n = 2 * static_cast<size_t>(until - sound_at_);
    if (sound_.size() < n) sound_.resize(n, 0);
    out.assign(sound_.begin(), sound_.begin() + static_cast<ptrdiff_t>(n));
    sound_.erase(sound_.begin(), sound_.begin() + static_cast<ptrdiff_t>(n));
    sound_at_ = until;
    return out;
  }

  // Writes the sound held up to frame `until` (headless, or the worker at
  // the end). The lock held.
  void write_sound(int64_t until) {
    std::vector<int16_t> sound = take_sound(until);
    if (!sound.empty() && !out_.audio(sound.data(), static_cast<int>(sound.size() / 2))) note_error();
  }

  // The last frames of sound, recording or not. The lock held.
  void keep_recent(int64_t position, const int16_t* frames, int count) {
    if (recent_.empty()) recent_.resize(2 * kRecentFrames);
    if (position != recent_end_) recent_count_ = 0;
    const int skip = std::max<int>(0, count - static_cast<int>(kRecentFrames));
    for (int k = skip; k < count; ++k) {
      const size_t at = 2 * static_cast<size_t>((position + k) % kRecentFrames);
      recent_[at] = frames[2 * k];
      recent_[at + 1] = frames[2 * k + 1];
    }
    recent_end_ = position + count;
    recent_count_ = std::min(kRecentFrames, recent_count_ + count);
  }

  // What the device mixed already of the recording's first tick and after.
  void take_recent() {
    const int64_t origin = start_tick_ * kFramesPerTick;
    for (int64_t p = std::max(origin, recent_end_ - recent_count_); p < recent_end_; ++p)
      place(p - origin, &recent_[2 * static_cast<size_t>(p % kRecentFrames)], 1);
  }

  // Completes the file: the lock held, the worker ended.
  void complete() {
    // The sound to the last frame's tick; the ticks after the last frame the
    // encoder had (unchanged, or late) repeat it.
    write_sound(newest_ * kFramesPerTick);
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
    Pixels().swap(last_);
    queue_.clear();
    std::vector<Pixels>().swap(spare_);
    std::vector<int16_t>().swap(sound_);
    release_memory();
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

  // The desktop's encoder: the frames queued, and the sound up to the
  // newest frame's tick (what comes after it waits for its frame).
  void work() {
    std::unique_lock<std::mutex> g(lock_);
    for (;;) {
      auto sound_due = [this] { return newest_ * kFramesPerTick > sound_at_ && !sound_.empty(); };
      wake_.wait(g, [&] { return stopping_ || !queue_.empty() || sound_due(); });
      if (queue_.empty() && !sound_due()) return;  // stopping, and nothing left
      std::vector<int16_t> sound;
      if (sound_due())
        sound = take_sound(std::min(newest_ * kFramesPerTick, sound_at_ + static_cast<int64_t>(sound_.size() / 2)));
      std::deque<Frame> frames;
      frames.swap(queue_);
      g.unlock();
      if (!sound.empty() && !out_.audio(sound.data(), static_cast<int>(sound.size() / 2))) {
        g.lock();
        note_error();
        g.unlock();
      }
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
  bool first_due_ = false;  // frame 0 is taken as the first tick ends
  int scale_ = 0;           // of the picture; 0: the format's own
  int64_t last_tick_ = 0;   // the tick hook's last tick, recording or not
  int64_t start_tick_ = 0;  // the tick of the first frame
  int64_t newest_ = 0;      // the index of the last tick seen
  int64_t encoded_ = 0;     // frames in the file
  long late_ = 0;
  std::deque<Frame> queue_;
  std::vector<Pixels> spare_;
  std::vector<int16_t> sound_;  // the sound not written yet, from frame sound_at_ of the timeline
  int64_t sound_at_ = 0;
  std::vector<int16_t> recent_;  // the last kRecentFrames of the device's output, by position
  int64_t recent_end_ = 0;
  int64_t recent_count_ = 0;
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
void record_audio(int64_t position, const int16_t* frames, int count) { recorder().audio(position, frames, count); }
void set_recording_scale(int scale) { recorder().set_scale(scale); }

}  // namespace zorna::platform
