// The ProTracker "M.K." module file.
#pragma once

#include <cstdint>
#include <vector>

#include "song.h"
#include "synth.h"

namespace modc {

// The file bytes of an arranged song with one sample per instrument.
std::vector<uint8_t> write_module(const Song& song, const std::vector<Sample>& samples);

}  // namespace modc
