// The main menu's drawing: where the clip, the items and the pressed
// buttons land with which texels and brightness way, the slides' frames
// and the direction's choice.
#include <set>

#include "platform/clock.h"
#include "test_nav_fixture.h"

namespace zorna::test {
namespace {

constexpr const char* kClip2 = "menu_picts/02-options.raw";
constexpr const char* kPurple = "menu_panel/full_purple.raw";
constexpr const char* kWhite = "menu_panel/full_white.raw";
constexpr const char* kButtons = "full_picts/all_buttons_pressed.raw";

using Menu = NavTest;

TEST_F(Menu, ClipUnderItsWindowByColour) {
  draw_on_black(menuclip_s);
  draw_clip(context, 17, 48, 0.5f, 2);
  // Only (18,50)-(171,353) of (17,48)-(173,354) reaches the screen; the
  // lower quad starts at the file's row 256.
  expect_spots({{18, 50, kClip2, 1, 2},
                {170, 303, kClip2, 153, 255},
                {170, 304, kClip2, 153, 256},
                {170, 352, kClip2, 153, 304},
                {17, 50, nullptr},
                {171, 100, nullptr},
                {18, 49, nullptr},
                {18, 353, nullptr}},
               0.5f, 1.0f);
  clear_back_buffer();
  draw_clip(context, 17, 48, 0.5f, 5);  // no such clip
  expect_spots({{100, 100, nullptr}}, 1, 1);
}

TEST_F(Menu, ItemsByColourTheChosenOneWhite) {
  draw_on_black(SwiDisp);
  draw_menu_item(context, 24, 363, 0.5f, 0);
  expect_spots({{24, 363, kWhite, 0, 0},
                {167, 372, kWhite, 143, 9},
                {24, 375, kPurple, 0, 12},
                {167, 420, kPurple, 143, 57},
                {24, 373, nullptr},  // the rows between two items
                {168, 363, nullptr},
                {23, 363, nullptr},
                {24, 421, nullptr}},
               0.5f, 0.99f);
  clear_back_buffer();
  draw_menu_item(context, 24, 363, 0.5f, 3);
  expect_spots({{24, 363, kPurple, 0, 0}, {30, 400, kWhite, 6, 37}}, 0.5f, 0.99f);
  clear_back_buffer();
  draw_menu_item(context, 24, 363, 0.5f, 7);  // no such item: all purple
  expect_spots({{24, 363, kPurple, 0, 0}, {24, 411, kPurple, 0, 48}}, 0.5f, 0.99f);
}

TEST_F(Menu, PressedButtonsByOpacity) {
  draw_on_black(SwiDisp);
  struct Case {
    int button, x, y, w, h, top;
  };
  for (const Case& c : {Case{1, 249, 449, 48, 14, 0}, Case{2, 345, 449, 48, 14, 14}, Case{3, 298, 444, 46, 13, 28},
                        Case{4, 298, 457, 46, 13, 41}}) {
    SCOPED_TRACE(c.button);
    clear_back_buffer();
    draw_pressed_button(context, 0.5f, c.x, c.y, c.button);
    expect_spots({{c.x, c.y, kButtons, 0, c.top},
                  {c.x + c.w - 1, c.y + c.h - 1, kButtons, c.w - 1, c.top + c.h - 1},
                  {c.x + c.w, c.y, nullptr},
                  {c.x, c.y + c.h, nullptr},
                  {c.x - 1, c.y, nullptr},
                  {c.x, c.y - 1, nullptr}},
                 0.99f, 0.5f);
  }
  clear_back_buffer();
  draw_pressed_button(context, 0.5f, 298, 457, 0);
  draw_pressed_button(context, 0.5f, 298, 457, 5);
  expect_spots({{300, 460, nullptr}}, 1, 1);
}

// Each direction presents its frames; the new clip ends at rest, drawn
// once more after the last frame.
TEST_F(Menu, SlidesPresentTheirFramesAndEndAtRest) {
  const int frames[5] = {0, 44, 39, 30, 38};
  for (int direction = 0; direction <= 5; ++direction) {
    SCOPED_TRACE(direction);
    draw_on_black(SwiDisp);
    current_clip = 2;
    const long before = platform::present_count();
    effect_clip(context, 2, direction);  // the same clip slides too
    EXPECT_EQ(platform::present_count() - before, direction <= 4 ? frames[direction] : 0);
    if (direction >= 1 && direction <= 4)
      expect_spots({{18, 50, kClip2, 1, 2}, {170, 352, kClip2, 153, 304}, {17, 100, nullptr}}, 0.99f, 1.0f);
  }
}

// The direction is drawn anew from the time in whole seconds: the same
// second gives the same side, and over many seconds every side comes up.
TEST_F(Menu, DirectionFollowsTheSecond) {
  std::set<int32_t> seen;
  for (int second = 0; second < 40; ++second) {
    const int32_t first = random_func();
    EXPECT_EQ(rand_a, first);
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 4);
    Delay(static_cast<int32_t>(49 - platform::now_ticks() % 50));  // to the second's last tick
    EXPECT_EQ(random_func(), first);
    seen.insert(first);
    Delay(1);
  }
  EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace zorna::test
