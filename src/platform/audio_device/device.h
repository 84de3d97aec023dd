// Start of the audio device for a run. Internal to the platform layer.
#pragma once

namespace zorna::platform {

// Registers "ahi.device" and starts its output for this run: in lockstep
// with the virtual clock when headless, SDL audio on the desktop, and the
// --audio-out file in both. At the end of the run (an exit hook) the
// output stops, every request still held completes as aborted, and the
// file gets its header. Called at the start of every run.
void start_audio();

}  // namespace zorna::platform
