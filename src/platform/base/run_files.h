// The files of a run besides the data folder: the script it reads, the
// outputs it writes (the trace, the audio file, the shots) and the standard
// descriptors. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <string>

namespace zorna::platform {

// The exit status of a run some output of which could not be written.
constexpr int kOutputFailedStatus = 4;

// The largest script read.
constexpr int64_t kMaxScriptBytes = int64_t{16} << 20;

// Opens /dev/null on each of the descriptors 0-2 that is closed, so that no
// file the run opens later takes one of them.
void guard_standard_descriptors();

// Reads a script: a regular file of at most kMaxScriptBytes, opened
// without blocking. False with the reason in *why.
bool read_script_file(const std::string& path, std::string* text, std::string* why);

// Whether files can be made in the directory; false with the reason in *why.
bool writable_directory(const std::string& path, std::string* why);

// A write to an output failed: line goes to standard error (each line once)
// and the run ends with kOutputFailedStatus.
void output_write_failed(const std::string& line);
bool output_failed();

}  // namespace zorna::platform
