// The recording of a run into a video file (--video-out, the Pause key):
// one frame per tick, the frame on view at that tick (frame n shows tick n
// of the recording), and the sound the audio device mixed for each tick at
// that tick's place (tick n's from n / 50 s on). Headless the
// frames are encoded as they come, exactly, so the same run gives the same
// file; on the desktop a thread of its own encodes them from a bounded
// queue, so the magazine never waits for the encoder.
#pragma once

#include <cstdint>
#include <string>

namespace zorna::platform {

// Starts recording into path (after completing a file still being
// completed); false, with why, when the file cannot be made. Its first
// frame is the frame on view as the current tick ends. real_time: the run goes in real time
// (the desktop), so a thread of its own encodes; else each frame is
// encoded as it comes. With announce, a line on standard error names the
// file once it is complete.
bool start_recording(const std::string& path, bool real_time, bool announce, std::string* why);
// Ends the recording. Frames the encoder could not take in time repeat the
// frame before them; their number goes to standard error. On the desktop
// the file is completed by a thread of its own, without waiting for it.
void stop_recording();
// Ends the recording and waits until its file is complete.
void finish_recording();
bool recording();

// A tick passed (from the tick hook, after the audio device has mixed it).
void record_tick(int64_t tick);
// The audio device's output, as mixed: position is the first frame's place
// in the run's timeline (audio_device/device.h).
void record_audio(int64_t position, const int16_t* frames, int count);
// The scale of the recordings' pictures (1 to kMaxVideoScale), or 0 for
// each format's own (capture/video_out.h).
void set_recording_scale(int scale);

}  // namespace zorna::platform
