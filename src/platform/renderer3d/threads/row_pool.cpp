// The workers that draw a large draw call's rows beside the calling thread.
//
// The target's rows are cut into bands of kBandRows by their place on it,
// and band k belongs to thread k mod parts (the caller is thread 0): the
// same rows go to the same thread in every draw of every frame, so the
// pixels a thread drew stay in its cache for the next draw over them.
// Each thread draws the bands of its own it finds in a draw, then helps
// with the others' (a worker slow to wake costs the draw its share, not
// the whole draw); the caller returns when every band is drawn. Between
// draws the workers spin for a short while (a frame's draw calls follow
// each other within microseconds), then sleep until a draw wakes them.
//
// The pool starts at the first draw that shares its rows, grows to the
// threads asked for (at most kMaxRowThreads - 1 workers), and its workers
// are joined at exit. The pool itself is never freed, so that a draw on
// another thread while the program ends still finds it (and draws alone).
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/renderer3d/rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace zorna::w3d {
namespace {

// The smallest draw whose rows are shared and the rows of a band: see
// docs/performance.md for the measurements that chose them.
constexpr long kMinSharedPixels = 4096;
constexpr int kBandRows = 16;
// How long a worker spins for the next draw before it sleeps.
constexpr std::chrono::microseconds kSpin{200};

void relax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

// The cores this process may run on.
int usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, int(std::thread::hardware_concurrency()));
}

// The threads a draw is shared among where no test or benchmark says
// otherwise: one a core, at most kMaxRowThreads, and none beside the
// caller on a machine of one or two cores. The cores are counted once.
int default_threads() {
  static const int threads = [] {
    const int cores = usable_cores();
    return cores <= 2 ? 1 : std::min(cores, kMaxRowThreads);
  }();
  return threads;
}

std::atomic<int> g_threads{0};  // as set_row_sharing gave them
std::atomic<long> g_min_pixels{0};
std::atomic<int> g_band_rows{0};

int band_rows() {
  const int set = g_band_rows.load(std::memory_order_relaxed);
  return set > 0 ? set : kBandRows;
}

class Pool {
  // A draw's rows as the threads that share them see them.
  struct Job {
    RowBandFn fn = nullptr;
    const void* draw = nullptr;
    int top = 0, rows = 0, band = 1, parts = 1;
  };
  // Per thread, the bands of its own in the job: the first, how many, and
  // how many of them have been taken.
  struct alignas(64) Share {
    std::atomic<int> next{0};
    int first = 0, count = 0;
  };
  // Per worker, whether it is inside the job (a line of its own).
  struct alignas(64) Inside {
    std::atomic<bool> flag{false};
  };

 public:
  // Starts workers up to `threads` threads in all (the caller counts
  // one); the threads there are now. A start that failed is not tried
  // again.
  int grow(int threads) {
    if (threads <= asked_.load(std::memory_order_relaxed)) return count();
    std::lock_guard<std::mutex> g(caller_);
    asked_.store(std::max(threads, asked_.load(std::memory_order_relaxed)), std::memory_order_relaxed);
    if (stopped_) return 1;
    // A worker takes no signal meant for the process.
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved);
    while (int(workers_.size()) + 1 < threads) {
      const int slot = int(workers_.size()) + 1;
      try {
        workers_.emplace_back([this, slot] { work(slot); });
      } catch (const std::system_error&) {
        break;  // draws are shared among the workers there are
      }
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    count_.store(int(workers_.size()) + 1, std::memory_order_relaxed);
    return count();
  }

  int count() const { return count_.load(std::memory_order_relaxed); }

