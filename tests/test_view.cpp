// The article view: where strips and the backdrop are drawn, the fades,
// and the limits and results of every move.
#include "platform/trace.h"
#include "test_text_fixture.h"

namespace zorna::test {
namespace {

struct Move;

class View : public ViewTest {
 protected:
  static int red(uint32_t pixel) { return static_cast<int>(pixel >> 16 & 0xFF); }
  // Runs each move from its position; the article is opened anew when the
  // number of strips changes.
  void check(const std::vector<Move>& cases);
};

// One row: the article's length and the position before the move, the function, then the expected
// return value, the position after it and the frames presented.
struct Move {
  const char* what;
  int strips, y0;
  float bar0;
  int16_t (*move)();
  int16_t result;
  int y1;
  float bar1;
  long presents;
};

// Ten strips, the end byte on the first line of strip 8: y_min -1646, a
// 48-pixel bar whose lowest place is 322.
constexpr int kYMin = -1646;

// Sets the shared y and y_of_bar directly, so no row depends on where the one before stopped. The
// frame count is taken after open(), which keeps the frames of its fade-in out of the row's count.
void View::check(const std::vector<Move>& cases) {
  release_backdrop();  // not looked at here: frames draw faster without it
  int opened = 0;
  for (const Move& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.strips != opened) open(opened = c.strips);
    y = c.y0;
    y_of_bar = c.bar0;
    const long before = platform::present_count();
    EXPECT_EQ(c.move(), c.result);
    EXPECT_EQ(y, c.y1);
    EXPECT_NEAR(y_of_bar, c.bar1, 1e-3);
    EXPECT_EQ(platform::present_count() - before, c.presents);
  }
}

// Going down, the limit is tested before a step and not after it: from y_min + 20 two wheel steps
// of 12 give y_min + 8, then y_min - 4, and the result is 0 because the move ended early. Going
// up, y is held at 50: from 30, five steps of 4 reach it.
TEST_F(View, StepsStopAtTheirLimitsAndTellWhetherTheyMoved) {
  check({
      {"up at the top does nothing", 10, 50, 0, up, 0, 50, 0, 0},
      {"up that reaches the top stops there", 10, 30, 10, up, 0, 50, 0, 5},
      {"up takes 8 steps of 4", 10, -100, 100, up, 1, -68, 100 - 8 * 0.61f, 8},
      {"up holds the bar at 0", 10, -100, 1, up, 1, -68, 0, 8},
      {"up_wheel that reaches the top stops there", 10, 0, 5, up_wheel, 0, 50, 0, 4},
      {"up_wheel takes 8 steps of 12", 10, -500, 100, up_wheel, 1, -404, 100 - 8 * 1.83f, 8},
      {"down at y_min does nothing", 10, kYMin, 100, down, 0, kYMin, 100, 0},
      {"down at y_min + 1 takes one step past it", 10, kYMin + 1, 100, down, 0, kYMin - 3, 100.61f, 1},
      {"down takes 8 steps of 4", 10, 50, 0, down, 1, 18, 8 * 0.61f, 8},
      {"down holds the bar in its track", 10, 50, 321, down, 1, 18, 322, 8},
      {"down_wheel may pass y_min by up to 11", 10, kYMin + 20, 0, down_wheel, 0, kYMin - 4, 2 * 1.83f, 2},
      {"down_wheel takes 8 steps of 12", 10, 50, 0, down_wheel, 1, -46, 8 * 1.83f, 8},
      {"down in a 2-strip article does nothing", 2, 50, 0, down, 0, 50, 0, 0},
  });
}

// A page is 370 pixels of y and 56 of the bar, both clamped: from y_min + 100 and bar 300 the
// plain sums would be y_min - 270 and 356. A move presents 42 frames, as many as two fades of 21;
// a refused one presents none.
TEST_F(View, PagesStopAtTheirLimitsAndTellWhetherTheyMoved) {
  check({
      {"pgdown moves a page", 10, 50, 0, pgdown, 1, -320, 56, 42},
      {"pgdown stops at y_min, the bar in its track", 10, kYMin + 100, 300, pgdown, 1, kYMin, 322, 42},
      {"pgdown at y_min does nothing", 10, kYMin, 100, pgdown, 0, kYMin, 100, 0},
      {"pgup moves a page", 10, -500, 100, pgup, 1, -130, 44, 42},
      {"pgup that reaches the top leaves the bar at 0", 10, -100, 30, pgup, 1, 50, 0, 42},
      {"pgup holds the bar at 0", 10, -500, 10, pgup, 1, -130, 0, 42},
      {"pgup at the top does nothing", 10, 50, 0, pgup, 0, 50, 0, 0},
      {"go_to_begin goes to the top", 10, -500, 100, go_to_begin, 1, 50, 0, 42},
      {"go_to_begin at the top does nothing", 10, 50, 0, go_to_begin, 0, 50, 0, 0},
      {"go_to_end goes to y_min, the bar 2 pixels above its lowest place", 10, 50, 0, go_to_end, 1, kYMin, 320, 42},
      {"go_to_end at y_min does nothing", 10, kYMin, 5, go_to_end, 0, kYMin, 5, 0},
      {"pgup in a 2-strip article does nothing", 2, 40, 3, pgup, 0, 40, 3, 0},
      {"go_to_begin in a 2-strip article does nothing", 2, 40, 3, go_to_begin, 0, 40, 3, 0},
      {"pgdown in a 2-strip article does nothing", 2, -400, 3, pgdown, 0, -400, 3, 0},
      {"go_to_end in a 2-strip article does nothing", 2, -400, 3, go_to_end, 0, -400, 3, 0},
  });
}

// go_to_end puts the bar at 368 - 48 = 320, though its track reaches 322. With y already at y_min,
// down() must not push it the last 2 pixels.
TEST_F(View, DownAfterGoToEndLeavesTheBar) {
  open(10);
  ASSERT_EQ(go_to_end(), 1);
  EXPECT_EQ(y_of_bar, 368 - size_of_bar);
  EXPECT_EQ(down(), 0);
  EXPECT_EQ(y_of_bar, 368 - size_of_bar);
}

TEST_F(View, TheLowestPositionShowsTheEndLineAt402) {
  for (int end_line : {0, 5, 15}) {
    ASSERT_EQ(typeset(lines(2 * 16 + end_line) + kEnd), 1);
    EXPECT_EQ(y_min() + 2 * 256 + 16 * end_line, 402) << end_line;
  }
}

TEST_F(View, FadesShowTwentyFramesAndEndAtFullOrNone) {
  open(3);  // fadeup: the article's first glyph is white at (185..190, 54..63)
  EXPECT_EQ(display().shown(185, 54), 0xFCFCFCu) << "alpha 1.0 after the fade-in";
  long before = platform::present_count();
  fadedown();
  EXPECT_EQ(platform::present_count() - before, 21);
  // The last frame is at 0.04 over the backdrop: 4 % of 252, and 1 % of
  // the frame before.
  EXPECT_NEAR(red(display().shown(185, 54)), 10, 1);
  // Counted anew, so the fade-in's 21 frames are checked apart from the fade-out's.
  before = platform::present_count();
  fadeup();
  EXPECT_EQ(platform::present_count() - before, 21);
  EXPECT_EQ(display().shown(185, 54), 0xFCFCFCu);
}

TEST_F(View, StripsOutsideTheirBoundsAreNotDrawn) {
  write_file(prog("white.raw"), raw_picture(448, 256, 0xFFFF));
  ASSERT_EQ(typeset(full_pict("white.raw", "16") + kEnd), 1);
  // With 256 rows, a strip at top -206 ends on row 49, the last place where it is still drawn.
  // Columns 185 to 624 show 440 of the picture's 448 pixels; 440 and 441 are the two sides of its
  // 256-pixel mark.
  const struct {
    int top;
    int px, py;
    bool drawn;
  } cases[] = {
      {430, 185, 430, true}, {431, 185, 440, false}, {-206, 185, 49, true},  {-207, 185, 0, false},
      {100, 185, 100, true}, {100, 184, 100, false}, {100, 440, 355, true},  {100, 441, 100, true},
      {100, 624, 100, true}, {100, 625, 100, false}, {100, 300, 356, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "top " << c.top << " at " << c.px << "," << c.py);
    // Cleared for each case, so a non-zero pixel can only come from this draw. draw_text returns 1
    // for a strip it leaves out too, so the pixel has to decide.
    W3D_SetScissor(context, &SwiDisp);
    W3D_ClearDrawRegion(context, 0);
    EXPECT_EQ(draw_text(context, 185, c.top, alp_val, 0), 1);
    EXPECT_EQ(display().back(c.px, c.py) != 0, c.drawn);
  }
}

TEST_F(View, TheBackdropIsRepaintedRightOfTheMenu) {
  // Green where a quad's texel range lies, red outside it.
  make_backdrop([](int n, int u, int v) {
    // Quads 1 to 3 are the upper row, 4 to 6 the lower: columns of 256, 256 and 128 make 640, rows
    // of 256 and 224 make 480.
    const bool left = n == 1 || n == 4, low = n >= 4;
    const bool used = (!left || u >= 180) && u < (n % 3 == 0 ? 128 : 256) && (!low || v < 224);
    return static_cast<uint16_t>(used ? 0x07E0 : 0xF800);
  });
  W3D_SetScissor(context, &SwiDisp);
  W3D_ClearDrawRegion(context, 0);
  clear_for_text(context, alp_val);
  int wrong = 0;
  for (int py = 0; py < 480; ++py)
    for (int px = 0; px < 640; ++px) {
      // Left of 180 the cleared zero has to survive; elsewhere red betrays a texel from outside
      // the used range. Only the first five wrong pixels are reported, to keep a full-screen
      // failure readable.
      const uint32_t p = display().back(px, py);
      const bool ok = px < 180 ? p == 0 : (p >> 16) == 0 && (p >> 8 & 0xFF) > 200;
      if (!ok && ++wrong <= 5) ADD_FAILURE() << px << "," << py << ": " << std::hex << p;
    }
}

}  // namespace
}  // namespace zorna::test
