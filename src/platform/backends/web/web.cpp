// The browser backend: the page shows the window that has the input,
// fitted to the page (web/zorna_pre.js); ticks are real time in 1/50 s;
// a presentation waits for the display's next frame (requestAnimationFrame),
// or for the 50 Hz clock where the browser gives none (a hidden tab). Every
// wait hands the page's one thread back to the browser (Asyncify), so that
// events, sound and drawing go on; the processes run in between. The
// reader's place goes to the page (its address), and an address the page
// was opened at is followed as a reader's keys would (route.h).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/backends/backends.h"
#include "platform/backends/web/audio.h"
#include "platform/backends/web/input.h"
#include "platform/backends/web/route.h"
#include "platform/exec.h"
#include "platform/runner/realtime.h"
#include "platform/windows/close_request.h"
#include "platform/windows/input.h"

// The page's side (web/zorna_library.js).
extern "C" {
void zorna_web_present(const uint8_t* rgba, int width, int height, int own_screen);
void zorna_web_wait_frame(int timeout_ms);
int zorna_web_has_focus();
// The address to follow (what follows '#'), empty for none.
void zorna_web_address(char* out, int size);
// Where the reader is; routing: whether it is still following an address.
void zorna_web_place(const char* place, int routing);
}

namespace zorna::platform {
namespace {

constexpr double kTickMs = 20.0;
// The longest a wait sleeps before it looks at the clock, the script and
// the close request again.
constexpr int kMaxSleepMs = 20;
// Where the display gives no frame within a tick, the 50 Hz clock paces.
constexpr int kFrameTimeoutMs = 20;

class Web final : public Backend {
 public:
  Web() : start_ms_(emscripten_get_now()) {
    listen_web_events();
    char address[64] = "";
    zorna_web_address(address, sizeof address);
    route_.set(address);
  }

  int64_t ticks() override { return static_cast<int64_t>((emscripten_get_now() - start_ms_) / kTickMs); }
  int64_t seconds() override { return static_cast<int64_t>(std::time(nullptr)); }

  void delay(int32_t n) override {
    if (n <= 0) return;
    sleep_until(emscripten_get_now() + n * kTickMs);
  }

  void wait_vblank() override {
    pump();
    if (!on_main()) return;
    zorna_web_wait_frame(kFrameTimeoutMs);
    pump();
  }

  void wait_input(Window* window) override {
    pump();
    // A close request wakes the program even when its message was
    // discarded: the next pass acts on the request itself.
    while (port_empty(window) && !close_requested() && on_main()) {
      emscripten_sleep(kMaxSleepMs);
      pump();
    }
  }

  void poll() override { pump(); }

  // The page stands for the desktop: a 640 × 480 "Workbench".
  bool desktop_size(int* width, int* height) override {
    *width = 640;
    *height = 480;
    return true;
  }

  bool open_window(Window* window) override {
    if (finished_) return false;
    windows_.push_back(window);
    input_.reset();
    show(window);
    route_.window_opened();
    return true;
  }

  void close_window(Window* window) override {
    std::erase(windows_, window);
    input_.reset();
    if (!windows_.empty()) show(windows_.back());
  }

  // Only the newest window is on view: it has the input.
  void show(Window* window) override {
    if (windows_.empty() || windows_.back() != window) return;
    const BitMap* bm = window->RPort->bitmap;
    rgba_.resize(static_cast<size_t>(bm->width) * bm->height * 4);
    uint8_t* out = rgba_.data();
    for (uint32_t p : bm->pixels) {
      *out++ = static_cast<uint8_t>(p >> 16);
      *out++ = static_cast<uint8_t>(p >> 8);
      *out++ = static_cast<uint8_t>(p);
      *out++ = 255;
    }
    zorna_web_present(rgba_.data(), bm->width, bm->height, window->WScreen && window->WScreen->own);
  }

  // The page's audio: it pulls by the clock until its audio context runs.
  bool start_audio(RenderFrames render, bool) override {
    start_web_audio(render);
    return true;
  }
  void stop_audio() override { stop_web_audio(); }

  void show_place(const char* place) override {
    route_.main_loop_waits();
    zorna_web_place(place, route_.active());
  }

  void finish() override {
    finished_ = true;
    windows_.clear();
  }

 private:
  // Only the main process hands the thread to the browser; a process that
  // waits goes back to it.
  static bool on_main() {
    static Task* const main = FindTask(nullptr);  // first asked by the main process
    return FindTask(nullptr) == main;
  }

  void sleep_until(double until_ms) {
    pump();
    for (double now = emscripten_get_now(); now < until_ms && on_main(); now = emscripten_get_now()) {
      emscripten_sleep(static_cast<unsigned>(std::clamp(until_ms - now, 1.0, double(kMaxSleepMs))));
      pump();
    }
  }

  // The browser's events into the window's port, then what time brings;
  // the processes that are due run.
  void pump() {
    Window* w = windows_.empty() ? nullptr : windows_.back();
    // Moves that came together make one message, with the last position.
    const std::vector<WebEvent> events = take_web_events();
    for (size_t k = 0; k < events.size(); ++k) {
      const bool merged = events[k].kind == WebEvent::kMove && k + 1 < events.size() &&
                          events[k + 1].kind == WebEvent::kMove;
      if (!merged) input_.handle(events[k], w);
    }
    due_.deliver(ticks(), w, zorna_web_has_focus() != 0);
    wait_processes_idle();
  }

  double start_ms_;
  std::vector<Window*> windows_;
  std::vector<uint8_t> rgba_;
  WebInput input_;
  RealTimeDue due_;
  Route route_;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<Backend> make_display_backend(int) { return std::make_unique<Web>(); }

}  // namespace zorna::platform

// The page flushes the trace file before it reads it.
extern "C" EMSCRIPTEN_KEEPALIVE void zorna_web_flush() { std::fflush(nullptr); }
