// The desktop's keys by their names, as SDL names them ("Return",
// "Keypad 8"), and the check that the key map's positions are SDL's
// scancodes.
#pragma once

namespace zorna::platform {

// A key's position (SDL scancode) by its desktop name; 0 when no key has
// that name.
int scancode_named(const char* name);

}  // namespace zorna::platform
