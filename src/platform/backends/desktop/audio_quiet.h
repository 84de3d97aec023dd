// A machine without a sound card. SDL tries its audio drivers in turn, and
// ALSA's library prints its own errors on standard error as it fails (eight
// lines on a machine with no card at all); the program says once instead
// that there is no audio device and the magazine plays silent. Main thread.
#pragma once

namespace zorna::platform {

// Before SDL opens its audio: ALSA's error lines go nowhere. Nothing when
// the system has no ALSA library.
void quiet_sound_library();
// The audio output could not be opened: one line on standard error, the
// first time only.
void say_no_audio_device();

}  // namespace zorna::platform
