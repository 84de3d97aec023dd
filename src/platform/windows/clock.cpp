#include "platform/clock.h"

#include <chrono>
#include <ctime>

#include "platform/windows/backend.h"
#include "platform/exec.h"
#include "platform/runtime.h"

namespace zorna {

void Delay(int32_t ticks) {
  if (ticks > 0) platform::backend().delay(ticks);
  platform::trace_line("delay n=%d tick=%lld", static_cast<int>(ticks),
                       static_cast<long long>(platform::now_ticks()));
}

void WaitTOF() { platform::backend().wait_vblank(); }

}  // namespace zorna

namespace zorna::platform {

int64_t now_ticks() { return backend().ticks(); }

int64_t time_seconds() {
  if (headless()) return backend().ticks() / 50;
  return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace zorna::platform
