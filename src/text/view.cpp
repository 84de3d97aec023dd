// The article view: strips over the backdrop, the fades in and out, and
// the arrow, wheel, page, Home and End moves with their limits.
#include "audio/audio.h"
#include "state/run_settings.h"
#include "text/text.h"

namespace zorna {

float y_of_bar = 0.0f;
int32_t size_of_bar = 0;
float arrow_keys_y = 0.0f;
float page_keys_y = 0.0f;
float scroll_value = 0.0f;

namespace {

constexpr int32_t kTextLeft = 185;
constexpr int32_t kBarX = 629;
constexpr int32_t kTop = 50;    // y at the article's top
constexpr int32_t kPage = 370;  // the text band's height

float lowest_bar() { return static_cast<float>(kPage - size_of_bar); }

// At most three strips from the first whose top lies in -206 ... 370, with
// the bar, at one alpha: what a fade draws.
void draw_fade_strips(float alpha) {
  int32_t k = 0;
  while (k < cnt_save && (y + 256 * k < -206 || y + 256 * k > 370)) ++k;
  for (int32_t n = k; n < k + 3 && n < cnt_save; ++n) draw_text(context, kTextLeft, y + 256 * n, alpha, n);
  draw_a_bar(context, kBarX, y_of_bar + kTop, alpha);
}

void fade_frame(float alpha) {
  clear_for_text(context, alp_val);
  draw_fade_strips(alpha);
  SwitchDisplayText(context, screen);
}

// Up to 8 steps towards the top; 0 when the top stopped it.
int16_t scroll_up(int32_t pixels, float bar_step) {
  for (int step = 0; step < 8; ++step) {
    y += pixels;
    y_of_bar -= bar_step;
    if (y > kTop) {
      y = kTop;
      y_of_bar = 0.0f;
      return 0;
    }
    if (y_of_bar < 0.0f) y_of_bar = 0.0f;
    draw_current_text();
    SwitchDisplayText(context, screen);
  }
  return 1;
}

// Up to 8 steps towards the end; 0 when y_min stopped it. The limit is
// tested before each step, so the last one may pass it.
int16_t scroll_down(int32_t pixels, float bar_step) {
  for (int step = 0; step < 8; ++step) {
    if (y <= y_min()) return 0;
    y -= pixels;
    y_of_bar += bar_step;
    if (y_of_bar > lowest_bar()) y_of_bar = lowest_bar();
    draw_current_text();
    SwitchDisplayText(context, screen);
  }
  return 1;
}

// The page sound, a fade out, the move, a fade in.
int16_t turn_page(void (*move)()) {
  if (fx_on()) play_sound(1);
  fadedown();
  move();
  fadeup();
  return 1;
}

}  // namespace

int32_t y_min() { return 658 + 16 * last_tex_count - 256 * cnt_save; }

int16_t draw_text(RenderContext, int32_t left, int32_t top, float alpha, int32_t strip) {
  if (top < -206 || top > 430) return 1;
  const float x = static_cast<float>(left), t = static_cast<float>(top);
  const Quad quads[2] = {
      {x, t, x + 256, t + 256, 0, 0, 256, 256, 0.99f, alpha, tex_text[strip]},
      {x + 256, t, x + 440, t + 256, 0, 0, 184, 256, 0.99f, alpha, tex_text2[strip]},
  };
  draw_quads(quads, 2);
  return 1;
}

void clear_for_text(RenderContext, float alpha) {
  const Quad quads[6] = {
      {180, 0, 256, 256, 180, 0, 256, 256, 0.99f, alpha, texa},
      {256, 0, 512, 256, 0, 0, 256, 256, 0.99f, alpha, texa2},
      {512, 0, 640, 256, 0, 0, 128, 256, 0.99f, alpha, texa3},
      {180, 256, 256, 480, 180, 0, 256, 224, 0.99f, alpha, texa4},
      {256, 256, 512, 480, 0, 0, 256, 224, 0.99f, alpha, texa5},
      {512, 256, 640, 480, 0, 0, 128, 224, 0.99f, alpha, texa6},
  };
  draw_quads(quads, 6);
}

void draw_strips(float alpha) {
  for (int32_t n = 0; n < cnt_save; ++n) draw_text(context, kTextLeft, y + 256 * n, alpha, n);
}

int16_t draw_current_text() {
  clear_for_text(context, alp_val);
  draw_strips(alp_val);
  draw_a_bar(context, kBarX, y_of_bar + kTop, alp_val);
  return 1;
}

int16_t fadeup() {
  for (float alpha = 0.0f; alpha < alp_val; alpha += 0.05f) fade_frame(alpha);
  draw_fade_strips(1.0f);
  SwitchDisplayText(context, screen);
  return 1;
}

int16_t fadedown() {
  for (float alpha = 0.99f; alpha > 0.02; alpha -= 0.05f) fade_frame(alpha);
  SwitchDisplayText(context, screen);
  return 1;
}

int16_t up() { return scroll_up(4, arrow_keys_y); }
int16_t up_wheel() { return scroll_up(12, 3 * arrow_keys_y); }
int16_t down() { return scroll_down(4, arrow_keys_y); }
int16_t down_wheel() { return scroll_down(12, 3 * arrow_keys_y); }

int16_t pgdown() {
  if (cnt_save <= 2 || y <= y_min()) return 0;
  return turn_page([] {
    y -= kPage;
    if (y < y_min()) y = y_min();
    y_of_bar += page_keys_y;
    if (y_of_bar > lowest_bar()) y_of_bar = lowest_bar();
  });
}

int16_t pgup() {
  if (y == kTop || cnt_save <= 2) return 0;
  return turn_page([] {
    y += kPage;
    if (y > kTop) {
      y = kTop;
      y_of_bar = 0.0f;
      return;
    }
    y_of_bar -= page_keys_y;
    if (y_of_bar < 0.0f) y_of_bar = 0.0f;
  });
}

int16_t go_to_begin() {
  if (y == kTop || cnt_save <= 2) return 0;
  return turn_page([] {
    y = kTop;
    y_of_bar = 0.0f;
  });
}

int16_t go_to_end() {
  if (cnt_save <= 2 || y <= y_min()) return 0;
  return turn_page([] {
    y = y_min();
    y_of_bar = static_cast<float>(368 - size_of_bar);
  });
}

}  // namespace zorna
