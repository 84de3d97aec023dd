// Where the audio device's mix goes: the audio output (SDL on the desktop,
// Web Audio in the browser),
// or, on a machine without one, a thread of its own that keeps real time
// for the --audio-out file. Each pulls frames from render. Internal to the
// platform layer.
#pragma once

#include <cstdint>

namespace zorna::platform {

using RenderFrames = void (*)(int16_t* out, int frames);

// False when no audio output can be opened.
bool start_audio_output(RenderFrames render);
void stop_audio_output();

void start_timer_output(RenderFrames render);
void stop_timer_output();

}  // namespace zorna::platform
