// How a run ends, wherever in the platform it is decided (the program's
// quit, the script's end in a backend, a script error, the system refusing
// what the run needs): the start of the run installs the two ends, which
// finish the outputs and exit. Exit hooks run first at the end of a run.
#pragma once

#include <string>

namespace zorna::platform {

// The exit status of a run the system refused something it needs: memory,
// a thread, the stack, the display.
constexpr int kRefusedStatus = 1;

// Ends the process with status: writes the trace's exit line, finishes the
// output files, and exits. Only one thread ends the run: one that comes
// later waits for the end.
[[noreturn]] void end_program(int status);
// Ends the run with a usage or script error (status 2): the line goes to
// standard error.
[[noreturn]] void fail_usage(const std::string& line);

using EndProgram = void (*)(int status);
using FailUsage = void (*)(const std::string& line);
// The ends of this run (neither returns).
void set_run_ends(EndProgram end, FailUsage fail);

// Called when the run ends, in the order added, before processes are
// joined (devices stop here so that no process stays waiting on them). A
// hook that throws does not keep the others from running.
void add_exit_hook(void (*hook)());
void run_exit_hooks();

// The system refused something the run cannot go on without: the line
// goes to standard error (the first one said only), and the run ends with
// kRefusedStatus, its outputs finished. It allocates nothing before the
// end, so that it works when memory has run out.
[[noreturn]] void end_run_refused(const char* line);
// The same from a thread that must not end the run itself (a device's
// thread, called back by its host): the line is said, the program is asked
// to quit through the termination hook, and the run's status becomes
// kRefusedStatus. Without a hook the run ends at once, as end_run_refused.
void end_run_refused_soon(const char* line);
bool run_refused();
// The line for the exception being handled (call inside a catch block):
// "zorna: out of memory", or "zorna: " and what it says.
const char* exception_line() noexcept;

// The process is to end without its exit handlers and static objects
// (what they would close is gone: the display's connection).
void skip_exit_cleanup();
bool exit_cleanup_skipped();

// What a termination signal does besides asking the program to quit,
// installed by a backend that runs in real time (its watchdog). The hook
// must be async-signal-safe.
void set_termination_hook(void (*hook)());
void notify_termination();

}  // namespace zorna::platform
