#include "platform/runner/realtime.h"

#include "platform/runner/script.h"
#include "platform/windows/close_request.h"
#include "platform/windows/input.h"
#include "platform/windows/ticks.h"

namespace zorna::platform {
namespace {
// Tick messages come every 5 ticks, about ten a second.
constexpr int64_t kTicksPerMessage = 5;
}  // namespace

void RealTimeDue::deliver(int64_t now, Window* w, bool focused) {
  while (hook_tick_ < now) run_tick_hook(++hook_tick_);
  script_player().deliver_due(now);
  post_close_if_requested();
  if (!w || !(w->IDCMPFlags & IDCMP_INTUITICKS) || now < next_tick_message_) return;
  next_tick_message_ = (now / kTicksPerMessage + 1) * kTicksPerMessage;
  if (focused && !port_holds(w, IDCMP_INTUITICKS)) post_input(w, IDCMP_INTUITICKS, 0, 0, 0, 0);
}

}  // namespace zorna::platform
