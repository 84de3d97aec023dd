// The headless backend: no window and no audio device; frames stay in
// memory and time is virtual. A presentation is one tick (50 Hz), a delay
// of n ticks is n ticks, and waiting on an empty port moves time on to the
// next delivery. Processes are let run until they all wait before time
// moves, so runs are deterministic.
#include "platform/audio_device/device.h"
#include "platform/backends/backends.h"
#include "platform/base/run_end.h"
#include "platform/exec.h"
#include "platform/runner/script.h"
#include "platform/windows/close_request.h"
#include "platform/windows/input.h"
#include "platform/windows/ticks.h"

namespace zorna::platform {
namespace {

class Headless final : public Backend {
 public:
  int64_t ticks() override { return tick_; }
  int64_t seconds() override { return tick_ / 50; }

  void delay(int32_t n) override {
    for (int32_t k = 0; k < n; ++k) {
      end_if_polling_forever();
      advance();
    }
  }

  void wait_vblank() override { advance(); }

  void wait_input(Window* w) override {
    deliver();
    // A close request wakes the program even when its message was
    // discarded: the next pass acts on the request itself.
    while (port_empty(w) && !close_requested()) {
      if (script_player().finished(tick_)) end_program(3);
      advance();
    }
  }

  void poll() override { deliver(); }

  void pass_idle_time() override { delay(1); }

  bool desktop_size(int* width, int* height) override {
    *width = 1024;
    *height = 768;
    return true;
  }

  bool open_window(Window*) override { return true; }
  void close_window(Window*) override {}
  void show(Window*) override {}

  // The device's mix is taken one tick at a time, as time moves.
  bool start_audio(RenderFrames render, bool) override {
    render_ = render;
    return true;
  }
  void stop_audio() override { render_ = nullptr; }

  void finish() override {}

 private:
  // One tick passes: the audio device mixes it, then input due at it arrives.
  void advance() {
    wait_processes_idle();
    ++tick_;
    if (render_) render_(sound_, kFramesPerTick);
    run_tick_hook(tick_);
    wait_processes_idle();
    deliver();
  }

  void deliver() {
    ScriptPlayer& sp = script_player();
    sp.deliver_due(tick_);
    post_close_if_requested();
    Window* w = input_window();
    if (w && (w->IDCMPFlags & IDCMP_INTUITICKS) && tick_ % 5 == 0 && tick_ != last_tick_message_ &&
        !sp.finished(tick_) && !port_holds(w, IDCMP_INTUITICKS)) {
      last_tick_message_ = tick_;
      post_input(w, IDCMP_INTUITICKS, 0, 0, 0, 0);
    }
  }

  // The options window is polled with delays; when nothing more will
  // arrive and the last poll took nothing (so the program is not still
  // acting on input), the run has ended waiting for input.
  void end_if_polling_forever() {
    Window* w = input_window();
    long taken = messages_taken();
    bool idle = taken == taken_at_last_delay_;
    taken_at_last_delay_ = taken;
    if (w && (w->IDCMPFlags & IDCMP_VANILLAKEY) && idle && port_empty(w) && script_player().finished(tick_))
      end_program(3);
  }

  long taken_at_last_delay_ = -1;

  int64_t tick_ = 0;
  int64_t last_tick_message_ = -1;
  RenderFrames render_ = nullptr;
  int16_t sound_[2 * kFramesPerTick] = {};
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend() { return std::make_unique<Headless>(); }

}  // namespace zorna::platform
