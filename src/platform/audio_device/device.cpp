// The audio device: requests in, the mix out to the run's outputs.
#include "platform/audio_device/device.h"

#include <mutex>
#include <vector>

#include "platform/ahi.h"
#include "platform/audio_device/mixer.h"
#include "platform/audio_device/output.h"
#include "platform/audio_device/volume.h"
#include "platform/audio_device/wav.h"
#include "platform/windows/backend.h"
#include "platform/clock.h"
#include "platform/base/fault.h"
#include "platform/capture/recorder.h"
#include "platform/runtime.h"

namespace zorna::platform {
namespace {

constexpr int kFramesPerTick = kMixRate / 50;

class AhiDevice final : public Device {
 public:
  int8_t open(IORequest* request, uint32_t unit) override {
    std::lock_guard<std::mutex> g(lock_);
    if (!running_ || unit != 0 || fault_set("ahi-device") || !dynamic_cast<AHIRequest*>(request))
      return IOERR_OPENFAIL;
    return 0;
  }

  void close(IORequest*) override {}

  void begin_io(IORequest* io) override {
    auto* request = static_cast<AHIRequest*>(io);
    int8_t error = check(request);
    if (error == 0 && request->io_Length >= frame_bytes(request->ahir_Type)) {
      std::lock_guard<std::mutex> g(lock_);
      if (running_) {
        mixer_.play(request);
        return;
      }
      error = IOERR_ABORTED;
    }
    request->io_Actual = 0;
    request->io_Error = error;
    complete_io(request);
  }

  void abort_io(IORequest* io) override {
    bool held;
    {
      std::lock_guard<std::mutex> g(lock_);
      held = mixer_.remove(static_cast<AHIRequest*>(io));
    }
    if (!held) return;
    io->io_Error = IOERR_ABORTED;
    complete_io(io);
  }

  // Mixes the next frames of output, hands them at the run's volume to the
  // output and the files, and completes the requests played to their end.
  void render(int16_t* out, int frames) {
    {
      std::lock_guard<std::mutex> g(lock_);
      finished_.clear();
      if (running_) {
        mixer_.mix(out, frames, &finished_);
        scale_volume(out, 2 * static_cast<size_t>(frames), options().volume);
        wav_.write(out, frames);
        record_audio(out, frames);
      }
      done_.swap(finished_);
    }
    for (AHIRequest* r : done_) complete_io(r);
  }

  bool open_file(const std::string& path) {
    std::lock_guard<std::mutex> g(lock_);
    return wav_.open(path);
  }

  void set_running(bool on) {
    std::lock_guard<std::mutex> g(lock_);
    running_ = on;
  }

  // No more output: whatever is held completes as aborted.
  void stop() {
    std::vector<AHIRequest*> held;
    {
      std::lock_guard<std::mutex> g(lock_);
      running_ = false;
      held = mixer_.clear();
      wav_.finish();
    }
    for (AHIRequest* r : held) {
      r->io_Error = IOERR_ABORTED;
      complete_io(r);
    }
  }

 private:
  static int8_t check(const AHIRequest* r) {
    if (r->io_Command != CMD_WRITE) return IOERR_NOCMD;
    if (frame_bytes(r->ahir_Type) == 0) return AHIE_BADSAMPLETYPE;
    if (r->ahir_Frequency == 0 || r->ahir_Frequency > kMaxRate) return AHIE_UNKNOWN;
    if (r->io_Length > 0 && !r->io_Data) return IOERR_BADLENGTH;
    return 0;
  }

  std::mutex lock_;
  bool running_ = false;
  AudioMixer mixer_;
  WavWriter wav_;
  std::vector<AHIRequest*> finished_, done_;
};

AhiDevice& device() {
  static AhiDevice d;
  return d;
}

enum class Output { kNone, kTicks, kSdl, kTimer };
Output g_output = Output::kNone;

void render_frames(int16_t* out, int frames) { device().render(out, frames); }

void render_tick(int64_t) {
  static int16_t frames[2 * kFramesPerTick];
  device().render(frames, kFramesPerTick);
}

void stop_audio() {
  switch (g_output) {
    case Output::kTicks: set_tick_hook(nullptr); break;
    case Output::kSdl: stop_audio_output(); break;
    case Output::kTimer: stop_timer_output(); break;
    case Output::kNone: break;
  }
  g_output = Output::kNone;
  device().stop();
}

}  // namespace

void start_audio() {
  static bool hooked = false;
  if (!hooked) add_exit_hook(stop_audio);
  hooked = true;
  add_device("ahi.device", &device());
  stop_audio();
  const std::string& path = options().audio_out;
  if (!path.empty() && !device().open_file(path)) fail_usage("zorna: cannot write audio file '" + path + "'");
  if (headless()) {
    set_tick_hook(render_tick);
    g_output = Output::kTicks;
  } else if (start_audio_output(render_frames)) {
    g_output = Output::kSdl;
  } else if (!path.empty() || !options().video_out.empty()) {
    start_timer_output(render_frames);
    g_output = Output::kTimer;
  }
  // Without any output the device cannot be opened.
  device().set_running(g_output != Output::kNone);
}

void wait_for_flag(const std::atomic<int32_t>& flag) {
  for (;;) {
    yield_to_processes();
    if (flag.load() != 0) return;
    if (headless()) backend().delay(1);
  }
}

}  // namespace zorna::platform
