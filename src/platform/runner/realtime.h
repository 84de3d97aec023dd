// What real time brings the window that has the input, on the desktop and
// in the browser alike: the tick hook for every tick passed, the script's
// input that is due, the close request, and a tick message every 5 ticks.
#pragma once

#include <cstdint>

#include "platform/intuition.h"

namespace zorna::platform {

class RealTimeDue {
 public:
  // now: ticks since the start; window: the one that has the input (or
  // null); focused: whether it has the keyboard (tick messages need it).
  void deliver(int64_t now, Window* window, bool focused);

 private:
  int64_t hook_tick_ = 0;
  int64_t next_tick_message_ = 0;
};

}  // namespace zorna::platform
