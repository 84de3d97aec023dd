// The pages: intro logo and navigation backdrop, main menu, options page,
// scene and coding lists.
#pragma once

#include <cstdint>

#include "render/render.h"

namespace zorna {

// Intro logo and navigation backdrop.
extern int32_t esc_logo;
void draw_pict_logo(RenderContext context, float brightness);
void draw_pict_navigation(RenderContext context, float alpha);
void GetInputLogo(Window* window);

// Main menu.
extern int32_t current_clip;
extern int32_t rand_a;
void draw_clip(RenderContext context, int32_t x, int32_t y, float brightness, int32_t clip);
void effect_clip(RenderContext context, int32_t clip, int32_t direction);
int32_t random_func();
void draw_menu_item(RenderContext context, int32_t x, int32_t y, float brightness, int32_t item);
void draw_pressed_button(RenderContext context, float alpha, int32_t x, int32_t y, int32_t button);

// Fade level and step shared by the page fades.
extern float alpha;
extern float step;

// Options page.
void draw_opt_menu(RenderContext context, int32_t x, int32_t y, float alpha, int32_t row, int32_t which);
void draw_opt_full(RenderContext context, int32_t x, int32_t y, int32_t pict, int32_t cut, float alpha);
void draw_opt_split(RenderContext context, int32_t x, int32_t y, int32_t pict, int32_t offset, float alpha);
void draw_opt_ramka(RenderContext context, int32_t x, int32_t y, float alpha);
void draw_effect_options_pict(int32_t old_pict, int32_t new_pict, int32_t mode);
void fade_in_options();
void fade_out_options();

// Scene and coding lists. The two are twins that differ only by these
// constants; the named operations below run one implementation over them.
struct ListPage {
  TextureHandle* picture[4];  // the list picture's quads 1-4
  int32_t marker_x;           // the marker's column
  int32_t* offset;            // the marker offset: 22 x the title index
  // The marker column's wipe: two quads from the backdrop textures.
  struct Wipe {
    TextureHandle* texture;
    float xl, yt, xr, yb;
    float ul, vt, ur, vb;
  } wipe[2];
};
extern const ListPage scene_page;
extern const ListPage coding_page;
void draw_list_picture(const ListPage& page, float alpha);
void wipe_list_marker(const ListPage& page, float alpha);
void fade_out_list(const ListPage& page);

void draw_pict_scene(RenderContext context, float alpha);
void draw_pict_coding(RenderContext context, float alpha);
void draw_sprite_articles(RenderContext context, float alpha, int32_t x, int32_t y);
void clear_for_articles_scene_sprite(RenderContext context, float alpha);
void clear_for_articles_coding_sprite(RenderContext context, float alpha);
void fade_out_scene();
void fade_out_coding();

}  // namespace zorna
