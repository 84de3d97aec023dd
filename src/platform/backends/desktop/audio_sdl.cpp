// The desktop's sound output: SDL pulls the device's mix in its own thread.
#include <SDL.h>

#include <cstring>

#include "platform/audio_device/filter.h"
#include "platform/backends/desktop/audio_output.h"
#include "platform/backends/desktop/audio_quiet.h"
#include "platform/base/run_end.h"

namespace zorna::platform {
namespace {

SDL_AudioDeviceID g_device = 0;
RenderFrames g_render = nullptr;
bool g_timer = false;

// Nothing may escape into SDL's thread: a failure there ends the run from
// another thread, and the device plays silence meanwhile.
void pull(void*, Uint8* stream, int len) {
  try {
    g_render(reinterpret_cast<int16_t*>(stream), len / 4);
  } catch (...) {
    std::memset(stream, 0, static_cast<size_t>(len));
    end_run_refused_soon(exception_line());
  }
}

bool start_sdl_audio(RenderFrames render) {
  if (g_device) return true;
  quiet_sound_library();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    say_no_audio_device();
    return false;
  }
  g_render = render;
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;  // about 11 ms: well inside one buffer of the music
  want.callback = pull;
  SDL_AudioSpec have{};
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!g_device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    say_no_audio_device();
    return false;
  }
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void stop_sdl_audio() {
  if (!g_device) return;
  SDL_CloseAudioDevice(g_device);  // returns once the callback has ended
  g_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

bool start_desktop_audio(RenderFrames render, bool keep_time) {
  if (start_sdl_audio(render)) return true;
  if (!keep_time || !start_timer_output(render)) return false;
  g_timer = true;
  return true;
}

void stop_desktop_audio() {
  stop_sdl_audio();
  if (g_timer) stop_timer_output();
  g_timer = false;
}

}  // namespace zorna::platform
