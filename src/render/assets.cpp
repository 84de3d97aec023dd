// Picture assets: raw 16-bit pictures read into tile buffers, uploaded as
// textures, released at shutdown. (Readers and uploads to come.)
#include "platform/memory.h"
#include "render/render.h"

namespace zorna {

uint8_t *_1st, *_2st, *_3st, *_4st, *_5st, *_6st;
TextureHandle tex, tex2, tex3, tex4, tex5, tex6;
uint8_t *_1sta, *_2sta, *_3sta, *_4sta, *_5sta, *_6sta;
TextureHandle texa, texa2, texa3, texa4, texa5, texa6;
uint8_t *clip1_1, *clip1_2, *clip2_1, *clip2_2, *clip3_1, *clip3_2, *clip4_1, *clip4_2;
TextureHandle clip1_1tex, clip1_2tex, clip2_1tex, clip2_2tex, clip3_1tex, clip3_2tex, clip4_1tex, clip4_2tex;
uint8_t *menu1buf, *menu2buf;
TextureHandle menu1tex, menu2tex;
uint8_t* opt[5];
TextureHandle opt_tex[5];
uint8_t* opt_ramka;
TextureHandle opt_ramka_tex;
uint8_t *menu1opt_buf, *menu2opt_buf;
TextureHandle menu1opt_tex, menu2opt_tex;
uint8_t *s_1st, *s_2st, *s_3st, *s_4st;
TextureHandle s_tex, s_tex2, s_tex3, s_tex4;
uint8_t *c_1st, *c_2st, *c_3st, *c_4st;
TextureHandle c_tex, c_tex2, c_tex3, c_tex4;
uint8_t* sar_st;
TextureHandle sar_tex;
uint8_t* mct_st;
TextureHandle mct_tex;
uint8_t* but_press_st;
TextureHandle but_press_tex;

int16_t DecompresLogo() { return 1; }
int16_t DecompresNavigation() { return 1; }
int16_t Decompres_Clips() { return 1; }
int16_t Decompres_Menu() { return 1; }
int16_t DecompresOptions() { return 1; }
int16_t DecompresPictScene() { return 1; }
int16_t DecompresPictCoding() { return 1; }
int16_t DecompresSpriteArticles() { return 1; }
int16_t DecompresMouseCursor() { return 1; }
int16_t DecompresPressedButtons() { return 1; }

int16_t Load_Logo(RenderContext) { return 1; }
int16_t Load_Navigation(RenderContext) { return 1; }
int16_t MyLoad_Clips(RenderContext) { return 1; }
int16_t MyLoad_Menu(RenderContext) { return 1; }
int16_t MyLoadOptions(RenderContext) { return 1; }
int16_t LoadPictScene(RenderContext) { return 1; }
int16_t LoadPictCoding(RenderContext) { return 1; }
int16_t LoadSpriteArticles(RenderContext) { return 1; }
int16_t LoadMouseCursor(RenderContext) { return 1; }
int16_t LoadPressedButtons(RenderContext) { return 1; }

void release_texture(TextureHandle& texture, uint8_t*& buffer) {
  if (texture) {
    W3D_FreeTexObj(context, texture);
    texture = nullptr;
  }
  mem_free(buffer);
  buffer = nullptr;
}

void release_logo() {}
void release_pictures() {}

}  // namespace zorna
