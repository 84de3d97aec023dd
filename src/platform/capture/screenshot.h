// A window's frame on view written as a PNG file (the script's shots, the
// desktop's Print Screen).
#pragma once

#include <string>

#include "platform/intuition.h"

namespace zorna::platform {

// Encodes the frame in memory, then writes the file, checking every write
// and the close. False, with the reason in *why, when the file cannot be
// written in full.
bool write_png(const std::string& path, const Window* window, std::string* why);

}  // namespace zorna::platform
