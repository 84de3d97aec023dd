// The render context, textured rectangles, the display and the picture
// assets: the state of the rendering subsystem.
#pragma once

#include <cstdint>

#include "platform/graphics.h"
#include "platform/intuition.h"
#include "platform/w3d.h"

namespace zorna {

using RenderContext = W3D_Context*;
using TextureHandle = W3D_Texture*;
using QuadStrip = W3D_Triangles;
using ClipRect = W3D_Scissor;

// The one render context, null until created.
extern RenderContext context;

// The fade level of a fully shown element (0.99 once start-up has set it).
extern float alp_val;

// The constant clipping rectangles.
extern const ClipRect SwiDisp;     // the whole draw area
extern const ClipRect s;           // the article band, rows 50-419
extern const ClipRect menuclip_s;  // the menu clip column
extern const ClipRect options_s;   // the options page band
extern const ClipRect DownPanel;   // the bottom panel

// One textured rectangle to draw: pixel edges, texel edges, vertex colour
// (r = g = b) and alpha.
struct Quad {
  float xl, yt, xr, yb;
  float ul, vt, ur, vb;
  float colour, alpha;
  TextureHandle texture;
};

// Fills four vertex records and a strip for one rectangle, corners in the
// order top-left, top-right, bottom-left, bottom-right.
void fill_quad(QuadStrip& strip, W3D_Vertex* vertices, const Quad& quad);
// The drawing bracket: fills the strips, locks, draws them in order, unlocks.
void draw_quads(const Quad* quads, int count);

// Display (window or own screen, back buffer).
extern Screen* screen;
extern Window* window;
extern BitMap* bm;
extern RastPort bufferrastport;
extern int16_t dragbar_value;
extern uint32_t ScreenBits;
extern uint32_t flags;
extern int32_t OpenErr;

// Opens the display for the chosen mode; false (after its line) on failure.
bool open_display();
// Releases what open_display obtained (shutdown).
void close_display();

void SwitchDisplay(RenderContext context, Screen* screen);
void SwitchDisplayText(RenderContext context, Screen* screen);
void SwitchDisplayMenu(RenderContext context, Screen* screen);
void SwitchDisplayOptions(RenderContext context, Screen* screen);
void SwitchDisplayDownPanel(RenderContext context, Screen* screen);
void disable_idcmp_cashing();

// Texture creation error code of the last W3D_AllocTexObj.
extern int32_t error;

// Picture assets: tile buffers and their textures.
extern uint8_t *_1st, *_2st, *_3st, *_4st, *_5st, *_6st;
extern TextureHandle tex, tex2, tex3, tex4, tex5, tex6;
extern uint8_t *_1sta, *_2sta, *_3sta, *_4sta, *_5sta, *_6sta;
extern TextureHandle texa, texa2, texa3, texa4, texa5, texa6;
extern uint8_t *clip1_1, *clip1_2, *clip2_1, *clip2_2, *clip3_1, *clip3_2, *clip4_1, *clip4_2;
extern TextureHandle clip1_1tex, clip1_2tex, clip2_1tex, clip2_2tex, clip3_1tex, clip3_2tex, clip4_1tex,
    clip4_2tex;
extern uint8_t *menu1buf, *menu2buf;
extern TextureHandle menu1tex, menu2tex;
extern uint8_t* opt[5];
extern TextureHandle opt_tex[5];
extern uint8_t* opt_ramka;
extern TextureHandle opt_ramka_tex;
extern uint8_t *menu1opt_buf, *menu2opt_buf;
extern TextureHandle menu1opt_tex, menu2opt_tex;
extern uint8_t *s_1st, *s_2st, *s_3st, *s_4st;
extern TextureHandle s_tex, s_tex2, s_tex3, s_tex4;
extern uint8_t *c_1st, *c_2st, *c_3st, *c_4st;
extern TextureHandle c_tex, c_tex2, c_tex3, c_tex4;
extern uint8_t* sar_st;
extern TextureHandle sar_tex;
extern uint8_t* mct_st;
extern TextureHandle mct_tex;
extern uint8_t* but_press_st;
extern TextureHandle but_press_tex;

int16_t DecompresLogo();
int16_t DecompresNavigation();
int16_t Decompres_Clips();
int16_t Decompres_Menu();
int16_t DecompresOptions();
int16_t DecompresPictScene();
int16_t DecompresPictCoding();
int16_t DecompresSpriteArticles();
int16_t DecompresMouseCursor();
int16_t DecompresPressedButtons();

int16_t Load_Logo(RenderContext context);
int16_t Load_Navigation(RenderContext context);
int16_t MyLoad_Clips(RenderContext context);
int16_t MyLoad_Menu(RenderContext context);
int16_t MyLoadOptions(RenderContext context);
int16_t LoadPictScene(RenderContext context);
int16_t LoadPictCoding(RenderContext context);
int16_t LoadSpriteArticles(RenderContext context);
int16_t LoadMouseCursor(RenderContext context);
int16_t LoadPressedButtons(RenderContext context);

// Releases the six logo textures and their buffers (end of the intro, or
// shutdown when the intro did not end).
void release_logo();
// Releases, in shutdown order, every other picture texture with its buffer
// from the navigation backdrop to the mouse cursor (the scroll bar and the
// pressed buttons follow in the shutdown sequence).
void release_pictures();
// Releases one texture (if held) and then its buffer (if held); clears both.
void release_texture(TextureHandle& texture, uint8_t*& buffer);

}  // namespace zorna
