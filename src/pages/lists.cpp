// The scene and coding article lists: picture, marker, wipes, fade-outs.
#include "pages/pages.h"

namespace zorna {

void draw_pict_scene(RenderContext, float) {}
void draw_pict_coding(RenderContext, float) {}
void draw_sprite_articles(RenderContext, float, int32_t, int32_t) {}
void clear_for_articles_scene_sprite(RenderContext, float) {}
void clear_for_articles_coding_sprite(RenderContext, float) {}
void fade_out_scene() {}
void fade_out_coding() {}

}  // namespace zorna
