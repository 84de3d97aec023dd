// The desktop's audio output: SDL pulls the device's mix in its own thread.
#include <SDL.h>

#include "platform/audio_device/filter.h"
#include "platform/audio_device/output.h"
#include "platform/backends/desktop/audio_quiet.h"

namespace zorna::platform {
namespace {

SDL_AudioDeviceID g_device = 0;
RenderFrames g_render = nullptr;

void pull(void*, Uint8* stream, int len) { g_render(reinterpret_cast<int16_t*>(stream), len / 4); }

}  // namespace

bool start_audio_output(RenderFrames render) {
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

void stop_audio_output() {
  if (!g_device) return;
  SDL_CloseAudioDevice(g_device);  // returns once the callback has ended
  g_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace zorna::platform
