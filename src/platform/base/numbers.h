// Whole numbers in scripts and in ZORNA_FAULT. Internal to the platform
// layer.
#pragma once

#include <cstdint>
#include <string_view>

namespace zorna::platform {

// One optional sign ('-' or '+'), then decimal digits or "0x" and hex
// digits, and nothing else; false unless the value fits 64 bits. Callers
// check their own range on the 64-bit value before narrowing it.
bool parse_integer(std::string_view text, int64_t* out);

}  // namespace zorna::platform
