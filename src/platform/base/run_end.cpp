#include "platform/base/run_end.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zorna::platform {
namespace {

EndProgram g_end = nullptr;
FailUsage g_fail = nullptr;
std::vector<void (*)()> g_exit_hooks;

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
  for (auto hook : g_exit_hooks) hook();
}

}  // namespace zorna::platform
