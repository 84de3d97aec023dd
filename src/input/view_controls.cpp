// Article view controls: keys, wheel, panel buttons, bar dragging.
#include "input/input.h"

namespace zorna {

int16_t up_was_pressed = 0;
int16_t down_was_pressed = 0;
int16_t left_was_pressed = 0;
int16_t right_was_pressed = 0;

}  // namespace zorna
