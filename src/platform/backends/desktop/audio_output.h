// The desktop's sound output. A clock of ours (a thread) takes the audio
// device's mix one tick at a time, as each tick of the run's time ends, so
// that the mix keeps the run's time whether or not a sound device plays it:
// whatever the program asks for during tick n is mixed into tick n's
// frames, as headless, and the recording gets them there. SDL's audio
// device, where there is one, plays what the clock mixed from a short
// queue of its own.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/windows/backend.h"

namespace zorna::platform {

// start: the run's tick 0 (the backend's clock). True but where the
// clock's thread cannot start: the clock runs with or without a sound
// device.
bool start_desktop_audio(RenderFrames render, std::chrono::steady_clock::time_point start);
void stop_desktop_audio();

// SDL's side (audio_sdl.cpp): opens the sound device, false where there is
// none; play queues one tick of the mix for it.
bool start_sdl_audio();
void play_sdl_audio(const int16_t* frames, int count);
void stop_sdl_audio();

}  // namespace zorna::platform
