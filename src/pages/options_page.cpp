// The options page: the track list, the tune pictures and their transition,
// the page's fades.
#include "pages/pages.h"
#include "state/navigation.h"
#include "text/text.h"

namespace zorna {

namespace {

constexpr float kFadeStep = 0.02f;
constexpr int32_t kRowsX = 200;
constexpr int32_t kRowsY = 155;  // row k at kRowsY + 30k
constexpr int32_t kPictX = 390;
constexpr int32_t kPictY = 150;

// The whole page at one level, presented.
void draw_options_page(float level) {
  clear_for_text(context, alp_val);
  for (int32_t k = 0; k < 5; ++k) draw_opt_menu(context, kRowsX, kRowsY + 30 * k, level, k, 1);
  const int32_t c = current_opt_pict;
  draw_opt_menu(context, kRowsX, kRowsY + 30 * c, level, c, 2);
  draw_opt_full(context, kPictX, kPictY, c, 0, level);
  draw_opt_ramka(context, kPictX, kPictY, level);
  SwitchDisplayText(context, screen);
}

}  // namespace

void draw_opt_menu(RenderContext, int32_t x, int32_t y, float a, int32_t row, int32_t which) {
  const float l = static_cast<float>(x), t = static_cast<float>(y), v = static_cast<float>(30 * row);
  const Quad quad = {l, t, l + 144, t + 30, 0, v, 144, v + 30, 0.99f, a, which == 1 ? menu1opt_tex : menu2opt_tex};
  draw_quads(&quad, 1);
}

void draw_opt_full(RenderContext, int32_t x, int32_t y, int32_t pict, int32_t cut, float a) {
  const float l = static_cast<float>(x), t = static_cast<float>(y);
  const Quad quad = {l, t, l + 240 - static_cast<float>(cut), t + 160, 0, 0, 240, 160, 0.99f, a, opt_tex[pict]};
  draw_quads(&quad, 1);
}

void draw_opt_split(RenderContext, int32_t x, int32_t y, int32_t pict, int32_t offset, float a) {
  const float l = static_cast<float>(x), t = static_cast<float>(y), o = static_cast<float>(offset);
  const Quad quads[2] = {
      {l, t - o, l + 240, t + 80 - o, 0, 0, 240, 80, 0.99f, a, opt_tex[pict]},
      {l, t + 80 + o, l + 240, t + 160 + o, 0, 80, 240, 160, 0.99f, a, opt_tex[pict]},
  };
  draw_quads(quads, 2);
}

void draw_opt_ramka(RenderContext, int32_t x, int32_t y, float a) {
  const float l = static_cast<float>(x), t = static_cast<float>(y);
  const Quad quad = {l, t, l + 240, t + 160, 0, 0, 240, 160, 0.99f, a, opt_ramka_tex};
  draw_quads(&quad, 1);
}

// The new picture closes over the old one in two halves: offsets 80 down to
// 0, then 0 once more (42 frames).
void draw_effect_options_pict(int32_t old_pict, int32_t new_pict, int32_t mode) {
  if (mode != 1) return;
  auto frame = [&](int32_t offset) {
    draw_opt_full(context, kPictX, kPictY, old_pict, 0, alp_val);
    draw_opt_split(context, kPictX, kPictY, new_pict, offset, alp_val);
    draw_opt_ramka(context, kPictX, kPictY, alp_val);
    SwitchDisplayOptions(context, screen);
  };
  for (int32_t offset = 80; offset >= 0; offset -= 2) frame(offset);
  frame(0);
}

// 50 frames, levels 0 to 0.98: none at alp_val itself.
void fade_in_options() {
  step = kFadeStep;
  alpha = 0.0f;
  while (alp_val > alpha) {
    draw_options_page(alpha);
    alpha = alpha + step;
  }
}

// 48 frames down to just above 0.05; the last one stays on view.
void fade_out_options() {
  step = kFadeStep;
  alpha = alp_val;
  while (alpha > 0.05) {
    draw_options_page(alpha);
    alpha = alpha - step;
  }
}

}  // namespace zorna