  void draw(int top, int rows, int parts, RowBandFn fn, const void* draw) {
    // One draw shares its rows at a time; a draw on another thread
    // meanwhile, or after the end, is drawn on its own thread.
    std::unique_lock<std::mutex> g(caller_, std::try_to_lock);
    if (!g.owns_lock() || stopped_) return fn(draw, 0, rows, 0);
    // The job is written while it is closed and no worker is inside.
    const int band = band_rows();
    const int first = top / band, last = (top + rows - 1) / band;
    job_.fn = fn;
    job_.draw = draw;
    job_.top = top;
    job_.rows = rows;
    job_.band = band;
    job_.parts = parts;
    for (int p = 0; p < parts; ++p) {
      Share& s = shares_[p];
      s.first = first + ((p - first % parts) % parts + parts) % parts;
      s.count = s.first <= last ? (last - s.first) / parts + 1 : 0;
      s.next.store(0, std::memory_order_relaxed);
    }
    open_.store(true, std::memory_order_seq_cst);
    generation_.fetch_add(1, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) > 0) {
      { std::lock_guard<std::mutex> s(sleep_); }
      wake_.notify_all();
    }
    draw_bands(0);
    // A worker marks itself inside before it looks at open_, and the
    // caller closes open_ before it looks at the marks (all sequentially
    // consistent): either the worker sees the job closed or the caller
    // waits for it to leave, its bands drawn.
    open_.store(false, std::memory_order_seq_cst);
    for (int w = 1; w < count(); ++w)
      while (inside_[w].flag.load(std::memory_order_seq_cst)) relax();
  }

  // Joins the workers, after the draw that shares its rows now (if any).
  void stop() {
    std::lock_guard<std::mutex> g(caller_);
    stopped_ = true;
    {
      std::lock_guard<std::mutex> s(sleep_);
      stopping_.store(true, std::memory_order_seq_cst);
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    count_.store(1, std::memory_order_relaxed);
  }

 private:
  // The bands of the thread's own share, then those left in the others'.
  void draw_bands(int slot) {
    const Job& j = job_;
    draw_share(j, shares_[slot], slot);
    for (int k = 1; k < j.parts; ++k) {
      Share& s = shares_[(slot + k) % j.parts];
      // A look before the claim: a share that is done is not written to.
      if (s.next.load(std::memory_order_relaxed) < s.count) draw_share(j, s, slot);
    }
  }

  void draw_share(const Job& j, Share& s, int slot) {
    for (;;) {
      const int n = s.next.fetch_add(1, std::memory_order_relaxed);
      if (n >= s.count) return;
      const int band = s.first + n * j.parts;
      const int first = std::max(band * j.band, j.top), end = std::min((band + 1) * j.band, j.top + j.rows);
      j.fn(j.draw, first - j.top, end - j.top, slot);
    }
  }

  // Waits for a draw after `seen`: spinning, then asleep. False at the end.
  bool wait_past(unsigned seen) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (int n = 1;; ++n) {
      if (stopping_.load(std::memory_order_relaxed)) return false;
      if (generation_.load(std::memory_order_acquire) != seen) return true;
      relax();
      if (n % 64 == 0 && std::chrono::steady_clock::now() > until) break;
    }
    std::unique_lock<std::mutex> s(sleep_);
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    wake_.wait(s, [&] {
      return stopping_.load(std::memory_order_seq_cst) || generation_.load(std::memory_order_seq_cst) != seen;
    });
    sleepers_.fetch_sub(1, std::memory_order_relaxed);
    return !stopping_.load(std::memory_order_relaxed);
  }

  void work(int slot) {
    unsigned seen = generation_.load(std::memory_order_acquire);
    while (wait_past(seen)) {
      seen = generation_.load(std::memory_order_acquire);
      std::atomic<bool>& inside = inside_[slot].flag;
      inside.store(true, std::memory_order_seq_cst);
      if (open_.load(std::memory_order_seq_cst) && slot < job_.parts) draw_bands(slot);
      inside.store(false, std::memory_order_seq_cst);
    }
  }

  // Held by the draw that shares its rows, and by grow and stop.
  std::mutex caller_;
  bool stopped_ = false;
  std::vector<std::thread> workers_;
  std::atomic<int> count_{1};  // the threads there are, the caller's among them
  std::atomic<int> asked_{1};  // the most threads grow was asked for

  // What the workers watch, on the line of the job they then read: the
  // job is written by the caller while open_ is false and no worker is
  // inside, and read by the workers that found open_ true.
  alignas(64) std::atomic<unsigned> generation_{0};  // one more for every job
  std::atomic<bool> open_{false};
  std::atomic<bool> stopping_{false};
  Job job_;
  Share shares_[kMaxRowThreads];
  Inside inside_[kMaxRowThreads];
  alignas(64) std::atomic<int> sleepers_{0};
  std::mutex sleep_;
  std::condition_variable wake_;
};

void stop_pool();

// Made at the first draw that shares its rows; its workers end at exit.
Pool& pool() {
  static Pool* const made = [] {
    Pool* p = new Pool();
    std::atexit(stop_pool);
    return p;
  }();
  return *made;
}

void stop_pool() { pool().stop(); }

int wanted_threads() {
  const int t = g_threads.load(std::memory_order_relaxed);
  return std::clamp(t > 0 ? t : default_threads(), 1, kMaxRowThreads);
}

}  // namespace

int row_parts(int rows, int width) {
  const int wanted = wanted_threads();
  if (wanted <= 1 || rows <= band_rows()) return 1;
  const long set = g_min_pixels.load(std::memory_order_relaxed);
  if (long(rows) * width < (set > 0 ? set : kMinSharedPixels)) return 1;
  return std::min(wanted, pool().grow(wanted));
}

void draw_row_bands(int top, int rows, int parts, RowBandFn fn, const void* draw) {
  if (rows <= 0) return;
  if (parts <= 1) return fn(draw, 0, rows, 0);
  pool().draw(top, rows, std::min(parts, kMaxRowThreads), fn, draw);
}

void set_row_sharing(const RowSharing& sharing) {
  g_threads.store(std::clamp(sharing.threads, 0, kMaxRowThreads), std::memory_order_relaxed);
  g_min_pixels.store(std::max(0L, sharing.min_pixels), std::memory_order_relaxed);
  g_band_rows.store(std::max(0, sharing.band_rows), std::memory_order_relaxed);
}

int row_threads() {
  const int wanted = wanted_threads();
  return wanted <= 1 ? 1 : std::min(wanted, pool().grow(wanted));
}

}  // namespace zorna::w3d
