// The desktop backend (SDL): real windows, input and time. Ticks are real
// time in 1/50 s; a presentation waits for the display's vertical blank, or
// for a steady 50 Hz clock where the display gives none. Everything SDL
// needs runs on the main thread, and events are gathered at every
// presentation and every wait, so the windows keep answering during the
// program's long animations.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/backends.h"
#include "platform/backends/desktop/audio_output.h"
#include "platform/backends/desktop/geometry.h"
#include "platform/backends/desktop/input.h"
#include "platform/backends/desktop/keys.h"
#include "platform/backends/desktop/no_display.h"
#include "platform/backends/desktop/shutdown.h"
#include "platform/backends/desktop/window.h"
#include "platform/base/run_end.h"
#include "platform/runner/realtime.h"
#include "platform/windows/close_request.h"
#include "platform/windows/input.h"

namespace zorna::platform {

namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::duration kTick = std::chrono::milliseconds(20);
// The longest a wait sleeps before it looks at the clock, the script and
// the close request again.
constexpr int kMaxSleepMs = 20;

class Desktop final : public Backend {
 public:
  explicit Desktop(const Workbench& workbench)
      : workbench_(workbench), main_thread_(std::this_thread::get_id()), start_(Clock::now()) {}
  ~Desktop() override { finish(); }

  int64_t ticks() override { return (Clock::now() - start_) / kTick; }
  int64_t seconds() override { return static_cast<int64_t>(std::time(nullptr)); }

  void delay(int32_t n) override {
    if (n <= 0) return;
    Clock::time_point until = Clock::now() + n * kTick;
    if (on_main_thread())
      pump_until(until);
    else
      std::this_thread::sleep_until(until);
  }

  void wait_vblank() override {
    if (!on_main_thread()) {
      std::this_thread::sleep_for(kTick);
      return;
    }
    pump(0);
    // With a display that waits, the presentation that follows does.
    DesktopWindow* dw = find(input_window());
    if (dw && dw->paced_by_display()) return;
    Clock::time_point now = Clock::now();
    if (next_frame_ > now) pump_until(next_frame_);
    next_frame_ = std::max(next_frame_, now) + kTick;
  }

