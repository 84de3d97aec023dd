// The frame on view of a window as RGB bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/intuition.h"

namespace zorna::platform {

// The window's bitmap as RGB bytes, rows top to bottom; 640 × 480 black
// without a window.
void frame_rgb(const Window* window, std::vector<uint8_t>* out);

}  // namespace zorna::platform
