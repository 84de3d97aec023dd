// Fault injection for tests: ZORNA_FAULT is a comma-separated list of
// entries, each making one platform operation fail.
//
//   alloc:N            the N-th allocation of mem_alloc fails (from 1)
//   w3d-library        the 3D library cannot be opened
//   w3d-drivers:LIST   the driver list holds the names in LIST, ';'-separated
//   pubscreen, visualinfo, gadget-context, gadget, options-window
//                      that step of the options window fails
//   screen:CODE, window, bitmap
//                      opening the display fails there (CODE: reason code)
//   context:CODE       render-context creation returns CODE
//   texture:N[:CODE]   the N-th texture creation fails with CODE (default -3)
//   ahi-device         the audio device cannot be opened
//   process            a process cannot be started
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorna::platform {

// Parses a fault list; on an unknown or malformed entry returns false and
// puts the entry in *bad.
bool parse_faults(std::string_view list, std::string* bad);
void clear_faults();

// Whether a plain entry ("w3d-library", "window", ...) is set.
bool fault_set(std::string_view name);
// The code of "screen:CODE" or "context:CODE", when set.
std::optional<int> fault_code(std::string_view name);
// The driver names of "w3d-drivers:LIST", when set.
std::optional<std::vector<std::string>> fault_drivers();
// Counts one allocation; true when it is to fail.
bool fault_next_alloc();
// Counts one texture creation; the error code when it is to fail, else 0.
int fault_next_texture();
// How many allocations and texture creations have been counted so far.
long fault_alloc_count();
long fault_texture_count();

}  // namespace zorna::platform
