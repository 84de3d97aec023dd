// Time in ticks of 1/50 s, from the run's backend: real time on the desktop
// and in the browser, virtual time headless.
#include "platform/clock.h"

#include "platform/trace/trace_file.h"
#include "platform/windows/backend.h"
#include "platform/windows/ticks.h"

namespace zorna {

void Delay(int32_t ticks) {
  if (ticks > 0) platform::backend().delay(ticks);
  platform::trace_line("delay n=%d tick=%lld", static_cast<int>(ticks),
                       static_cast<long long>(platform::now_ticks()));
}

}  // namespace zorna

namespace zorna::platform {

namespace {
void (*g_tick_hook)(int64_t) = nullptr;
}  // namespace

int64_t now_ticks() { return backend().ticks(); }

int64_t time_seconds() { return backend().seconds(); }

void set_tick_hook(void (*hook)(int64_t)) { g_tick_hook = hook; }
void run_tick_hook(int64_t tick) {
  if (g_tick_hook) g_tick_hook(tick);
}

}  // namespace zorna::platform
