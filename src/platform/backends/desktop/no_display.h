// The desktop without a display: no window opens, time is real, and the
// sound output is the desktop's.
#pragma once

#include <memory>

#include "platform/windows/backend.h"

namespace zorna::platform {

std::unique_ptr<Backend> make_no_display_backend();

}  // namespace zorna::platform
