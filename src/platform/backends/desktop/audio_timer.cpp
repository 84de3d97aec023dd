// A stand-in for an audio output: one tick of frames each 1/50 s of real
// time, so that the device keeps time and the --audio-out file fills.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/audio_device/device.h"
#include "platform/backends/desktop/audio_output.h"

namespace zorna::platform {
namespace {

std::thread g_thread;
std::atomic<bool> g_stop{false};

}  // namespace

void start_timer_output(RenderFrames render) {
  if (g_thread.joinable()) return;
  g_stop.store(false);
  g_thread = std::thread([render] {
    int16_t frames[2 * kFramesPerTick];
    auto next = std::chrono::steady_clock::now();
    while (!g_stop.load()) {
      render(frames, kFramesPerTick);
      next += std::chrono::milliseconds(20);
      std::this_thread::sleep_until(next);
    }
  });
}

void stop_timer_output() {
  if (!g_thread.joinable()) return;
  g_stop.store(true);
  g_thread.join();
}

}  // namespace zorna::platform
