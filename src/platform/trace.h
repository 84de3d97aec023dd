// The run's trace (--trace FILE): one line per event, "word key=value ...".
// The platform writes delay, msg and exit lines itself; the program reports
// presentations, sounds and music through these calls, which add the tick
// and the frame on view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/trace/trace_file.h"

namespace zorna::platform {

// A frame was presented by the named presentation function; the frame on
// view is the one just copied to the window.
void trace_present(const char* fn);
void trace_sound(int slot);
void trace_music_start(const char* path);
void trace_music_stop();
// Where the reader is, after every pass of the main loop: "intro", "scene",
// "coding", "options", or an article by its place in its list ("scene/3").
// Not a line of the trace: the host shows it where it can (the browser's
// address).
void report_place(const char* place);

// The number of presentations so far.
long present_count();
// Keeps the next `count` presented frames in memory too (for tests in one
// process), each as the window's pixels (0xRRGGBB, rows top to bottom).
void capture_frames(long count);
std::vector<std::vector<uint32_t>> captured_frames();

}  // namespace zorna::platform