  void wait_input(Window* window) override {
    if (!on_main_thread()) {
      while (port_empty(window) && !close_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
    pump(0);
    // A close request wakes the program even when its message was
    // discarded: the next pass acts on the request itself.
    while (port_empty(window) && !close_requested()) pump(kMaxSleepMs);
  }

  void poll() override {
    if (on_main_thread()) pump(0);
  }

  bool desktop_size(int* width, int* height) override {
    *width = workbench_.width();
    *height = workbench_.height();
    return true;
  }

  bool open_window(Window* window) override {
    if (!on_main_thread() || finished_) return false;
    auto dw = std::make_unique<DesktopWindow>();
    if (!dw->open(window, workbench_)) return false;
    input_.reset();
    windows_.push_back(std::move(dw));
    return true;
  }

  void close_window(Window* window) override {
    if (!on_main_thread()) return;
    input_.reset();
    std::erase_if(windows_, [window](const auto& dw) { return dw->window() == window; });
  }

  void show(Window* window) override {
    if (!on_main_thread()) return;
    if (DesktopWindow* dw = find(window)) dw->present();
  }

  bool start_audio(RenderFrames render, bool) override { return start_desktop_audio(render, start_); }
  void stop_audio() override { stop_desktop_audio(); }

  // The windows go; SDL's video stays until the process ends, since
  // quitting it unloads the X and GL libraries, whose own leftovers could
  // then no longer be told from the program's by a leak check.
  // A display whose connection is lost is not asked to close them.
  void finish() override {
    if (finished_ || !on_main_thread()) return;
    finished_ = true;
    if (display_lost()) {
      for (auto& dw : windows_) (void)dw.release();
      skip_exit_cleanup();
    }
    windows_.clear();
  }

 private:
  bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

  DesktopWindow* find(const Window* window) {
    for (auto& dw : windows_)
      if (dw->window() == window) return dw.get();
    return nullptr;
  }

  DesktopWindow* find_id(uint32_t id) {
    for (auto& dw : windows_)
      if (dw->id() == id) return dw.get();
    return nullptr;
  }

  // Takes the events that are there, waiting up to timeout_ms for the
  // first, then delivers what is due.
  void pump(int timeout_ms) {
    if (finished_) return;
    DesktopWindow* target = find(input_window());
    SDL_Event e;
    if (timeout_ms > 0 && SDL_WaitEventTimeout(&e, timeout_ms)) handle(e, target);
    while (SDL_PollEvent(&e)) handle(e, target);
    input_.flush(target);
    due_.deliver(ticks(), target ? target->window() : nullptr, target && target->has_focus());
  }

  void pump_until(Clock::time_point until) {
    for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
      pump(static_cast<int>(std::clamp<int64_t>(left, 1, kMaxSleepMs)));
    }
  }

  void handle(const SDL_Event& e, DesktopWindow* target) {
    switch (e.type) {
      case SDL_QUIT: request_close(); return;
      case SDL_WINDOWEVENT: window_event(e.window); return;
      default:
        if (!keys_.handle(e, target)) input_.handle(e, target);
    }
  }

  void window_event(const SDL_WindowEvent& e) {
    DesktopWindow* dw = find_id(e.windowID);
    if (!dw) return;
    switch (e.event) {
      case SDL_WINDOWEVENT_CLOSE: request_close(); break;
      case SDL_WINDOWEVENT_EXPOSED: dw->present(); break;
      case SDL_WINDOWEVENT_MOVED:
        if (!dw->dragging()) dw->moved(e.data1, e.data2);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        dw->end_drag();
        input_.reset();
        break;
      default: break;
    }
  }

  Workbench workbench_;
  std::thread::id main_thread_;
  Clock::time_point start_;
  Clock::time_point next_frame_{};
  std::vector<std::unique_ptr<DesktopWindow>> windows_;
  DesktopInput input_;
  RealTimeDue due_;
  DesktopKeys keys_;
  bool finished_ = false;
};

bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// The SDL video drivers of the desktops named in the environment: only a
// desktop will do, no off-screen or dummy display in its place.
std::string desktop_drivers() {
  std::string drivers;
  if (set("DISPLAY")) drivers = "x11";
  if (set("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

// The display under the pointer: the one the program starts on.
int start_display() {
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  SDL_Point p{x, y};
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&p, &bounds)) return d;
  }
  return 0;
}

// Null when the desktop cannot be used (no display).
std::unique_ptr<Backend> make_desktop_backend(int scale) {
  std::string drivers = desktop_drivers();
  if (drivers.empty()) return nullptr;
  // The program handles SIGINT and SIGTERM itself; pictures are scaled by
  // whole factors, never smoothed.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SDL_VIDEODRIVER, when set, still has the last word.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SDL_Quit();
    return nullptr;
  }
  // With no thread to spare (a task limit), SDL's own renderer onto the
  // window's own framebuffer, which need none: a GL driver may wait for ever
  // for the threads it could not start. SDL_RENDER_DRIVER and
  // SDL_FRAMEBUFFER_ACCELERATION, when set, still have the last word.
  if (!watch_shutdown(SDL_GetCurrentVideoDriver())) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  Workbench wb;
  wb.display = start_display();
  if (SDL_GetDisplayUsableBounds(wb.display, &wb.usable) != 0 && SDL_GetDisplayBounds(wb.display, &wb.usable) != 0) {
    SDL_Quit();
    return nullptr;
  }
  wb.scale = scale > 0 ? scale : default_scale(wb.usable.w, wb.usable.h, 640, 480);
  return std::make_unique<Desktop>(wb);
}

}  // namespace

std::unique_ptr<Backend> make_display_backend(int scale) {
  if (auto desktop = make_desktop_backend(scale)) return desktop;
  std::fprintf(stderr, "zorna: no display available; 'zorna --headless --script FILE' runs without one\n");
  return make_no_display_backend();
}

}  // namespace zorna::platform
