// How a run ends, wherever in the platform it is decided (the program's
// quit, the script's end in a backend, a script error): the start of the
// run installs the two ends, which finish the outputs and exit. Exit hooks
// run first at the end of a run.
#pragma once

#include <string>

namespace zorna::platform {

// Ends the process with status: writes the trace's exit line, finishes the
// output files, and exits.
[[noreturn]] void end_program(int status);
// Ends the run with a usage or script error (status 2): the line goes to
// standard error.
[[noreturn]] void fail_usage(const std::string& line);

using EndProgram = void (*)(int status);
using FailUsage = void (*)(const std::string& line);
// The ends of this run (neither returns).
void set_run_ends(EndProgram end, FailUsage fail);

// Called when the run ends, in the order added, before processes are
// joined (devices stop here so that no process stays waiting on them).
void add_exit_hook(void (*hook)());
void run_exit_hooks();

}  // namespace zorna::platform
