// The typesetter's working state, shared by the text bytes and the picture
// directives (typeset.cpp, directives.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace zorna {

// How typesetting goes on after a byte.
enum class Step { go, done, fail };

// Across the strips of one article: the byte last examined, and a
// full-width picture that did not fit in its strip (its file stays open,
// int_height_of_clip lines are still to copy).
extern int32_t j;
extern bool unfinished_full_pict;
extern int32_t int_height_of_clip;

// The strip being typeset: its buffers, the byte offset of the current
// line, the pen column in the receiving buffer, whether the right buffer
// receives, and right-column mode (text beside a left picture).
extern uint8_t* strip_left;
extern uint8_t* strip_right;
extern int32_t off_y;
extern int32_t pen;
extern bool to_right;
extern bool right_column;

// A directive's field: the bytes after j up to the next marker. j is left on
// that marker, or on the text's last byte when the marker is missing.
std::string_view directive_field(uint8_t marker);

// The directives, j on their first marker.
Step full_picture();
Step left_picture();
Step right_picture();
// Copies the rest of an unfinished full-width picture from the strip's top.
void finish_full_picture();
// Closes a full-width picture still open (the article stopped).
void drop_full_picture();

}  // namespace zorna
