// Time in ticks of 1/50 s. One time source per run: real on the desktop,
// virtual when headless.
#pragma once

#include <cstdint>

namespace zorna {

// Waits ticks ticks (dos.library's Delay).
void Delay(int32_t ticks);

}  // namespace zorna

namespace zorna::platform {

// Ticks since the start of the run.
int64_t now_ticks();
// The current time in whole seconds (virtual headless: ticks / 50).
int64_t time_seconds();

}  // namespace zorna::platform
