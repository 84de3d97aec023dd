// What a host (the desktop, headless, the browser) provides the windows,
// the clock and the audio device: time, the vertical blank, input into the
// windows' ports, the visible surfaces and the sound output.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/intuition.h"

namespace zorna::platform {

// Pulls the next frames of the audio device's mix into out: interleaved
// stereo, 16-bit, at the mix rate.
using RenderFrames = void (*)(int16_t* out, int frames);

class Backend {
 public:
  virtual ~Backend() = default;
  // Ticks since the start of the run.
  virtual int64_t ticks() = 0;
  // The time of day in whole seconds (virtual time: ticks / 50).
  virtual int64_t seconds() = 0;
  // Lets n ticks pass; input keeps arriving meanwhile.
  virtual void delay(int32_t n) = 0;
  // Waits for the next vertical blank.
  virtual void wait_vblank() = 0;
  // Blocks until the window's port holds a message.
  virtual void wait_input(Window* window) = 0;
  // Moves input that is due now into the windows' ports.
  virtual void poll() = 0;
  // Time that passes while every process waits on another: one tick where
  // time is virtual; real time passes by itself.
  virtual void pass_idle_time() {}
  // The usable size of the desktop (the "Workbench" screen).
  virtual bool desktop_size(int* width, int* height) = 0;
  // Makes a window visible; false when it cannot be opened.
  virtual bool open_window(Window* window) = 0;
  virtual void close_window(Window* window) = 0;
  // The window's content (its RPort bitmap) changed.
  virtual void show(Window* window) = 0;
  // Starts the sound output, which pulls the mix from render, the first
  // frame being that of the tick it starts at (audio_device/device.h); with
  // keep_time, where there is no sound output the mix is still pulled in
  // real time (the run's files need it). False when nothing pulls. The
  // desktop always pulls by its clock, one tick as each tick ends.
  virtual bool start_audio(RenderFrames render, bool keep_time) = 0;
  virtual void stop_audio() = 0;
  // Where the reader is (report_place); a host that can show it does.
  virtual void show_place(const char* place) { (void)place; }
  // Releases everything before the process ends.
  virtual void finish() = 0;
};

// The run's backend, chosen at its start.
Backend& backend();
bool backend_set();
void set_backend(std::unique_ptr<Backend> backend);

}  // namespace zorna::platform
