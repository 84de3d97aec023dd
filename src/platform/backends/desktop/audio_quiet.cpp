#include "platform/backends/desktop/audio_quiet.h"

#include <dlfcn.h>

#include <cstdio>

namespace zorna::platform {
namespace {

// ALSA's error handler, as its header declares it; the library is loaded
// here by name, as SDL loads it, so that both use the one copy of it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quiet_sound_library() {
  static bool done = false;
  if (done) return;
  done = true;
  // Kept loaded: the handler must stay in place while SDL uses the library.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(ignore_alsa_error);
}

void say_no_audio_device() {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "zorna: no audio device found; the magazine plays silent\n");
}

}  // namespace zorna::platform
