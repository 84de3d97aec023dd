// The main menu: section clip slides, menu items, pressed panel buttons.
#include <random>

#include "pages/pages.h"
#include "platform/clock.h"

namespace zorna {

int32_t current_clip = 1;
int32_t rand_a = 1;
float alpha = 0.0f;
float step = 0.0f;

namespace {

// Upper (156 x 256) and lower (156 x 50) quad textures of clips 1-4.
TextureHandle* const kClipTextures[4][2] = {
    {&clip1_1tex, &clip1_2tex},
    {&clip2_1tex, &clip2_2tex},
    {&clip3_1tex, &clip3_2tex},
    {&clip4_1tex, &clip4_2tex},
};

// One phase of a slide: the moving coordinate starts at `from` and moves by
// `by` each frame while it is at most `limit` (moving forwards) or above it
// (moving backwards).
struct SlidePhase {
  int32_t from, by, limit;
  bool runs(int32_t v) const { return by > 0 ? v <= limit : v > limit; }
};

// A slide direction: which coordinate moves, the other one's fixed value,
// the outward phase past the rest position and the return phase.
struct Slide {
  bool vertical;
  int32_t fixed;
  SlidePhase out, back;
};

constexpr int32_t kStep = 12;
constexpr Slide kSlides[4] = {
    {true, 17, {-250, kStep, 147}, {158, -kStep, 48}},   // from above: 34 + 10 frames
    {true, 17, {306, -kStep, -48}, {-54, kStep, 47}},    // from below: 30 + 9
    {false, 48, {-100, kStep, 147}, {152, -kStep, 48}},  // from the left: 21 + 9
    {false, 48, {250, -kStep, -70}, {-74, kStep, 47}},   // from the right: 27 + 11
};

constexpr int32_t kRestX = 17;
constexpr int32_t kRestY = 48;

// Pressed button images in but_press_tex: size and texel rows.
struct ButtonImage {
  float width, height, top;
};
constexpr ButtonImage kButtons[4] = {{48, 14, 0}, {48, 14, 14}, {46, 13, 28}, {46, 13, 41}};

}  // namespace

void draw_clip(RenderContext, int32_t x, int32_t y, float brightness, int32_t clip) {
  if (clip < 1 || clip > 4) return;
  const float l = static_cast<float>(x), t = static_cast<float>(y);
  const Quad quads[2] = {
      {l, t, l + 156, t + 256, 0, 0, 156, 256, brightness, 1.0f, *kClipTextures[clip - 1][0]},
      {l, t + 256, l + 156, t + 306, 0, 0, 156, 50, brightness, 1.0f, *kClipTextures[clip - 1][1]},
  };
  draw_quads(quads, 2);
}

// Every frame shows the old clip at rest and the new one at its moving place.
void effect_clip(RenderContext c, int32_t clip, int32_t direction) {
  if (direction < 1 || direction > 4) return;
  const Slide& slide = kSlides[direction - 1];
  W3D_SetScissor(c, &menuclip_s);
  for (const SlidePhase& phase : {slide.out, slide.back}) {
    for (int32_t v = phase.from; phase.runs(v); v += phase.by) {
      draw_clip(c, kRestX, kRestY, alp_val, current_clip);
      if (slide.vertical)
        draw_clip(c, slide.fixed, v, alp_val, clip);
      else
        draw_clip(c, v, slide.fixed, alp_val, clip);
      SwitchDisplayMenu(c, screen);
    }
  }
  draw_clip(c, kRestX, kRestY, alp_val, clip);
  W3D_SetScissor(c, &s);
}

// Reseeded from the time in whole seconds on every call: two picks within
// one second slide from the same side.
int32_t random_func() {
  std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(platform::time_seconds()));
  rand_a = static_cast<int32_t>(generator() % 4) + 1;
  return rand_a;
}

void draw_menu_item(RenderContext, int32_t x, int32_t y, float brightness, int32_t item) {
  const float l = static_cast<float>(x), t = static_cast<float>(y);
  Quad quads[5];
  for (int32_t k = 0; k < 5; ++k) {
    const float row = static_cast<float>(12 * k);
    quads[k] = {
        l, t + row, l + 144, t + row + 10, 0, row, 144, row + 10, brightness, 0.99f, k == item ? menu2tex : menu1tex};
  }
  draw_quads(quads, 5);
}

void draw_pressed_button(RenderContext, float a, int32_t x, int32_t y, int32_t button) {
  if (button < 1 || button > 4) return;
  const ButtonImage& b = kButtons[button - 1];
  const float l = static_cast<float>(x), t = static_cast<float>(y);
  const Quad quad = {l, t, l + b.width, t + b.height, 0, b.top, b.width, b.top + b.height, 0.99f, a, but_press_tex};
  draw_quads(&quad, 1);
}

}  // namespace zorna
