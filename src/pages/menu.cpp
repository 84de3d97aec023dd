// The main menu: section clip slides, menu items, pressed panel buttons.
#include "pages/pages.h"

namespace zorna {

int32_t current_clip = 1;
int32_t rand_a = 1;
float alpha = 0.0f;
float step = 0.0f;

void draw_clip(RenderContext, int32_t, int32_t, float, int32_t) {}
void effect_clip(RenderContext, int32_t, int32_t) {}
int32_t random_func() { return rand_a = 1; }
void draw_menu_item(RenderContext, int32_t, int32_t, float, int32_t) {}
void draw_pressed_button(RenderContext, float, int32_t, int32_t, int32_t) {}

}  // namespace zorna
