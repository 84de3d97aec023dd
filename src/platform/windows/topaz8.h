// The toolkit's 8 × 8 pixel font, in the look of the classic system font:
// two-pixel strokes, capitals and x-height on rows 0–6 and 2–6, descenders
// on row 7, the eighth column blank.
#pragma once

#include <cstdint>
#include <string_view>

namespace zorna::platform {

constexpr int kTopazSize = 8;

// The eight rows of a character's cell, bit 7 the leftmost column; codes
// outside 0x20–0x7e are blank cells.
const uint8_t* topaz8_glyph(unsigned char c);
int topaz8_width(std::string_view text);

}  // namespace zorna::platform
