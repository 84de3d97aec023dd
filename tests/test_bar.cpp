// The scroll bar: its heights, its picture repeating down it, its file, and
// the drag step.
#include "input/input.h"
#include "platform/trace.h"
#include "test_text_fixture.h"

namespace zorna::test {
namespace {

class Bar : public ViewTest {};

TEST_F(Bar, HeightFollowsTheArticlesLength) {
  // Neighbouring counts such as 11 and 12 stand on either side of a step in height. Each height is
  // a multiple of the picture's 16 rows, and 16 is still the height at 250 strips.
  const struct {
    int strips, height;
  } cases[] = {{1, 368}, {2, 368}, {3, 176}, {4, 176}, {5, 112}, {6, 80},  {7, 64},
               {8, 64},  {9, 48},  {11, 48}, {12, 32}, {17, 32}, {18, 16}, {250, 16}};
  for (const auto& c : cases) {
    // draw_a_bar works out size_of_bar from this count, so no article has to be opened.
    cnt_save = c.strips;
    draw_a_bar(context, 629, 50, alp_val);
    EXPECT_EQ(size_of_bar, c.height) << c.strips << " strips";
  }
  cnt_save = 0;
}

TEST_F(Bar, ThePictureRepeatsDownTheBarAndShowsElevenColumns) {
  cnt_save = 5;  // 112 pixels
  W3D_SetScissor(context, &SwiDisp);
  // Clearing to 0 lets the checks below tell undrawn pixels from the bar's.
  W3D_ClearDrawRegion(context, 0);
  draw_a_bar(context, 100, 60, alp_val);
  cnt_save = 0;
  // Two rows must differ, or a plain one-coloured bar would pass the repeat check.
  EXPECT_NE(display().back(100, 60), display().back(100, 61));
  for (int k = 0; k < 112; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(display().back(100, 60 + k), display().back(100, 60 + k % 16));
    EXPECT_EQ(display().back(110, 60 + k) & 0xFF, 0u) << "a shown column";
    EXPECT_EQ(display().back(111, 60 + k), 0u) << "column 11";
  }
  EXPECT_EQ(display().back(100, 59), 0u);
  // The first row below the bar: 60 + 112 = 172.
  EXPECT_EQ(display().back(100, 172), 0u);
}

TEST_F(Bar, AMissingBarFileFailsWithItsLine) {
  // The bar already made is released before made_a_bar runs again, since the globals hold its only
  // texture and buffer here.
  W3D_FreeTexObj(context, bar_tex);
  bar_tex = nullptr;
  mem_free(bar_buffer);
  std::remove(prog("data/full_picts/bar.raw").c_str());
  // Starts at 1, so the 0 checked below must come from the call.
  int16_t ok = 1;
  EXPECT_EQ(output_of([&] { ok = made_a_bar(); }), "can't open file bar.raw\n");
  EXPECT_EQ(ok, 0);
}

TEST_F(Bar, DragMovesTheTextWithTheBar) {
  // Ten strips: y_min -1646, a 48-pixel bar.
  const struct {
    float scroll;
    int grab, pointer;
    // Within the limits y is (58 + grab - pointer) * scroll, cut toward zero: pointer 59 at 6.5
    // gives -6.5, so -6. Pointer 41 at 3 gives 51, which is held to 50 with the bar at 50; pointer
    // 312 at 6.5 gives -1651, held to -1646 with the bar at 420 - 48 = 372.
    int y, bar_top;
  } cases[] = {
      {3, 0, 51, 21, 51},    {3, 0, 42, 48, 42},         {3, 0, 41, 50, 50},         {3, 10, 70, -6, 60},
      {6.5f, 0, 59, -6, 59}, {6.5f, 0, 311, -1644, 311}, {6.5f, 0, 312, -1646, 372}, {6.5f, 5, 400, -1646, 372},
  };
  open(10);
  IntuiMessage message;
  message.Class = IDCMP_MOUSEMOVE;
  imsg = &message;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pointer " << c.pointer << " grab " << c.grab << " scroll " << c.scroll);
    scroll_value = c.scroll;
    diff_y = c.grab;
    message.MouseY = static_cast<int16_t>(c.pointer);
    // Without this the bar of the case before could still show where this one expects 0.
    W3D_ClearDrawRegion(context, 0);
    const long before = platform::present_count();
    EXPECT_EQ(move_by_mouse(), 1);
    EXPECT_EQ(platform::present_count() - before, 1);
    EXPECT_EQ(y, c.y);
    // During a drag y_of_bar includes the grab distance, so it is not the bar's top.
    EXPECT_EQ(y_of_bar, c.bar_top + c.grab);
    // The bar stands at its top, clipped to the text band.
    EXPECT_NE(display().shown(629, std::max(c.bar_top, 50)), 0u);
    // With its top at 50 or above, the bar fills the band's first row and leaves no empty row over
    // it to check.
    if (c.bar_top > 50) {
      EXPECT_EQ(display().shown(629, c.bar_top - 1), 0u);
    }
    // At 372 the bar ends exactly at 420, the band's lower edge, so there is no row below it to
    // check.
    if (c.bar_top + 48 < 420) {
      EXPECT_EQ(display().shown(629, c.bar_top + 48), 0u);
    }
  }
  // imsg points to a local message, so it is cleared before that message goes out of scope.
  imsg = nullptr;
}

}  // namespace
}  // namespace zorna::test
