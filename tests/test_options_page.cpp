// The options page's drawing: the track rows, the tune pictures whole and
// split, the frame, the closing transition and the page's fades.
#include "test_nav_fixture.h"

namespace zorna::test {
namespace {

constexpr const char* kPurple = "options/track_list_purple.raw";
constexpr const char* kWhite = "options/track_list_white.raw";
constexpr const char* kModule6 = "options/module-6.raw";  // entry 0
constexpr const char* kModule7 = "options/module-7.raw";  // entry 2
constexpr const char* kFrame = "options/ramka.raw";

using OptionsPage = NavTest;

TEST_F(OptionsPage, RowsPicturesAndFrame) {
  draw_on_black(SwiDisp);
  draw_opt_menu(context, 200, 275, 1.0f, 4, 1);
  draw_opt_menu(context, 200, 155, 1.0f, 0, 2);
  expect_spots({{200, 275, kPurple, 0, 120},
                {343, 304, kPurple, 143, 149},
                {344, 275, nullptr},
                {200, 305, nullptr},
                {200, 155, kWhite, 0, 0},
                {343, 184, kWhite, 143, 29}},
               0.99f, 1.0f);
  draw_on_black(SwiDisp);
  draw_opt_full(context, 390, 150, 0, 0, 1.0f);
  expect_spots({{390, 150, kModule6, 0, 0}, {629, 309, kModule6, 239, 159}, {630, 150, nullptr}, {390, 310, nullptr}},
               0.99f, 1.0f);
  draw_on_black(SwiDisp);
  draw_opt_ramka(context, 390, 150, 0.5f);
  expect_spots({{390, 150, kFrame, 0, 0}, {629, 309, kFrame, 239, 159}, {630, 309, nullptr}}, 0.99f, 0.5f);
}

// At offset 40 the upper half covers rows 110-189 and the lower half rows
// 270-349; the rows between stay as they were.
TEST_F(OptionsPage, SplitHalvesMoveApart) {
  draw_on_black(SwiDisp);
  draw_opt_split(context, 390, 150, 2, 40, 1.0f);
  expect_spots({{390, 110, kModule7, 0, 0},
                {629, 189, kModule7, 239, 79},
                {390, 270, kModule7, 0, 80},
                {629, 349, kModule7, 239, 159},
                {390, 109, nullptr},
                {390, 190, nullptr},
                {629, 269, nullptr},
                {390, 350, nullptr}},
               0.99f, 1.0f);
}

// 42 frames, the picture closing over itself too, inside the options
// band: rows 308 and 309 of the picture and frame are cut.
TEST_F(OptionsPage, TransitionPresentsFortyTwoFramesInItsBand) {
  SwitchDisplayOptions(context, screen);
  clear_back_buffer();
  W3D_SetScissor(context, &options_s);
  const long before = platform::present_count();
  draw_effect_options_pict(2, 2, 1);
  EXPECT_EQ(platform::present_count() - before, 42);
  expect_spots({{400, 308, nullptr}, {629, 309, nullptr}, {400, 149, nullptr}}, 1, 1);
  draw_effect_options_pict(2, 3, 2);  // no other mode
  EXPECT_EQ(platform::present_count() - before, 42);
}

TEST_F(OptionsPage, FadesInFiftyFramesAndOutFortyEight) {
  current_opt_pict = 3;
  long before = platform::present_count();
  fade_in_options();
  EXPECT_EQ(platform::present_count() - before, 50);
  EXPECT_NEAR(alpha, 1.0f, 1e-5);  // after the last frame's level, 0.98
  before = platform::present_count();
  fade_out_options();
  EXPECT_EQ(platform::present_count() - before, 48);
  EXPECT_NEAR(alpha, 0.03f, 1e-5);
}

}  // namespace
}  // namespace zorna::test
