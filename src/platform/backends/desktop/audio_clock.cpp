// The desktop's clock of the mix: one tick of frames as each tick of real
// time ends, counted from the run's start, handed to SDL's sound device
// where it is open. A clock that falls behind (a machine too busy to wake
// it) mixes the ticks it missed at once, so the mix never loses its place.
#include <atomic>
#include <exception>
#include <thread>

#include "platform/audio_device/device.h"
#include "platform/backends/desktop/audio_output.h"
#include "platform/base/run_end.h"

namespace zorna::platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::duration kTick = std::chrono::milliseconds(20);

std::thread g_thread;
std::atomic<bool> g_stop{false};
bool g_sound = false;  // SDL's device is open

// Nothing may escape the clock's thread: a failure there ends the run from
// another thread.
void run_clock(RenderFrames render, Clock::time_point start) try {
  int16_t frames[2 * kFramesPerTick];
  while (!g_stop.load()) {
    // The tick the device mixes next ends at the next tick's start.
    const int64_t tick = audio_position() / kFramesPerTick;
    const Clock::time_point end = start + (tick + 1) * kTick;
    if (Clock::now() < end) {
      std::this_thread::sleep_until(end);
      continue;
    }
    render(frames, kFramesPerTick);
    if (g_sound) play_sdl_audio(frames, kFramesPerTick);
  }
} catch (...) {
  end_run_refused_soon(exception_line());
}

}  // namespace

bool start_desktop_audio(RenderFrames render, Clock::time_point start) {
  if (g_thread.joinable()) return true;
  g_sound = start_sdl_audio();
  g_stop.store(false);
  try {
    g_thread = std::thread(run_clock, render, start);
  } catch (const std::exception&) {  // no thread for the clock: no output
    if (g_sound) stop_sdl_audio();
    g_sound = false;
    return false;
  }
  return true;
}

void stop_desktop_audio() {
  if (!g_thread.joinable()) return;
  g_stop.store(true);
  g_thread.join();
  if (g_sound) stop_sdl_audio();
  g_sound = false;
}

}  // namespace zorna::platform
