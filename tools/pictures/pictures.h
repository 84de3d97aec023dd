// Every picture of the magazine, one maker each. A maker draws its picture
// at the size of the catalogue (content/pictures/catalogue.txt).
#pragma once

#include <string>

#include "canvas.h"
#include "lists.h"
#include "pixfont.h"

namespace pics {

struct Assets {
  PixFont font;
  Lists lists;
};

// Screens and menu (pic_backdrop.cpp, pic_logo.cpp, pic_menu.cpp, pic_clips.cpp).
Canvas make_logo(const Assets& as);
Canvas make_backdrop(const Assets& as);
Canvas make_clip(const Assets& as, int section);  // 0 intro, 1 scene, 2 coding, 3 options
Canvas make_menu_panel(const Assets& as, bool highlighted);
Canvas make_pressed_buttons(const Assets& as);

// Lists and options page (pic_lists.cpp, pic_options.cpp, pic_modules.cpp).
Canvas make_list(const Assets& as, bool coding);
Canvas make_marker(const Assets& as);
Canvas make_track_list(const Assets& as, bool highlighted);
Canvas make_frame(const Assets& as);
Canvas make_module(const Assets& as, int track);  // 0..4, in track-list order

// Small pictures (pic_small.cpp) and the texture font (pic_font.cpp).
Canvas make_cursor(const Assets& as);
Canvas make_bar(const Assets& as);
Canvas make_font(const Assets& as);

// Options window background (pic_window.cpp).
Canvas make_window(const Assets& as);

// Article pictures (pic_articles_wide.cpp, pic_articles_side.cpp).
Canvas make_intro_banner(const Assets& as);
Canvas make_party_crowd(const Assets& as);
Canvas make_charts_header(const Assets& as);
Canvas make_tracker_pattern(const Assets& as);
Canvas make_rawkey_map(const Assets& as);
Canvas make_interview_portrait(const Assets& as);
Canvas make_fixed_point(const Assets& as);
Canvas make_texture_grid(const Assets& as);
Canvas make_group_logo(const Assets& as);
Canvas make_blend_layers(const Assets& as);

// The panel buttons, shared by the backdrop (raised) and the pressed picture.
void draw_button(Canvas& cv, int x, int y, int w, int h, int kind, bool pressed);

}  // namespace pics
