// Article view controls: page keys, panel buttons, bar dragging.
#include "input/input.h"
#include "pages/pages.h"
#include "render/render.h"
#include "state/run_settings.h"
#include "text/text.h"

namespace zorna {

int16_t up_was_pressed = 0;
int16_t down_was_pressed = 0;
int16_t left_was_pressed = 0;
int16_t right_was_pressed = 0;

namespace {

// A panel button: its click rectangle, where and which pressed image is
// drawn, the flag it holds until the release, the scroll it starts.
struct PanelButton {
  int32_t left, right, top, bottom;
  int32_t draw_x, draw_y, kind;
  int16_t& pressed;
  int32_t scrolls;
};

const PanelButton kPanel[] = {
    {299, 343, 444, 454, 298, 444, 3, up_was_pressed, 1},     // scroll up while held
    {299, 343, 457, 467, 298, 457, 4, down_was_pressed, -1},  // scroll down while held
    {249, 295, 451, 461, 249, 449, 1, left_was_pressed, 0},   // a page up on release
    {346, 391, 451, 461, 345, 449, 2, right_was_pressed, 0},  // a page down on release
};

// Draws the panel twice around a present, with the text redrawn before and
// after under the text band's clip.
template <typename Draw>
void redraw_panel(Draw draw) {
  draw_current_text();
  W3D_SetScissor(context, &DownPanel);
  for (int n = 0; n < 2; ++n) {
    draw();
    SwitchDisplayDownPanel(context, screen);
  }
  W3D_SetScissor(context, &s);
  draw_current_text();
}

void show_pressed(const PanelButton& b) {
  redraw_panel([&] { draw_pressed_button(context, alp_val, b.draw_x, b.draw_y, b.kind); });
}

void show_released() {
  redraw_panel([] { draw_pict_navigation(context, alp_val); });
}

void page_after(int16_t (*move)()) {
  if (move() == 1) disable_idcmp_cashing();
}

// The bar goes back to a place in its track: against the bottom, at the
// top with the text, or under the pointer.
void drop_bar(int32_t release_y) {
  scroll_by_mouse = 0;
  if (y_of_bar == static_cast<float>(420 - size_of_bar + diff_y))
    y_of_bar = static_cast<float>(370 - size_of_bar);
  else if (y == 50)
    y_of_bar = 0.0f;
  else
    y_of_bar = static_cast<float>(release_y - diff_y - 50);
}

}  // namespace

bool article_on_view() { return flag_scene_inside == 0 && flag_coding_inside == 0 && flag_options_inside == 0; }

void page_move(int16_t (*move)()) {
  if (article_on_view()) page_after(move);
}

void grab_bar(int32_t px, int32_t py) {
  if (flag_article_inside != 1 && flag_intro_inside != 1) return;
  if (!within(px, 621, 639) || !within(py, 51, 419)) return;
  const float top = y_of_bar + 50;
  if (top <= py && py <= top + size_of_bar) {
    diff_y = static_cast<int32_t>(py - y_of_bar - 50);
    scroll_by_mouse = 1;
  }
}

void press_panel(int32_t px, int32_t py) {
  if (!article_on_view()) return;
  for (const PanelButton& b : kPanel) {
    if (!within(px, b.left, b.right) || !within(py, b.top, b.bottom)) continue;
    if (b.scrolls) scroll = b.scrolls;
    b.pressed = 1;
    show_pressed(b);
  }
}

void release_left(int32_t release_y) {
  scroll = 0;
  if (flag_options_inside == 1) return;
  if (scroll_by_mouse == 1) drop_bar(release_y);
  if (list_on_view()) return;
  if (up_was_pressed == 1) {
    up_was_pressed = 0;
    show_released();
    return;
  }
  if (down_was_pressed == 1) {
    down_was_pressed = 0;
    show_released();
    return;
  }
  if (left_was_pressed == 1) {
    left_was_pressed = 0;
    show_released();
    page_after(pgup);
  }
  if (right_was_pressed == 1) {
    right_was_pressed = 0;
    show_released();
    page_after(pgdown);
  }
}

}  // namespace zorna
