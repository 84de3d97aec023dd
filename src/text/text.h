// Article text: the texture font, typesetting into strips, the article view
// and its scrolling, the scroll bar.
#pragma once

#include <cstdint>

#include "render/render.h"

namespace zorna {

constexpr int kMaxStrips = 250;

// Texture font: 256 x 256 pixels of 16 bits, 16 x 16 cells of 16 x 16.
constexpr int32_t kFontBytes = 131072;
extern uint8_t* image_font;
int16_t load_font();

// What a text byte shows: a cell of the font and the advance width in
// pixels (the columns copied). Width 0: the byte shows nothing.
struct Glyph {
  int32_t cell;
  int32_t width;
};
Glyph glyph_for(uint8_t byte);

// Strip store of the article on view. A strip is 16 lines of 16 pixel rows,
// 440 pixels wide, in two buffers of 256 x 256 pixels: text columns 0-255 in
// buff, columns 256-439 in the first 184 columns of buff2.
constexpr int32_t kStripBytes = 131072;
constexpr int32_t kLineBytes = 8192;
constexpr int32_t kRowBytes = 512;
constexpr int32_t kLeftColumns = 256;
constexpr int32_t kRightColumns = 184;
extern uint8_t* text_article;
extern uint8_t* buff[kMaxStrips];
extern uint8_t* buff2[kMaxStrips];
extern TextureHandle tex_text[kMaxStrips];
extern TextureHandle tex_text2[kMaxStrips];
extern int32_t cnt_save;
extern int32_t last_tex_count;

int16_t render_text(const char* path);
int16_t real_hardcore_render(int32_t tex_index, int32_t buf_index);
int16_t free_article_data();
// Whether an article's text or strips are held (to release them at shutdown).
bool article_held();

// Article view. The text position is the global y (app.h): the screen y of
// the top of strip 0, 50 at the article's top.
extern float y_of_bar;
extern int32_t size_of_bar;
extern float arrow_keys_y;
extern float page_keys_y;
extern float scroll_value;

// The lowest text position of the article on view.
int32_t y_min();

int16_t draw_text(RenderContext context, int32_t x, int32_t y, float alpha, int32_t strip);
void clear_for_text(RenderContext context, float alpha);
// Draws every strip of the article at the current y (strips off the band
// draw nothing).
void draw_strips(float alpha);
int16_t draw_current_text();
int16_t fadeup();
int16_t fadedown();
int16_t up();
int16_t down();
int16_t up_wheel();
int16_t down_wheel();
int16_t pgup();
int16_t pgdown();
int16_t go_to_begin();
int16_t go_to_end();

// Scroll bar.
extern uint8_t* bar_buffer;
extern TextureHandle bar_tex;
extern int16_t scroll_by_mouse;
extern int32_t diff_y;
// The bar's height for an article of that many strips.
int32_t bar_height(int32_t strips);
int16_t made_a_bar();
void draw_a_bar(RenderContext context, int32_t x, double y, float alpha);
int16_t move_by_mouse();

}  // namespace zorna
