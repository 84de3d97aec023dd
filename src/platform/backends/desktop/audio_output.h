// The desktop's sound output: SDL's audio device pulls the mix in a thread
// of its own; where there is none and the run's files need the sound, a
// thread of ours pulls one tick of it every 1/50 s of real time, so that
// the device keeps time and the files fill.
#pragma once

#include "platform/windows/backend.h"

namespace zorna::platform {

bool start_desktop_audio(RenderFrames render, bool keep_time);
void stop_desktop_audio();

// The stand-in of the sound output (audio_timer.cpp); false when its
// thread cannot start.
bool start_timer_output(RenderFrames render);
void stop_timer_output();

}  // namespace zorna::platform
