// The article view: drawing strips over the backdrop, fades and scrolling.
#include "app/app.h"
#include "text/text.h"

namespace zorna {

float y_of_bar = 0.0f;
int32_t size_of_bar = 0;
float arrow_keys_y = 0.0f;
float page_keys_y = 0.0f;
float scroll_value = 0.0f;

int32_t y_min() { return 658 + 16 * last_tex_count - 256 * cnt_save; }

int16_t draw_text(RenderContext, int32_t, int32_t, float, int32_t) { return 1; }
void clear_for_text(RenderContext, float) {}
int16_t draw_current_text() { return 1; }
int16_t fadeup() { return 1; }
int16_t fadedown() { return 1; }
int16_t up() { return 0; }
int16_t down() { return 0; }
int16_t up_wheel() { return 0; }
int16_t down_wheel() { return 0; }
int16_t pgup() { return 0; }
int16_t pgdown() { return 0; }
int16_t go_to_begin() { return 0; }
int16_t go_to_end() { return 0; }

}  // namespace zorna
