// The texture font and the typesetting of article files into strips.
#include "text/text.h"

namespace zorna {

uint8_t* image_font = nullptr;
uint8_t* text_article = nullptr;
uint8_t* buff[kMaxStrips];
uint8_t* buff2[kMaxStrips];
TextureHandle tex_text[kMaxStrips];
TextureHandle tex_text2[kMaxStrips];
int32_t cnt_save = 0;
int32_t last_tex_count = 0;

int16_t load_font() { return 1; }
int16_t render_text(const char*) { return 1; }
int16_t real_hardcore_render(int32_t, int32_t) { return 1; }
int16_t free_article_data() { return 1; }
bool article_held() { return false; }

}  // namespace zorna
