// The options page: the track list, the tune pictures and their transition.
#include "pages/pages.h"

namespace zorna {

void draw_opt_menu(RenderContext, int32_t, int32_t, float, int32_t, int32_t) {}
void draw_opt_full(RenderContext, int32_t, int32_t, int32_t, int32_t, float) {}
void draw_opt_split(RenderContext, int32_t, int32_t, int32_t, int32_t, float) {}
void draw_opt_ramka(RenderContext, int32_t, int32_t, float) {}
void draw_effect_options_pict(int32_t, int32_t, int32_t) {}
void fade_in_options() {}
void fade_out_options() {}

}  // namespace zorna
