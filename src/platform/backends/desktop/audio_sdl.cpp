// The desktop's sound device: SDL plays the ticks of the mix the clock
// queues (audio_clock.cpp). The queue is kept short: it starts with a few
// milliseconds of silence, which it gets again after running dry, and a
// tick that would make it longer than a few ticks (after the clock caught
// up at once) is left out of what is heard; the recording and the files
// have every tick all the same.
#include <SDL.h>

#include "platform/audio_device/filter.h"
#include "platform/backends/desktop/audio_output.h"
#include "platform/backends/desktop/audio_quiet.h"

namespace zorna::platform {
namespace {

constexpr int kFrameBytes = 4;
constexpr Uint32 kLead = 480 * kFrameBytes;           // 10 ms of silence before the first tick
constexpr Uint32 kMostQueued = 4 * 960 * kFrameBytes;  // 80 ms

SDL_AudioDeviceID g_device = 0;

void queue_silence(Uint32 bytes) {
  static const Uint8 silence[kLead] = {};
  SDL_QueueAudio(g_device, silence, bytes);
}

}  // namespace

bool start_sdl_audio() {
  if (g_device) return true;
  quiet_sound_library();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    say_no_audio_device();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;  // about 11 ms
  want.callback = nullptr;  // queued
  SDL_AudioSpec have{};
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!g_device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    say_no_audio_device();
    return false;
  }
  queue_silence(kLead);
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void play_sdl_audio(const int16_t* frames, int count) {
  const Uint32 bytes = static_cast<Uint32>(count) * kFrameBytes;
  const Uint32 queued = SDL_GetQueuedAudioSize(g_device);
  if (queued == 0) queue_silence(kLead);
  if (queued + bytes > kMostQueued) return;
  SDL_QueueAudio(g_device, frames, bytes);
}

void stop_sdl_audio() {
  if (!g_device) return;
  SDL_CloseAudioDevice(g_device);
  g_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace zorna::platform
