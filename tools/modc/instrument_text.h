// Reading instrument parameters from notation lines.
#pragma once

#include <string>

#include "synth.h"
#include "text.h"

namespace modc {

// Applies one line of an instrument body ("osc saw level 0.5", "decay 0.3",
// ...) to the instrument; throws CompileError on an unknown or bad key.
void apply_instrument_line(Instrument& instrument, const Line& line);

// A sound file: instrument lines alone, rendered once at 8000 Hz unless its
// rate says otherwise.
Instrument parse_sound(const std::string& text);

}  // namespace modc
