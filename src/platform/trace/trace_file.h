// The run's trace file (--trace FILE): one line per event, "word key=value
// ...". Callers give every value of a line, the tick and the frame
// included; the lines can also be kept in memory (for tests in one
// process).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorna::platform {

// Creates the trace file (none for ""); false when it cannot be created.
bool open_trace(const std::string& path);
void close_trace();
// Whether lines go anywhere (a file, or memory).
bool tracing();
// One trace line, as formatted.
void trace_line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A presentation's line: its number, the function that presented, the tick
// and the CRC-32 of the frame on view (RGB bytes, rows top to bottom).
void trace_frame_line(long n, const char* fn, int64_t tick, const std::vector<uint8_t>& rgb);

// Keeps the trace's lines in memory too (for tests in one process).
void capture_trace(bool on);
std::vector<std::string> captured_trace();

}  // namespace zorna::platform
