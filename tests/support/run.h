// Runs the real program headless as a child process and collects what it
// wrote: standard output and error, the exit status, the trace, the shots.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zorna::test {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
  std::vector<std::string> trace;  // the trace's lines
  std::string shots;               // directory of the shots
  // Lines of standard output.
  std::vector<std::string> out_lines() const;
  // Trace lines that start with word (e.g. "present").
  std::vector<std::string> trace_of(const std::string& word) const;
  // The trace's exit status, or -1.
  int traced_exit() const;
};

// The program the tests run: the build's, or ZORNA_TEST_PROGRAM when that
// is set (an installed program, as a package's checks run the tests).
const std::string& program_under_test();

struct RunOptions {
  std::string program;            // default: program_under_test()
  std::string progdir;            // default: the build's own (build/)
  std::string faults;             // ZORNA_FAULT
  std::vector<std::string> args;  // more command-line arguments
  std::string audio_out;          // --audio-out FILE when not empty
  bool closed_stdout = false;     // start with standard output closed
  std::string cwd;                // the program's working folder (default: the test's)
  // A program the run goes through, with its arguments (prlimit, setpriv):
  // it ends by executing the rest of the command line.
  std::vector<std::string> wrapper;
  // Standard output is a pipe whose reader has gone (as in `| true`):
  // every write to it fails, and nothing of it is kept.
  bool stdout_to_closed_pipe = false;
};

// A PROGDIR with the small fixture data set, independent of the generated
// art.
struct MinimalProgdir {
  TempDir dir;
  MinimalProgdir();
  RunOptions options() const;
};

// Runs `zorna --headless --script <script> --trace ... --shots ...` in its
// own temporary directory (kept in the result while `dir` lives). Several
// threads may run children at once.
RunResult run_zorna(const TempDir& dir, const std::string& script, const RunOptions& options = {});

// ThreadSanitizer's options for the program's runs (a build with it): the
// system libraries' own threads left to them (tests/tsan.supp).
constexpr char kTsanOptions[] = "suppressions=" ZORNA_SOURCE_DIR "/tests/tsan.supp:print_suppressions=0";

// The input that takes the options window's defaults at once (Return).
extern const char* const kStart;

}  // namespace zorna::test
