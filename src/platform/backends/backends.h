// The backends a run can have; the start of the run chooses one.
#pragma once

#include <memory>

#include "platform/windows/backend.h"

namespace zorna::platform {

// No window and no sound device: frames stay in memory, time is virtual
// and moves in lockstep with the processes and the script.
std::unique_ptr<Backend> make_headless_backend();
// The host's display: the desktop's windows (scale: the window's scale, 0
// for the largest that fits), or, where there is no display, one on which
// no window opens; in the browser, the page.
std::unique_ptr<Backend> make_display_backend(int scale);

}  // namespace zorna::platform
