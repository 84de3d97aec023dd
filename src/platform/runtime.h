// Start and end of a run: the command line, the backend (desktop or
// headless), the trace, and the close request of the desktop.
#pragma once

#include <string>

#include "platform/base/run_end.h"
#include "platform/windows/close_request.h"

namespace zorna::platform {

struct RunOptions {
  std::string progdir;
  bool headless = false;
  std::string script;
  std::string shots = ".";
  std::string trace;
  std::string audio_out;
  std::string video_out;
  int volume = 100;  // percent of the final mix
  int scale = 0;  // 0: the largest that fits
  int video_scale = 0;  // of the recordings' pictures; 0: each format's own
};

// Parses the command line and ZORNA_FAULT and starts the backend. Returns
// -1 when the program is to run, else the exit status to end with at once
// (0 after --help or --version, 2 for a usage or script error).
int start(int argc, char** argv);
// For tests in one process: starts a headless run with these options and
// the script's text (no command line, no files besides the trace), and
// resets everything again afterwards.
void start_headless_for_tests(const RunOptions& options, const std::string& script_text);
void stop_headless_for_tests();

}  // namespace zorna::platform
