// The start of the audio device ("ahi.device") for a run.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/audio_device/filter.h"

namespace zorna::platform {

// One tick (1/50 s) of output.
constexpr int kFramesPerTick = kMixRate / 50;

struct AudioSettings {
  int volume = 100;          // percent of the final mix
  std::string wav_path;      // the --audio-out file, or ""
  bool keep_time = false;    // the run's files need the mix even without a sound output
  // Sees every frame of the output as mixed, with the place of the first in
  // the run's timeline (frames since tick 0: tick n's sound starts at
  // n * kFramesPerTick); may be null.
  void (*listener)(int64_t position, const int16_t* frames, int count) = nullptr;
};

// Registers "ahi.device" and starts its output for this run through the
// backend's sound output, and the WAV file. At the end of the run (an exit
// hook) the output stops, every request still held completes as aborted,
// and the file gets its header. Called at the start of every run; false
// when the WAV file cannot be made.
bool start_audio(const AudioSettings& settings);

// The place in the run's timeline of the next frame the output will take:
// the output started at the tick it was started at, and every frame taken
// since moved it on. An output that keeps time by a clock takes frames
// until this reaches the clock.
int64_t audio_position();

}  // namespace zorna::platform
