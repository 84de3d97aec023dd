// The scene and coding article lists: picture, marker, wipes, fade-outs.
// One implementation over the table of each list's constants.
#include "pages/pages.h"
#include "state/navigation.h"
#include "text/text.h"

namespace zorna {

const ListPage scene_page = {
    {&s_tex, &s_tex2, &s_tex3, &s_tex4},
    255,
    &articles_count_scene,
    {{&texa2, 256, 150, 282, 256, 0, 150, 26, 256}, {&texa5, 256, 256, 282, 380, 0, 0, 26, 124}},
};

const ListPage coding_page = {
    {&c_tex, &c_tex2, &c_tex3, &c_tex4},
    230,
    &articles_count_coding,
    {{&texa, 180, 150, 256, 256, 180, 150, 256, 256}, {&texa4, 180, 256, 256, 380, 180, 0, 256, 124}},
};

namespace {

constexpr float kFadeStep = 0.02f;
constexpr int32_t kMarkerTop = 155;  // the marker's y for offset 0

}  // namespace

// The 512 x 384 picture at (180, 40); its right 52 columns fall beyond the
// screen's edge.
void draw_list_picture(const ListPage& page, float alpha) {
  const Quad quads[4] = {
      {180, 40, 436, 296, 0, 0, 256, 256, 0.99f, alpha, *page.picture[0]},
      {436, 40, 692, 296, 0, 0, 256, 256, 0.99f, alpha, *page.picture[1]},
      {180, 296, 436, 424, 0, 0, 256, 128, 0.99f, alpha, *page.picture[2]},
      {436, 296, 692, 424, 0, 0, 256, 128, 0.99f, alpha, *page.picture[3]},
  };
  draw_quads(quads, 4);
}

// Repaints the marker's column, rows 150-379, from the backdrop.
void wipe_list_marker(const ListPage& page, float alpha) {
  Quad quads[2];
  for (int n = 0; n < 2; ++n) {
    const ListPage::Wipe& w = page.wipe[n];
    quads[n] = {w.xl, w.yt, w.xr, w.yb, w.ul, w.vt, w.ur, w.vb, 0.99f, alpha, *w.texture};
  }
  draw_quads(quads, 2);
}

// The marker goes under the picture in every frame; the level stops just
// above 0.05 (48 frames from 0.99), then the area is repainted once more.
void fade_out_list(const ListPage& page) {
  step = kFadeStep;
  alpha = alp_val;
  while (alpha > 0.05) {
    clear_for_text(context, alp_val);
    draw_sprite_articles(context, alpha, page.marker_x, *page.offset + kMarkerTop);
    draw_list_picture(page, alpha);
    SwitchDisplayText(context, screen);
    alpha = alpha - step;
  }
  clear_for_text(context, alp_val);
  SwitchDisplayText(context, screen);
}

void draw_pict_scene(RenderContext, float a) { draw_list_picture(scene_page, a); }
void draw_pict_coding(RenderContext, float a) { draw_list_picture(coding_page, a); }

void draw_sprite_articles(RenderContext, float a, int32_t x, int32_t y) {
  const float l = static_cast<float>(x), t = static_cast<float>(y);
  const Quad quad = {l, t, l + 32, t + 32, 0, 0, 32, 32, 0.99f, a, sar_tex};
  draw_quads(&quad, 1);
}

void clear_for_articles_scene_sprite(RenderContext, float a) { wipe_list_marker(scene_page, a); }
void clear_for_articles_coding_sprite(RenderContext, float a) { wipe_list_marker(coding_page, a); }
void fade_out_scene() { fade_out_list(scene_page); }
void fade_out_coding() { fade_out_list(coding_page); }

}  // namespace zorna
