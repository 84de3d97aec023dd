// A stand-in for an audio output: one tick of frames each 1/50 s of real
// time, so that the device keeps time and the --audio-out file fills.
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include "platform/audio_device/device.h"
#include "platform/backends/desktop/audio_output.h"
#include "platform/base/run_end.h"

namespace zorna::platform {
namespace {

std::thread g_thread;
std::atomic<bool> g_stop{false};

}  // namespace

bool start_timer_output(RenderFrames render) {
  if (g_thread.joinable()) return true;
  g_stop.store(false);
  try {
    g_thread = std::thread([render] {
      int16_t frames[2 * kFramesPerTick];
      auto next = std::chrono::steady_clock::now();
      try {
        while (!g_stop.load()) {
          render(frames, kFramesPerTick);
          next += std::chrono::milliseconds(20);
          std::this_thread::sleep_until(next);
        }
      } catch (...) {
        end_run_refused_soon(exception_line());
      }
    });
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void stop_timer_output() {
  if (!g_thread.joinable()) return;
  g_stop.store(true);
  g_thread.join();
}

}  // namespace zorna::platform
