// The scroll bar: its texture, height, drawing and the drag step.
#include "text/text.h"

namespace zorna {

uint8_t* bar_buffer = nullptr;
TextureHandle bar_tex = nullptr;
int16_t scroll_by_mouse = 0;
int32_t diff_y = 0;

int16_t made_a_bar() { return 1; }
void draw_a_bar(RenderContext, int32_t, double, float) {}
int16_t move_by_mouse() { return 1; }

}  // namespace zorna
