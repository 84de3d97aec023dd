// The audio device: requests in, the mix out to the run's outputs.
#include "platform/audio_device/device.h"

#include <mutex>
#include <vector>

#include "platform/ahi.h"
#include "platform/audio_device/mixer.h"
#include "platform/audio_device/volume.h"
#include "platform/audio_device/wav.h"
#include "platform/base/fault.h"
#include "platform/base/run_end.h"
#include "platform/exec.h"
#include "platform/windows/backend.h"

namespace zorna::platform {
namespace {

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
  // The frames take their place in the run's timeline, mixed or not.
  void render(int16_t* out, int frames) {
    {
      std::lock_guard<std::mutex> g(lock_);
      finished_.clear();
      const int64_t at = position_.load();
      if (running_) {
        mixer_.mix(out, frames, &finished_);
        scale_volume(out, 2 * static_cast<size_t>(frames), volume_);
        wav_.write(out, frames);
        if (listener_) listener_(at, out, frames);
      }
      position_.store(at + frames);
      done_.swap(finished_);
    }
    for (AHIRequest* r : done_) complete_io(r);
  }

  int64_t position() const { return position_.load(); }

  bool open_file(const std::string& path) {
    std::lock_guard<std::mutex> g(lock_);
    return wav_.open(path);
  }

  void set_running(bool on, int volume, void (*listener)(int64_t, const int16_t*, int)) {
    std::lock_guard<std::mutex> g(lock_);
    running_ = on;
    volume_ = volume;
    listener_ = listener;
  }

  // The output starts at position.
  void set_position(int64_t position) { position_.store(position); }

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
  int volume_ = 100;
  void (*listener_)(int64_t, const int16_t*, int) = nullptr;
  std::atomic<int64_t> position_{0};
  AudioMixer mixer_;
  WavWriter wav_;
  std::vector<AHIRequest*> finished_, done_;
};

AhiDevice& device() {
  static AhiDevice d;
  return d;
}

bool g_output = false;  // the backend's sound output pulls the mix

void render_frames(int16_t* out, int frames) { device().render(out, frames); }

void stop_audio() {
  if (g_output) backend().stop_audio();
  g_output = false;
  device().stop();
}

}  // namespace

bool start_audio(const AudioSettings& settings) {
  static bool hooked = false;
  if (!hooked) add_exit_hook(stop_audio);
  hooked = true;
  add_device("ahi.device", &device());
  stop_audio();
  if (!settings.wav_path.empty() && !device().open_file(settings.wav_path)) return false;
  device().set_position(backend().ticks() * kFramesPerTick);
  g_output = backend().start_audio(render_frames, settings.keep_time);
  // Without any output the device cannot be opened.
  device().set_running(g_output, settings.volume, settings.listener);
  return true;
}

int64_t audio_position() { return device().position(); }

void wait_for_flag(const std::atomic<int32_t>& flag) {
  for (;;) {
    yield_to_processes();
    if (flag.load() != 0) return;
    backend().pass_idle_time();
  }
}

}  // namespace zorna::platform
