// The tick hook: called once per tick of time by the backend, before input
// is delivered (the recorder takes the frame on view here).
#pragma once

#include <cstdint>

namespace zorna::platform {

void set_tick_hook(void (*hook)(int64_t tick));
void run_tick_hook(int64_t tick);

}  // namespace zorna::platform
