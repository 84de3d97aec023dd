// A window's frame on view written as a PNG file (the script's shots, the
// desktop's Print Screen).
#pragma once

#include <string>

#include "platform/intuition.h"

namespace zorna::platform {

// False when the file cannot be written.
bool write_png(const std::string& path, const Window* window);

}  // namespace zorna::platform
