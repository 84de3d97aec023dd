#include "platform/backends/desktop/no_display.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/backends/desktop/audio_output.h"
#include "platform/base/run_end.h"

namespace zorna::platform {
namespace {

// The desktop cannot be reached: windows cannot open, and a wait for input
// that can never come ends the run.
class NoDisplay final : public Backend {
 public:
  int64_t ticks() override {
    auto d = std::chrono::steady_clock::now() - start_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count() / 20;
  }
  int64_t seconds() override { return static_cast<int64_t>(std::time(nullptr)); }
  void delay(int32_t n) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(20 * n));
  }
  void wait_vblank() override { delay(1); }
  void wait_input(Window*) override { end_program(0); }
  void poll() override {}
  bool desktop_size(int*, int*) override { return false; }
  bool open_window(Window*) override { return false; }
  void close_window(Window*) override {}
  void show(Window*) override {}
  bool start_audio(RenderFrames render, bool) override { return start_desktop_audio(render, start_); }
  void stop_audio() override { stop_desktop_audio(); }
  void finish() override {}

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<Backend> make_no_display_backend() { return std::make_unique<NoDisplay>(); }

}  // namespace zorna::platform
