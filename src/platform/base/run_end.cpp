#include "platform/base/run_end.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <system_error>
#include <vector>

namespace zorna::platform {
namespace {

EndProgram g_end = nullptr;
FailUsage g_fail = nullptr;
std::vector<void (*)()> g_exit_hooks;
std::atomic<bool> g_refused{false};
std::atomic<void (*)()> g_termination_hook{nullptr};
std::atomic<bool> g_skip_cleanup{false};

// Says a refusal's line, the first one only.
void say_refused(const char* line) {
  if (!g_refused.exchange(true)) std::fprintf(stderr, "%s\n", line);
}

}  // namespace

void set_run_ends(EndProgram end, FailUsage fail) {
  g_end = end;
  g_fail = fail;
}

// Without a start (a tool or a fuzz target that never began a run) the
// process just ends.
void end_program(int status) {
  if (g_end) g_end(status);
  std::fflush(nullptr);
  std::exit(status);
}

void fail_usage(const std::string& line) {
  if (g_fail) g_fail(line);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(nullptr);
  _exit(2);
}

void add_exit_hook(void (*hook)()) { g_exit_hooks.push_back(hook); }

void run_exit_hooks() {
  for (auto hook : g_exit_hooks) {
    try {
      hook();
    } catch (...) {
      say_refused(exception_line());
    }
  }
}

void end_run_refused(const char* line) {
  say_refused(line);
  end_program(kRefusedStatus);
}

void end_run_refused_soon(const char* line) {
  say_refused(line);
  if (auto hook = g_termination_hook.load())
    hook();
  else
    end_program(kRefusedStatus);
}

bool run_refused() { return g_refused.load(); }

const char* exception_line() noexcept {
  static char line[256];
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "zorna: out of memory";
  } catch (const std::exception& e) {
    std::snprintf(line, sizeof line, "zorna: %s", e.what());
  } catch (...) {
    return "zorna: stopped by an unknown error";
  }
  return line;
}

void skip_exit_cleanup() { g_skip_cleanup.store(true); }
bool exit_cleanup_skipped() { return g_skip_cleanup.load(); }

void set_termination_hook(void (*hook)()) { g_termination_hook.store(hook); }

void notify_termination() {
  if (auto hook = g_termination_hook.load()) hook();
}

}  // namespace zorna::platform
