// The intro logo, the navigation backdrop and the intro's skip check.
#include "pages/pages.h"

namespace zorna {

int32_t esc_logo = 0;

void draw_pict_logo(RenderContext, float) {}
void draw_pict_navigation(RenderContext, float) {}
void GetInputLogo(Window*) {}

}  // namespace zorna
