// The intro: the logo fades in, holds and fades out while the first tune
// starts, then the navigation backdrop fades in. Fade levels are 32-bit
// floats, stepped by 0.02 in double precision and compared with double
// bounds; each step presents, draws, presents and draws again, so a step
// lasts two vertical blanks.
#include "app/app.h"
#include "pages/pages.h"
#include "platform/clock.h"
#include "render/render.h"

namespace zorna {

namespace {

constexpr double kStep = 0.02;

void logo_step(float level) {
  SwitchDisplay(context, screen);
  draw_pict_logo(context, level);
  SwitchDisplay(context, screen);
  draw_pict_logo(context, level);
}

void navigation_step(float level) {
  SwitchDisplay(context, screen);
  draw_pict_navigation(context, level);
  SwitchDisplay(context, screen);
  draw_pict_navigation(context, level);
}

}  // namespace

bool logo_fade_in() {
  aa = 0.0f;
  while (aa < alp_val - kStep) {
    logo_step(aa);
    GetInputLogo(window);
    if (esc_logo == 1) return false;
    aa = static_cast<float>(aa + kStep);
  }
  return true;
}

void logo_hold() {
  for (i = 0; i < 150; i++) {
    Delay(1);
    GetInputLogo(window);
    if (esc_logo == 1) break;
  }
}

// From the level in aa; input is not read meanwhile.
void logo_fade_out() {
  while (aa > 0) {
    logo_step(aa);
    aa = static_cast<float>(aa - kStep);
  }
}

void navigation_fade_in() {
  aa = 0.01f;
  while (aa < 0.5) {
    navigation_step(aa);
    aa = static_cast<float>(aa + kStep);
  }
  draw_pict_navigation(context, alp_val);
  SwitchDisplay(context, screen);
  draw_pict_navigation(context, alp_val);
  SwitchDisplay(context, screen);
}

void play_intro() {
  if (logo_fade_in()) logo_hold();
  logo_fade_out();
  release_logo();
  navigation_fade_in();
}

}  // namespace zorna
